/*
 * Runs one placed piece of a character: its colours, its place, its picture as a list icon and,
 * for a bubble, its editable text. Initialize or InitializeForItem first gathers the child
 * sprites, and the dye, skin and transparency calls then walk that list, so they change nothing
 * before it is filled. A tap starts a routine that copies the keyboard's text into the bubble
 * frame by frame and asks for a save at the end. One shared marker, s_objEditingMsg, names the
 * object being edited, so starting an edit ends the one before it. Drags are handed on to the
 * UIModelLocater instance when there is one.
 */
#include "game/view/ObjectPart.h"

#include "game/state/UserManager.h"
#include "game/view/ObjectPartSprite.h"
#include "game/view/UIModelLocater.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFields.h"

#include <algorithm>

#include <cmath>

namespace Plume
{

using Vireo::DebugEmpty;

// Colours come out in list order, so a position here is the dye index that ApplyDye takes.
std::vector<Engine::Color> ObjectPart::dyeColors() const
{
    std::vector<Engine::Color> colors;
    for (const DyeData& dye : m_listDyeData)
        colors.push_back(dye.color());
    return colors;
}

// With no dyes the answer is still 0, which ApplyDye then rejects as out of range.
int ObjectPart::randomDyeIndex() const
{
    if (m_listDyeData.empty())
        return 0;
    return Engine::GetRandom().Range(0, static_cast<int>(m_listDyeData.size()));
}

Engine::Vec2 ObjectPart::position() const
{
    const Engine::UIRect* rect = m_transform.Get();
    return rect ? rect->m_anchoredPosition : Engine::Vec2 {};
}

// A root of zero size is a mere holder, so its first child stands for the drawn area. The result
// is null before CreationStep has run, or when that child has no UIRect.
Engine::UIRect* ObjectPart::centerTransform() const
{
    Engine::UIRect* rect = m_transform.Get();
    if (!rect)
        return nullptr;
    Engine::SceneObject* node = GetSceneObject();
    if (rect->m_sizeDelta == Engine::Vec2 {} && node->GetChildCount() > 0)
        return node->GetChild(0)->GetComponent<Engine::UIRect>();
    return rect;
}

Engine::Vec2 ObjectPart::centerPosition() const
{
    Engine::UIRect* center = centerTransform();
    if (!center)
        return {};
    // The middle of the drawn rectangle in screen pixels, the space pointer positions are in.
    auto corners = center->GetWorldCorners();
    // Corners 0 and 2 are opposite ones, so their midpoint is the centre even when the rectangle
    // is rotated or mirrored: (100, 200) and (300, 260) give (200, 230).
    return { (corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f };
}

std::string ObjectPart::message() const
{
    const Engine::UIText* text = m_txtMessage.Get();
    return text ? text->GetText() : std::string();
}

void ObjectPart::message(const std::string& text)
{
    Engine::UIText* element = m_txtMessage.Get();
    if (!element)
        return;
    // CoEditMessage calls this every frame, so the costly fit runs just for new text or when no
    // fit has been made yet.
    const bool changed = element->GetText() != text || !m_messageFitted;
    element->SetText(text);
    if (changed)
        FitMessage();
}

void ObjectPart::FitMessage()
{
    Engine::UIText* text = m_txtMessage.Get();
    Engine::UIRect* root = m_transform.Get();
    Engine::UIRect* area = text ? text->GetRect() : nullptr;
    if (!text || !root || !area)
        return;
    // The size is taken before the first growth and kept. Each later fit starts from it again;
    // starting from the grown size would let the bubble swell with every edit and never shrink for
    // shorter text.
    if (!m_messageFitted)
        m_messageBaseSize = root->m_sizeDelta;
    m_messageFitted = true;
    // The bubble grows evenly (its art keeps its shape) until its text fits at the text's own
    // size, up to a limit; past it the text shrinks to fit.
    text->m_bestFit = false;
    // Each round resizes the bubble, then measures the text against its room. The half unit
    // absorbs rounding in the measurement, and the 1e-3 absorbs the error that repeated steps of
    // 0.1 build up, so the loop stops at MESSAGE_MAX_GROWTH rather than one step past it.
    float grow = 1.0f;
    for (;; grow += 0.1f)
    {
        root->m_sizeDelta = m_messageBaseSize * grow;
        const Engine::Vec2 needed = text->GetPreferredSize(), room = area->GetSize();
        if ((needed.x <= room.x + 0.5f && needed.y <= room.y + 0.5f) || grow >= MESSAGE_MAX_GROWTH - 1e-3f)
            break;
    }
    text->m_bestFit = true;
    // A grown bubble stays inside the part view (the screen), nudged in from the edge it crossed.
    if (const Engine::UIRect* space = GetSceneObject()->GetParent() ? GetSceneObject()->GetParent()->GetComponent<Engine::UIRect>() : nullptr)
    {
        // Half the space less half the bubble is how far its centre may move: a space 1000 wide
        // and a bubble 400 wide allow -300 to 300. A bubble larger than the space gives a negative
        // bound, which std::clamp must not be given, so that axis is left alone.
        const Engine::Vec2 bounds = space->GetSize() * 0.5f - root->m_sizeDelta * 0.5f;
        Engine::Vec2 at = root->m_anchoredPosition;
        if (bounds.x >= 0)
            at.x = std::clamp(at.x, -bounds.x, bounds.x);
        if (bounds.y >= 0)
            at.y = std::clamp(at.y, -bounds.y, bounds.y);
        root->m_anchoredPosition = at;
    }
}

void ObjectPart::CreationStep()
{
    m_transform = GetComponent<Engine::UIRect>();
}

void ObjectPart::DestructionStep()
{
    // The edit ends with the object (no save); its keyboard must not stay open on nothing.
    if (m_coEditingMsg.IsValid() && Engine::TouchKeyboard::GetActive())
        Engine::TouchKeyboard::CloseActive(Engine::KeyboardStatus::Canceled);
}

// Clearing first keeps a second call from listing sprites twice. Children added later are missed
// until this runs again.
void ObjectPart::CollectSprites()
{
    m_listSprites.clear();
    for (ObjectPartSprite* sprite : GetSceneObject()->GetComponentsInChildren<ObjectPartSprite>(true))
        m_listSprites.emplace_back(sprite);
}

void ObjectPart::Initialize(int argPartSortingOrder)
{
    // A part order of 30 and an own order of 2 give 32. With an own order of 0 the canvases stop
    // overriding their sorting, while the sprites still receive 30.
    const int order = argPartSortingOrder + m_iSortingOrder;
    for (Engine::Canvas* canvas : GetSceneObject()->GetComponentsInChildren<Engine::Canvas>(true))
    {
        canvas->m_overrideSorting = m_iSortingOrder != 0;
        if (m_iSortingOrder != 0)
            canvas->m_sortingOrder = order;
    }
    CollectSprites();
    for (const auto& sprite : m_listSprites)
        if (ObjectPartSprite* s = sprite.Get())
            s->Initialize(order);
}

void ObjectPart::InitializeForItem()
{
    // A list cell draws the icon in the list's own order.
    for (Engine::Canvas* canvas : GetSceneObject()->GetComponentsInChildren<Engine::Canvas>(true))
        Engine::Destroy(canvas);
    // An icon is only a picture: a tap on it goes to its cell (a bubble's icon would otherwise
    // open the keyboard to edit its text).
    for (Engine::Graphic* graphic : GetSceneObject()->GetComponentsInChildren<Engine::Graphic>(true))
        graphic->m_raycastTarget = false;
    CollectSprites();
}

// A negative index means the default dye. An index still outside the list changes nothing: with
// three dyes, 0 to 2 are applied and 3 leaves both the look and the current index as they were.
void ObjectPart::ApplyDye(int iIndex)
{
    if (iIndex < 0)
        iIndex = m_iDefaultDyeIndex;
    if (iIndex < 0 || iIndex >= static_cast<int>(m_listDyeData.size()))
        return;
    m_iCurrentDyeIndex = iIndex;
    // The sprites are about to be recoloured from the list, so custom colours no longer hold.
    // ApplyCustomDye must therefore come after this call, not before.
    m_bCustomDye = false;
    ApplyDye(m_listDyeData[static_cast<size_t>(iIndex)]);
}

// Areas are matched by the sprite's scene object name, so sprites sharing a name take the same
// colour. Those without a match keep their present colour, and the custom flag is set just when
// something matched.
void ObjectPart::ApplyCustomDye(const CustomDye& dye)
{
    for (const auto& sprite : m_listSprites)
        if (ObjectPartSprite* s = sprite.Get(); s && s->isDyeable())
            if (const CustomDye::Area* area = dye.Find(s->GetSceneObject()->GetName()))
            {
                s->ApplyFreeColor(FromRgb(area->color));
                m_bCustomDye = true;
            }
}

std::vector<CustomDye::Area> ObjectPart::dyeAreas() const
{
    std::vector<CustomDye::Area> areas;
    for (const auto& sprite : m_listSprites)
        if (ObjectPartSprite* s = sprite.Get(); s && s->isDyeable())
        {
            const std::string& name = s->GetSceneObject()->GetName();
            bool known = false;
            // A name is listed once, with the colour of the first sprite that bears it.
            for (const auto& area : areas)
                known |= area.name == name;
            if (!known && !name.empty())
                areas.push_back({ name, ToRgb(s->m_colorCurrent) });
        }
    return areas;
}

void ObjectPart::ApplyDye(const DyeData& dyeData)
{
    for (const auto& sprite : m_listSprites)
        if (ObjectPartSprite* s = sprite.Get())
            s->ApplyDye(dyeData);
}

void ObjectPart::ApplySkin(const SkinData& skinData)
{
    for (const auto& sprite : m_listSprites)
        if (ObjectPartSprite* s = sprite.Get())
            s->ApplySkin(skinData);
}

// Uses the fixed scale and offset set on the object, where FrameAsIcon measures the picture. Both
// write the same two fields, so the later call wins.
void ObjectPart::ApplyIconSetting()
{
    Engine::UIRect* rect = m_transform.Get();
    if (!rect)
        return;
    rect->m_localScale = { m_IconScale, m_IconScale, 0 };
    rect->m_anchoredPosition = m_IconOffset;
}

std::optional<Engine::Rect> ObjectPart::VisibleBounds() const
{
    // Every image's drawn pixels (a trimmed sprite's visible part), in this object's own space.
    std::optional<Engine::Rect> bounds;
    const Engine::SceneObject* self = GetSceneObject();
    for (const Engine::UIImage* image : self->GetComponentsInChildren<Engine::UIImage>())
    {
        const Engine::UIRect* rect = image->GetSceneObject()->GetComponent<Engine::UIRect>();
        if (!rect || !image->IsEnabled())
            continue;
        Engine::Rect local = rect->GetLocalRect();
        if (image->m_sprite)
            local = image->m_sprite->TrimmedRect(local);
        Engine::Affine2D toObject;
        // Climbs from the image to this object, putting each parent's matrix in front. It stops
        // before this object's own matrix, so the bounds don't depend on the scale and position
        // that FrameAsIcon sets, and framing twice gives the same result.
        for (const Engine::SceneObject* at = image->GetSceneObject(); at && at != self; at = at->GetParent())
            if (const Engine::UIRect* step = at->GetComponent<Engine::UIRect>())
                toObject = step->GetLocalMatrix().ToAffine2D() * toObject;
        // All four corners are needed, since a rotated child's extremes may lie on any of them.
        const Engine::Vec2 corners[] = { toObject.Apply({ local.x, local.y }), toObject.Apply({ local.XMax(), local.y }),
                                         toObject.Apply({ local.x, local.YMax() }),
                                         toObject.Apply({ local.XMax(), local.YMax() }) };
        for (Engine::Vec2 c : corners)
        {
            // The first corner starts an empty rectangle that the others stretch: (-10, 0)
            // followed by (30, 20) gives x -10, width 40 and height 20.
            if (!bounds)
                bounds = Engine::Rect { c.x, c.y, 0, 0 };
            const float x0 = std::min(bounds->x, c.x), y0 = std::min(bounds->y, c.y);
            const float x1 = std::max(bounds->XMax(), c.x), y1 = std::max(bounds->YMax(), c.y);
            *bounds = { x0, y0, x1 - x0, y1 - y0 };
        }
    }
    // A flat result counts as none, which spares FrameAsIcon a division by zero.
    if (bounds && (bounds->width <= 0 || bounds->height <= 0))
        return std::nullopt;
    return bounds;
}

void ObjectPart::FrameAsIcon(Engine::Vec2 box)
{
    Engine::UIRect* rect = m_transform.Get();
    std::optional<Engine::Rect> bounds = VisibleBounds();
    // A focus of four numbers (x, y, width, height) with a positive size replaces the measured
    // bounds, and works even when nothing visible was found.
    if (m_iconFocus.size() == 4 && m_iconFocus[2] > 0 && m_iconFocus[3] > 0)
        bounds = Engine::Rect { m_iconFocus[0], m_iconFocus[1], m_iconFocus[2], m_iconFocus[3] };
    if (!rect || !bounds || box.x <= 0 || box.y <= 0)
        return;
    // The piece itself fills the box, whatever its size on the body (a brow, an earring), so
    // long as it is not drawn larger than twice its size on the character.
    // A little margin inside the box, so the piece does not touch the cell's border.
    const float room = 0.9f;
    // The tightest limit wins, so the piece keeps its proportions: a 300 by 150 piece in a 100 by
    // 100 box gets 0.3 from its width and 0.6 from its height, and 0.3 is used unless
    // ICON_MAX_ZOOM is lower.
    const float scale = std::min({ room * box.x / bounds->width, room * box.y / bounds->height, ICON_MAX_ZOOM });
    rect->m_localScale = { scale, scale, 1 };
    const Engine::Vec2 centre { bounds->x + bounds->width * 0.5f, bounds->y + bounds->height * 0.5f };
    // Scaling moves the piece's centre too, so the shift is the scaled centre negated: a centre at
    // (40, -20) with scale 0.3 needs (-12, 6).
    rect->m_anchoredPosition = centre * -scale;
}

void ObjectPart::ApplyPosition(Engine::Vec2 position)
{
    if (Engine::UIRect* rect = m_transform.Get())
        rect->m_anchoredPosition = position;
}

void ObjectPart::SetTransparency(bool bTransparency)
{
    for (const auto& sprite : m_listSprites)
        if (ObjectPartSprite* s = sprite.Get())
            s->SetTransparency(bTransparency);
}

void ObjectPart::OnPointerDown(Engine::PointerEventData&)
{
    // Kept for OnPointerClick, which tells a tap from a move by it.
    m_posPointerDown = position();
    DebugEmpty::Log("ObjectPart.OnPointerDown()");
}

void ObjectPart::OnPointerClick(Engine::PointerEventData& eventData)
{
    DebugEmpty::Log("ObjectPart.OnPointerClick()");
    Engine::Vec2 now = position();
    // Compares where the object stood, not the pointer: a bubble dragged along by the press has
    // moved too far on some axis and is not opened for editing.
    if (m_txtMessage && std::fabs(now.x - m_posPointerDown.x) < MESSAGE_EDITING_SKIP_DISTANCE &&
        std::fabs(now.y - m_posPointerDown.y) < MESSAGE_EDITING_SKIP_DISTANCE)
        OnClickObjectPart();
    // A plain tap reaches the locater's OnDrop as well, as do OnDrop and OnEndDrag below.
    if (UIModelLocater* locater = UIModelLocater::instance())
        locater->OnDrop(eventData);
}

void ObjectPart::OnClickObjectPart()
{
    if (s_objEditingMsg.Get() == this)
        return;
    DebugEmpty::Log("ObjectPart.OnClickObjectPart() - EditingMessage");
    // Must come before the new keyboard is opened, because stopping an edit closes whichever
    // keyboard is active. The earlier edit is not saved here.
    if (ObjectPart* editing = s_objEditingMsg.Get())
        editing->StopEditingMessage();
    // Set before the routine starts, since the routine itself gives the marker back when nothing
    // can be edited.
    s_objEditingMsg = this;
    auto keyboard = Engine::TouchKeyboard::Open(message(), Engine::KeyboardType::Default, false, true);
    m_coEditingMsg = StartRoutine(CoEditMessage(keyboard));
}

Engine::Routine ObjectPart::CoEditMessage(std::shared_ptr<Engine::TouchKeyboard> keyboard)
{
    if (!keyboard || !m_txtMessage)
    {
        // Nothing can be edited: give the marker back so a later tap can try again.
        if (s_objEditingMsg.Get() == this)
            s_objEditingMsg.Reset();
        co_return;
    }
    while (!keyboard->IsDone())
    {
        // Text still being composed is shown as well, so the bubble grows while the player types.
        message(keyboard->GetText() + keyboard->GetComposition());
        co_await Engine::WaitFrame {};
    }
    // The final text leaves out any unfinished composition.
    message(keyboard->GetText());
    m_coEditingMsg = {};
    s_objEditingMsg.Reset();
    SaveEditedMessage();
}

void ObjectPart::SaveEditedMessage()
{
    // Saved where a moved object is saved too: never in the shop, where the character is a
    // preview stand wearing what the player has not bought.
    const UIModelLocater* locater = UIModelLocater::instance();
    // Without a locater the save goes ahead; with one, its m_isSaveOnDrop decides.
    if (!locater || locater->m_isSaveOnDrop)
        UserManager::RequestSaveCharacter(0);
}

// Ends the current edit and keeps its text, whichever object it belongs to, where
// StopEditingMessage drops the edit without saving.
void ObjectPart::FinishEditingMessage()
{
    ObjectPart* editing = s_objEditingMsg.Get();
    if (!editing)
        return;
    std::shared_ptr<Engine::TouchKeyboard> keyboard = Engine::TouchKeyboard::GetActive();
    // Worked out now because the handle is cleared below, while the save at the end still depends
    // on it.
    const bool typing = editing->m_coEditingMsg.IsValid() && editing->IsRoutineRunning(editing->m_coEditingMsg);
    if (typing && keyboard)
        editing->message(keyboard->GetText() + keyboard->GetComposition());
    // The routine stops before the keyboard closes; otherwise it could see the keyboard done and
    // save a second time.
    if (typing)
        editing->StopRoutine(editing->m_coEditingMsg);
    editing->m_coEditingMsg = {};
    s_objEditingMsg.Reset();
    if (keyboard)
        Engine::TouchKeyboard::CloseActive(Engine::KeyboardStatus::Done);
    if (typing)
        editing->SaveEditedMessage();
}

void ObjectPart::StopEditingMessage()
{
    // The keyboard is closed just when this object's own routine is running, so a call on an idle
    // object leaves another object's edit alone.
    if (m_coEditingMsg.IsValid() && IsRoutineRunning(m_coEditingMsg))
    {
        StopRoutine(m_coEditingMsg);
        // The keyboard belongs to this edit; the next one opens its own.
        if (Engine::TouchKeyboard::GetActive())
            Engine::TouchKeyboard::CloseActive(Engine::KeyboardStatus::Canceled);
    }
    m_coEditingMsg = {};
    if (s_objEditingMsg.Get() == this)
        s_objEditingMsg.Reset();
}

void ObjectPart::OnBeginDrag(Engine::PointerEventData& eventData)
{
    DebugEmpty::Log("ObjectPart.OnBeginDrag()");
    if (UIModelLocater* locater = UIModelLocater::instance())
        locater->OnBeginDrag(eventData);
}

void ObjectPart::OnDrag(Engine::PointerEventData& eventData)
{
    if (UIModelLocater* locater = UIModelLocater::instance())
        locater->OnDrag(eventData);
}

void ObjectPart::OnDrop(Engine::PointerEventData& eventData)
{
    DebugEmpty::Log("ObjectPart.OnDrop()");
    if (UIModelLocater* locater = UIModelLocater::instance())
        locater->OnDrop(eventData);
}

void ObjectPart::OnEndDrag(Engine::PointerEventData& eventData)
{
    DebugEmpty::Log("ObjectPart.OnEndDrag()");
    if (UIModelLocater* locater = UIModelLocater::instance())
        locater->OnDrop(eventData);
}

void ObjectPart::Describe(Engine::TypeBuilder<ObjectPart>& type)
{
    // Registers the settings and the two editing operations; running state such as the current dye
    // index is not among them.
    type.Name("Plume.ObjectPart")
        .Field("m_listDyeData", &ObjectPart::m_listDyeData)
        .Field("m_iDefaultDyeIndex", &ObjectPart::m_iDefaultDyeIndex)
        .Field("m_isRelocatable", &ObjectPart::m_isRelocatable)
        .Field("m_isMultiDeployable", &ObjectPart::m_isMultiDeployable)
        .Field("m_defaultPosition", &ObjectPart::m_defaultPosition)
        .Field("m_IconScale", &ObjectPart::m_IconScale)
        .Field("m_IconOffset", &ObjectPart::m_IconOffset)
        .Field("m_iconFocus", &ObjectPart::m_iconFocus)
        .Field("m_isOnlyMainView", &ObjectPart::m_isOnlyMainView)
        .Field("m_txtMessage", &ObjectPart::m_txtMessage)
        .Field("m_iSortingOrder", &ObjectPart::m_iSortingOrder)
        .Operation("OnClickObjectPart", &ObjectPart::OnClickObjectPart)
        .Operation("StopEditingMessage", &ObjectPart::StopEditingMessage);
}

} // namespace Plume
