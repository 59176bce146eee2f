/*
 * Checks the 96-bit decimal type through its text form, since the text also shows the scale that
 * equality ignores. The cases cover parsing, exact sums, and conversion to and from built-in
 * numbers. Values beyond the range settle at a limit and log an error.
 */
#include "lib/core/Decimal.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{

using Vireo::Decimal;

// The result of Parse is dereferenced unchecked, so pass only text it accepts; the rejected
// samples call Parse directly.
Decimal D(const char* text) { return *Decimal::Parse(text); }

TEST(DecimalTest, ParseAndTextRoundTrip)
{
    // The samples include 28 fraction digits and the largest value, 2^96 - 1. One more than that
    // is among the rejected texts below.
    const char* texts[] = { "0", "1.50", "-12.345", "0.0000000000000000000000000001", "79228162514264337593543950335" };
    for (const char* text : texts)
        EXPECT_EQ(text, D(text).ToString());
    EXPECT_EQ("0.5", D(".5").ToString());
    EXPECT_EQ("7", D("+7").ToString());
    for (const char* bad : { "", "-", "1.2.3", "12a", "79228162514264337593543950336", "." })
        EXPECT_FALSE(Decimal::Parse(bad).has_value()) << bad;
}

TEST(DecimalTest, ArithmeticIsExactForDecimalFractions)
{
    EXPECT_EQ(D("0.3"), D("0.1") + D("0.2"));
    // The sum keeps the longer fraction, two digits here, so the trailing zero stays.
    EXPECT_EQ("0.30", (D("0.10") + D("0.2")).ToString());
    EXPECT_EQ(D("-0.9"), D("0.1") - Decimal(1));
    EXPECT_EQ("0.0", (D("2.5") - D("2.5")).ToString()); // the scale is kept
    // Equality compares the amount, not the number of digits written.
    EXPECT_EQ(D("1"), D("1.000"));
    EXPECT_LT(D("-2"), D("-1.5"));
    EXPECT_LT(D("1.4999"), D("1.5"));
    EXPECT_GT(D("10"), D("9.99999999999999999999999999"));
    // A sum past 96 bits at scale 0 saturates with a diagnostic instead of wrapping.
    Engine::LogCapture capture;
    EXPECT_EQ(Decimal::MaxValue(), Decimal::MaxValue() + Decimal(1));
    EXPECT_TRUE(capture.Contains("out of range", Engine::LogLevel::Error));
    // A sum that needs more digits than fit rounds the fraction.
    EXPECT_EQ(D("79228162514264337593543950.34"), D("79228162514264337593543949.34") + Decimal(1));
}

TEST(DecimalTest, Conversions)
{
    EXPECT_EQ("0.1", Decimal(0.1).ToString());
    EXPECT_EQ("-2500", Decimal(-2.5e3).ToString());
    EXPECT_EQ("123", Decimal(int64_t(123)).ToString());
    EXPECT_EQ("-9223372036854775808", Decimal(std::numeric_limits<int64_t>::min()).ToString());
    EXPECT_EQ("18446744073709551615", Decimal(std::numeric_limits<uint64_t>::max()).ToString());
    // Conversion to an integer cuts toward zero, so -3.99 gives -3 and not -4.
    EXPECT_EQ(-3, static_cast<int>(D("-3.99")));
    // The fraction is dropped first, then 300 wraps in eight bits: 300 - 256 = 44.
    EXPECT_EQ(44, static_cast<uint8_t>(D("300.5")));
    EXPECT_DOUBLE_EQ(1.25, static_cast<double>(D("1.25")));
    EXPECT_FLOAT_EQ(-0.1f, static_cast<float>(D("-0.1")));

    Engine::LogCapture capture;
    EXPECT_EQ(Decimal(0), Decimal(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ(Decimal::MaxValue(), Decimal(1e40));
    EXPECT_EQ(Decimal::MinValue(), Decimal(-std::numeric_limits<double>::infinity()));
    // NaN, the too large value and negative infinity log one error each.
    EXPECT_EQ(3u, capture.Count(Engine::LogLevel::Error));
}

} // namespace
