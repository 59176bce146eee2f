/*
 * Draws lists of world-space quads through SDL's 2D renderer, into a window or into an offscreen
 * texture, and creates the textures those quads use. CreateRenderer tries modes and drivers until
 * one SdlRenderer opens. A frame runs from BeginFrame through Submit to Present; Submit gathers
 * quads in m_vertices and m_indices, and Flush hands them to SDL one batch at a time. Textures
 * share m_context with the renderer: Present advances its frame counter, by which idle deferred
 * textures are found, and the destructor clears its alive flag.
 */
#include "platform/render/sdl/SdlRenderer.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <chrono>
#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{

void RendererLog(LogLevel level, const std::string& text)
{
    if (Log::IsEnabled())
        Log::Write(level, text);
}

SDL_Color ToSdl(Color c)
{
    return { Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a) };
}

} // namespace

// A failure does not throw. The constructor returns early with m_renderer null, which IsOpen()
// reports, and the destructor releases whatever was opened until then. m_noDisplay marks the
// failures that another driver cannot cure, so CreateRenderer stops trying drivers in that mode.
SdlRenderer::SdlRenderer(const RendererSettings& settings, RenderMode mode, const std::string& driver)
    : m_mode(mode), m_context(std::make_shared<RenderContext>())
{
    if (mode == RenderMode::Headless)
    {
        // The offscreen driver needs no X server; Mesa gives it GL through EGL.
        const char* current = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
        // SDL reads the driver hint when video starts, so it has to be set before
        // SDL_InitSubSystem below. Once video is running the driver is fixed and the hint would
        // change nothing.
        if (current && std::strcmp(current, "offscreen") != 0)
            RendererLog(LogLevel::Warning,
                  Format("Renderer: video is already running on '{0}'; the headless target uses it.", current));
        else
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        RendererLog(LogLevel::Error, Format("Renderer: video cannot start: {0}", SDL_GetError()));
        m_noDisplay = true;
        return;
    }
    // Set only after a successful start, so the destructor pairs this start with exactly one
    // SDL_QuitSubSystem. SDL counts the starts, so video stays up for other users.
    m_videoInitialised = true;
    if (mode == RenderMode::Windowed)
    {
        // Without a display SDL settles on a driver that shows nothing; that is no window.
        const char* current = SDL_GetCurrentVideoDriver();
        if (current && (std::strcmp(current, "offscreen") == 0 || std::strcmp(current, "dummy") == 0))
        {
            RendererLog(LogLevel::Warning, Format("Renderer: no display (video driver '{0}').", current));
            m_noDisplay = true;
            return;
        }
    }

    bool software = driver == "software";
    // The GL drivers need a window made for OpenGL; the software renderer draws without one.
    Uint32 windowFlags = software ? 0 : SDL_WINDOW_OPENGL;
    int width = std::max(1, settings.width), height = std::max(1, settings.height);
    if (mode == RenderMode::Windowed)
    {
        windowFlags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        // A portrait window taller than the desktop keeps its shape and shrinks to fit.
        SDL_Rect usable;
        // Only the height triggers the shrinking, and both sides take the same factor. With 1000
        // usable rows, a 1080x1920 request exceeds the limit of 900, so the factor is 900 / 1920 =
        // 0.46875 and the window becomes 506x900.
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && height > usable.h * 9 / 10)
        {
            float shrink = float(usable.h) * 0.9f / float(height);
            width = std::max(1, int(std::lround(width * shrink)));
            height = std::max(1, int(std::lround(height * shrink)));
        }
    }
    else
    {
        windowFlags |= SDL_WINDOW_HIDDEN;
    }
    // The headless window is hidden and only carries the renderer. Frames go to m_target, which
    // gets the real width and height further down, so a tiny window is enough.
    int windowWidth = mode == RenderMode::Headless ? 16 : width;
    int windowHeight = mode == RenderMode::Headless ? 16 : height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (mode == RenderMode::Windowed && settings.position)
    {
        // A remembered place counts only while enough of the window shows on a display (a screen
        // unplugged since would put it out of reach).
        std::vector<RectI> displays;
        // A display whose bounds cannot be read is left out, so it cannot make a remembered
        // position count as reachable.
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i)
        {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0)
                displays.push_back({ bounds.x, bounds.y, bounds.w, bounds.h });
        }
        // The test uses the size after shrinking, which is the size the window will really have.
        // If it fails, x and y stay centred.
        if (IsWindowReachable({ settings.position->x, settings.position->y, windowWidth, windowHeight }, displays))
        {
            x = settings.position->x;
            y = settings.position->y;
        }
    }
    m_window = SDL_CreateWindow(settings.title.c_str(), x, y, windowWidth, windowHeight, windowFlags);
    if (!m_window)
    {
        RendererLog(LogLevel::Error, Format("Renderer: the window cannot be created: {0}", SDL_GetError()));
        return;
    }
    if (mode == RenderMode::Windowed)
    {
        // Fills m_placement right away, so GetWindowPlacement() has an answer before the first
        // Present().
        NotePlacement();
        if (settings.fullscreen)
            ToggleFullscreen();
    }
    // With index -1 SDL_CreateRenderer tries the hinted driver first. The hint is process-wide, so
    // it is emptied again right after the call and does not steer renderers made later.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver.c_str());
    Uint32 rendererFlags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (mode == RenderMode::Windowed && settings.vsync)
        rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
    rendererFlags |= SDL_RENDERER_TARGETTEXTURE;
    m_renderer = SDL_CreateRenderer(m_window, -1, rendererFlags);
    m_vsync = (rendererFlags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    if (!m_renderer)
    {
        RendererLog(LogLevel::Warning, Format("Renderer: driver '{0}' cannot start: {1}", driver, SDL_GetError()));
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(m_renderer, &info);
    // SDL may settle on a different driver from the hinted one, so the name is asked of the
    // renderer itself. Submit picks its software path by this name, and Finish and
    // BoundFramesInFlight use it to recognise GL.
    m_backendName = info.name ? info.name : driver;
    // Without its target a headless renderer has nothing to draw into, so the device is closed at
    // once and IsOpen() turns false. The window is left to the destructor.
    if (mode == RenderMode::Headless && !CreateTarget(width, height))
    {
        SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        return;
    }
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    // Quads without a texture are drawn with this white pixel, tinted by their own colour, so they
    // batch like textured ones. It needs m_renderer, so it comes last.
    m_white = CreateTexture(Image(1, 1, Color::White()));
}

// Things are released in the reverse order of their dependence: the fence needs the GL context,
// textures need the renderer, the renderer needs the window, and the window needs video.
SdlRenderer::~SdlRenderer()
{
    if (m_frameFence && m_glDeleteSync && m_renderer)
    {
        SDL_RenderFlush(m_renderer); // makes the renderer's context current
        m_glDeleteSync(m_frameFence);
    }
    // Dropped while the context still counts as alive, before the flag below cuts the textures off
    // from the device.
    m_white.reset();
    // Textures still held elsewhere must not touch the device after this point.
    m_context->alive = false;
    if (m_target)
        SDL_DestroyTexture(m_target);
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    if (m_window)
        SDL_DestroyWindow(m_window);
    if (m_videoInitialised)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The new texture is made before the old one is destroyed, so a failed resize leaves the former
// target and its size in use.
bool SdlRenderer::CreateTarget(int width, int height)
{
    SDL_Texture* target =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target)
    {
        RendererLog(LogLevel::Error,
              Format("Renderer: the offscreen target {0}x{1} cannot be created: {2}", width, height, SDL_GetError()));
        return false;
    }
    if (m_target)
        SDL_DestroyTexture(m_target);
    m_target = target;
    m_targetSize = { width, height };
    // Bound at once, so drawing and ReadPixels() work on the new target without waiting for the
    // next BeginFrame().
    SDL_SetRenderTarget(m_renderer, m_target);
    return true;
}

Vec2I SdlRenderer::GetOutputSize() const
{
    // This comes first because Submit and ReadPixels both ask here for their size, and during
    // DrawOffscreen they have to follow its temporary target, whatever the mode.
    if (m_offscreenSize)
        return *m_offscreenSize;
    if (m_mode == RenderMode::Headless)
        return m_targetSize;
    // These are pixels, not window units. The window allows high DPI, so the two can differ.
    Vec2I size;
    if (m_renderer)
        SDL_GetRendererOutputSize(m_renderer, &size.x, &size.y);
    return size;
}

bool SdlRenderer::SetOutputSize(int width, int height)
{
    if (!m_renderer || width <= 0 || height <= 0)
    {
        RendererLog(LogLevel::Error, Format("Renderer::SetOutputSize() is failed. {0}x{1} is not a size.", width, height));
        return false;
    }
    if (m_mode == RenderMode::Headless)
        return CreateTarget(width, height);
    SDL_SetWindowSize(m_window, width, height);
    return true;
}

// Shared by CreateTexture, which uploads at once, and by deferred textures, which come here
// through their callback. The caller owns the returned handle; null means SDL could not create the
// texture.
SDL_Texture* SdlRenderer::Upload(const Image& image)
{
    SDL_Texture* handle = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            image.GetWidth(), image.GetHeight());
    if (!handle)
    {
        RendererLog(LogLevel::Error, Format("Renderer::CreateTexture() is failed. {0}x{1}: {2}", image.GetWidth(),
                                      image.GetHeight(), SDL_GetError()));
        return nullptr;
    }
    // The last argument is the length of a row in bytes: four bytes a pixel without padding, so
    // 400 for a picture 100 pixels wide.
    SDL_UpdateTexture(handle, nullptr, image.GetPixels().data(), image.GetWidth() * 4);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(const Image& image)
{
    if (!m_renderer || image.IsEmpty())
    {
        RendererLog(LogLevel::Error, "Renderer::CreateTexture() is failed. No device or an empty picture.");
        return nullptr;
    }
    SDL_Texture* handle = Upload(image);
    if (!handle)
        return nullptr;
    return std::make_shared<Texture>(m_context, handle, image.GetWidth(), image.GetHeight());
}

// Only the size has to be known now; the pixels come from decode later. The function must be able
// to run more than once, because ReleaseIdleTextures may drop the device copy and a later draw
// asks for it again.
std::shared_ptr<Texture> SdlRenderer::CreateDeferredTexture(int width, int height, std::function<std::optional<Image>()> decode)
{
    if (!m_renderer || width <= 0 || height <= 0 || !decode)
    {
        RendererLog(LogLevel::Error, "Renderer::CreateDeferredTexture() is failed. No device or an empty picture.");
        return nullptr;
    }
    // The texture only calls back while the context is alive, that is while this renderer is.
    auto texture = std::make_shared<Texture>(m_context, width, height, std::move(decode),
                                             [this](const Image& image) { return Upload(image); });
    // The list holds weak pointers, so it does not keep a texture alive after its owners let go.
    // Expired entries stay until the next ReleaseIdleTextures().
    m_deferred.push_back(texture);
    return texture;
}

size_t SdlRenderer::GetResidentDeferredCount() const
{
    size_t count = 0;
    for (const auto& weak : m_deferred)
        if (auto texture = weak.lock(); texture && texture->IsResident())
            ++count;
    return count;
}

// Present runs this every 60 frames, so a texture can outstay the limit a little. One last used at
// frame 1000 is kept by the sweep at 1560 (560 frames idle) and released by the one at 1620 (620,
// over 600).
void SdlRenderer::ReleaseIdleTextures()
{
    // Pictures nothing has drawn for a while (the catalogue's art once its cells and the figure
    // moved on) leave the device; the next draw decodes them again.
    std::erase_if(m_deferred, [this](const std::weak_ptr<Texture>& weak) {
        auto texture = weak.lock();
        if (!texture)
            return true;
        if (texture->IsResident() && m_context->frame - texture->GetLastUsedFrame() > kIdleTextureFrames)
            texture->Release();
        // A released texture stays in the list, because it can become resident again and must then
        // be watched again.
        return false;
    });
}

// Overwrites the pixels in place, so the handle stays the same. The upload covers the whole
// texture with the picture's row length, which is why both sizes must match exactly.
bool SdlRenderer::UpdateTexture(Texture& texture, const Image& image)
{
    if (!texture.IsUsable() || texture.GetWidth() != image.GetWidth() || texture.GetHeight() != image.GetHeight())
    {
        RendererLog(LogLevel::Error, "Renderer::UpdateTexture() is failed. The texture is gone or the size differs.");
        return false;
    }
    return SDL_UpdateTexture(texture.GetHandle(), nullptr, image.GetPixels().data(), image.GetWidth() * 4) == 0;
}

void SdlRenderer::BeginFrame(Color clear)
{
    if (!m_renderer)
        return;
    // A headless frame must land in m_target, not in the hidden window. In windowed mode m_target
    // is null and the current target is kept.
    if (m_target)
        SDL_SetRenderTarget(m_renderer, m_target);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
}

// The texture must be the one the gathered quads were made for, so Submit calls this before it
// changes texture or clip. With nothing gathered it does nothing.
void SdlRenderer::Flush(SDL_Texture* texture)
{
    if (m_indices.empty())
        return;
    SDL_RenderGeometry(m_renderer, texture, m_vertices.data(), int(m_vertices.size()), m_indices.data(),
                       int(m_indices.size()));
    m_vertices.clear();
    m_indices.clear();
}

// Keeps the order of the list, since later quads cover earlier ones. Neighbours with the same
// texture and clip share a batch; textures A, A, B, A under one clip give three batches, not two.
DrawStats SdlRenderer::Submit(const DrawList& list)
{
    DrawStats stats;
    if (!m_renderer)
        return stats;
    auto start = std::chrono::steady_clock::now();
    const float outputHeight = float(GetOutputSize().y);
    const auto& clips = list.GetClips();
    m_offset = m_viewport ? Vec2 { float(m_viewport->x), float(m_viewport->y) } : Vec2 {};
    // The device counts rows from the top; world rectangles are y-up.
    auto deviceRect = [&](const Rect& world) {
        // The edges are rounded, not the size, so rectangles that share an edge in the world still
        // share it on the device. With an output height of 100 and no offset, a rectangle from y
        // 10 to y 30 gets top 70, bottom 90 and height 20. An inverted rectangle ends up empty.
        int x0 = int(std::lround(world.x + m_offset.x)), x1 = int(std::lround(world.XMax() + m_offset.x));
        int top = int(std::lround(outputHeight - world.YMax() - m_offset.y));
        int bottom = int(std::lround(outputHeight - world.y - m_offset.y));
        return SDL_Rect { x0, top, std::max(0, x1 - x0), std::max(0, bottom - top) };
    };
    std::optional<SDL_Rect> viewportClip;
    if (m_viewport)
        viewportClip = deviceRect({ 0, 0, float(m_viewport->width), float(m_viewport->height) });
    SDL_Texture* batchTexture = nullptr;
    // Neither a valid index nor -1, so the first quad with either value sets its clip instead of
    // inheriting an earlier one.
    int batchClip = -2;
    for (const DrawQuad& quad : list.GetQuads())
    {
        const Texture* texture = quad.texture ? quad.texture.get() : m_white.get();
        SDL_Texture* handle = texture ? texture->GetHandle() : nullptr;
        // A quad whose texture has no device copy is skipped and not counted in the statistics.
        if (!handle)
            continue;
        if (handle != batchTexture || quad.clip != batchClip)
        {
            // The quads gathered so far belong to the old texture and clip, so they go out before
            // either changes.
            Flush(batchTexture);
            if (quad.clip != batchClip)
            {
                // An index outside the list means the quad has no clip of its own; then the
                // viewport alone limits it, or nothing does.
                if (quad.clip < 0 || quad.clip >= int(clips.size()))
                {
                    SDL_RenderSetClipRect(m_renderer, viewportClip ? &*viewportClip : nullptr);
                }
                else
                {
                    SDL_Rect rect = deviceRect(clips[quad.clip]);
                    // Without an overlap the rectangle is emptied, so the next test turns it into
                    // a clip that hides everything.
                    if (viewportClip && !SDL_IntersectRect(&rect, &*viewportClip, &rect))
                        rect = {};
                    if (rect.w == 0 || rect.h == 0)
                        rect = { -1, -1, 1, 1 }; // an empty clip hides everything, not nothing
                    SDL_RenderSetClipRect(m_renderer, &rect);
                }
            }
            batchTexture = handle;
            batchClip = quad.clip;
            ++stats.batches;
        }
        SDL_Color color = ToSdl(quad.color);
        if (m_backendName == "software" && IsAxisAligned(quad))
        {
            // This quad is drawn directly, so anything gathered before it has to be drawn first or
            // it would end up on top.
            Flush(batchTexture);
            DrawAxisAligned(quad, handle, color, outputHeight);
            ++stats.quads;
            continue;
        }
        int base = int(m_vertices.size());
        for (int i = 0; i < 4; ++i)
        {
            SDL_Vertex v;
            // Turns y-up into y-down: with an output height of 100 and an offset of 5, a corner at
            // y 30 lands on row 65.
            v.position = { quad.corners[i].x + m_offset.x, outputHeight - quad.corners[i].y - m_offset.y };
            v.color = color;
            v.tex_coord = { quad.uvs[i].x, quad.uvs[i].y };
            m_vertices.push_back(v);
        }
        // Two triangles share the diagonal from corner 0 to corner 2. The second quad of a batch
        // has base 4 and adds 4, 5, 6, 4, 6, 7.
        for (int i : { 0, 1, 2, 0, 2, 3 })
            m_indices.push_back(base + i);
        ++stats.quads;
    }
    // The loop flushes only when something changes, so the last batch is still waiting here.
    Flush(batchTexture);
    SDL_RenderSetClipRect(m_renderer, nullptr);
    // Measures the time spent handing the list over; a GPU may still be drawing it afterwards.
    stats.submitSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

// Compares exactly, so even a slightly turned quad takes the triangle path. Mirrored quads still
// pass, and DrawAxisAligned handles them with flips.
bool SdlRenderer::IsAxisAligned(const DrawQuad& quad)
{
    const auto& c = quad.corners;
    return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
}

void SdlRenderer::DrawAxisAligned(const DrawQuad& quad, SDL_Texture* handle, SDL_Color color, float outputHeight)
{
    // NOTE: SDL's software geometry path samples axis-aligned textured quads wrongly (it turns them
    // into blits with a shifted source), so unrotated quads go through its own copy with flips.
    const auto& c = quad.corners;
    int texW = 0, texH = 0;
    SDL_QueryTexture(handle, nullptr, nullptr, &texW, &texH);
    // u runs from corner 0 to corner 1 and v from corner 0 to corner 3. Sorting them keeps the
    // source size positive; the direction is restored by the flips below. On a texture 64 wide, u
    // from 0.5 to 0.25 gives x 16 and width 16.
    float u0 = std::min(quad.uvs[0].x, quad.uvs[1].x), u1 = std::max(quad.uvs[0].x, quad.uvs[1].x);
    float v0 = std::min(quad.uvs[0].y, quad.uvs[3].y), v1 = std::max(quad.uvs[0].y, quad.uvs[3].y);
    SDL_Rect src { int(std::lround(u0 * texW)), int(std::lround(v0 * texH)), int(std::lround((u1 - u0) * texW)),
                   int(std::lround((v1 - v0) * texH)) };
    float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    float bottom = std::min(c[0].y, c[3].y), top = std::max(c[0].y, c[3].y);
    SDL_FRect dst { left + m_offset.x, outputHeight - top - m_offset.y, right - left, top - bottom };
    if (!quad.texture)
    {
        // A stretched 1x1 texture under a clip loses its whole source texel in SDL's software copy.
        SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(m_renderer, &dst);
        return;
    }
    // A flip is needed when just one of the two, the corners or the texture coordinates, is
    // reversed; if both are, they cancel out. Upright means v falls as y rises, hence the opposite
    // comparison for the vertical case.
    int flip = SDL_FLIP_NONE;
    // Corner 0 maps the left texture edge; to the right of corner 1 it is mirrored.
    if ((c[1].x < c[0].x) != (quad.uvs[1].x < quad.uvs[0].x))
        flip |= SDL_FLIP_HORIZONTAL;
    // Corner 0 is the local bottom; above corner 3 the picture is upside down.
    if ((c[3].y < c[0].y) != (quad.uvs[3].y > quad.uvs[0].y))
        flip |= SDL_FLIP_VERTICAL;
    // The tint is stored in the texture, which other quads may share, so it is set back to neutral
    // after the copy.
    SDL_SetTextureColorMod(handle, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(handle, color.a);
    SDL_RenderCopyExF(m_renderer, handle, &src, &dst, 0.0, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(handle, 255, 255, 255);
    SDL_SetTextureAlphaMod(handle, 255);
}

void SdlRenderer::NotePlacement()
{
    if (!m_window || m_mode != RenderMode::Windowed)
        return;
    Uint32 flags = SDL_GetWindowFlags(m_window);
    // In these states SDL reports a place the user did not choose for the normal window, so the
    // last normal one is kept.
    if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED))
        return;
    WindowPlacement placement;
    SDL_GetWindowPosition(m_window, &placement.x, &placement.y);
    SDL_GetWindowSize(m_window, &placement.width, &placement.height);
    if (placement.width > 0 && placement.height > 0)
        m_placement = placement;
}

// Combines the last normal place with the present full-screen state, so a caller can restore both.
// A width of 0 means no place has been noted yet.
std::optional<Renderer::WindowPlacement> SdlRenderer::GetWindowPlacement() const
{
    if (!m_window || m_mode != RenderMode::Windowed || m_placement.width <= 0)
        return std::nullopt;
    WindowPlacement placement = m_placement;
    placement.fullscreen = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    return placement;
}

void SdlRenderer::ToggleFullscreen()
{
    if (!m_window || m_mode != RenderMode::Windowed)
        return;
    // The desktop full-screen mode set below includes this bit, so the test recognises it.
    bool full = (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN) != 0;
    // The place has to be read before the switch; in full screen NotePlacement ignores the window.
    if (!full)
        NotePlacement();
    if (SDL_SetWindowFullscreen(m_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    {
        RendererLog(LogLevel::Warning, Format("Renderer: full screen cannot be switched: {0}", SDL_GetError()));
        return;
    }
    // Not every window manager (nor none at all) gives the window its old place back.
    if (full && m_placement.width > 0)
    {
        SDL_SetWindowSize(m_window, m_placement.width, m_placement.height);
        SDL_SetWindowPosition(m_window, m_placement.x, m_placement.y);
    }
}

// Reads whatever target is bound, so it also serves DrawOffscreen. If one band fails the whole
// picture is given up, never returned half filled.
std::optional<Image> SdlRenderer::ReadPixels()
{
    if (!m_renderer)
        return std::nullopt;
    Vec2I size = GetOutputSize();
    if (size.x <= 0 || size.y <= 0)
        return std::nullopt;
    Image image(size.x, size.y);
    // In bands: SDL reads into a buffer of the rectangle's size before converting, which for a
    // whole large photo is another 15 MB next to the picture.
    constexpr int kBandRows = 256;
    // Held as size_t so that the byte offset of a band in a large picture is not computed in int.
    const size_t pitch = size_t(size.x) * 4;
    for (int y = 0; y < size.y; y += kBandRows)
    {
        // The last band takes what is left: 1000 rows are read as 256, 256, 256 and 232.
        const SDL_Rect band { 0, y, size.x, std::min(kBandRows, size.y - y) };
        if (SDL_RenderReadPixels(m_renderer, &band, SDL_PIXELFORMAT_RGBA32, image.GetPixels().data() + size_t(y) * pitch,
                                 int(pitch)) != 0)
        {
            RendererLog(LogLevel::Error, Format("Renderer::ReadPixels() is failed. {0}", SDL_GetError()));
            return std::nullopt;
        }
    }
    return image;
}

std::optional<Image> SdlRenderer::DrawOffscreen(const DrawList& list, Vec2I size, Color clear)
{
    if (!m_renderer || size.x <= 0 || size.y <= 0)
        return std::nullopt;
    SDL_Texture* target = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, size.x, size.y);
    if (!target)
    {
        RendererLog(LogLevel::Error,
              Format("Renderer::DrawOffscreen() is failed. A {0}x{1} target cannot be made: {2}", size.x, size.y,
                     SDL_GetError()));
        return std::nullopt;
    }
    SDL_Texture* previous = SDL_GetRenderTarget(m_renderer);
    SDL_SetRenderTarget(m_renderer, target);
    // Must be set before Submit, which flips y by this height, and stay until ReadPixels has used
    // it for the size of the picture.
    m_offscreenSize = size;
    SDL_RenderSetClipRect(m_renderer, nullptr);
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(m_renderer);
    Submit(list);
    std::optional<Image> image = ReadPixels();
    m_offscreenSize.reset();
    // The previous target goes back before the temporary one is destroyed, so the frame in
    // progress can continue where it was.
    SDL_SetRenderTarget(m_renderer, previous);
    SDL_DestroyTexture(target);
    return image;
}

// Returns whether the requested state now holds. Without a window there is no vsync, so switching
// it off succeeds and switching it on fails.
bool SdlRenderer::SetVSync(bool on)
{
    if (!m_renderer || GetMode() != RenderMode::Windowed)
        return !on;
    if (on == m_vsync)
        return true;
    if (SDL_RenderSetVSync(m_renderer, on ? 1 : 0) != 0)
        return false;
    m_vsync = on;
    return true;
}

void SdlRenderer::Present()
{
    if (!m_renderer)
        return;
    NotePlacement();
    if (m_mode == RenderMode::Headless)
    {
        // No swap pushes the work out in headless mode, so SDL's queued commands are sent here,
        // ahead of the fence that is to mark their end.
        SDL_RenderFlush(m_renderer);
        BoundFramesInFlight();
    }
    else
        SDL_RenderPresent(m_renderer);
    // The counter advances in both modes; it is the clock by which deferred textures age.
    if (++m_context->frame % 60 == 0)
        ReleaseIdleTextures();
}

void SdlRenderer::Finish()
{
    // The prefix matches both "opengl" and "opengles2".
    if (!m_renderer || m_backendName.rfind("opengl", 0) != 0)
        return;
    SDL_RenderFlush(m_renderer); // also makes the renderer's context current
    if (!m_fenceLookedUp)
        BoundFramesInFlight(); // looks the functions up
    if (m_glFinish)
        m_glFinish();
}

void SdlRenderer::BoundFramesInFlight()
{
    // Nothing paces a headless GL target (no swap, no vsync): the main loop would queue frames
    // faster than the driver's rasteriser draws them, and the queue grows without bound. Each
    // frame waits for the one before it, so one frame at most is in flight.
    if (m_backendName.rfind("opengl", 0) != 0)
        return;
    if (!m_fenceLookedUp)
    {
        // Set before the lookup, so it happens once even if functions are not found.
        m_fenceLookedUp = true;
        m_glFenceSync = reinterpret_cast<decltype(m_glFenceSync)>(SDL_GL_GetProcAddress("glFenceSync"));
        m_glClientWaitSync = reinterpret_cast<decltype(m_glClientWaitSync)>(SDL_GL_GetProcAddress("glClientWaitSync"));
        m_glDeleteSync = reinterpret_cast<decltype(m_glDeleteSync)>(SDL_GL_GetProcAddress("glDeleteSync"));
        m_glFinish = reinterpret_cast<decltype(m_glFinish)>(SDL_GL_GetProcAddress("glFinish"));
        // A fence is of use only if it can also be waited for and deleted, so one absent function
        // disables all three. After this m_glFenceSync alone tells whether fences work.
        if (!m_glFenceSync || !m_glClientWaitSync || !m_glDeleteSync)
            m_glFenceSync = nullptr;
    }
    constexpr unsigned SYNC_GPU_COMMANDS_COMPLETE = 0x9117, SYNC_FLUSH_COMMANDS_BIT = 0x1;
    constexpr uint64_t ONE_SECOND_NS = 1000000000ull;
    if (!m_glFenceSync)
    {
        // Without fences glFinish waits for all the work so far, which bounds the queue too.
        if (m_glFinish)
            m_glFinish();
        return;
    }
    if (m_frameFence)
    {
        // A stuck driver must not hang the run: after a second it goes on unbounded for a frame.
        m_glClientWaitSync(m_frameFence, SYNC_FLUSH_COMMANDS_BIT, ONE_SECOND_NS);
        m_glDeleteSync(m_frameFence);
    }
    // Marks the end of this frame's commands; the next call waits for it.
    m_frameFence = m_glFenceSync(SYNC_GPU_COMMANDS_COMPLETE, 0);
}

// Tries the requested driver first, then the remaining GL drivers, then software, before moving to
// the next mode. So a window drawn by software is preferred to headless GL. A headless request
// never opens a visible window.
std::unique_ptr<Renderer> CreateRenderer(const RendererSettings& settings)
{
    std::vector<std::string> drivers;
    if (!settings.driver.empty())
        drivers.push_back(settings.driver);
    for (const char* d : { "opengl", "opengles2" })
        if (settings.driver != d)
            drivers.push_back(d);
    std::vector<RenderMode> modes { settings.mode };
    if (settings.mode == RenderMode::Windowed)
        modes.push_back(RenderMode::Headless);
    for (RenderMode mode : modes)
    {
        if (mode == RenderMode::Headless && settings.mode == RenderMode::Windowed)
            RendererLog(LogLevel::Warning, "Renderer: no window can be opened; drawing headless instead.");
        bool noDisplay = false;
        for (const std::string& driver : drivers)
        {
            // A renderer that did not open is destroyed at the end of the pass, which gives back
            // its window and its hold on video before the next attempt.
            auto renderer = std::make_unique<SdlRenderer>(settings, mode, driver);
            if (renderer->IsOpen())
                return renderer;
            // Without a display each driver would fail alike, so the rest, software included, are
            // skipped for this mode.
            noDisplay = renderer->HasNoDisplay();
            if (noDisplay)
                break;
        }
        if (noDisplay)
            continue;
        // SDL's rasteriser is several times slower once sprites are tinted; only when GL is missing.
        RendererLog(LogLevel::Warning, "Renderer: no GL driver works; falling back to SDL's software renderer (slow).");
        auto renderer = std::make_unique<SdlRenderer>(settings, mode, "software");
        if (renderer->IsOpen())
            return renderer;
    }
    RendererLog(LogLevel::Error, "CreateRenderer() is failed. No video driver or renderer could be opened.");
    return nullptr;
}

} // namespace Engine
