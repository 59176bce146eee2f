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
    quad.uvs = { Vec2 { u0, v1 }, Vec2 { u1, v1 }, Vec2 { u1, v0 }, Vec2 { u0, v0 } };
    quad.color = color;
    AddQuad(std::move(quad));
}

void DrawList::AddSprite(const Sprite& sprite, const Affine2D& toWorld, const Rect& local, Color color)
{
    float u0, v0, u1, v1;
    sprite.GetUv(u0, v0, u1, v1);
    AddMapped(sprite.GetTexture(), toWorld, local, color, u0, v0, u1, v1);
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
