/*
 * Turns the live scene into JSON and answers the questions behind it: what an object's path is,
 * where it shows, what input it takes and whether a tap gets to it. DumpSceneTree walks from the
 * roots and Visit appends one entry per object, parents before children, to a flat array. Paths
 * written by ScriptPathOf are meant to be read back by FindObjectByScriptPath, so both sides must
 * skip destroyed siblings and count same-named ones alike. Reachability builds on the rest:
 * ReachablePoint samples the visible rectangle, and TapReaches raycasts each sample and uses the
 * input kinds to see who takes the tap. Nothing is cached, so each answer describes the scene at
 * the moment of the call.
 */
#include "platform/automation/SceneTree.h"

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>

namespace Engine
{

namespace
{

using nlohmann::ordered_json;

/// The object's index among the earlier siblings of the same name (0 for the first).
int SameNameIndex(const SceneObject& object)
{
    // Destroyed siblings are skipped here just as in Pick. If only one of the two skipped them, an
    // index written into a path would lead to a different object.
    int index = 0;
    auto count = [&](const std::vector<SceneObject*>& siblings) {
        for (SceneObject* sibling : siblings)
        {
            if (sibling == &object)
                break;
            if (sibling && !sibling->IsDestroyed() && sibling->GetName() == object.GetName())
                ++index;
        }
    };
    if (SceneObject* parent = object.GetParent())
        count(parent->GetChildren());
    else
        count(GetRootObjects());
    return index;
}

std::string Segment(const SceneObject& object)
{
    // The first of a name stays plain, so of three siblings named "Cell" the segments are "Cell",
    // "Cell[1]" and "Cell[2]".
    int index = SameNameIndex(object);
    return index == 0 ? object.GetName() : object.GetName() + "[" + std::to_string(index) + "]";
}

/// Splits "Name[3]" into "Name" and 3; false for a segment without a valid index.
bool SplitIndex(std::string_view segment, std::string_view& name, int& index)
{
    // The shortest valid form is four characters, such as "A[0]".
    if (segment.size() < 4 || segment.back() != ']')
        return false;
    size_t open = segment.rfind('[');
    // Requires a non-empty name before the bracket and at least one character inside it. For
    // "Name[3]" open is 4 and the size is 7, so 4 + 2 does not exceed 6 and one digit is left.
    if (open == std::string_view::npos || open == 0 || open + 2 > segment.size() - 1)
        return false;
    std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    auto result = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Parsing must use up all the digits, which refuses "Cell[2x]", and from_chars accepts a minus
    // sign, so negative values are refused separately.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || index < 0)
        return false;
    name = segment.substr(0, open);
    return true;
}

/// The child of `siblings` that `segment` names: an exact name first, else "Name[k]".
SceneObject* Pick(const std::vector<SceneObject*>& siblings, std::string_view segment)
{
    // The whole segment is tried as a literal name first, so an object really called "Slot[1]" can
    // still be found.
    for (SceneObject* sibling : siblings)
        if (sibling && !sibling->IsDestroyed() && sibling->GetName() == segment)
            return sibling;
    std::string_view name;
    int index = 0;
    if (!SplitIndex(segment, name, index))
        return nullptr;
    // The countdown runs only for live siblings whose name matches, because && stops earlier
    // otherwise. For "Cell[2]" index is 2, 1 and 0 at the three matches, and the third is
    // returned.
    for (SceneObject* sibling : siblings)
        if (sibling && !sibling->IsDestroyed() && sibling->GetName() == name && index-- == 0)
            return sibling;
    return nullptr;
}

// Looks for a live component implementing the handler interface H. Selectable, TextField and
// ScrollView components are left out even when they implement it, so that their own handlers do
// not add the generic drag, pointer or drop bits to an object.
template <typename H>
bool HasLive(const SceneObject& object)
{
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
    {
        Component* component = object.GetComponentAt(i);
        if (component && !component->IsDestroyed() && component->IsActiveAndEnabled() &&
            dynamic_cast<H*>(component) && !dynamic_cast<Selectable*>(component) && !dynamic_cast<TextField*>(component) &&
            !dynamic_cast<ScrollView*>(component))
            return true;
    }
    return false;
}

ordered_json RectJson(const Rect& rect)
{
    // Two decimals keep the output short and free of float noise: 12.3456 becomes 12.35. Widening
    // to double first keeps the rounded value from picking up float digits again.
    auto round = [](float v) { return std::round(double(v) * 100.0) / 100.0; };
    return ordered_json::array({ round(rect.x), round(rect.y), round(rect.width), round(rect.height) });
}

// The nearest enabled canvas, starting with the object itself; a disabled one is passed over and
// the search goes on upwards.
Canvas* CanvasOf(const SceneObject& object)
{
    for (const SceneObject* at = &object; at; at = at->GetParent())
        for (Canvas* canvas : at->GetComponents<Canvas>())
            if (canvas->IsEnabled())
                return canvas;
    return nullptr;
}

// Appends the entry for this object, then recurses, which gives depth-first order with siblings in
// child order. Inactive objects are listed too, but with no input kinds and without the
// visibleRect and canvas keys.
void Visit(const SceneObject& object, ordered_json& out)
{
    ordered_json entry;
    entry["path"] = ScriptPathOf(object);
    bool active = object.IsActiveInHierarchy();
    entry["active"] = active;
    entry["layer"] = object.GetLayer();
    ordered_json components = ordered_json::array();
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
        if (Component* component = object.GetComponentAt(i); component && !component->IsDestroyed())
            components.push_back(component->GetType().Name());
    entry["components"] = std::move(components);
    std::optional<Rect> rect = ScreenRectOf(object);
    // A default-constructed JSON value is null, so "rect" is present even for an object without a
    // UI rectangle.
    entry["rect"] = rect ? RectJson(*rect) : ordered_json();
    if (rect && active)
    {
        Rect visible = VisibleRectOf(object);
        // Null here means active but fully clipped or off screen, whereas an inactive object has
        // no such key at all.
        entry["visibleRect"] = visible.IsEmpty() ? ordered_json() : RectJson(visible);
        if (Canvas* canvas = CanvasOf(object))
        {
            entry["canvas"] = ScriptPathOf(*canvas->GetSceneObject());
            entry["sortingOrder"] = canvas->GetEffectiveSortingOrder();
            entry["scale"] = std::round(double(canvas->GetScaleFactor()) * 10000.0) / 10000.0;
        }
    }
    unsigned kinds = active ? InputKindsOf(object) : kInputNone;
    entry["input"] = InputKindNames(kinds);
    bool interactable = (kinds & kInputInteractable) != 0;
    entry["interactable"] = interactable;
    // The cheap flag is tested first, since ReachablePoint may raycast up to five times. An object
    // that only takes drops is not interactable and is therefore never reported as reachable.
    entry["reachable"] = interactable && ReachablePoint(object).has_value();
    if (UIImage* image = object.GetComponent<UIImage>())
    {
        // The tint, so a check can tell the dyes and skin tones apart.
        auto round = [](float v) { return std::round(double(v) * 1000.0) / 1000.0; };
        const Color& c = image->m_color;
        entry["color"] = ordered_json::array({ round(c.r), round(c.g), round(c.b), round(c.a) });
    }
    // A text component wins over a text field on the same object, and the key is left out when
    // there is neither.
    if (UIText* text = object.GetComponent<UIText>())
        entry["text"] = text->GetText();
    else if (TextField* field = object.GetComponent<TextField>())
        entry["text"] = field->GetText();
    out.push_back(std::move(entry));
    for (SceneObject* child : object.GetChildren())
        if (child && !child->IsDestroyed())
            Visit(*child, out);
}

} // namespace

// The bits are independent and can combine, for example a scroll view with a separate click
// handler gives scroll and pointer. The result is a snapshot: disabling a component or a parent
// changes the next call.
unsigned InputKindsOf(const SceneObject& object)
{
    if (!object.IsActiveInHierarchy())
        return kInputNone;
    unsigned kinds = kInputNone;
    if (Button* button = object.GetComponent<Button>(); button && button->IsInteractable())
        kinds |= kInputButton;
    if (Toggle* toggle = object.GetComponent<Toggle>(); toggle && toggle->IsInteractable())
        kinds |= kInputToggle;
    if (TextField* field = object.GetComponent<TextField>(); field && field->m_interactable && field->IsActiveAndEnabled())
        kinds |= kInputTextField;
    if (ScrollView* scroll = object.GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled())
        kinds |= kInputScroll;
    if (HasLive<BeginDragHandler>(object) || HasLive<DragHandler>(object))
        kinds |= kInputDrag;
    if (HasLive<PointerClickHandler>(object) || HasLive<PointerDownHandler>(object) || HasLive<PointerUpHandler>(object))
        kinds |= kInputPointer;
    if (HasLive<DropHandler>(object))
        kinds |= kInputDrop;
    return kinds;
}

std::vector<std::string> InputKindNames(unsigned kinds)
{
    // The table's order fixes the order of the names in the dump. A new InputKind needs a row
    // here, or it is silently missing from the "input" list.
    static const std::pair<unsigned, const char*> kNames[] = {
        { kInputButton, "button" }, { kInputToggle, "toggle" },   { kInputTextField, "textField" },
        { kInputDrag, "drag" },     { kInputScroll, "scroll" },   { kInputPointer, "pointer" },
        { kInputDrop, "drop" },
    };
    std::vector<std::string> names;
    for (const auto& [bit, name] : kNames)
        if (kinds & bit)
            names.emplace_back(name);
    return names;
}

std::string ScriptPathOf(const SceneObject& object)
{
    std::string path = Segment(object);
    for (const SceneObject* at = object.GetParent(); at; at = at->GetParent())
        path = Segment(*at) + "/" + path;
    return path;
}

// Splits off the root segment and walks the rest one segment at a time. "Panel/Row/Cell[2]" gives
// the root "Panel" and the rest "Row/Cell[2]".
SceneObject* FindObjectByScriptPath(std::string_view path)
{
    if (path.empty())
        return nullptr;
    size_t slash = path.find('/');
    std::string_view rootSegment = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    auto descend = [](SceneObject* at, std::string_view rest) {
        while (at && !rest.empty())
        {
            size_t next = rest.find('/');
            std::string_view segment = rest.substr(0, next);
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
            // Empty segments are skipped, so a doubled or trailing slash has no effect.
            if (!segment.empty())
                at = Pick(at->GetChildren(), segment);
        }
        return at;
    };
    std::vector<SceneObject*> roots = GetRootObjects();
    // A plain root name may stand for any root of that name (as the engine's own lookup).
    for (SceneObject* root : roots)
        if (root && !root->IsDestroyed() && root->GetName() == rootSegment)
            if (SceneObject* found = descend(root, rest))
                return found;
    std::string_view name;
    int index = 0;
    // Reached when the plain name led nowhere, for a root such as "Panel[1]". Pick may return
    // null, which descend passes through.
    if (SplitIndex(rootSegment, name, index))
        return descend(Pick(roots, rootSegment), rest);
    return nullptr;
}

std::optional<Rect> ScreenRectOf(const SceneObject& object)
{
    UIRect* rect = object.GetComponent<UIRect>();
    if (!rect)
        return std::nullopt;
    auto c = rect->GetWorldCorners();
    // Taking the extremes of all four corners also covers rotated or mirrored rectangles. Corners
    // (10, 20), (10, 60), (110, 60) and (110, 20) give x 10, y 20, width 100 and height 40.
    float x0 = std::min({ c[0].x, c[1].x, c[2].x, c[3].x }), x1 = std::max({ c[0].x, c[1].x, c[2].x, c[3].x });
    float y0 = std::min({ c[0].y, c[1].y, c[2].y, c[3].y }), y1 = std::max({ c[0].y, c[1].y, c[2].y, c[3].y });
    return Rect { x0, y0, x1 - x0, y1 - y0 };
}

Rect VisibleRectOf(const SceneObject& object)
{
    std::optional<Rect> own = ScreenRectOf(object);
    if (!own || !object.IsActiveInHierarchy())
        return {};
    Rect visible = Rect::Intersect(*own, Rect { 0, 0, float(Screen::GetWidth()), float(Screen::GetHeight()) });
    // The walk starts at the parent, so a mask on the object itself does not clip it. It stops
    // early once nothing is left to clip.
    for (const SceneObject* at = object.GetParent(); at && !visible.IsEmpty(); at = at->GetParent())
    {
        bool masked = false;
        for (Mask* mask : at->GetComponents<Mask>())
            masked = masked || mask->IsEnabled();
        // An enabled mask on an object without a UI rectangle has no bounds to clip with and is
        // ignored.
        if (masked)
            if (std::optional<Rect> clip = ScreenRectOf(*at))
                visible = Rect::Intersect(visible, *clip);
    }
    return visible;
}

// Walks up from the topmost graphic at the point. A label inside a button counts as reaching the
// button, but not the panel around it, because the button takes the tap first. Without a UI system
// nothing is reached.
bool TapReaches(const SceneObject& object, Vec2 point)
{
    UISystem* ui = UISystem::Get();
    Graphic* hit = ui ? ui->Raycast(point) : nullptr;
    if (!hit)
        return false;
    for (const SceneObject* at = hit->GetSceneObject(); at; at = at->GetParent())
    {
        // Compared before the input test, because the object asked about usually takes input
        // itself and would otherwise block its own tap.
        if (at == &object)
            return true;
        // Something between the hit and the object takes the tap itself.
        if (InputKindsOf(*at) & (kInputButton | kInputToggle | kInputTextField | kInputPointer))
            return false;
    }
    return false;
}

std::optional<Vec2> ReachablePoint(const SceneObject& object)
{
    Rect visible = VisibleRectOf(object);
    if (visible.IsEmpty())
        return std::nullopt;
    // Fractions of the visible part, not of the whole rectangle, so a half-clipped object is
    // sampled where it shows. For x 100, y 200, width 80 and height 40 the centre is (140, 220)
    // and the next sample (120, 210).
    const Vec2 fractions[] = { { 0.5f, 0.5f }, { 0.25f, 0.25f }, { 0.75f, 0.25f }, { 0.25f, 0.75f }, { 0.75f, 0.75f } };
    for (Vec2 f : fractions)
    {
        Vec2 point { visible.x + visible.width * f.x, visible.y + visible.height * f.y };
        if (TapReaches(object, point))
            return point;
    }
    return std::nullopt;
}

nlohmann::ordered_json DumpSceneTree()
{
    ordered_json tree;
    tree["scene"] = CurrentSceneName();
    tree["frame"] = GetClock().FrameCount();
    Rect safe = Screen::GetSafeArea();
    tree["screen"] = { { "width", Screen::GetWidth() }, { "height", Screen::GetHeight() }, { "safeArea", RectJson(safe) } };
    ordered_json objects = ordered_json::array();
    for (SceneObject* root : GetRootObjects())
        if (root && !root->IsDestroyed())
            Visit(*root, objects);
    tree["objects"] = std::move(objects);
    return tree;
}

bool WriteSceneTree(const std::filesystem::path& path, std::string& error)
{
    // The text is complete before the file is opened and truncated. The replace handler puts a
    // substitute character in place of invalid UTF-8, where the default handler would throw on an
    // odd name or text.
    std::string text = DumpSceneTree().dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out)
        out << text;
    // Flushing here brings out write errors, such as a full disk, that buffering would otherwise
    // hide until the destructor, where nobody could report them.
    if (!out || !out.flush())
    {
        error = "the scene tree cannot be written to '" + path.string() + "'";
        return false;
    }
    return true;
}

} // namespace Engine
