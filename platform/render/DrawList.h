#pragma once
// What one frame draws, in order: textured quads in world space (screen pixels, origin
// bottom-left, y up) with a colour multiplied in, each under an optional clip rectangle.
// The UI builds one list per frame and the renderer submits it once.
#include "platform/render/Math2D.h"
#include "platform/render/Texture.h"

#include <array>
#include <memory>
#include <vector>

namespace Engine
{

struct DrawQuad
{
    /// Null draws a solid quad of `color`.
    std::shared_ptr<Texture> texture;
    /// Bottom-left, bottom-right, top-right, top-left of the local rectangle, in world space.
    std::array<Vec2, 4> corners;
    /// Texture coordinates of those corners (v grows downwards, as images are stored).
    std::array<Vec2, 4> uvs;
    Color color;
    /// Index into the list's clip rectangles; -1 for none.
    int clip { -1 };

    friend bool operator==(const DrawQuad& a, const DrawQuad& b) = default;
};

class DrawList
{
public:
    void Clear();

    /// Clips what follows to `worldRect`, intersected with the clip already in force.
    void PushClip(const Rect& worldRect);
    /// Ends the innermost clip; an unmatched pop is ignored (and asserted in debug builds).
    void PopClip();
    int GetClipDepth() const { return static_cast<int>(m_clipStack.size()); }

    /// Draws `sprite` stretched over `local` (a rectangle in the element's own space) mapped by `toWorld`.
    void AddSprite(const Sprite& sprite, const Affine2D& toWorld, const Rect& local, Color color);
    /// Draws `sprite` over `local` in nine slices: its borders keep their size (in local units,
    /// shrunk evenly when `local` is smaller than they are) and the middle stretches.
    /// `borderScale` multiplies the borders' size in local units (a shape drawn at any radius).
    void AddSlicedSprite(const Sprite& sprite, const Affine2D& toWorld, const Rect& local, Color color,
                         float borderScale = 1.0f);
    /// Draws the whole of `texture` over `local` mapped by `toWorld`.
    void AddTexture(std::shared_ptr<Texture> texture, const Affine2D& toWorld, const Rect& local, Color color);
    /// Draws a solid rectangle.
    void AddRect(const Affine2D& toWorld, const Rect& local, Color color);
    void AddQuad(DrawQuad quad);

    const std::vector<DrawQuad>& GetQuads() const { return m_quads; }
    const std::vector<Rect>& GetClips() const { return m_clips; }
    /// Whether two lists draw the same picture (same quads, textures, colours and clips).
    bool SameAs(const DrawList& other) const { return m_quads == other.m_quads && m_clips == other.m_clips; }

private:
    void AddMapped(std::shared_ptr<Texture> texture, const Affine2D& toWorld, const Rect& local, Color color,
                   float u0, float v0, float u1, float v1);

    std::vector<DrawQuad> m_quads;
    std::vector<Rect> m_clips;
    std::vector<int> m_clipStack;
};

} // namespace Engine
