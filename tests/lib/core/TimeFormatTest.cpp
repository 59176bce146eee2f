/*
 * Checks how durations become text, from the number patterns of a single unit up to whole formats
 * with day, hour, minute and second parts. A format holds one pattern per unit plus a largest and
 * a smallest unit, and the extension classes for different number types are checked against the
 * same formats. Fractions, negative values, NaN and values too large for an int are covered at the
 * end.
 */
#include "lib/core/FloatExtensions.h"
#include "lib/core/IntExtensions.h"
#include "lib/core/LongExtensions.h"
#include "lib/core/DoubleExtensions.h"
#include "lib/core/TimeSpanExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace
{

using namespace Vireo;

TEST(TimeFormatTest, NumberPatterns)
{
    struct Case
    {
        double amount;
        const char* pattern;
        const char* expected;
    };
    // In a pattern, 0 is a digit that is always written and # one that appears only when needed,
    // so zero under "#" gives nothing. Other characters are copied as they are. 2.25 at one
    // decimal gives 2.3, so a half rounds up here.
    const Case cases[] = {
        { 5, "00:", "05:" },   { 5, "0D ", "5D " },     { 2.5, "0.#초", "2.5초" }, { 3, "0.#초", "3초" },
        { 125, "00:", "125:" }, { 0, "00", "00" },       { 0, "#", "" },           { 7, "#0", "7" },
        { 2.25, "0.#", "2.3" }, { 2.04, "0.##", "2.04" }, { 1.5, "0.00", "1.50" },  { 12, "0시간", "12시간" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, TimeFormat::FormatAmount(c.amount, c.pattern)) << c.amount << " " << c.pattern;
}

TEST(TimeFormatTest, MinimumUnitIsNeverAboveTheMaximum)
{
    // The maximum comes first and the minimum second. A minimum of DAY lies above the maximum of
    // MINUTE and is lowered to it.
    TimeFormat format("0D ", "0:", "00:", "00", TimeFormat::Unit::MINUTE, TimeFormat::Unit::DAY);
    EXPECT_EQ(TimeFormat::Unit::MINUTE, format.unitMin());
}

TEST(TimeFormatTest, RemainingSecondsAsText)
{
    struct Case
    {
        float seconds;
        const TimeFormat* format;
        const char* expected;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. With hours as the largest unit, the day
    // folds into them and gives 25.
    const Case cases[] = {
        { 3725, nullptr, "1:02:05" },
        { 90061, &TimeFormat::Default, "1D 1:01:01" },
        { 90061, &TimeFormat::DefaultHours, "25:01:01" },
        { 3605, &TimeFormat::Default, "1:05" },
        { 3600, &TimeFormat::Default, "60:00" }, // the split is strict: exactly an hour is 60 minutes
        { 60, &TimeFormat::Default, "60" },
        { 0, &TimeFormat::Default, "00" },
        { -5, &TimeFormat::Default, "00" },
        { 86700, &TimeFormat::DefaultHours, "24:05:00" },
        { 3725, &TimeFormat::KoreanFullText, "1시간2분5초" },
        { 0, &TimeFormat::KoreanFullText, "" },
        { 2.5f, &TimeFormat::KoreanFullTextMilli, "2.5초" },
        { 90061, &TimeFormat::KoreanDay, "1일1:01:01" },
        { 90061, &TimeFormat::KoreanDayMin, "1일1:01:01" },
        { 90000, &TimeFormat::KoreanDayMin, "1일60:00" }, // one day and exactly an hour
        { 4.2f, &TimeFormat::Default, "05" },
        // Rounded up before the split, so a remainder of 59.5 s never reads as 60 after a minute.
        { 119.5f, &TimeFormat::Default, "02:00" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FloatExtensions::RemainSecondsToText(c.seconds, c.format)) << c.seconds;

    EXPECT_EQ("1:02:05", IntExtensions::FromSecondsToText(3725, &TimeFormat::Default));
    EXPECT_EQ("1:02:05", IntExtensions::RemainSecondsToString(3725, nullptr));
    // 11574 days are 999993600 seconds; the remaining 6400 split into 1 hour, 46 minutes and 40
    // seconds.
    EXPECT_EQ("11574D 1:46:40", LongExtensions::FromSecondsToText(1000000000LL, nullptr));
}

TEST(TimeFormatTest, SplitDurationsAndSpans)
{
    EXPECT_EQ("1D 05", FloatExtensions::ToText(1, 0, 0, 5, nullptr)); // zero units above the minimum are left out
    EXPECT_EQ("24:00:05", FloatExtensions::ToText(1, 0, 0, 5, &TimeFormat::DefaultHours)); // zero minutes at the minimum
    EXPECT_EQ("25:00:00", FloatExtensions::ToText(1, 1, 0, 0, &TimeFormat::DefaultHours));
    // With minutes as the largest unit, the hour folds in as 60 + 30. With no minimum unit, the
    // zero seconds are left out.
    TimeFormat minutesOnly("0D ", "0:", "0분", "0초", TimeFormat::Unit::MINUTE, TimeFormat::Unit::NONE);
    EXPECT_EQ("90분", FloatExtensions::ToText(0, 1, 30, 0, &minutesOnly));

    EXPECT_EQ("1시간2분5초", TimeSpanExtensions::ToKoreanText(TimeSpan(0, 1, 2, 5)));
    EXPECT_EQ("2D 3:04:05", TimeSpanExtensions::ToText(TimeSpan(2, 3, 4, 5)));
    // A second has 10,000,000 ticks, so the added span is one tick short of a second and is cut
    // off. The negative case shows the cut goes towards zero: -1.9999999 becomes -1, not -2.
    EXPECT_EQ(3725, TimeSpanExtensions::TotalSecondsLong(TimeSpan(0, 1, 2, 5) + TimeSpan(9'999'999)));
    EXPECT_EQ(-1, TimeSpanExtensions::TotalSecondsLong(TimeSpan(-19'999'999)));
}

TEST(TimeFormatTest, RemainSecondsToIntRoundsUpAndNeverGoesNegative)
{
    EXPECT_EQ(3, FloatExtensions::RemainSecondsToInt(2.1f));
    EXPECT_EQ(2, FloatExtensions::RemainSecondsToInt(2.0f));
    EXPECT_EQ(0, FloatExtensions::RemainSecondsToInt(-4.5f));
    // NaN and values beyond the range need their own handling, because converting them to int
    // directly is undefined behaviour in C++.
    EXPECT_EQ(0, FloatExtensions::RemainSecondsToInt(NAN));
    EXPECT_EQ(INT_MAX, DoubleExtensions::RemainSecondsToInt(1e20));
    EXPECT_EQ(1, DoubleExtensions::RemainSecondsToInt(0.0001));
}

} // namespace
