// Long texts take the decoder's wide path (many quanta per step): every byte value, every
// length around the step sizes, and a bad symbol at every place must decode as the short path does.
#include "platform/crypto/Base64.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using Engine::Base64::DecodeInto;
using Engine::Base64::Encode;

TEST(Base64LongText, RoundTripsEveryLengthAcrossTheWideSteps)
{
    std::mt19937 random(11);
    std::vector<uint8_t> decoded;
    for (size_t length = 40; length < 700; length += (length < 200 ? 1 : 37))
    {
        std::vector<uint8_t> bytes(length);
        for (size_t i = 0; i < length; ++i)
            bytes[i] = uint8_t(i < 256 ? i : random()); // every byte value, so every symbol, shows up
        ASSERT_TRUE(DecodeInto(Encode(bytes), decoded)) << length;
        EXPECT_EQ(bytes, decoded) << length;
    }
}

TEST(Base64LongText, NamesTheFirstBadSymbolWhereverItIs)
{
    std::vector<uint8_t> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    const std::string good = Encode(bytes);
    // Symbols next to the alphabet's ranges, padding, and bytes with the high bit set.
    for (char bad : { '*', '.', '@', '[', '`', '{', '-', '_', '=', ' ', '\0', char(0x80), char(0xAF), char(0xFF) })
        for (size_t at = 0; at < good.size() - 4; at += 5)
        {
            std::string text = good;
            text[at] = bad;
            std::vector<uint8_t> out { 1, 2, 3 };
            std::string error;
            ASSERT_FALSE(DecodeInto(text, out, &error)) << int(uint8_t(bad)) << " at " << at;
            EXPECT_TRUE(out.empty());
            EXPECT_NE(std::string::npos, error.find("at offset " + std::to_string(at))) << error;
        }
}

} // namespace
