/*
 * Pins down number helpers for text and arithmetic: comma grouping, Korean units, digit counts,
 * progress within a range and angle wrapping. The tests share no state and compare results at the
 * edges, where sign, rounding, type limits or an empty range would show a mistake.
 */
#include "lib/core/FloatExtensions.h"
#include "lib/core/IntExtensions.h"
#include "lib/core/LongExtensions.h"
#include "lib/core/Vector3Extensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{

using namespace Vireo;

TEST(NumberTextTest, GroupSeparators)
{
    EXPECT_EQ("0", IntExtensions::ToStringWithComma(0));
    EXPECT_EQ("999", IntExtensions::ToStringWithComma(999));
    EXPECT_EQ("1,000", IntExtensions::ToStringWithComma(1000));
    // The magnitude of INT_MIN does not fit in an int, so negating it as an int before grouping
    // would overflow.
    EXPECT_EQ("-2,147,483,648", IntExtensions::ToStringWithComma(INT_MIN));
    EXPECT_EQ("9,223,372,036,854,775,807", LongExtensions::ToStringWithComma(LLONG_MAX));
    // Floats are rounded to a whole number before grouping. A result of zero drops its sign, so
    // -0.3 gives "0" and not "-0".
    EXPECT_EQ("-123,457", FloatExtensions::ToStringWithComma(-123456.7f));
    EXPECT_EQ("3", FloatExtensions::ToStringWithComma(2.5f)); // half away from zero
    EXPECT_EQ("0", FloatExtensions::ToStringWithComma(-0.3f));
}

TEST(NumberTextTest, KoreanUnits)
{
    struct Case
    {
        int64_t value;
        const char* expected;
    };
    // Units step by 10,000: 만 is 10^4, 억 10^8, 조 10^12 and 경 10^16. So 123456789 splits into 1,
    // 2345 and 6789, and groups of zero are left out. Negative values come back as plain digits.
    const Case cases[] = {
        { 9999, "9999" },          { 10000, "1만" },           { 100010000, "1억1만" },
        { 123456789, "1억2345만6789" }, { 100000000, "1억" },       { -50000, "-50000" },
        { 10000000000000000LL, "1경" }, { LLONG_MAX, "922경3372조368억5477만5807" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, LongExtensions::ToStringKorean(c.value)) << c.value;
    EXPECT_EQ("21억4748만3647", IntExtensions::ToStringKorean(INT_MAX));
}

TEST(NumberTextTest, ShortKoreanUnits)
{
    EXPECT_EQ("9999", LongExtensions::ToStringKoreanShort(9999));
    EXPECT_EQ("12.3만", LongExtensions::ToStringKoreanShort(123456));
    // 123456 is 12.3456만. By default the extra decimals are cut to 12.3; the flag rounds up to
    // 12.4, where rounding to nearest would give 12.3.
    EXPECT_EQ("12.4만", LongExtensions::ToStringKoreanShort(123456, true));
    EXPECT_EQ("1.5억", LongExtensions::ToStringKoreanShort(150000000));
    // A zero decimal is dropped, so this is not "1.0만".
    EXPECT_EQ("1만", LongExtensions::ToStringKoreanShort(10000));
    EXPECT_EQ("12.34만", LongExtensions::ToStringKoreanShort(123456, false, 2));
    EXPECT_EQ("2조", LongExtensions::ToStringKoreanShort(2000000000000LL));
    EXPECT_EQ("922경", LongExtensions::ToStringKoreanShort(LLONG_MAX, false, 0));
}

TEST(NumberTextTest, DigitsAreCountedExactly)
{
    struct Case
    {
        int64_t value;
        int digits;
    };
    // Values just below a power of ten are where a float logarithm miscounts.
    const Case cases[] = { { 0, 1 }, { 9, 1 }, { -10, 2 }, { 99999999, 8 }, { 999999999, 9 }, { 1000000000, 10 },
                           { LLONG_MIN, 19 }, { LLONG_MAX, 19 } };
    // The sign is not counted, so -10 has two digits. LLONG_MIN has no positive counterpart in 64
    // bits, so the count can't rest on plain negation.
    for (const Case& c : cases)
        EXPECT_EQ(c.digits, LongExtensions::Digits(c.value)) << c.value;
    EXPECT_EQ(10, IntExtensions::Digits(INT_MIN));
    EXPECT_TRUE(IntExtensions::IsEven(-4));
    // In C++ -3 % 2 is -1, so a test for a remainder of 1 would miss negative odd numbers.
    EXPECT_FALSE(IntExtensions::IsEven(-3));
}

TEST(NumberTextTest, ProgressAndAngles)
{
    // The arguments are value, minimum and maximum. An empty range gives 1 instead of dividing by
    // zero, a reversed range gives 0, and a NaN bound gives 1.
    EXPECT_FLOAT_EQ(1, FloatExtensions::GetProgress(5, 3, 3));
    EXPECT_FLOAT_EQ(0, FloatExtensions::GetProgress(5, 10, 0));
    EXPECT_FLOAT_EQ(0.25f, FloatExtensions::GetProgress(2.5f, 0, 10));
    EXPECT_FLOAT_EQ(1, FloatExtensions::GetProgress(20, 0, 10));
    EXPECT_FLOAT_EQ(1, FloatExtensions::GetProgress(1, NAN, 10));
    EXPECT_FLOAT_EQ(0.5f, IntExtensions::GetProgress(5, 0, 10));

    // Angles wrap into the range above -180 up to and including 180: 270 - 360 is -90, 730 - 720
    // is 10, and 180 stays as it is.
    EXPECT_FLOAT_EQ(-90, FloatExtensions::MakeMinAngle(270));
    EXPECT_FLOAT_EQ(90, FloatExtensions::MakeMinAngle(-270));
    EXPECT_FLOAT_EQ(180, FloatExtensions::MakeMinAngle(180));
    EXPECT_FLOAT_EQ(10, FloatExtensions::MakeMinAngle(730));
    EXPECT_FLOAT_EQ(0, FloatExtensions::MakeMinAngle(360));

    // A local type is enough for the vector helpers, so they depend on its x, y and z members and
    // not on an engine vector.
    struct V3
    {
        float x, y, z;
    };
    V3 v = Vector3Extensions::MakeMinAngle(V3 { 270, -270, 30 });
    EXPECT_FLOAT_EQ(-90, v.x);
    EXPECT_FLOAT_EQ(90, v.y);
    EXPECT_FLOAT_EQ(30, v.z);
    // The calls nest from the inside out: x is set to 7, then 5 is added to y, giving 2 + 5 = 7.
    V3 moved = Vector3Extensions::NewAddY(Vector3Extensions::NewSetX(V3 { 1, 2, 3 }, 7), 5);
    EXPECT_FLOAT_EQ(7, moved.x);
    EXPECT_FLOAT_EQ(7, moved.y);
    EXPECT_FLOAT_EQ(3, Vector3Extensions::NewSetZ(moved, 3).z);
}

} // namespace
