// Text chunks in PNG pictures: what is written reads back and leaves the picture a picture;
// what comes from outside is checked (signature, lengths, checksums, bound, UTF-8) before use.
#include "platform/capture/PngText.h"
#include "platform/render/Image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace
{

using Engine::PngText::ReadStatus;

std::vector<uint8_t> SmallPng()
{
    Engine::Image image(3, 2, Engine::Color { 0.2f, 0.4f, 0.6f, 1 });
    return image.EncodePng();
}

// CRC-32 as PNG uses it: start with all bits set, take each byte lowest bit first, and invert at
// the end. It is computed here on its own, so the reader under test is not checked against its own
// arithmetic.
uint32_t Crc(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xffffffffu;
    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xffffffffu;
}

// A chunk of `type` with `body`, spliced after the header (with a correct checksum unless told).
std::vector<uint8_t> WithChunk(const char* type, const std::vector<uint8_t>& body, bool goodCrc = true,
                               uint32_t claimedLength = 0xffffffffu)
{
    std::vector<uint8_t> png = SmallPng();
    std::vector<uint8_t> chunk;
    // The default value 0xffffffff stands for "use the real length", so it cannot itself be passed
    // as a false claim.
    uint32_t length = claimedLength == 0xffffffffu ? uint32_t(body.size()) : claimedLength;
    // PNG stores numbers high byte first, so a length of 5 becomes 0, 0, 0, 5.
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(uint8_t(length >> shift));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), body.begin(), body.end());
    // The checksum covers the type and the body but not the length, hence the skip of 4 bytes. It
    // is taken over the real body even when the length is false. Flipping its lowest bit is enough
    // to make it wrong.
    uint32_t crc = Crc(chunk.data() + 4, body.size() + 4) ^ (goodCrc ? 0u : 1u);
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.push_back(uint8_t(crc >> shift));
    // The signature takes 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so the first place for
    // another chunk is byte 33.
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

std::vector<uint8_t> Bytes(std::string_view text) { return { text.begin(), text.end() }; }

std::vector<uint8_t> Itxt(std::string_view keyword, std::string_view text, uint8_t compressed = 0)
{
    std::vector<uint8_t> body = Bytes(keyword);
    // The zero that ends the keyword, the compression flag, the compression method, then the zeros
    // that end an empty language tag and an empty translated keyword.
    body.insert(body.end(), { 0, compressed, 0, 0, 0 });
    body.insert(body.end(), text.begin(), text.end());
    return body;
}

TEST(PngTextTest, WrittenTextsReadBackAndThePictureStillDecodes)
{
    std::vector<uint8_t> png = SmallPng();
    std::string korean = "{\"note\":\"오늘의 코디 ✨ 今日のコーデ\"}";
    // Two texts go in with one call, and each must be found by its own keyword.
    auto withTexts = Engine::PngText::Insert(png, { { "Plume.Character", korean }, { "Other", "x" } });
    ASSERT_FALSE(withTexts.empty());

    auto read = Engine::PngText::Find(withTexts, "Plume.Character", 1024);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.text, korean);
    EXPECT_EQ(Engine::PngText::Find(withTexts, "Other", 16).text, "x");

    auto decoded = Engine::Image::LoadMemory(withTexts.data(), withTexts.size(), "with texts");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetWidth(), 3);
    // The picture was filled with 0.2, 0.4 and 0.6, which times 255 gives 51, 102 and 153. The
    // tolerance of 1 leaves room for rounding.
    EXPECT_TRUE(Engine::ColorNear(decoded->GetPixel(2, 1), { 51, 102, 153, 255 }, 1));
}

TEST(PngTextTest, InsertRefusesWhatIsNotAPictureOrNotAKeyword)
{
    std::vector<uint8_t> png = SmallPng();
    EXPECT_TRUE(Engine::PngText::Insert(Bytes("GIF89a not a png at all........"), { { "k", "v" } }).empty());
    EXPECT_TRUE(Engine::PngText::Insert(png, { { "", "v" } }).empty());
    // PNG allows keywords of 1 to 79 bytes, so 80 is the first length that is too long.
    EXPECT_TRUE(Engine::PngText::Insert(png, { { std::string(80, 'k'), "v" } }).empty());
    // A NUL ends the keyword inside the chunk, so this one would read back as "a".
    EXPECT_TRUE(Engine::PngText::Insert(png, { { std::string("a\0b", 3), "v" } }).empty());
}

TEST(PngTextTest, OutsidePicturesAreCheckedBeforeTheirTextIsUsed)
{
    struct Case
    {
        const char* name;
        std::function<std::vector<uint8_t>()> make;
        // The longest text the caller accepts; 65 letters against 64 is the smallest excess.
        size_t bound;
        ReadStatus expected;
    };
    // The claim of 0x7ffffff0 is within PNG's limit of 2^31 - 1 and fails because the file is far
    // shorter, while 0xfffffff0 breaks the limit itself. The bytes c0 af are a two-byte spelling
    // of "/", which UTF-8 allows only as 2f. Texts with a NUL are built with an explicit length,
    // as they would otherwise stop at it.
    const std::vector<Case> cases = {
        { "a sound picture without the chunk", [] { return SmallPng(); }, 64, ReadStatus::NoText },
        { "another keyword only", [] { return WithChunk("iTXt", Itxt("Comment", "hello")); }, 64, ReadStatus::NoText },
        { "an old-style text chunk", [] { return WithChunk("tEXt", Bytes(std::string("Key\0plain", 9))); }, 64,
          ReadStatus::Ok },
        { "a text file named .png", [] { return Bytes("just some text that is not a picture"); }, 64,
          ReadStatus::NotPng },
        { "an empty file", [] { return std::vector<uint8_t> {}; }, 64, ReadStatus::NotPng },
        { "cut inside the header", [] { auto p = SmallPng(); p.resize(20); return p; }, 64, ReadStatus::NotPng },
        { "a chunk claiming 2 GiB", [] { return WithChunk("iTXt", Itxt("Key", "v"), true, 0x7ffffff0u); }, 64,
          ReadStatus::NotPng },
        { "a chunk claiming more than the format allows",
          [] { return WithChunk("iTXt", Itxt("Key", "v"), true, 0xfffffff0u); }, 64, ReadStatus::NotPng },
        { "a text chunk with a bad checksum", [] { return WithChunk("iTXt", Itxt("Key", "v"), false); }, 64,
          ReadStatus::NotPng },
        { "a text longer than the bound", [] { return WithChunk("iTXt", Itxt("Key", std::string(65, 'a'))); }, 64,
          ReadStatus::TooLarge },
        { "a compressed text", [] { return WithChunk("iTXt", Itxt("Key", "xx", 1)); }, 64, ReadStatus::Damaged },
        { "a text cut before its language tag", [] {
             // After the keyword come its closing zero, the flag and the method; the "e" then
             // starts a language tag that has no closing zero before the chunk ends.
             auto body = Bytes("Key");
             body.insert(body.end(), { 0, 0, 0 });
             body.push_back('e');
             return WithChunk("iTXt", body);
         }, 64, ReadStatus::Damaged },
        { "text that is not UTF-8", [] { return WithChunk("iTXt", Itxt("Key", "\xff\xfe")); }, 64,
          ReadStatus::Damaged },
        { "an overlong UTF-8 form", [] { return WithChunk("iTXt", Itxt("Key", "\xc0\xaf")); }, 64,
          ReadStatus::Damaged },
        { "a NUL inside the text", [] { return WithChunk("iTXt", Itxt("Key", std::string("a\0b", 3))); }, 64,
          ReadStatus::Damaged },
    };
    for (const Case& c : cases)
    {
        auto bytes = c.make();
        auto read = Engine::PngText::Find(bytes, "Key", c.bound);
        EXPECT_EQ(read.status, c.expected) << c.name << ": " << read.error;
        // Whatever the failure, the caller gets no partial text and always a reason. This includes
        // NoText, where the picture itself is sound.
        if (read.status != ReadStatus::Ok)
        {
            EXPECT_TRUE(read.text.empty()) << c.name;
            EXPECT_FALSE(read.error.empty()) << c.name;
        }
    }
}

} // namespace
