#pragma once
// A picture in memory: 8-bit RGBA, rows from the top, straight alpha.
#include "platform/render/Math2D.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

class Image
{
public:
    Image() = default;
    /// A picture of `width` × `height` filled with `fill`.
    Image(int width, int height, Color fill = Color::Clear());

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    /// The bytes, 4 per pixel (R, G, B, A), rows top to bottom without padding.
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    std::vector<uint8_t>& GetPixels() { return m_pixels; }

    /// The pixel at column `x`, row `y` counted from the top; outside the picture gives zeros.
    std::array<uint8_t, 4> GetPixel(int x, int y) const;
    void SetPixel(int x, int y, std::array<uint8_t, 4> rgba);
    /// The pixel at a world position (origin bottom-left, y up), as screenshots are read.
    std::array<uint8_t, 4> GetPixelAtWorld(float x, float y) const;

    /// Reads a PNG (or any format the image loader knows); logs the reason and gives nothing on failure.
    static std::optional<Image> LoadFile(const std::string& path);
    /// Reads an encoded picture from memory; `what` names it in diagnostics.
    static std::optional<Image> LoadMemory(const void* data, size_t size, const std::string& what);
    /// The size a PNG's header gives (nothing when the bytes do not start as a PNG), without decoding it.
    static std::optional<Vec2I> PngSize(const void* data, size_t size);
    /// How many bytes of a PNG file PngSize needs (the signature and the header chunk).
    static constexpr size_t kPngHeaderBytes = 33;
    /// Writes the picture as a PNG file; logs the reason and returns false on failure.
    bool SavePng(const std::string& path) const;
    /// The picture encoded as PNG bytes; empty (logged) for an empty picture or a failed encode.
    std::vector<uint8_t> EncodePng() const;

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<uint8_t> m_pixels;
};

/// Whether two bytes differ by at most `tolerance` in every channel (renderers round differently).
bool ColorNear(std::array<uint8_t, 4> actual, std::array<uint8_t, 4> expected, int tolerance);

} // namespace Engine
