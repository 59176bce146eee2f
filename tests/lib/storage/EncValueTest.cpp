/*
 * Checks number holders that keep their value scrambled in memory. The plain value must not appear
 * in the raw bytes, each write must change those bytes, and a change made past the setters must be
 * noticed by the next Get. The helpers look at the object through RawBytes and RawSize. Detection
 * is reported through a shared hook and the error log, so the test that installs a hook puts the
 * previous one back.
 */
#include "lib/storage/EncValue.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace Vireo;

template <typename T>
bool ObjectContains(const EncValue<T>& enc, const T& plain)
{
    const unsigned char* raw = enc.RawBytes();
    unsigned char needle[sizeof(T)];
    std::memcpy(needle, &plain, sizeof(T));
    // Tries each byte offset, not only aligned ones, so a plain value lying across two fields
    // would be found too.
    return std::search(raw, raw + enc.RawSize(), needle, needle + sizeof(T)) != raw + enc.RawSize();
}

template <typename T>
bool FirstCopySharesAByteWith(const EncValue<T>& enc, const T& plain)
{
    const unsigned char* copy = enc.RawBytes() + EncValue<T>::FirstCopyOffset();
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &plain, sizeof(T));
    // One equal byte in the same position is enough for true. For the value 0 this means that the
    // first copy may not contain a single zero byte.
    for (size_t i = 0; i < sizeof(T); ++i)
        if (copy[i] == bytes[i])
            return true;
    return false;
}

TEST(EncValueTest, AMemoryScanDoesNotFindThePlainValue)
{
    const int32_t gems[] = { 0, 1, 120, 99999, -5, 0x12345678 };
    for (int32_t gem : gems)
    {
        EncInt enc(gem);
        // The stored bytes change with each write, so one write proves little. 200 rewrites give a
        // rare unlucky pattern the chance to show up.
        for (int rewrite = 0; rewrite < 200; ++rewrite)
        {
            enc = gem;
            ASSERT_EQ(gem, enc.Get());
            ASSERT_FALSE(FirstCopySharesAByteWith(enc, gem)) << gem;
            ASSERT_FALSE(ObjectContains(enc, gem)) << gem;
        }
    }
    EncDouble money(1234.5);
    EXPECT_FALSE(ObjectContains(money, 1234.5));
    EncDecimal exact(*Decimal::Parse("19.99"));
    EXPECT_FALSE(ObjectContains(exact, *Decimal::Parse("19.99")));
    EXPECT_EQ("19.99", exact.Get().ToString());
    EncBool flag(true);
    // A bool has one byte, which could match some other byte of the object by chance, so only the
    // first copy is compared.
    EXPECT_FALSE(FirstCopySharesAByteWith(flag, true));
}

TEST(EncValueTest, RewritingTheSameValueChangesTheStoredBytes)
{
    EncLong enc(42);
    std::vector<unsigned char> before(enc.RawBytes(), enc.RawBytes() + enc.RawSize());
    enc.Set(42);
    std::vector<unsigned char> after(enc.RawBytes(), enc.RawBytes() + enc.RawSize());
    EXPECT_NE(before, after);
    EXPECT_EQ(42, enc.Get());
}

TEST(EncValueTest, CopiesHoldTheValueUnderTheirOwnKeys)
{
    EncUInt original(77u);
    EncUInt copy = original;
    EXPECT_EQ(77u, copy.Get());
    // A copy made byte by byte would pass the value check above; the differing raw bytes show that
    // the copy was scrambled anew.
    EXPECT_NE(0, std::memcmp(original.RawBytes(), copy.RawBytes(), original.RawSize()));
    copy = 78u;
    EXPECT_EQ(77u, original.Get());
}

TEST(EncValueTest, ADirectChangeOfTheStoredBytesIsDetectedAndRepaired)
{
    std::vector<std::string> detected;
    // The hook holds a reference to the local vector, so it must be replaced before this test
    // returns.
    EncDetection::Hook previous = EncDetection::SetHook([&](std::string_view type) { detected.emplace_back(type); });

    struct Case
    {
        const char* label;
        size_t offset; // within the object
        // With one copy damaged, the other still agrees with the check word and restores 500. With
        // the check word damaged, neither copy can be confirmed and the value becomes 0.
        int32_t expected;
    };
    const Case cases[] = {
        { "first copy", 0, 500 },
        { "second copy", sizeof(int32_t), 500 },
        { "check word", EncInt::RawSize() - 1, 0 }, // nothing matches any more: back to zero
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        detected.clear();
        Engine::LogCapture capture;
        EncInt enc(500);
        // The XOR flips exactly one bit, so the byte is sure to differ whatever the random keys
        // made of it.
        const_cast<unsigned char*>(enc.RawBytes())[c.offset] ^= 0x40;
        EXPECT_EQ(c.expected, enc.Get());
        EXPECT_EQ((std::vector<std::string> { "EncInt" }), detected);
        EXPECT_TRUE(capture.Contains("EncInt: the stored value was changed from outside", Engine::LogLevel::Error));
        // Repaired: the next read is clean.
        EXPECT_EQ(c.expected, enc.Get());
        EXPECT_EQ(1u, detected.size());
    }

    // Both copies changed consistently by a scanner that guessed one key still fails the check.
    detected.clear();
    EncShort enc(int16_t(10));
    unsigned char* raw = const_cast<unsigned char*>(enc.RawBytes());
    raw[0] ^= 0x0F;
    // Byte 0 belongs to the first copy and byte 2 to the second. Neither is left intact to restore
    // from, so the value falls back to 0.
    raw[sizeof(int16_t)] ^= 0x0F;
    EXPECT_EQ(0, enc.Get());
    EXPECT_EQ(1u, detected.size());

    EncDetection::SetHook(previous);
}

TEST(EncValueTest, UntouchedValuesReportNothing)
{
    Engine::LogCapture capture;
    EncFloat f(0.25f);
    EncChar c(u'Z');
    EncULong u(UINT64_MAX);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(0.25f, f.Get());
        EXPECT_EQ(u'Z', c.Get());
        EXPECT_EQ(UINT64_MAX, u.Get());
    }
    // Any error line here would be a false alarm, since nothing touched the stored bytes between
    // the reads.
    EXPECT_EQ(0u, capture.Count(Engine::LogLevel::Error));
}

} // namespace
