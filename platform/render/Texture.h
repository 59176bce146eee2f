#pragma once
// Pictures on the drawing device. Textures belong to the renderer that made them; a texture
// that outlives its renderer stays a valid object but draws nothing.
#include "platform/engine/Object.h"
#include "platform/render/Image.h"
#include "platform/render/Math2D.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct SDL_Texture;

namespace Engine
{


/// Shared between a renderer and its textures; `alive` is cleared when the renderer goes.
struct RenderContext
{
    bool alive { true };
    /// Counts presented frames, so a deferred texture knows when it was last drawn.
    uint64_t frame { 0 };
};

class Texture final : public Object
{
public:
    /// Makes the picture's pixels (a deferred texture decodes them only when it is drawn).
    using Decoder = std::function<std::optional<Image>()>;
    /// Uploads pixels to the device that made the texture; null on failure.
    using Uploader = std::function<SDL_Texture*(const Image&)>;

    Texture(std::shared_ptr<RenderContext> context, SDL_Texture* handle, int width, int height);
    /// A texture of a known size whose pixels are decoded and uploaded the first time it is drawn,
    /// and may be let go again (Release) while nothing draws it.
    Texture(std::shared_ptr<RenderContext> context, int width, int height, Decoder decode, Uploader upload);
    ~Texture() override;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    /// Whether the renderer that made this texture still exists (and it has or can make pixels).
    bool IsUsable() const { return (m_handle || m_decode) && m_context && m_context->alive; }
    /// The device texture, uploaded now if it was deferred; null once the renderer is gone or
    /// when the pixels cannot be made. Only the renderer backend uses it.
    SDL_Texture* GetHandle() const;
    /// Whether the pixels are on the device now.
    bool IsResident() const { return m_handle != nullptr; }
    /// Whether the pixels are made on demand (and so may be let go).
    bool IsDeferred() const { return bool(m_decode); }
    /// The frame it was last drawn in (deferred textures).
    uint64_t GetLastUsedFrame() const { return m_lastUsed; }
    /// Frees the device copy of a deferred texture; the next draw makes it again.
    void Release();

private:
    std::shared_ptr<RenderContext> m_context;
    mutable SDL_Texture* m_handle { nullptr };
    int m_width { 0 };
    int m_height { 0 };
    mutable Decoder m_decode;
    Uploader m_upload;
    mutable uint64_t m_lastUsed { 0 };
};

/// A region of a texture with a pivot, drawn at its native size unless told otherwise.
class Sprite final : public Object
{
public:
    Sprite() = default;
    /// A sprite of `region` (texture pixels, origin top-left); `pivot` is a fraction of the region
    /// from its bottom-left corner.
    Sprite(std::shared_ptr<Texture> texture, RectI region, Vec2 pivot = { 0.5f, 0.5f });
    /// A sprite covering the whole texture.
    explicit Sprite(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    RectI GetRegion() const { return m_region; }
    Vec2 GetPivot() const { return m_pivot; }
    void SetPivot(Vec2 pivot) { m_pivot = pivot; }
    /// The size in pixels the sprite was authored at (the whole artboard of a trimmed sprite).
    Vec2 GetNativeSize() const
    {
        return m_trimmed ? m_frameSize : Vec2 { float(m_region.width), float(m_region.height) };
    }
    /// A trimmed sprite keeps only the visible pixels of a larger artboard: the region sits at
    /// `offset` (artboard pixels from its top-left) in an artboard of `frameSize`.
    void SetTrim(Vec2 frameSize, Vec2 offset)
    {
        m_trimmed = frameSize.x > 0 && frameSize.y > 0;
        m_frameSize = frameSize;
        m_frameOffset = offset;
    }
    bool IsTrimmed() const { return m_trimmed; }
    Vec2 GetTrimOffset() const { return m_frameOffset; }
    /// Where the visible pixels go when the whole artboard is drawn over `local` (y up).
    Rect TrimmedRect(const Rect& local) const;
    /// Texture coordinates of the region: u0, v0 at the top-left, u1, v1 at the bottom-right.
    void GetUv(float& u0, float& v0, float& u1, float& v1) const;
    /// Nine-slice borders in region pixels: left, bottom, right, top (all 0: no slicing).
    const std::array<float, 4>& GetBorder() const { return m_border; }
    void SetBorder(const std::array<float, 4>& border) { m_border = border; }

private:
    std::shared_ptr<Texture> m_texture;
    RectI m_region;
    Vec2 m_pivot { 0.5f, 0.5f };
    std::array<float, 4> m_border { 0, 0, 0, 0 };
    bool m_trimmed { false };
    Vec2 m_frameSize {};
    Vec2 m_frameOffset {};
};

} // namespace Engine
