/*
 * Turns encoded pictures into tightly packed RGBA bytes and back. Both loaders first try a direct
 * libpng decode for bytes that DecodesPlainly accepts, and when that gives nothing they fall back
 * to SDL_image, whose surface FromSurface converts and copies. The direct route fails silently, so
 * a load error is logged only once the fallback has failed too. Saving runs the other way:
 * EncodePng builds the whole file in memory and SavePng hands the finished bytes to the file
 * layer.
 */
#include "platform/render/Image.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Engine
{

namespace
{

void LogError(const std::string& text)
{
    if (Log::IsEnabled())
        Log::Write(LogLevel::Error, text);
}

// Takes ownership of `loaded` and frees it on every path, so callers must not touch the surface
// afterwards. Null is accepted and means the loader failed; its error text is then still waiting
// in SDL_image.
std::optional<Image> FromSurface(SDL_Surface* loaded, const std::string& what)
{
    if (!loaded)
    {
        LogError(Format("Image::Load() is failed. '{0}': {1}", what, IMG_GetError()));
        return std::nullopt;
    }
    // RGBA32 names the byte order R, G, B, A in memory whatever the machine's endianness, which is
    // the layout Image keeps.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba)
    {
        LogError(Format("Image::Load() is failed. '{0}' cannot be converted: {1}", what, SDL_GetError()));
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    auto& pixels = image.GetPixels();
    // Copied row by row because a surface's pitch may be larger than width * 4, while Image rows
    // have no padding.
    for (int row = 0; row < rgba->h; ++row)
    {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + row * rgba->pitch;
        std::copy(src, src + rgba->w * 4, pixels.begin() + static_cast<size_t>(row) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

constexpr uint8_t kPngSignature[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

// PNG stores its integers most significant byte first: 00 00 01 00 reads as 256. The caller must
// make sure four bytes are there.
uint32_t ReadBigEndian(const uint8_t* at)
{
    return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | uint32_t(at[3]);
}

/// Whether libpng's own reader gives the same pixels as the general loader: 8-bit samples and no
/// colour-space chunk it would correct for (the general loader ignores those).
bool DecodesPlainly(const uint8_t* bytes, size_t size)
{
    // 33 bytes cover the signature (8) and the whole IHDR chunk (4 length, 4 type, 13 data, 4
    // checksum). Byte 24 is the bit depth, after the width at 16 and the height at 20.
    if (size < 33 || std::memcmp(bytes, kPngSignature, 8) != 0 || bytes[24] != 8)
        return false;
    // Walks the chunks from the one after the signature; the condition keeps each length and type
    // readable. Running out of bytes before any IDAT counts as not plain.
    for (size_t at = 8; at + 8 <= size;)
    {
        const uint32_t length = ReadBigEndian(bytes + at);
        const char* type = reinterpret_cast<const char*>(bytes + at + 4);
        // PNG requires the colour-space chunks to come before the image data, so nothing after the
        // first IDAT can change the answer.
        if (std::memcmp(type, "IDAT", 4) == 0)
            return true;
        for (const char* corrected : { "gAMA", "cHRM", "iCCP", "sRGB", "sBIT" })
            if (std::memcmp(type, corrected, 4) == 0)
                return false;
        // Compared by subtraction so that a huge length cannot wrap the sum; the loop condition
        // keeps `size - at - 8` from going below zero.
        if (length > size - at - 8)
            return false;
        // The 12 is length, type and checksum around the data: IHDR at 8 with length 13 leads to
        // the next chunk at 33.
        at += size_t(length) + 12;
    }
    return false;
}

/// Decodes straight into the picture's own buffer (one pass, no intermediate surface).
std::optional<Image> DecodePng(const void* data, size_t size)
{
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size))
        return std::nullopt;
    png.format = PNG_FORMAT_RGBA;
    // Checked before the pixel buffer is allocated: at the limit it already takes 16384 * 16384 *
    // 4 bytes, 1 GiB. A larger picture is not refused outright, since the loaders then try
    // SDL_image.
    if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384)
    {
        png_image_free(&png);
        return std::nullopt;
    }
    Image image(int(png.width), int(png.height));
    // A row stride of 0 means rows packed without gaps, matching the buffer the Image constructor
    // has just sized.
    if (!png_image_finish_read(&png, nullptr, image.GetPixels().data(), 0, nullptr))
    {
        png_image_free(&png);
        return std::nullopt;
    }
    return image;
}

} // namespace

// Negative sizes become 0. The buffer is sized from the clamped members, which works because they
// are declared, and so initialised, before m_pixels.
Image::Image(int width, int height, Color fill)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_pixels(static_cast<size_t>(m_width) * m_height * 4)
{
    const uint8_t rgba[4] = { Color::ToByte(fill.r), Color::ToByte(fill.g), Color::ToByte(fill.b),
                              Color::ToByte(fill.a) };
    if (rgba[0] == 0 && rgba[1] == 0 && rgba[2] == 0 && rgba[3] == 0)
        return; // the buffer starts out zeroed
    for (size_t i = 0; i < m_pixels.size(); i += 4)
        std::copy(rgba, rgba + 4, m_pixels.begin() + i);
}

// Reads only the header fields and does not verify the checksum, so a size given here does not
// promise that the picture will decode.
std::optional<Vec2I> Image::PngSize(const void* data, size_t size)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    if (size < 33 || std::memcmp(bytes, kPngSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return std::nullopt;
    const uint32_t width = ReadBigEndian(bytes + 16), height = ReadBigEndian(bytes + 20);
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return std::nullopt;
    return Vec2I { int(width), int(height) };
}

std::array<uint8_t, 4> Image::GetPixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return { 0, 0, 0, 0 };
    // Widened to size_t before multiplying, so the offset of a pixel in a large picture does not
    // overflow int.
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    return { p[0], p[1], p[2], p[3] };
}

void Image::SetPixel(int x, int y, std::array<uint8_t, 4> rgba)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    std::copy(rgba.begin(), rgba.end(), m_pixels.begin() + (static_cast<size_t>(y) * m_width + x) * 4);
}

std::array<uint8_t, 4> Image::GetPixelAtWorld(float x, float y) const
{
    // Flips y: in a picture 10 high, y = 0.5 is row 9 and y = 9.5 is row 0. Floor rather than a
    // plain cast keeps x = -0.5 outside, at column -1, instead of pulling it into column 0.
    return GetPixel(static_cast<int>(std::floor(x)), m_height - 1 - static_cast<int>(std::floor(y)));
}

std::optional<Image> Image::LoadFile(const std::string& path)
{
    // A failed read is not reported here; SDL_image opens the path again and its reason is the one
    // logged.
    if (FileIO::ReadResult read = FileIO::ReadWhole(path); read.ok() && DecodesPlainly(read.bytes.data(), read.bytes.size()))
        if (auto image = DecodePng(read.bytes.data(), read.bytes.size()))
            return image;
    return FromSurface(IMG_Load(path.c_str()), path);
}

std::optional<Image> Image::LoadMemory(const void* data, size_t size, const std::string& what)
{
    if (DecodesPlainly(static_cast<const uint8_t*>(data), size))
        if (auto image = DecodePng(data, size))
            return image;
    // The stream reads the caller's bytes in place, so `data` must stay valid until the load
    // returns.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw)
    {
        LogError(Format("Image::Load() is failed. '{0}': {1}", what, SDL_GetError()));
        return std::nullopt;
    }
    // The 1 makes SDL_image close the stream itself, whether or not it can decode the picture.
    return FromSurface(IMG_Load_RW(rw, 1), what);
}

bool Image::SavePng(const std::string& path) const
{
    if (IsEmpty())
    {
        LogError(Format("Image::SavePng() is failed. '{0}': the picture is empty.", path));
        return false;
    }
    // Encoded in memory, then written in one durable replace: a reader never sees half a file.
    std::vector<uint8_t> png = EncodePng();
    if (png.empty())
    {
        LogError(Format("Image::SavePng() is failed. '{0}' cannot be encoded.", path));
        return false;
    }
    FileIO::WriteError error;
    if (!FileIO::WriteAtomic(path, png, &error, { .mode = 0644, .createFolder = false }))
    {
        LogError(Format("Image::SavePng() is failed. {0}", error.text));
        return false;
    }
    return true;
}

std::vector<uint8_t> Image::EncodePng() const
{
    // Row by row through libpng: besides the picture, only the output and the deflate state are
    // held (a whole filtered copy of a large photo is 15 MB more).
    struct Output
    {
        std::vector<uint8_t> bytes;
    } output;
    if (IsEmpty())
        return {};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return {};
    }
    Output* out = &output;
    // With no error handler installed, libpng reports a failure in the calls below by jumping back
    // here, and the partly written bytes are dropped. `out` is set before this point and not
    // changed later, so it still holds its value after the jump.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        out->bytes.clear();
        return {};
    }
    // libpng delivers the file in pieces, and each is appended in the order it comes.
    png_set_write_fn(
        png, out,
        [](png_structp writer, png_bytep data, png_size_t size) {
            auto* target = static_cast<Output*>(png_get_io_ptr(writer));
            target->bytes.insert(target->bytes.end(), data, data + size);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(m_width), png_uint_32(m_height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t stride = size_t(m_width) * 4;
    for (int y = 0; y < m_height; ++y)
        png_write_row(png, m_pixels.data() + size_t(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    out->bytes.shrink_to_fit();
    // The explicit move is needed because a member of a local is not moved by a plain return;
    // without it the whole file would be copied.
    return std::move(out->bytes);
}

// Alpha counts like the other channels and the limit is inclusive: with tolerance 2, 100 against
// 102 passes and 100 against 103 fails.
bool ColorNear(std::array<uint8_t, 4> actual, std::array<uint8_t, 4> expected, int tolerance)
{
    for (int i = 0; i < 4; ++i)
        if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
            return false;
    return true;
}

} // namespace Engine
