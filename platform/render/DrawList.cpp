/*
 * Turns drawing calls into a flat list of world-space quads, each tagged with the clip in force
 * when it was added. Sprites, textures and solid rectangles are all reduced to a rectangle plus a
 * UV range, mapped through the caller's transform and appended, so list order is paint order.
 * Popped clips stay in the list, because quads already added refer to them by index.
 */
#include "platform/render/DrawList.h"

#include "platform/engine/Log.h"

namespace Engine
{

void DrawList::Clear()
{
    m_quads.clear();
    m_clips.clear();
    m_clipStack.clear();
}

void DrawList::PushClip(const Rect& worldRect)
{
    // Each stored clip is already cut by its parent, so a renderer needs one rectangle per quad:
    // pushing x 0..100 and then 50..150 stores 50..100.
    Rect clip = worldRect;
    if (!m_clipStack.empty())
        clip = Rect::Intersect(m_clips[m_clipStack.back()], worldRect);
    m_clips.push_back(clip);
    m_clipStack.push_back(static_cast<int>(m_clips.size()) - 1);
}

void DrawList::PopClip()
{
    if (m_clipStack.empty())
    {
        if (Log::IsEnabled())
            Log::Write(LogLevel::Assert, "DrawList::PopClip() is failed. No clip is pushed.");
        return;
    }
    m_clipStack.pop_back();
}

void DrawList::AddQuad(DrawQuad quad)
{
    quad.clip = m_clipStack.empty() ? -1 : m_clipStack.back();
    m_quads.push_back(std::move(quad));
}

void DrawList::AddMapped(std::shared_ptr<Texture> texture, const Affine2D& toWorld, const Rect& local,
                         Color color, float u0, float v0, float u1, float v1)
{
    if (color.a <= 0.0f)
        return;
    DrawQuad quad;
    quad.texture = std::move(texture);
    quad.corners = { toWorld.Apply({ local.x, local.y }), toWorld.Apply({ local.XMax(), local.y }),
                     toWorld.Apply({ local.XMax(), local.YMax() }), toWorld.Apply({ local.x, local.YMax() }) };
    // Corners start at the bottom-left while v grows downwards, so the two bottom corners take v1
    // and the two top ones v0.
    quad.uvs = { Vec2 { u0, v1 }, Vec2 { u1, v1 }, Vec2 { u1, v0 }, Vec2 { u0, v0 } };
    quad.color = color;
    AddQuad(std::move(quad));
}

void DrawList::AddSprite(const Sprite& sprite, const Affine2D& toWorld, const Rect& local, Color color)
{
    float u0, v0, u1, v1;
    sprite.GetUv(u0, v0, u1, v1);
    AddMapped(sprite.GetTexture(), toWorld, sprite.TrimmedRect(local), color, u0, v0, u1, v1);
}

void DrawList::AddSlicedSprite(const Sprite& sprite, const Affine2D& toWorld, const Rect& local, Color color,
                               float borderScale)
{
    std::array<float, 4> border = sprite.GetBorder(); // left, bottom, right, top in region pixels
    // The unscaled copy is kept for the UVs: `borderScale` changes how large a border is drawn,
    // not which texels it shows.
    std::array<float, 4> texels = border;
    for (float& b : border)
        b *= borderScale;
    const std::shared_ptr<Texture>& texture = sprite.GetTexture();
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0)
        return AddSprite(sprite, toWorld, local, color);
    float u0, v0, u1, v1;
    sprite.GetUv(u0, v0, u1, v1);
    float du = 1.0f / float(texture->GetWidth()), dv = 1.0f / float(texture->GetHeight());
    // Borders wider than the rectangle shrink together so the corners still meet.
    float sx = border[0] + border[2] > local.width && border[0] + border[2] > 0 ? local.width / (border[0] + border[2]) : 1.0f;
    // With borders of 30 below and above and a height of 40, sy is 40 / 60, so each is drawn 20
    // high and the middle row vanishes.
    float sy = border[1] + border[3] > local.height && border[1] + border[3] > 0 ? local.height / (border[1] + border[3]) : 1.0f;
    float xs[4] = { local.x, local.x + border[0] * sx, local.XMax() - border[2] * sx, local.XMax() };
    float ys[4] = { local.y, local.y + border[1] * sy, local.YMax() - border[3] * sy, local.YMax() };
    float us[4] = { u0, u0 + texels[0] * du, u1 - texels[2] * du, u1 };
    // v grows downwards in the picture: the bottom row of slices reads the region's last rows.
    float vs[4] = { v1, v1 - texels[1] * dv, v0 + texels[3] * dv, v0 };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            Rect slice { xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row] };
            // A border of 0 gives slices without area; with all four at 0 just the centre slice is
            // drawn.
            if (slice.width <= 0 || slice.height <= 0)
                continue;
            // `vs` falls as the row rises, so the slice's upper edge, vs[row + 1], is passed as
            // v0.
            AddMapped(texture, toWorld, slice, color, us[column], vs[row + 1], us[column + 1], vs[row]);
        }
}

void DrawList::AddTexture(std::shared_ptr<Texture> texture, const Affine2D& toWorld, const Rect& local, Color color)
{
    AddMapped(std::move(texture), toWorld, local, color, 0, 0, 1, 1);
}

void DrawList::AddRect(const Affine2D& toWorld, const Rect& local, Color color)
{
    AddMapped(nullptr, toWorld, local, color, 0, 0, 1, 1);
}

} // namespace Engine
