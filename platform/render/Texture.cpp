/*
 * Manages device textures whose life is tied to their renderer through a shared context, and does
 * the geometry for sprites cut from them. A deferred texture starts without a handle: GetHandle
 * decodes and uploads on demand, Release drops the device copy, and the next GetHandle makes it
 * again.
 */
#include "platform/render/Texture.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/render/Image.h"

#include <SDL.h>

namespace Engine
{

Texture::Texture(std::shared_ptr<RenderContext> context, SDL_Texture* handle, int width, int height)
    : m_context(std::move(context)), m_handle(handle), m_width(width), m_height(height)
{
}

Texture::Texture(std::shared_ptr<RenderContext> context, int width, int height, Decoder decode, Uploader upload)
    : m_context(std::move(context)), m_width(width), m_height(height), m_decode(std::move(decode)),
      m_upload(std::move(upload))
{
}

Texture::~Texture()
{
    // SDL frees a renderer's textures with it; freeing one again would be a double free.
    if (m_handle && m_context && m_context->alive)
        SDL_DestroyTexture(m_handle);
}

SDL_Texture* Texture::GetHandle() const
{
    if (!m_context || !m_context->alive)
        return nullptr;
    if (!m_handle && m_decode)
    {
        std::optional<Image> image = m_decode();
        // The size was promised at construction and sprites compute their coordinates from it, so
        // a picture of another size counts as a failure.
        if (image && image->GetWidth() == m_width && image->GetHeight() == m_height)
            m_handle = m_upload(*image);
        if (!m_handle)
        {
            // Not tried again every frame: the texture draws nothing from now on.
            Log::Report(LogLevel::Error, Format("the picture '{0}' cannot be drawn: its pixels cannot be made", GetName()));
            m_decode = nullptr;
        }
    }
    m_lastUsed = m_context->frame;
    return m_handle;
}

void Texture::Release()
{
    // Without a decoder the pixels could not be made again, so an ordinary texture keeps its
    // handle.
    if (!m_decode || !m_handle)
        return;
    if (m_context && m_context->alive)
        SDL_DestroyTexture(m_handle);
    m_handle = nullptr;
}

Sprite::Sprite(std::shared_ptr<Texture> texture, RectI region, Vec2 pivot)
    : m_texture(std::move(texture)), m_region(region), m_pivot(pivot)
{
}

Sprite::Sprite(std::shared_ptr<Texture> texture) : m_texture(std::move(texture))
{
    if (m_texture)
        m_region = { 0, 0, m_texture->GetWidth(), m_texture->GetHeight() };
}

Rect Sprite::TrimmedRect(const Rect& local) const
{
    if (!m_trimmed)
        return local;
    // SetTrim marks a sprite trimmed only when both frame sizes are positive, so neither division
    // is by zero. A 40 × 20 region at offset (10, 30) in a 100 × 100 artboard, drawn over (0, 0,
    // 200, 200), scales by 2 and lands at (20, 100), sized 80 × 40.
    float sx = local.width / m_frameSize.x, sy = local.height / m_frameSize.y;
    float w = float(m_region.width) * sx, h = float(m_region.height) * sy;
    // The offset counts rows from the top; local space has y up.
    float x = local.x + m_frameOffset.x * sx;
    float y = local.YMax() - m_frameOffset.y * sy - h;
    return { x, y, w, h };
}

void Sprite::GetUv(float& u0, float& v0, float& u1, float& v1) const
{
    if (!m_texture || m_texture->GetWidth() <= 0 || m_texture->GetHeight() <= 0)
    {
        // With nothing to divide by, the coordinates span the whole range.
        u0 = v0 = 0;
        u1 = v1 = 1;
        return;
    }
    float w = float(m_texture->GetWidth()), h = float(m_texture->GetHeight());
    // A region 32 wide at x = 64 in a texture 256 wide gives u from 0.25 to 0.375.
    u0 = m_region.x / w;
    v0 = m_region.y / h;
    u1 = (m_region.x + m_region.width) / w;
    v1 = (m_region.y + m_region.height) / h;
}

} // namespace Engine
