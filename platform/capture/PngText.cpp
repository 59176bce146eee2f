/*
 * Adds uncompressed text chunks to a PNG byte stream and finds a text again by its keyword. Insert
 * copies the header, writes the new chunks and appends the rest of the stream unchanged. Find
 * walks the chunks in order and stops at the first keyword match, at the end chunk or at the first
 * structural error. Both use the same checksum and big-endian number helpers, and the only lasting
 * state is a checksum table built on first use.
 */
#include "platform/capture/PngText.h"

#include <array>
#include <cstring>

namespace Engine::PngText
{

namespace
{

constexpr std::array<uint8_t, 8> kSignature { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
// The format's own bound on a chunk's length.
constexpr uint32_t kMaxChunk = 0x7fffffffu;

// Returns the running CRC-32 value without the final inversion, which is why callers XOR the
// result with 0xffffffff. The table holds the effect of eight single-bit steps for each byte
// value, so the loop below needs one lookup per byte.
uint32_t Crc(const uint8_t* data, size_t size, uint32_t crc = 0xffffffffu)
{
    static const auto table = [] {
        std::array<uint32_t, 256> t {};
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    for (size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return crc;
}

// Reads most significant byte first, as PNG stores numbers: 00 00 00 0D gives 13. The caller must
// have made sure that four bytes are there. Each byte is widened before the shift because a
// shifted int would overflow for a first byte of 0x80 or more.
uint32_t ReadU32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

void AppendU32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

bool HasSignature(std::span<const uint8_t> png)
{
    // The size test must come first, so the comparison does not read past a short input.
    return png.size() >= kSignature.size() && std::memcmp(png.data(), kSignature.data(), kSignature.size()) == 0;
}

// The lead byte decides how many continuation bytes follow and the smallest code point that this
// length may encode. Empty text is valid.
bool ValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size())
    {
        auto c = uint8_t(s[i]);
        size_t extra;
        uint32_t min;
        if (c < 0x80)
            extra = 0, min = 0;
        else if ((c & 0xe0) == 0xc0)
            extra = 1, min = 0x80;
        else if ((c & 0xf0) == 0xe0)
            extra = 2, min = 0x800;
        else if ((c & 0xf8) == 0xf0)
            extra = 3, min = 0x10000;
        else
            return false;
        // The character needs extra + 1 bytes: a three-byte lead with only two bytes left gives 2
        // <= 2 and is refused before anything past the end is read.
        if (s.size() - i <= extra)
            return false;
        // The shifted mask keeps the lead byte's payload bits, 0x1f, 0x0f or 0x07 for one, two or
        // three continuation bytes. For C3 A9, 0xc3 & 0x1f is 3, and 3 << 6 | 0x29 gives 0xe9.
        uint32_t code = extra == 0 ? c : c & (0x3f >> extra);
        for (size_t k = 1; k <= extra; ++k)
        {
            auto b = uint8_t(s[i + k]);
            if ((b & 0xc0) != 0x80)
                return false;
            code = code << 6 | (b & 0x3f);
        }
        // Overlong forms, surrogates and code points past the last plane are not text.
        if (code < min || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

// One refused entry makes the whole result empty, so a caller gets all texts or none. The text
// must be UTF-8 without NUL if Find is to return it.
std::vector<uint8_t> Insert(std::span<const uint8_t> png, const std::vector<std::pair<std::string, std::string>>& texts)
{
    // The header chunk is the first one: signature (8), length (4), "IHDR", 13 bytes, checksum (4).
    constexpr size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4;
    // The size test guards the fixed offsets that follow: the header chunk's length is at 8 and
    // its type at 12.
    if (!HasSignature(png) || png.size() < kHeaderEnd || std::memcmp(png.data() + 12, "IHDR", 4) != 0 ||
        ReadU32(png.data() + 8) != 13)
        return {};
    std::vector<uint8_t> out(png.begin(), png.begin() + kHeaderEnd);
    for (const auto& [keyword, text] : texts)
    {
        // The 5 stands for the fixed zero bytes written after the keyword. The keyword's length is
        // tested before it is subtracted, so the text limit cannot wrap around.
        if (keyword.empty() || keyword.size() > kMaxKeyword || keyword.find('\0') != std::string::npos ||
            text.size() > kMaxChunk - keyword.size() - 5)
            return {};
        // keyword NUL, compression flag 0, method 0, empty language NUL, empty translated keyword NUL, text.
        std::vector<uint8_t> chunk { 'i', 'T', 'X', 't' };
        chunk.insert(chunk.end(), keyword.begin(), keyword.end());
        chunk.insert(chunk.end(), { 0, 0, 0, 0, 0 });
        chunk.insert(chunk.end(), text.begin(), text.end());
        // The length field leaves out the four type bytes. Keyword "ab" with text "xyz" makes a
        // chunk of 4 + 2 + 5 + 3 = 14 bytes and a stored length of 10.
        AppendU32(out, uint32_t(chunk.size() - 4));
        out.insert(out.end(), chunk.begin(), chunk.end());
        // The checksum covers the type and the data but not the length field, so it is taken over
        // the chunk buffer as it stands.
        AppendU32(out, Crc(chunk.data(), chunk.size()) ^ 0xffffffffu);
    }
    // Text chunks already in the picture are kept. The new ones come before them, so Find meets a
    // new text first when keywords are equal.
    out.insert(out.end(), png.begin() + kHeaderEnd, png.end());
    return out;
}

// The result starts as NotPng, so the structural failures below set only the error text. The first
// chunk with the keyword settles the search, even when its text is damaged or too large.
ReadResult Find(std::span<const uint8_t> png, std::string_view keyword, size_t maxText)
{
    ReadResult result;
    if (!HasSignature(png))
    {
        result.error = "not a PNG picture";
        return result;
    }
    size_t at = kSignature.size();
    while (true)
    {
        // Twelve bytes is the smallest chunk: length, type and checksum with no data. The position
        // never passes the end of the picture, so the subtraction cannot wrap.
        if (png.size() - at < 12)
        {
            result.error = "the picture ends inside a chunk";
            return result;
        }
        uint32_t length = ReadU32(png.data() + at);
        // The length is compared with what remains instead of being added to the position, which
        // avoids overflow. With 20 bytes left, a length of 8 just fits.
        if (length > kMaxChunk || length > png.size() - at - 12)
        {
            result.error = "a chunk runs past the end of the picture";
            return result;
        }
        const uint8_t* type = png.data() + at + 4;
        const uint8_t* data = type + 4;
        bool isItxt = std::memcmp(type, "iTXt", 4) == 0, isText = std::memcmp(type, "tEXt", 4) == 0;
        bool isEnd = std::memcmp(type, "IEND", 4) == 0;
        // Only text chunks and the end chunk are checksummed, since only they affect the answer;
        // the others are stepped over by their length.
        if ((isItxt || isText || isEnd) && (Crc(type, size_t(length) + 4) ^ 0xffffffffu) != ReadU32(data + length))
        {
            result.error = "a chunk fails its checksum";
            return result;
        }
        if (isEnd)
            break;
        if (isItxt || isText)
        {
            std::string_view body(reinterpret_cast<const char*>(data), length);
            size_t nul = body.find('\0');
            // The keyword runs up to the first NUL and must match exactly; a text chunk without a
            // NUL is passed over. In a "tEXt" chunk the text starts right after that NUL, while
            // "iTXt" has more fields to skip.
            if (nul != std::string_view::npos && body.substr(0, nul) == keyword)
            {
                std::string_view rest = body.substr(nul + 1);
                if (isItxt)
                {
                    // Compression flag, method, language tag NUL, translated keyword NUL.
                    if (rest.size() < 2 || rest[0] != 0)
                    {
                        result.status = ReadStatus::Damaged;
                        result.error = "the text chunk is compressed or cut short";
                        return result;
                    }
                    rest.remove_prefix(2);
                    for (int field = 0; field < 2; ++field)
                    {
                        size_t end = rest.find('\0');
                        if (end == std::string_view::npos)
                        {
                            result.status = ReadStatus::Damaged;
                            result.error = "the text chunk is cut short";
                            return result;
                        }
                        rest.remove_prefix(end + 1);
                    }
                }
                // The bound is tested before the text is validated or copied, so an oversized
                // chunk costs no allocation of its size.
                if (rest.size() > maxText)
                {
                    result.status = ReadStatus::TooLarge;
                    result.error = "the text chunk holds " + std::to_string(rest.size()) + " bytes, more than " +
                        std::to_string(maxText);
                    return result;
                }
                // This applies to "tEXt" as well, although PNG defines that chunk as Latin-1:
                // plain ASCII passes, but a lone E9 byte at the end is refused.
                if (!ValidUtf8(rest) || rest.find('\0') != std::string_view::npos)
                {
                    result.status = ReadStatus::Damaged;
                    result.error = "the text chunk is not UTF-8 text";
                    return result;
                }
                result.status = ReadStatus::Ok;
                result.text.assign(rest);
                return result;
            }
        }
        // Steps over the data and the 12 bytes around it. The header chunk at 8 with length 13
        // leads to 33, the same place where Insert puts its chunks.
        at += size_t(length) + 12;
    }
    // Reached only through the end chunk, so the picture's structure held up to there; bytes after
    // that chunk are not looked at.
    result.status = ReadStatus::NoText;
    result.error = "the picture carries no text named '" + std::string(keyword) + "'";
    return result;
}

} // namespace Engine::PngText
