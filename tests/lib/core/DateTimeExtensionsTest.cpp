/*
 * Pins down the tick-based calendar type and the weekday, week, day-boundary and JSON helpers
 * built on it. Dates are made through At, and the cases sit on the edges where results flip:
 * midnight, Sunday to Monday, month ends and the new year. Weeks start on Monday throughout,
 * although the weekday enum starts on Sunday. Bad input is checked for both its fallback value and
 * its log entry, so a LogCapture must exist before the call that logs. The current time is tested
 * under the engine fixture, whose clock can be set.
 */
#include "lib/core/DateTimeExtensions.h"
#include "platform/engine/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using namespace Vireo;
using DTE = DateTimeExtensions;

// Leaving out the time gives midnight, the boundary on which many of the cases below depend.
DateTime At(int y, int m, int d, int hh = 0, int mm = 0, int ss = 0)
{
    return DateTime::FromCivil(y, m, d, hh, mm, ss);
}

TEST(DateTimeTest, CivilCalendar)
{
    EXPECT_EQ(0, At(1, 1, 1).Ticks());
    EXPECT_EQ(DayOfWeek::Monday, At(1, 1, 1).GetDayOfWeek());
    EXPECT_EQ(621'355'968'000'000'000, At(1970, 1, 1).Ticks());
    DateTime leap = At(2024, 2, 29, 13, 45, 30);
    EXPECT_EQ(2024, leap.Year());
    EXPECT_EQ(2, leap.Month());
    EXPECT_EQ(29, leap.Day());
    EXPECT_EQ(13, leap.Hour());
    EXPECT_EQ(45, leap.Minute());
    EXPECT_EQ(30, leap.Second());
    EXPECT_EQ(DayOfWeek::Thursday, leap.GetDayOfWeek());
    // A second has 10,000,000 ticks, so the last tick of the calendar is 9,999,999 after 23:59:59
    // on its final day.
    EXPECT_EQ(DateTime::MaxTicks, (At(9999, 12, 31, 23, 59, 59).Ticks() + 9'999'999));

    Engine::LogCapture capture;
    // 2023 is not a leap year, so 29 February falls back to tick 0 and logs an error.
    EXPECT_EQ(0, At(2023, 2, 29).Ticks());
    EXPECT_TRUE(capture.Contains("is not a date", Engine::LogLevel::Error));
    // Moving past the end stays at the maximum with a warning and does not wrap around.
    EXPECT_EQ(DateTime::MaxValue(), DateTime::MaxValue().AddDays(1));
    EXPECT_TRUE(capture.Contains("left the calendar", Engine::LogLevel::Warning));
    // The kind is ignored by comparisons.
    EXPECT_EQ(At(2020, 1, 1).WithKind(DateTimeKind::Utc), At(2020, 1, 1));
}

TEST(DateTimeExtensionsTest, Weekdays)
{
    const char* names[] = { "일", "월", "화", "수", "목", "금", "토" };
    // Sunday is enum value 0 but closes the week: index 6 counting from zero, number 7 counting
    // from one. Monday, enum value 1, gives 0 and 1.
    const int indexes[] = { 6, 0, 1, 2, 3, 4, 5 };
    const int numbers[] = { 7, 1, 2, 3, 4, 5, 6 };
    for (int d = 0; d < 7; ++d)
    {
        EXPECT_EQ(names[d], DTE::ToStringKorean(DayOfWeek(d)));
        EXPECT_EQ(indexes[d], DTE::ToIndex(DayOfWeek(d)));
        EXPECT_EQ(numbers[d], DTE::DateNumber(DayOfWeek(d)));
    }
    // Values outside the seven days give an empty text or -1; the casts build such values on
    // purpose.
    EXPECT_EQ("", DTE::ToStringKorean(DayOfWeek(7)));
    EXPECT_EQ(-1, DTE::ToIndex(DayOfWeek(-1)));
    // The order follows the Monday-first week, so Sunday is the greatest day despite its enum
    // value of 0.
    EXPECT_TRUE(DTE::IsGreater(DayOfWeek::Sunday, DayOfWeek::Saturday));
    EXPECT_FALSE(DTE::IsGreater(DayOfWeek::Monday, DayOfWeek::Tuesday));
}

TEST(DateTimeExtensionsTest, WeekNumberOfMonth)
{
    // March 2024 starts on a Friday; its first Monday is the 4th.
    EXPECT_EQ(1, DTE::WeekNumberOfMonth(At(2024, 3, 4)));
    // Sunday the 10th at 23:00 still closes the week begun on Monday the 4th; the number steps up
    // on the 11th.
    EXPECT_EQ(1, DTE::WeekNumberOfMonth(At(2024, 3, 10, 23)));
    EXPECT_EQ(2, DTE::WeekNumberOfMonth(At(2024, 3, 11)));
    // Counting from the first Monday, (31 - 4) / 7 is 3 whole weeks, so the 31st is in week 4.
    EXPECT_EQ(4, DTE::WeekNumberOfMonth(At(2024, 3, 31)));
    // Sunday 3 March lies before March's first Monday: it counts in February, whose first
    // Monday is the 5th, so it is in February's fourth week.
    EXPECT_EQ(4, DTE::WeekNumberOfMonth(At(2024, 3, 3)));
    // January 2024 starts on a Monday.
    EXPECT_EQ(1, DTE::WeekNumberOfMonth(At(2024, 1, 1)));
    // 1 January 2023 is a Sunday: December 2022's first Monday is the 5th.
    EXPECT_EQ(4, DTE::WeekNumberOfMonth(At(2023, 1, 1)));
}

TEST(DateTimeExtensionsTest, DayBoundaries)
{
    DateTime t = At(2024, 3, 10, 15, 30);
    EXPECT_EQ(At(2024, 3, 10), DTE::Today(t));
    // The kind needs its own check, because equality of two dates ignores it.
    EXPECT_EQ(DateTimeKind::Utc, DTE::Today(t).Kind());
    EXPECT_EQ(At(2024, 3, 11), DTE::Tommorow(t));
    EXPECT_EQ(At(2024, 3, 9), DTE::Yesterday(t));
    // The time of day is dropped as well: 01:00 on 31 March plus one day becomes midnight on 1
    // April.
    EXPECT_EQ(At(2024, 4, 1), DTE::ChangeDay(At(2024, 3, 31, 1), 1));
    // From 15:30 to midnight is 8.5 hours.
    EXPECT_FLOAT_EQ(8.5f * 3600, DTE::RemainSecondsUntilTomorrow(t));
    // The result is the second time minus the first, so a target already one minute past gives -60
    // and is not cut off at zero.
    EXPECT_FLOAT_EQ(-60.0f, DTE::RemainSeconds(At(2024, 1, 1, 0, 1), At(2024, 1, 1)));
}

TEST(DateTimeExtensionsTest, PassedDaysWeeksAndMonths)
{
    struct Case
    {
        DateTime before;
        DateTime after;
        bool day;
        bool week;
        bool month;
    };
    // A new day needs a different date, not 24 hours: two hours across midnight are enough. Going
    // backwards still counts as a day, as from 1 May to 30 April, but not as a week or a month. 13
    // March to 13 April shows that the day comparison does not look at the day number alone.
    const Case cases[] = {
        { At(2024, 3, 10, 1), At(2024, 3, 10, 23), false, false, false },
        { At(2024, 3, 10, 23), At(2024, 3, 11, 1), true, true, false },  // Sunday to Monday
        { At(2024, 3, 11, 1), At(2024, 3, 17, 23), true, false, false }, // Monday to Sunday
        { At(2024, 3, 11, 1), At(2024, 3, 18, 0, 0, 1), true, true, false },
        { At(2024, 3, 13, 12), At(2024, 4, 13, 12), true, true, true },   // same day of the next month
        { At(2023, 12, 31, 12), At(2024, 1, 1, 0, 0, 1), true, true, true }, // over the new year
        { At(2023, 12, 31, 12), At(2024, 1, 1), true, false, true }, // Monday midnight itself is not past it
        { At(2024, 5, 1), At(2024, 4, 30), true, false, false },          // backwards
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.before.Ticks() << " -> " << c.after.Ticks());
        EXPECT_EQ(c.day, DTE::HasDayPassed(c.before, c.after));
        EXPECT_EQ(c.week, DTE::HasWeekPassed(c.before, c.after));
        EXPECT_EQ(c.month, DTE::HasMonthPassed(c.before, c.after));
    }
}

TEST(DateTimeExtensionsTest, SecondsUntilNextWeek)
{
    const float day = 86400;
    EXPECT_FLOAT_EQ(day, DTE::RemainSecondsUntilNextWeek(At(2024, 3, 10)));          // Sunday
    // Exactly at Monday midnight the answer is a full seven days, not zero, because the week that
    // starts at that instant is the current one.
    EXPECT_FLOAT_EQ(7 * day, DTE::RemainSecondsUntilNextWeek(At(2024, 3, 11)));      // Monday
    EXPECT_FLOAT_EQ(2 * day - 3600, DTE::RemainSecondsUntilNextWeek(At(2024, 3, 9, 1))); // Saturday
    EXPECT_FLOAT_EQ(6 * day, DTE::RemainSecondsUntilNextWeek(At(2024, 3, 12)));      // Tuesday
}

TEST(DateTimeExtensionsTest, JsonDataConversions)
{
    DTE::JsonData data(At(2024, 3, 10, 12));
    EXPECT_EQ(At(2024, 3, 10, 12).Ticks(), data.value);
    EXPECT_EQ(At(2024, 3, 10, 12), DateTime(data));
    EXPECT_EQ(DateTimeKind::Unspecified, DateTime(data).Kind());
    // Converting back clamps the stored number into the calendar's range, so -5 becomes the first
    // instant and one past the maximum becomes the last.
    EXPECT_EQ(DateTime::MinValue(), DateTime(DTE::JsonData(-5)));
    EXPECT_EQ(DateTime::MaxValue(), DateTime(DTE::JsonData(DTE::JsonData::MaxValue + 1)));

    nlohmann::json json = data;
    EXPECT_EQ(data.value, json["value"].get<int64_t>());
    EXPECT_EQ(data.value, json.get<DTE::JsonData>().value);

    Engine::LogCapture capture;
    // Text in place of the number, or an array in place of the object, reads as the minimum value
    // without an exception.
    EXPECT_EQ(DTE::JsonData::MinValue, nlohmann::json::parse(R"({"value":"soon"})").get<DTE::JsonData>().value);
    EXPECT_EQ(DTE::JsonData::MinValue, nlohmann::json::parse("[]").get<DTE::JsonData>().value);
    EXPECT_TRUE(capture.Contains("not an integer", Engine::LogLevel::Warning));
}

class DateTimeNowTest : public PlumeTest::EngineFixture
{
};

TEST_F(DateTimeNowTest, UtcNowComesFromTheEngineClock)
{
    // The fixture's clock is set to a fixed instant, so the result does not depend on the
    // machine's time.
    m_time->SetUtcTicks(At(2025, 6, 1, 8).Ticks());
    EXPECT_EQ(At(2025, 6, 1, 8), DateTime::UtcNow());
    EXPECT_EQ(DateTimeKind::Utc, DateTime::UtcNow().Kind());
}

} // namespace
