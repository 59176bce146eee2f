/*
 * Turns the active root canvases into a sorted draw list and finds the graphic under a point, both
 * from the same walk of the scene. Collect visits each canvas tree and fills the batches, clip
 * rectangles and batch order; BuildDrawList plays them from back to front, Raycast searches them
 * from front to back. These containers are shared, so each walk replaces the results of the one
 * before. The constructor hooks the event, layout and draw stages, and Draw submits the list only
 * when something differs from the last drawn frame or a draw was asked for.
 */
#include "platform/ui/UISystem.h"

#include "platform/text/LineBreaker.h"

#include "platform/capture/ScreenCapture.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/text/LineBreaker.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/WindowBackdrop.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <ctime>

namespace Engine
{

namespace
{

// CPU time of the calling thread: what drawing costs the main thread, apart from waiting.
double ThreadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// A white square picture of side 2 * kShapeRadius whose alpha is `coverage(distance from the
/// nearest point of its centre)`: the corners of a shape, stretched in nine slices.
constexpr int kShapeRadius = 48;

// Returns null when the texture cannot be made. GetShapeSprite stores that null and so tries again
// on its next call.
template <typename F>
std::shared_ptr<Sprite> MakeShape(Renderer& renderer, F&& coverage)
{
    const int side = kShapeRadius * 2;
    Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            // Distance from the pixel centre to the picture's centre, in pixels.
            float dx = float(x) + 0.5f - float(kShapeRadius), dy = float(y) + 0.5f - float(kShapeRadius);
            float a = std::clamp(coverage(std::sqrt(dx * dx + dy * dy)), 0.0f, 1.0f);
            image.SetPixel(x, y, { 255, 255, 255, uint8_t(std::lround(a * 255.0f)) });
        }
    auto texture = renderer.CreateTexture(image);
    if (!texture)
        return nullptr;
    auto sprite = std::make_shared<Sprite>(texture, RectI { 0, 0, side, side });
    // Borders of 48 on both sides use up the whole 96 pixels, so the middle slices have no width
    // of their own and just repeat the centre when stretched.
    float b = float(kShapeRadius);
    sprite->SetBorder({ b, b, b, b });
    return sprite;
}

} // namespace

void UISystem::RequestRedraw()
{
    if (UISystem* ui = Get())
        ui->m_redrawRequested = true;
}

uint64_t UISystem::AddGuiPass(GuiPass pass)
{
    // Ids come from a counter and are not reused, so removing a pass twice does no harm.
    uint64_t id = m_nextGuiPass++;
    m_guiPasses.emplace_back(id, std::move(pass));
    return id;
}

void UISystem::RemoveGuiPass(uint64_t id)
{
    std::erase_if(m_guiPasses, [id](const auto& entry) { return entry.first == id; });
}

// Call this from a GUI pass: BuildDrawList clears the list before it runs the passes, so a label
// added at another time is lost at the next build. The text is rasterised in white and tinted when
// drawn, which lets one cached texture serve every colour.
void UISystem::GuiLabel(const Rect& screenRect, const std::string& text, int pixelSize, Color color, TextAnchor anchor)
{
    if (!m_textCache || text.empty())
        return;
    TextStyle style;
    style.pixelSize = std::max(4, pixelSize);
    style.color = Color::White();
    style.rich = false;
    style.wrap = false;
    const TextCache::Entry& entry = m_textCache->Get(text, style);
    if (!entry.texture)
        return;
    // screenRect counts y down from the top. On a screen 1000 high, a rectangle at y 10 and 30
    // high gets its bottom edge at 1000 - 10 - 30 = 960.
    float height = float(Screen::GetHeight());
    // To world space (origin bottom-left, y up).
    Rect area { screenRect.x, height - screenRect.y - screenRect.height, screenRect.width, screenRect.height };
    // The anchor counts along rows of three: value 5 gives column 2 and row 1, the right edge at
    // middle height.
    int column = int(anchor) % 3, row = int(anchor) / 3; // row 0 = upper
    float w = entry.metrics.width, h = std::ceil(entry.metrics.height);
    float x = column == 0 ? area.x : column == 1 ? area.x + (area.width - w) * 0.5f : area.XMax() - w;
    float y = row == 0 ? area.YMax() - h : row == 1 ? area.y + (area.height - h) * 0.5f : area.y;
    m_drawList.AddTexture(entry.texture, Affine2D {}, { std::round(x), std::round(y), w, h }, color);
}

const Sprite* UISystem::GetShapeSprite(ImageShape shape)
{
    if (!m_renderer)
        return nullptr;
    if (shape == ImageShape::RoundedRect)
    {
        // Made on first use and then kept. Coverage is full up to 47.5 pixels from the centre, 0.5
        // at 48 and zero from 48.5 on; MakeShape clamps the values outside 0 to 1.
        if (!m_roundedSprite)
            // A disc with an anti-aliased edge one pixel wide.
            m_roundedSprite = MakeShape(*m_renderer, [](float d) { return float(kShapeRadius) - d + 0.5f; });
        return m_roundedSprite.get();
    }
    if (shape == ImageShape::SoftShadow)
    {
        if (!m_shadowSprite)
            // Opaque in the middle, fading to nothing at the edge (smooth, like a blur).
            m_shadowSprite = MakeShape(*m_renderer, [](float d) {
                // Halfway out, at 24 pixels, t is 0.5 and so is the result; at 36 pixels t is 0.25
                // and the result about 0.16. The slope is zero at both ends, so no edge shows.
                float t = std::clamp(1.0f - d / float(kShapeRadius), 0.0f, 1.0f);
                return t * t * (3.0f - 2.0f * t);
            });
        return m_shadowSprite.get();
    }
    return nullptr;
}

namespace
{
UISystem* s_instance = nullptr;

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The upright box around the four mapped corners. For a turned rectangle it is larger than the
// rectangle itself: a square of side 100 at 45° gives a box about 141 wide.
Rect WorldBounds(const Affine2D& world, const Rect& local)
{
    Vec2 corners[4] = { world.Apply({ local.x, local.y }), world.Apply({ local.XMax(), local.y }),
                        world.Apply({ local.XMax(), local.YMax() }), world.Apply({ local.x, local.YMax() }) };
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const Vec2& c : corners)
    {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return { x0, y0, x1 - x0, y1 - y0 };
}

} // namespace

// What an object hands down to its children. Visit works on a copy, so a change reaches the
// object's descendants but not its siblings. Batch and clip are indexes because both vectors can
// grow, and move their elements, during the walk; a clip of -1 means none.
struct VisitState
{
    Matrix3D world;
    Vec2 size;
    Vec2 pivot;
    size_t batch;
    float alpha;
    int clip;
    bool hitTesting;
    bool blocksRaycasts;
    LayerMask layers;
};

UISystem::UISystem(Renderer* renderer, FontLibrary* fonts) : m_renderer(renderer), m_fonts(fonts)
{
    if (s_instance && Log::IsEnabled())
        Log::Write(LogLevel::Assert, "UISystem: a second system replaces the first.");
    s_instance = this;
    if (m_renderer && m_fonts)
        m_textCache = std::make_unique<TextCache>(*m_renderer, *m_fonts);
    // SDL starts with text input on; it belongs to the touch keyboard only (and the IME with it).
    if (m_renderer && SDL_WasInit(SDL_INIT_VIDEO) && !TouchKeyboard::GetActive())
        SDL_StopTextInput();
    // The per-frame key states are begun before events are read, and the pointer is processed
    // after them, so it works on this frame's input. An event source, when set, replaces the
    // platform's polling and also works without a renderer.
    m_hooks.push_back(AddStageHook(FrameStage::Events, [this] {
        BackKey::BeginFrame();
        EditKeys::BeginFrame();
        ReturnKey::BeginFrame();
        if (m_eventSource)
            m_eventSource();
        else if (m_renderer)
            PlatformInput::PollEvents();
        ReturnKey::EndEventStage();
        m_pointer.Process(*this);
        FileDrops::Deliver();
    }));
    m_hooks.push_back(AddStageHook(FrameStage::Layout, [] { LayoutGroup::LayoutAll(); }));
    m_hooks.push_back(AddStageHook(FrameStage::Draw, [this] { Draw(); }));
}

UISystem::~UISystem()
{
    // The hooks hold a pointer to this object and must not outlive it.
    for (StageHookId id : m_hooks)
        RemoveStageHook(id);
    // A later system may have taken over the instance; only the current one clears it.
    if (s_instance == this)
        s_instance = nullptr;
    // Drops waiting for this system's game go with it.
    FileDrops::Reset();
}

UISystem* UISystem::Get() { return s_instance; }

// Slots are reused from walk to walk: only m_batchCount is reset, and clearing the items lets
// their storage be used again. Adding a slot may move the whole vector, so callers keep the
// returned index and not a reference.
size_t UISystem::OpenBatch(int order)
{
    if (m_batchCount == m_batches.size())
        m_batches.push_back({});
    Batch& batch = m_batches[m_batchCount];
    batch.order = order;
    batch.sequence = m_batchCount;
    batch.items.clear();
    return m_batchCount++;
}

void UISystem::Collect()
{
    m_batchCount = 0;
    m_clipRects.clear();
    ForEachComponent<Canvas>([this](Canvas& canvas) {
        // Nested canvases are left out here because Visit reaches them through their root.
        if (!canvas.IsActiveAndEnabled() || !canvas.IsRootCanvas())
            return;
        VisitState state;
        state.size = { float(Screen::GetWidth()), float(Screen::GetHeight()) };
        state.pivot = { 0, 0 };
        state.batch = OpenBatch(canvas.m_sortingOrder);
        state.alpha = 1;
        state.clip = -1;
        // Hits are off until Visit meets an object carrying both a canvas and a hit tester.
        state.hitTesting = false;
        state.blocksRaycasts = true;
        // A canvas drawn by a camera shows only the layers in the camera's mask.
        const Camera* camera = canvas.m_worldCamera.Get();
        state.layers = camera && camera->IsActiveAndEnabled() ? camera->m_cullingMask : LayerMask::Everything();
        Visit(*canvas.GetSceneObject(), state);
    });
    // Equal orders keep hierarchy order (the sequence breaks ties, so the sort is stable).
    m_batchOrder.resize(m_batchCount);
    // Indexes are sorted instead of the batches, whose positions stay as they were opened. Batches
    // opened with orders 0, 5, 0 come out as 0, 2, 1.
    for (size_t i = 0; i < m_batchCount; ++i)
        m_batchOrder[i] = i;
    std::sort(m_batchOrder.begin(), m_batchOrder.end(), [this](size_t a, size_t b) {
        const Batch& x = m_batches[a];
        const Batch& y = m_batches[b];
        return x.order != y.order ? x.order < y.order : x.sequence < y.sequence;
    });
}

// Visits an object, then its children, adding each graphic to the batch in force. The object's
// components are read in a first pass, since a group or mask may come after the graphic it
// affects.
void UISystem::Visit(SceneObject& object, const VisitState& parent)
{
    if (!object.IsActiveInHierarchy())
        return;
    VisitState state = parent;
    Canvas* canvas = nullptr;
    bool hitTester = false;
    Mask* mask = nullptr;
    const size_t componentCount = object.GetComponentCount();
    for (size_t i = 0; i < componentCount; ++i)
    {
        Component* component = object.GetComponentAt(i);
        if (component->IsDestroyed() || !component->IsEnabled())
            continue;
        if (auto* c = dynamic_cast<Canvas*>(component); c && !canvas)
            canvas = c;
        else if (dynamic_cast<PointerHitTester*>(component))
            hitTester = true;
        else if (auto* group = dynamic_cast<CanvasGroup*>(component))
        {
            // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25. Raycast blocking can only
            // be switched off on the way down; an inner group cannot switch it on again.
            state.alpha *= std::clamp(group->m_alpha, 0.0f, 1.0f);
            state.blocksRaycasts = state.blocksRaycasts && group->m_blocksRaycasts;
        }
        else if (auto* m = dynamic_cast<Mask*>(component))
            mask = m;
    }
    bool isRoot = canvas && canvas->IsRootCanvas();
    if (isRoot)
    {
        // A root canvas ignores the parent state's map and size. With an area of 1080 by 1920 at
        // the origin and a scale of 1.5, its size becomes 720 by 1280 units and its pivot lands at
        // pixel (540, 960).
        float scale = canvas->GetScaleFactor();
        Rect area = canvas->GetPixelRect();
        state.world = Matrix3D::Trs({ area.x + area.width * 0.5f, area.y + area.height * 0.5f, 0 }, {}, { scale, scale, 1 });
        state.size = { area.width / scale, area.height / scale };
        state.pivot = { 0.5f, 0.5f };
        // A canvas drawn into a camera's viewport stays inside it.
        if (canvas->IsInViewport())
        {
            m_clipRects.push_back(area);
            state.clip = int(m_clipRects.size()) - 1;
        }
    }
    else if (UIRect* rect = object.GetComponent<UIRect>())
    {
        // The parent's map stands on the left, so a point goes through the local map first. The
        // size comes from the state handed down, with no walk up the tree: a parent 720 wide,
        // anchors 0 and 1 and a size delta of -40 give 680. An object with no UIRect, unless it is
        // a root canvas, keeps its parent's map, size and pivot.
        state.world = parent.world * rect->ComputeLocalMatrix(parent.size, parent.pivot);
        state.size = { parent.size.x * (rect->m_anchorMax.x - rect->m_anchorMin.x) + rect->m_sizeDelta.x,
                       parent.size.y * (rect->m_anchorMax.y - rect->m_anchorMin.y) + rect->m_sizeDelta.y };
        state.pivot = rect->m_pivot;
    }
    // Only this subtree goes to the new batch; later siblings still go to the parent's. At an
    // equal order the new batch was opened later, so it draws over those siblings too.
    if (canvas && !isRoot && canvas->m_overrideSorting)
        state.batch = OpenBatch(canvas->m_sortingOrder);
    // Once on, hit testing stays on for the whole subtree, including nested canvases without a
    // tester of their own.
    if (canvas && hitTester)
        state.hitTesting = true;

    Affine2D world = state.world.ToAffine2D();
    // The origin is the pivot: a size of 100 by 40 with a centred pivot gives a rectangle starting
    // at (-50, -20).
    Rect local { -state.pivot.x * state.size.x, -state.pivot.y * state.size.y, state.size.x, state.size.y };
    // An object on a layer the camera leaves out neither draws nor takes hits; its children,
    // each on its own layer, still may.
    if (state.layers.Contains(object.GetLayer()))
        for (size_t i = 0; i < componentCount; ++i)
        {
            auto* graphic = dynamic_cast<Graphic*>(object.GetComponentAt(i));
            if (!graphic || graphic->IsDestroyed() || !graphic->IsActiveAndEnabled())
                continue;
            // A mask that hides its own graphic still takes hits with it.
            bool drawn = !(mask && !mask->m_showMaskGraphic);
            // A graphic with its own order gets a batch to itself; the object's other graphics and
            // its children stay in the inherited one.
            size_t batch = state.batch;
            int ownOrder = 0;
            if (graphic->OverridesSorting(ownOrder))
                batch = OpenBatch(ownOrder);
            // An alpha of zero makes BuildDrawList pass the item over, while Raycast does not look
            // at alpha. The batch is looked up by index here because OpenBatch may just have moved
            // the vector.
            m_batches[batch].items.push_back({ graphic, world, local, drawn ? state.alpha : 0.0f, state.clip,
                                               state.hitTesting && state.blocksRaycasts });
        }
    if (mask)
    {
        // Set after the object's own graphics were added, so a mask clips its children and not
        // itself. The bounds are cut down to the enclosing clip, which lets a single rectangle
        // stand for all the masks above. A turned mask clips to the upright box around it.
        Rect bounds = WorldBounds(world, local);
        if (state.clip >= 0)
            bounds = Rect::Intersect(m_clipRects[state.clip], bounds);
        m_clipRects.push_back(bounds);
        state.clip = int(m_clipRects.size()) - 1;
    }
    // Children come after their parent's graphics, and later siblings after earlier ones, so
    // within a batch the later item is drawn on top.
    for (size_t i = 0; i < object.GetChildCount(); ++i)
        if (SceneObject* child = object.GetChild(i); child && !child->IsDestroyed())
            Visit(*child, state);
}

// Leaves its result in m_drawList, which the next call overwrites. Without overlays, both the
// editing bar and the GUI passes are left out.
const DrawList& UISystem::BuildDrawList(bool withOverlays)
{
    m_drawList.Clear();
    Collect();
    int currentClip = -1;
    for (size_t index : m_batchOrder)
    {
        const Batch& batch = m_batches[index];
        for (const Item& item : batch.items)
        {
            if (!item.graphic || item.alpha <= 0)
                continue;
            // One open clip at a time is enough, since Visit has already intersected nested clips.
            // Neighbouring items with the same clip share one push.
            if (item.clip != currentClip)
            {
                if (currentClip >= 0)
                    m_drawList.PopClip();
                if (item.clip >= 0)
                    m_drawList.PushClip(m_clipRects[item.clip]);
                currentClip = item.clip;
            }
            item.graphic->BuildDraw(m_drawList, item.world, item.local, item.alpha, *this);
        }
    }
    if (currentClip >= 0)
        m_drawList.PopClip();
    if (!withOverlays)
        return m_drawList;
    AddEditingField();
    // Immediate-mode labels go over everything (a frame counter).
    if (!m_guiPasses.empty())
    {
        // A copy, so a pass may add or remove passes while the loop runs; such changes take effect
        // at the next build.
        auto passes = m_guiPasses;
        for (const auto& [id, pass] : passes)
            pass(*this);
    }
    return m_drawList;
}

void UISystem::AddEditingField()
{
    // On the desktop the keyboard is invisible: show what is being typed in a bar at the bottom.
    auto keyboard = TouchKeyboard::GetActive();
    if (!keyboard || !TouchKeyboard::s_showEditingField)
        return;
    float width = float(Screen::GetWidth());
    // Sizes are given for a screen 720 wide. At 1080 the scale is 1.5, the bar is 144 pixels high
    // and the text 48.
    float scale = width / 720.0f;
    float height = 96 * scale;
    m_drawList.AddRect(Affine2D {}, { 0, 0, width, height }, { 0.05f, 0.05f, 0.08f, 0.92f });
    m_drawList.AddRect(Affine2D {}, { 0, height - 2 * scale, width, 2 * scale }, { 0.4f, 0.6f, 1, 1 });
    if (!m_textCache)
        return;
    TextStyle style;
    style.pixelSize = std::max(8, int(32 * scale));
    style.color = Color::White();
    style.rich = false;
    style.wrap = false;
    // The newest text matters most; a long text shows its end.
    std::string shown = keyboard->GetText() + keyboard->GetComposition() + "|";
    if (!keyboard->GetComposition().empty())
    {
        // The style counts characters, not bytes, hence the decoding. With "ab" confirmed and "c"
        // being composed, the underline runs from 2 to 3.
        style.underlineBegin = int(DecodeUtf8(keyboard->GetText()).size());
        style.underlineEnd = style.underlineBegin + int(DecodeUtf8(keyboard->GetComposition()).size());
    }
    const TextCache::Entry& entry = m_textCache->Get(shown, style);
    if (!entry.texture)
        return;
    float margin = 16 * scale;
    // Short text starts at the margin. Longer text moves left until its end meets the right
    // margin: at width 720 a text 1000 wide starts at 16 less than 720, less 1000, which is -296,
    // and ends at 704.
    float x = std::min(margin, width - margin - entry.metrics.width);
    float y = std::round((height - entry.metrics.height) * 0.5f);
    // Cuts off the part of a long text that runs out past the left margin.
    m_drawList.PushClip({ margin, 0, width - 2 * margin, height });
    m_drawList.AddTexture(entry.texture, Affine2D {}, { std::round(x), y, entry.metrics.width, std::ceil(entry.metrics.height) },
                          Color::White());
    m_drawList.PopClip();
}

// Returns the topmost graphic that takes the hit, or null. The scene is walked anew, so the answer
// follows its present state and not the last drawn frame. Both loops run backwards because what is
// drawn last lies on top.
Graphic* UISystem::Raycast(Vec2 point)
{
    Collect();
    for (auto index = m_batchOrder.rbegin(); index != m_batchOrder.rend(); ++index)
    {
        const Batch* batch = &m_batches[*index];
        for (auto item = batch->items.rbegin(); item != batch->items.rend(); ++item)
        {
            Graphic* graphic = item->graphic;
            if (!item->raycastable || !graphic || !graphic->m_raycastTarget)
                continue;
            if (item->clip >= 0 && !m_clipRects[item->clip].Contains(point))
                continue;
            Affine2D inverse;
            // A map without an inverse, such as that of an element seen edge-on or scaled to zero,
            // has no area to hit.
            if (!item->world.Inverse(inverse))
                continue;
            if (graphic->HitsLocalPoint(inverse.Apply(point), item->local))
                return graphic;
        }
    }
    return nullptr;
}

RectI UISystem::GameAreaFor(Vec2I size) const
{
    return m_keepPortrait ? Screen::GameAreaOf(size) : RectI { 0, 0, size.x, size.y };
}

// Waits for the next Draw, which cannot be skipped while a request is queued. The callback may be
// empty; otherwise it gets false when there is no renderer.
void UISystem::RequestScreenshot(std::string path, std::function<void(bool)> done)
{
    m_screenshots.emplace_back(std::move(path), std::move(done));
}

// Served like a screenshot, but the callback must not be empty, as Draw calls it without checking.
// It gets no image when there is no renderer.
void UISystem::RequestCapture(std::function<void(std::optional<Image>)> receive)
{
    m_captures.push_back(std::move(receive));
}

// Draws the scene as if the screen had the given size, without the overlays. Canvases and layout
// read the size from Screen, so it is changed for the duration, and the layout runs once for the
// picture and once more to bring the scene back.
std::optional<Image> UISystem::DrawOffscreen(Vec2I size)
{
    if (!m_renderer)
    {
        if (Log::IsEnabled())
            Log::Write(LogLevel::Error, "UISystem::DrawOffscreen() is failed. Nothing draws.");
        return std::nullopt;
    }
    const int width = Screen::GetWidth(), height = Screen::GetHeight();
    const std::optional<Rect> safeArea = Screen::GetSafeAreaOverride();
    Screen::SetSize(size.x, size.y);
    Screen::SetSafeArea({});
    LayoutGroup::LayoutAll();
    BuildDrawList(false);
    std::optional<Image> image = m_renderer->DrawOffscreen(m_drawList, size, m_clearColor);
    Screen::SetSize(width, height);
    Screen::SetSafeArea(safeArea.value_or(Rect {}));
    LayoutGroup::LayoutAll();
    // Refills the shared list and batches for the real screen, so nothing measured for the picture
    // remains in them.
    BuildDrawList(true);
    // The next frame is drawn anew (texts rasterised for the picture's scale are replaced).
    m_redrawRequested = true;
    return image;
}

// Builds the frame's list, then takes one of four ways out: unchanged and skipped, unseen in
// headless mode, no renderer, or drawn and presented. The list is built in all four cases, as
// comparing its contents is how a change is noticed.
void UISystem::Draw()
{
    m_timings = {};
    uint64_t rasterizedBefore = m_textCache ? m_textCache->GetRasterizeCount() : 0;
    // Start from the last frame's values, so with no renderer or an output of zero size the areas
    // count as unchanged.
    RectI area = m_gameArea;
    Vec2I window = m_window;
    if (m_renderer)
    {
        Vec2I size = m_renderer->GetOutputSize();
        if (size.x > 0 && size.y > 0)
        {
            // A window wider than the portrait game draws the game in its middle.
            window = size;
            area = GameAreaFor(size);
            Screen::SetSize(area.width, area.height);
        }
    }
    auto start = std::chrono::steady_clock::now();
    BuildDrawList();
    m_timings.buildSeconds = SecondsSince(start);
    if (m_textCache)
        m_timings.textRasterized = m_textCache->GetRasterizeCount() - rasterizedBefore;
    m_backdropList.Clear();
    // Only a window wider than the game has sides to fill, and the first active backdrop found
    // does it alone.
    if (area.width < window.x)
        for (WindowBackdrop* backdrop : FindComponents<WindowBackdrop>())
            if (backdrop->IsActiveAndEnabled())
            {
                backdrop->BuildSides(m_backdropList, window, area);
                break;
            }
    // Compared before the members take the new values; afterwards the difference could no longer
    // be seen.
    const bool areaChanged = !(area == m_gameArea) || !(window == m_window);
    m_gameArea = area;
    m_window = window;

    // Skipping needs a renderer, an earlier frame to compare with, no request for a draw or a
    // picture, and equal clear colour, lists and areas. Any one of these failing leads to the code
    // below.
    if (m_renderer && !m_drawEveryFrame && !m_redrawRequested && m_hasLastDrawn && m_screenshots.empty() &&
        m_captures.empty() && m_clearColor == m_lastClear && m_drawList.SameAs(m_lastDrawn) && !areaChanged &&
        m_backdropList.SameAs(m_lastBackdrop))
    {
        // Nothing on screen changed: the last frame stays; no draw, no present.
        m_timings.skipped = true;
        ++m_unchangedFrames;
        if (m_textCache)
            m_textCache->EndFrame();
        return;
    }
    m_unchangedFrames = 0;
    m_redrawRequested = false;

    if (m_renderer && m_skipUnseenHeadlessFrames && !m_drawEveryFrame && m_screenshots.empty() && m_captures.empty() &&
        m_renderer->GetMode() == RenderMode::Headless)
    {
        // Every frame starts from a clear, and a capture always draws: leaving this one out
        // changes no picture anyone sees. It counts as the last drawn for the unchanged check.
        m_timings.unseen = true;
        m_lastDrawn = m_drawList;
        m_lastBackdrop = m_backdropList;
        m_lastClear = m_clearColor;
        m_hasLastDrawn = true;
        // What the frame did to textures (uploads, releases) still reaches the device, which
        // would otherwise hold it all.
        m_renderer->Present();
        if (m_textCache)
            m_textCache->EndFrame();
        return;
    }

    // Taken out of the members before any callback runs, so a callback that asks for another
    // picture queues it for the next Draw instead of changing the vector being looped over. The
    // clears are needed because a moved-from vector has no guaranteed contents.
    auto screenshots = std::move(m_screenshots);
    auto captures = std::move(m_captures);
    m_screenshots.clear();
    m_captures.clear();
    if (!m_renderer)
    {
        for (auto& [path, done] : screenshots)
        {
            if (Log::IsEnabled())
                Log::Write(LogLevel::Error, Format("UISystem: screenshot '{0}' is not taken; nothing draws.", path));
            if (done)
                done(false);
        }
        for (auto& receive : captures)
            receive(std::nullopt);
        // No text cache frame to end here: the constructor makes the cache only when there is a
        // renderer.
        return;
    }
    const double drawCpuStart = ThreadCpuSeconds();
    m_renderer->BeginFrame(m_clearColor);
    // The backdrop is drawn over the whole window, then the viewport narrows to the game area when
    // that is smaller. It is reset after the game's list, so the narrowing does not carry over to
    // what follows.
    m_renderer->SetViewport(std::nullopt);
    DrawStats sides = m_renderer->Submit(m_backdropList);
    if (area.width < window.x || area.height < window.y)
        m_renderer->SetViewport(area);
    DrawStats stats = m_renderer->Submit(m_drawList);
    m_renderer->SetViewport(std::nullopt);
    stats.quads += sides.quads;
    stats.batches += sides.batches;
    stats.submitSeconds += sides.submitSeconds;
    // Kept for the next Draw to compare against.
    m_lastDrawn = m_drawList;
    m_lastBackdrop = m_backdropList;
    m_lastClear = m_clearColor;
    m_hasLastDrawn = true;
    ++m_drawnFrames;
    m_timings.submitSeconds = stats.submitSeconds;
    m_timings.quads = stats.quads;
    m_timings.batches = stats.batches;
    // Pictures are read after both lists are submitted and before Present, so they show this
    // frame.
    for (auto& [path, done] : screenshots)
    {
        bool ok = ScreenCapture::CapturePng(*m_renderer, path);
        if (done)
            done(ok);
    }
    for (auto& receive : captures)
        receive(ScreenCapture::CaptureImage(*m_renderer));
    auto presentStart = std::chrono::steady_clock::now();
    m_renderer->Present();
    m_timings.presentSeconds = SecondsSince(presentStart);
    // CPU time of this thread since BeginFrame, with pictures and their callbacks included.
    // presentSeconds is elapsed time instead, so it also counts waiting inside Present.
    m_timings.drawCpuSeconds = ThreadCpuSeconds() - drawCpuStart;
    if (m_textCache)
        m_textCache->EndFrame();
}

} // namespace Engine
