#pragma once
// The drawing device: a window with vsync for players, or an offscreen target for tests and
// benchmarks. Both draw the same list the same way; only where the pixels go differs.
#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/render/Math2D.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class RenderMode
{
    Windowed,
    Headless,
};

struct RendererSettings
{
    RenderMode mode { RenderMode::Windowed };
    /// Size of the window (or offscreen target) in pixels; portrait by default.
    int width { 720 };
    int height { 1280 };
    std::string title { "Plume" };
    bool vsync { true };
    /// Render driver to try first ("opengl", "opengles2", "software"); empty tries the GL ones in order.
    std::string driver;
    /// Windowed: where the window opens (desktop pixels; centred without) and whether full screen.
    /// A place on no display counts as none.
    std::optional<Vec2I> position;
    bool fullscreen { false };
};

/// What one submission did, for benchmarks that time the drawing alone.
struct DrawStats
{
    int quads { 0 };
    int batches { 0 };
    double submitSeconds { 0 };
};

class Renderer
{
public:
    virtual ~Renderer() = default;

    /// The SDL render driver in use: "opengl", "opengles2" or "software".
    virtual std::string_view GetBackendName() const = 0;
    virtual RenderMode GetMode() const = 0;
    /// Whether drawing goes through the GPU (or Mesa's GL), not SDL's software rasteriser.
    virtual bool IsAccelerated() const = 0;
    /// The size of what is drawn into, in pixels (follows the window when it is resized).
    virtual Vec2I GetOutputSize() const = 0;
    /// Resizes the window or the offscreen target.
    virtual bool SetOutputSize(int width, int height) = 0;

    /// Uploads a picture; the texture is shared by whoever draws it. Null (logged) on failure.
    virtual std::shared_ptr<Texture> CreateTexture(const Image& image) = 0;
    /// A texture of `width` × `height` whose pixels `decode` makes when it is first drawn; while
    /// nothing draws it for a while the device copy is let go and made again on the next draw.
    virtual std::shared_ptr<Texture> CreateDeferredTexture(int width, int height, std::function<std::optional<Image>()> decode) = 0;
    /// Replaces a texture's pixels with a picture of the same size.
    virtual bool UpdateTexture(Texture& texture, const Image& image) = 0;

    /// Starts a frame by clearing to `clear`.
    virtual void BeginFrame(Color clear) = 0;
    /// Draws the list in order over what the frame already holds.
    virtual DrawStats Submit(const DrawList& list) = 0;
    /// Where the lists submitted from now on land: world (0, 0) at the area's bottom-left corner
    /// (output pixels, origin bottom-left) and everything clipped to it; none = the whole output.
    void SetViewport(std::optional<RectI> area) { m_viewport = area; }
    const std::optional<RectI>& GetViewport() const { return m_viewport; }
    /// The frame drawn so far (call before Present); nothing (logged) when the device refuses.
    virtual std::optional<Image> ReadPixels() = 0;
    /// Draws `list` into a picture of `size` pixels beside the frame (the frame and what the window
    /// shows stay as they are); nothing (logged) when the device cannot make a target that large.
    virtual std::optional<Image> DrawOffscreen(const DrawList& list, Vec2I size, Color clear) = 0;
    /// Shows the frame (windowed) or hands it to the device (headless; at most one frame
    /// stays queued behind it).
    virtual void Present() = 0;
    /// Turns waiting for the display's vertical sync on or off (windowed); false when the
    /// device cannot change it.
    virtual bool SetVSync(bool on) { return !on; }
    virtual bool GetVSync() const { return false; }
    /// Waits until the device has drawn everything submitted (benchmarks time whole frames).
    virtual void Finish() {}

    /// Reads a PNG into a texture. Null (logged) on failure.
    std::shared_ptr<Texture> LoadTexture(const std::string& path);

    /// A window's size and place on the desktop (windowed only).
    struct WindowPlacement
    {
        int x { 0 };
        int y { 0 };
        int width { 0 };
        int height { 0 };
        bool fullscreen { false };
    };
    /// The window's placement as it was last shown outside full screen (with whether it is full
    /// screen now); nothing headless.
    virtual std::optional<WindowPlacement> GetWindowPlacement() const { return std::nullopt; }
    /// Switches the window between full screen (on the desktop it is on) and its placement.
    virtual void ToggleFullscreen() {}

protected:
    std::optional<RectI> m_viewport;
};

/// Whether a window at `window` (desktop pixels) shows enough on one of the `displays` to be
/// grabbed and moved: its title strip, at least 100 × 40 pixels of it.
bool IsWindowReachable(const RectI& window, const std::vector<RectI>& displays);

/// Opens the drawing device. Windowed falls back to headless when there is no display, and the GL
/// drivers fall back to SDL's software renderer; each fallback is logged. Null only when nothing works.
std::unique_ptr<Renderer> CreateRenderer(const RendererSettings& settings);

} // namespace Engine
