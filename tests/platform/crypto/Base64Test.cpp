/*
 * Checks a strict Base64 codec: standard alphabet, required padding, no line breaks and no stray
 * bits. Fixed pairs and seeded random bytes go through Encode and back through Decode. Malformed
 * texts then go to both decoders, where DecodeInto has to give a reason and empty its output, and
 * Decode returns no value.
 */
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using Engine::Base64::Decode;
using Engine::Base64::DecodeInto;
using Engine::Base64::Encode;

std::vector<uint8_t> Bytes(std::string_view text) { return { text.begin(), text.end() }; }

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    // The lengths cover the three remainders of a division by 3, which give no, two or one padding
    // sign.
    const std::pair<const char*, const char*> cases[] = {
        { "", "" },         { "f", "Zg==" },         { "fo", "Zm8=" },         { "foo", "Zm9v" },
        { "foob", "Zm9vYg==" }, { "fooba", "Zm9vYmE=" }, { "foobar", "Zm9vYmFy" },
    };
    for (auto [plain, text] : cases)
    {
        EXPECT_EQ(Encode(std::string_view(plain)), text);
        auto decoded = Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(*decoded, Bytes(plain));
    }
}

TEST(Base64, UsesPlusAndSlashAndRoundTripsEveryLength)
{
    // The 24 bits split into 62, 63, 62, 63, the two values whose signs differ in the URL-safe
    // alphabet.
    EXPECT_EQ(Encode(std::vector<uint8_t> { 0xFB, 0xFF, 0xBF }), "+/+/");
    std::mt19937 random(7);
    // From 58 bytes on the text is longer than 76 characters, where MIME encoders break lines, so
    // the newline check has something to catch.
    for (size_t length = 0; length < 70; ++length)
    {
        std::vector<uint8_t> bytes(length);
        for (auto& b : bytes)
            b = uint8_t(random());
        std::string text = Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(text.find('\n'), std::string::npos);
        auto back = Decode(text);
        ASSERT_TRUE(back) << length;
        EXPECT_EQ(*back, bytes);
    }
}

TEST(Base64, RejectsEverythingElseWithAReasonAndNoPartialValue)
{
    // The length is judged before the characters, so a line break that makes nine characters is
    // reported as a bad length. In "Zh==" the h stands for 33, binary 100001, whose low four bits
    // belong to no byte and must be zero.
    const std::pair<const char*, const char*> cases[] = {
        { "Zg=", "multiple of 4" },        // missing padding
        { "Zg", "multiple of 4" },         // no padding at all
        { "Zm9v\nYmFy", "multiple of 4" }, // a line break
        { "Zm9vYmF\n", "0x0a" },           // a line break in a full quantum
        { "Zm 9", "0x20" },                // a space
        { "Zm9v-_==", "0x2d" },            // the URL-safe alphabet
        { "Zh==", "non-zero bits" },       // trailing bits set
        { "Zm9=", "non-zero bits" },
        { "Zg==Zg==", "padding before the end" },
        { "====", "padding before the end" },
        { "Z===", "padding before the end" },
        { "Zg=a", "padding before the end" },
        { "Zm9v\xC3\xA9", "multiple of 4" },
        { "Zm9\xFF", "0xff" },
    };
    for (auto [text, reason] : cases)
    {
        std::string error;
        // Filled beforehand so that the check for an empty output shows it was cleared on failure.
        std::vector<uint8_t> out { 1, 2, 3 };
        EXPECT_FALSE(DecodeInto(text, out, &error)) << text;
        EXPECT_TRUE(out.empty()) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << text << " -> " << error;
        EXPECT_FALSE(Decode(text)) << text;
    }
}

} // namespace
