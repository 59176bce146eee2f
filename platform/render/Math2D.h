#pragma once
// Small value types shared by drawing, text and the UI. World positions are screen
// pixels with the origin at the bottom-left and y pointing up.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine
{

struct Vec2
{
    float x { 0 };
    float y { 0 };

    friend Vec2 operator+(Vec2 a, Vec2 b) { return { a.x + b.x, a.y + b.y }; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return { a.x - b.x, a.y - b.y }; }
    friend Vec2 operator*(Vec2 a, float s) { return { a.x * s, a.y * s }; }
    friend Vec2 operator*(Vec2 a, Vec2 b) { return { a.x * b.x, a.y * b.y }; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec2I
{
    int x { 0 };
    int y { 0 };
    friend bool operator==(Vec2I a, Vec2I b) = default;
};

/// An axis-aligned rectangle; `x`, `y` is its lowest corner in whatever space it lives in.
struct Rect
{
    float x { 0 };
    float y { 0 };
    float width { 0 };
    float height { 0 };

    float XMax() const { return x + width; }
    float YMax() const { return y + height; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool IsEmpty() const { return width <= 0 || height <= 0; }
    /// The overlap of two rectangles (empty, not negative, when they do not meet).
    static Rect Intersect(const Rect& a, const Rect& b)
    {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
        return { x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0) };
    }
    friend bool operator==(const Rect& a, const Rect& b) = default;
};

/// A region of a texture in its pixels, origin top-left as images are stored.
struct RectI
{
    int x { 0 };
    int y { 0 };
    int width { 0 };
    int height { 0 };
    friend bool operator==(const RectI& a, const RectI& b) = default;
};

/// A colour with straight (not premultiplied) alpha, each channel in [0, 1].
struct Color
{
    float r { 1 };
    float g { 1 };
    float b { 1 };
    float a { 1 };

    static constexpr Color White() { return { 1, 1, 1, 1 }; }
    static constexpr Color Black() { return { 0, 0, 0, 1 }; }
    static constexpr Color Clear() { return { 0, 0, 0, 0 }; }
    static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        return { r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f };
    }

    friend Color operator*(Color p, Color q) { return { p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a }; }
    friend bool operator==(const Color& p, const Color& q) = default;

    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
};

/// A 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D
{
    float a { 1 };
    float b { 0 };
    float c { 0 };
    float d { 1 };
    float tx { 0 };
    float ty { 0 };

    Vec2 Apply(Vec2 p) const { return { a * p.x + c * p.y + tx, b * p.x + d * p.y + ty }; }
    /// This map after `inner`: (this * inner)(p) = this(inner(p)).
    Affine2D operator*(const Affine2D& m) const
    {
        return { a * m.a + c * m.b,      b * m.a + d * m.b,      a * m.c + c * m.d,
                 b * m.c + d * m.d,      a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty };
    }
    float Determinant() const { return a * d - b * c; }
    /// The inverse map; a degenerate map (zero scale, edge-on rotation) gives false.
    bool Inverse(Affine2D& out) const
    {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f)
            return false;
        float inv = 1.0f / det;
        out.a = d * inv;
        out.b = -b * inv;
        out.c = -c * inv;
        out.d = a * inv;
        out.tx = -(out.a * tx + out.c * ty);
        out.ty = -(out.b * tx + out.d * ty);
        return true;
    }
    static Affine2D Translation(float x, float y) { return { 1, 0, 0, 1, x, y }; }
    static Affine2D Scale(float sx, float sy) { return { sx, 0, 0, sy, 0, 0 }; }
};

} // namespace Engine
