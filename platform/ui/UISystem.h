#pragma once
// The UI's part of the frame: lays out the live canvases, builds one draw list in drawing
// order (canvases by sorting order, then depth first, parents before children, later siblings
// on top), submits it once, and answers which raycast target is under a point.
#include "platform/engine/Engine.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/TextRasterizer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

class Graphic;
class SceneObject;

/// Where one frame's time went, for benchmarks that time the engine's own work and the drawing apart.
struct UIFrameTimings
{
    double buildSeconds { 0 };  ///< layout and building the draw list
    double submitSeconds { 0 }; ///< handing the list to the device
    double presentSeconds { 0 };
    double drawCpuSeconds { 0 }; ///< the main thread's CPU time from begin frame to present
    int quads { 0 };
    int batches { 0 };
    uint64_t textRasterized { 0 }; ///< texts drawn into pictures this frame
    /// Nothing visible changed: the frame was neither drawn nor presented (the last one stays).
    bool skipped { false };
    /// Headless, changed, and looked at by nothing: built but not drawn (m_skipUnseenHeadlessFrames).
    bool unseen { false };
};

class UISystem
{
public:
    /// Hooks the UI into the frame (events, layout, draw). `renderer` may be null (layout and
    /// pointer events only, nothing drawn); `fonts` may be null (text draws nothing). Both must
    /// outlive the system. Only one system exists at a time.
    UISystem(Renderer* renderer, FontLibrary* fonts);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    /// The live system, or null.
    static UISystem* Get();

    Renderer* GetRenderer() const { return m_renderer; }
    /// The fonts text draws with (the language switch goes through them); may be null.
    FontLibrary* GetFonts() const { return m_fonts; }
    /// Shared cache of rasterised text; null without a renderer or fonts.
    TextCache* GetTextCache() const { return m_textCache.get(); }
    PointerDispatcher& GetPointer() { return m_pointer; }
    /// The white picture an image of `shape` stretches (made once per system); null without a renderer.
    const Sprite* GetShapeSprite(ImageShape shape);

    Color m_clearColor { 0.1f, 0.1f, 0.12f, 1 };

    /// Builds the frame's draw list from the live canvases (the draw stage calls it).
    const DrawList& BuildDrawList() { return BuildDrawList(true); }
    const DrawList& GetDrawList() const { return m_drawList; }
    /// What is drawn beside the game area of a wide window (empty when the game fills it).
    const DrawList& GetBackdropList() const { return m_backdropList; }
    /// The part of the output the game draws into (output pixels, origin bottom-left), as of the
    /// last drawn frame; world space is its own.
    RectI GetGameArea() const { return m_gameArea; }
    /// Whether a portrait game keeps a 9 : 16 area of an output wider than that (the game
    /// executable says so); otherwise the whole output is the screen.
    bool m_keepPortrait { false };
    /// The game area of an output of `size` under that rule.
    RectI GameAreaFor(Vec2I size) const;
    /// The draw stage: screen size from the renderer, build, submit, pending captures, present.
    void Draw();
    const UIFrameTimings& GetLastTimings() const { return m_timings; }

    /// Frames are drawn only when what they show changed: the draw list differs from the last
    /// drawn one, a capture is asked for, or something outside the list (a texture's pixels,
    /// an exposed window) raised the flag here. Otherwise the last frame stays on screen.
    static void RequestRedraw();
    /// Draw every frame regardless (benchmarks that time the drawing).
    bool m_drawEveryFrame { false };
    /// Headless only: a changed frame that no screenshot or capture waits for is built (its
    /// draw list, layout and texts as always) but not handed to the device, whose software
    /// rasteriser would fill pixels nobody reads. The next frame looked at is drawn whole.
    bool m_skipUnseenHeadlessFrames { false };
    /// Frames drawn and presented since the system was made.
    uint64_t GetDrawnFrameCount() const { return m_drawnFrames; }
    /// Frames in a row that changed nothing, up to now.
    int GetUnchangedFrameCount() const { return m_unchangedFrames; }

    /// An immediate-mode pass: run after the canvases each drawn frame, to put labels on top.
    using GuiPass = std::function<void(UISystem&)>;
    uint64_t AddGuiPass(GuiPass pass);
    void RemoveGuiPass(uint64_t id);
    /// During a pass: `text` in `screenRect` (pixels, origin top-left, as immediate-mode GUIs
    /// measure), at `pixelSize`, aligned by `anchor`.
    void GuiLabel(const Rect& screenRect, const std::string& text, int pixelSize, Color color, TextAnchor anchor);

    /// The topmost raycast target under a world point on a canvas with a hit-tester, or null.
    Graphic* Raycast(Vec2 point);

    /// Writes the next drawn frame to a PNG; `done` (optional) learns whether it worked.
    void RequestScreenshot(std::string path, std::function<void(bool)> done = {});
    /// Hands the next drawn frame to `receive` as a picture (empty on failure).
    void RequestCapture(std::function<void(std::optional<Image>)> receive);

    /// Lays out and draws the live scene at `size` pixels (a whole screen, no safe-area insets)
    /// into a picture apart from the frame, then lays it out for the screen again; what the
    /// window shows is untouched. Nothing (logged) without a renderer or when the device refuses.
    std::optional<Image> DrawOffscreen(Vec2I size);

    /// Runs a function when the frame's events are handled (the input layer feeds the pointer here).
    void SetEventSource(std::function<void()> source) { m_eventSource = std::move(source); }

private:
    struct Item
    {
        Graphic* graphic;
        Affine2D world;
        Rect local;
        float alpha;
        int clip; // index into m_clipRects, -1 for none
        bool raycastable;
    };
    struct Batch
    {
        int order;
        size_t sequence;
        std::vector<Item> items;
    };

    /// A batch for this frame at `order`, reusing last frame's storage; its index.
    size_t OpenBatch(int order);
    const DrawList& BuildDrawList(bool withOverlays);
    void Collect();
    void AddEditingField();
    void Visit(SceneObject& object, const struct VisitState& state);

    Renderer* m_renderer { nullptr };
    FontLibrary* m_fonts { nullptr };
    std::unique_ptr<TextCache> m_textCache;
    std::shared_ptr<Sprite> m_roundedSprite;
    std::shared_ptr<Sprite> m_shadowSprite;
    PointerDispatcher m_pointer;
    DrawList m_drawList;
    // Batches live across frames (only the first m_batchCount are this frame's), so a steady
    // frame reuses their storage and allocates nothing.
    std::vector<Batch> m_batches;
    size_t m_batchCount { 0 };
    std::vector<size_t> m_batchOrder;
    std::vector<Rect> m_clipRects;
    UIFrameTimings m_timings;
    std::vector<std::pair<std::string, std::function<void(bool)>>> m_screenshots;
    std::vector<std::function<void(std::optional<Image>)>> m_captures;
    std::function<void()> m_eventSource;
    std::vector<StageHookId> m_hooks;
    DrawList m_lastDrawn;
    /// The window's sides beside the game area, and the last drawn ones.
    DrawList m_backdropList;
    DrawList m_lastBackdrop;
    RectI m_gameArea { 0, 0, 720, 1280 };
    Vec2I m_window { 720, 1280 };
    Color m_lastClear {};
    bool m_hasLastDrawn { false };
    bool m_redrawRequested { true };
    uint64_t m_drawnFrames { 0 };
    int m_unchangedFrames { 0 };
    std::vector<std::pair<uint64_t, GuiPass>> m_guiPasses;
    uint64_t m_nextGuiPass { 1 };
};

} // namespace Engine
