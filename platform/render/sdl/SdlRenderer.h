#pragma once
// The one renderer backend: SDL's renderer with its OpenGL / OpenGL ES 2 drivers (Mesa's llvmpipe
// headless) and SDL's software rasteriser as the last fallback.
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <optional>
#include <vector>

namespace Engine
{

class SdlRenderer final : public Renderer
{
public:
    /// Opens the device; check IsOpen() afterwards (the reason is logged).
    SdlRenderer(const RendererSettings& settings, RenderMode mode, const std::string& driver);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool IsOpen() const { return m_renderer != nullptr; }
    /// Whether opening failed because there is no display (or no video at all), not the driver.
    bool HasNoDisplay() const { return m_noDisplay; }

    std::string_view GetBackendName() const override { return m_backendName; }
    RenderMode GetMode() const override { return m_mode; }
    bool IsAccelerated() const override { return m_backendName != "software"; }
    Vec2I GetOutputSize() const override;
    bool SetOutputSize(int width, int height) override;
    std::shared_ptr<Texture> CreateTexture(const Image& image) override;
    std::shared_ptr<Texture> CreateDeferredTexture(int width, int height, std::function<std::optional<Image>()> decode) override;
    /// Deferred textures not drawn for this many presented frames give their device copy back.
    static constexpr uint64_t kIdleTextureFrames = 600;
    /// How many deferred textures hold device pixels now.
    size_t GetResidentDeferredCount() const;
    bool UpdateTexture(Texture& texture, const Image& image) override;
    void BeginFrame(Color clear) override;
    DrawStats Submit(const DrawList& list) override;
    std::optional<Image> ReadPixels() override;
    std::optional<Image> DrawOffscreen(const DrawList& list, Vec2I size, Color clear) override;
    void Present() override;
    bool SetVSync(bool on) override;
    bool GetVSync() const override { return m_vsync; }
    void Finish() override;
    std::optional<WindowPlacement> GetWindowPlacement() const override;
    void ToggleFullscreen() override;

private:
    bool CreateTarget(int width, int height);
    /// Remembers where the window is while it is neither full screen, maximised nor minimised.
    void NotePlacement();
    WindowPlacement m_placement;
    void Flush(SDL_Texture* texture);
    SDL_Texture* Upload(const Image& image);
    void ReleaseIdleTextures();
    std::vector<std::weak_ptr<Texture>> m_deferred;
    static bool IsAxisAligned(const DrawQuad& quad);
    void DrawAxisAligned(const DrawQuad& quad, SDL_Texture* handle, SDL_Color color, float outputHeight);

    RenderMode m_mode;
    std::string m_backendName;
    bool m_videoInitialised { false };
    bool m_noDisplay { false };
    SDL_Window* m_window { nullptr };
    SDL_Renderer* m_renderer { nullptr };
    // Headless frames go into this texture, so the size can change freely and no window is shown.
    SDL_Texture* m_target { nullptr };
    Vec2I m_targetSize;
    // Set while DrawOffscreen draws: the size the drawing and the read use instead of the output's.
    std::optional<Vec2I> m_offscreenSize;
    std::shared_ptr<RenderContext> m_context;
    std::shared_ptr<Texture> m_white;
    /// Headless GL: the previous frame's fence, so at most one frame is queued in the driver.
    void BoundFramesInFlight();
    void* m_frameFence { nullptr };
    bool m_fenceLookedUp { false };
    void* (*m_glFenceSync)(unsigned, unsigned) { nullptr };
    unsigned (*m_glClientWaitSync)(void*, unsigned, uint64_t) { nullptr };
    void (*m_glDeleteSync)(void*) { nullptr };
    void (*m_glFinish)() { nullptr };
    /// The viewport's corner, added to world positions while a list is submitted.
    Vec2 m_offset;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    bool m_vsync { false };
};

} // namespace Engine
