/*
 * Checks the byte format of the preference file by encoding entries, editing the resulting image
 * and decoding it again. Image builds a valid image, PutU32 overwrites one number in it, and
 * Reseal renews the checksum so that the decoder gets past it to the edited field. Decode answers
 * with a status, a reason and the entries; the tests expect no entries from a truncated image and
 * tell a foreign file from a damaged one.
 */
#include "platform/prefs/file/PrefsFileFormat.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

using namespace Engine::PrefsFile;

std::vector<uint8_t> Image(const Entries& entries)
{
    std::vector<uint8_t> out;
    Encode(entries, out);
    return out;
}

// Writes the lowest byte first, so 2 becomes 02 00 00 00. The caller must leave four bytes from at
// onward, as nothing is checked here.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// Re-seals a hand-edited image so that only the edited structure is wrong.
void Reseal(std::vector<uint8_t>& bytes)
{
    // The last four bytes hold the checksum of everything before them, so they are left out of the
    // sum.
    PutU32(bytes, bytes.size() - 4, Crc32c(std::span(bytes).first(bytes.size() - 4)));
}

TEST(PrefsFileFormat, RoundTripsEntriesWithAnyBytes)
{
    // The explicit lengths 7 and 3 keep the bytes around the embedded nul; built from a plain
    // literal, the strings would end at it.
    Entries entries {
        { "", "empty key" },
        { "plain", "" },
        { std::string("nul\0key", 7), std::string("\0\xFF\n", 3) },
        { "\xEC\xA0\x80", std::string(70000, 'v') },
    };
    auto result = Decode(Image(entries));
    ASSERT_EQ(result.status, DecodeStatus::Ok) << result.reason;
    EXPECT_EQ(result.entries, entries);
    EXPECT_EQ(Decode(Image({})).entries.size(), 0u);
}

TEST(PrefsFileFormat, Crc32cMatchesTheCheckValueOnEveryPath)
{
    const char* text = "123456789";
    std::span check(reinterpret_cast<const uint8_t*>(text), 9);
    EXPECT_EQ(Crc32c(check), 0xE3069283u);
    EXPECT_EQ(Crc32cPortable(check), 0xE3069283u);
    // A sum can be continued: the result for the first 4 bytes is passed in as the start for the
    // other 5, and must equal the sum over all 9.
    EXPECT_EQ(Crc32c(check.subspan(4), Crc32c(check.first(4))), 0xE3069283u);
    // The instruction path and the table agree at every length and alignment.
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 131 + 7);
    // Offsets 0 to 7 cover each position within an eight-byte word, and lengths in steps of 13
    // leave varying remainders at the end.
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t length = 0; length + offset <= bytes.size(); length += 13)
        {
            auto part = std::span(bytes).subspan(offset, length);
            ASSERT_EQ(Crc32c(part), Crc32cPortable(part)) << offset << " " << length;
        }
}

TEST(PrefsFileFormat, EveryTruncationIsRejected)
{
    auto image = Image({ { "a", "1" }, { "b", "22" }, { "c", std::string(40, 'x') } });
    for (size_t length = 0; length < image.size(); ++length)
    {
        auto result = Decode(std::span(image).first(length));
        EXPECT_NE(result.status, DecodeStatus::Ok) << length;
        EXPECT_TRUE(result.entries.empty()) << length;
    }
}

TEST(PrefsFileFormat, EveryFlippedByteIsRejected)
{
    auto image = Image({ { "key", "value" }, { "other", "text" } });
    for (size_t at = 0; at < image.size(); ++at)
    {
        auto copy = image;
        // Flips a single bit, so the byte is sure to differ from the original.
        copy[at] ^= 0x10;
        EXPECT_NE(Decode(copy).status, DecodeStatus::Ok) << at;
    }
}

TEST(PrefsFileFormat, TellsForeignFromDamaged)
{
    auto image = Image({ { "a", "b" } });
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        DecodeStatus status;
        const char* reason;
    };
    std::vector<Case> cases;
    cases.push_back({ "empty", {}, DecodeStatus::Foreign, "not a preference store" });
    cases.push_back({ "json", { '{', '}' }, DecodeStatus::Foreign, "not a preference store" });
    {
        auto v = image;
        // The version is at offset 8, the entry count at 12, the first key's length at 16 and its
        // first byte at 20. The cases below rely on these positions.
        PutU32(v, 8, 2);
        Reseal(v);
        cases.push_back({ "newer version", v, DecodeStatus::Foreign, "unknown version 2" });
    }
    {
        auto v = image;
        PutU32(v, 12, 0xFFFFFFFF);
        Reseal(v);
        cases.push_back({ "huge count", v, DecodeStatus::Damaged, "larger than the file" });
    }
    {
        auto v = image;
        PutU32(v, 16, 0x7FFFFFFF);
        Reseal(v);
        cases.push_back({ "huge key length", v, DecodeStatus::Damaged, "runs past the end" });
    }
    {
        auto v = image;
        // With a count of 0 the decoder expects no entries, so the one still in the image becomes
        // unexplained trailing data.
        PutU32(v, 12, 0);
        Reseal(v);
        cases.push_back({ "trailing bytes", v, DecodeStatus::Damaged, "after the last entry" });
    }
    {
        auto v = Image({ { "a", "1" }, { "b", "2" } });
        v[20] = 'b'; // first key becomes "b": a repeat
        Reseal(v);
        cases.push_back({ "repeated key", v, DecodeStatus::Damaged, "out of order or repeated" });
    }
    for (const auto& c : cases)
    {
        auto result = Decode(c.bytes);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << c.name << ": " << result.reason;
    }
}

} // namespace
