/*
 * Answers whether a day, week or month boundary lies between two times and how long remains until
 * one. Most boundaries are built from midnight of a date by way of Today, then moved by whole
 * days, with Monday as the start of the week. JsonData carries a date through JSON as a bare tick
 * count, without its kind.
 */
#include "lib/core/DateTimeExtensions.h"

#include "lib/core/DebugEmpty.h"

#include <nlohmann/json.hpp>

namespace Vireo
{

namespace
{
bool LessThanADayOnTheSameDay(DateTime before, DateTime after)
{
    // Both tests are needed: 23:00 to 01:00 is only two hours but changes the day, while the same
    // day number a month later fails the first test.
    return (after - before) < TimeSpan(TimeSpan::TicksPerDay) && before.Day() == after.Day();
}

// Days from a weekday to the following Monday (a Monday goes to the next one).
int DaysToNextMonday(DayOfWeek day)
{
    switch (day)
    {
    case DayOfWeek::Sunday:
        return 1;
    case DayOfWeek::Monday:
        return 7;
    case DayOfWeek::Tuesday:
        return 6;
    case DayOfWeek::Wednesday:
        return 5;
    case DayOfWeek::Thursday:
        return 4;
    case DayOfWeek::Friday:
        return 3;
    case DayOfWeek::Saturday:
        return 2;
    }
    return 7;
}
} // namespace

DateTimeExtensions::JsonData::operator DateTime() const
{
    // from_json does not check the range of the integer it stores, so it is applied on conversion.
    if (value < MinValue)
        return DateTime::MinValue();
    if (value > MaxValue)
        return DateTime::MaxValue();
    return DateTime(value, DateTimeKind::Unspecified);
}

std::string DateTimeExtensions::ToStringKorean(DayOfWeek source)
{
    switch (source)
    {
    case DayOfWeek::Sunday:
        return "일";
    case DayOfWeek::Monday:
        return "월";
    case DayOfWeek::Tuesday:
        return "화";
    case DayOfWeek::Wednesday:
        return "수";
    case DayOfWeek::Thursday:
        return "목";
    case DayOfWeek::Friday:
        return "금";
    case DayOfWeek::Saturday:
        return "토";
    }
    return "";
}

int DateTimeExtensions::ToIndex(DayOfWeek source)
{
    int n = int(source);
    if (n < 0 || n > 6)
        return -1;
    // Sunday 0 moves to the end as 6 and the others shift down: Monday 1 gives 0, Saturday 6 gives
    // 5.
    return n == 0 ? 6 : n - 1;
}

int DateTimeExtensions::DateNumber(DayOfWeek source) { return source == DayOfWeek::Sunday ? 7 : int(source); }

int DateTimeExtensions::WeekNumberOfMonth(DateTime date)
{
    DateTime day = date.Date();
    auto firstMondayOf = [](DateTime firstOfMonth) {
        // Days to add to reach a Monday: none from Monday, 1 from Sunday, 5 from Wednesday. In a
        // month starting on Wednesday the first Monday is the 6th, so the 13th is in week (13 - 6)
        // / 7 + 1 = 2.
        return firstOfMonth.AddDays((8 - int(firstOfMonth.GetDayOfWeek())) % 7);
    };
    DateTime first = DateTime::FromCivil(day.Year(), day.Month(), 1);
    DateTime monday = firstMondayOf(first);
    if (monday > day)
    {
        DateTime previous = first.AddDays(-1);
        monday = firstMondayOf(DateTime::FromCivil(previous.Year(), previous.Month(), 1));
    }
    return int((day - monday).Ticks() / TimeSpan::TicksPerDay / 7) + 1;
}

// Only the tag changes; the clock time is not converted between zones.
DateTime DateTimeExtensions::Today(DateTime time) { return time.Date().WithKind(DateTimeKind::Utc); }

bool DateTimeExtensions::HasDayPassed(DateTime timeBefore, DateTime timeAfter)
{
    return !LessThanADayOnTheSameDay(timeBefore, timeAfter);
}

bool DateTimeExtensions::HasWeekPassed(DateTime timeBefore, DateTime timeAfter)
{
    if (LessThanADayOnTheSameDay(timeBefore, timeAfter))
        return false;
    DateTime nextMonday = ChangeDay(timeBefore, DaysToNextMonday(timeBefore.GetDayOfWeek()));
    // The comparison is strict, so a timeAfter exactly at Monday midnight does not count yet.
    return (timeAfter - timeBefore) > (nextMonday - timeBefore);
}

bool DateTimeExtensions::HasMonthPassed(DateTime timeBefore, DateTime timeAfter)
{
    // The year decides first, so December to the following January counts although the month
    // number drops.
    if (timeAfter.Year() != timeBefore.Year())
        return timeAfter.Year() > timeBefore.Year();
    return timeAfter.Month() > timeBefore.Month();
}

float DateTimeExtensions::RemainSeconds(DateTime timeNow, DateTime timeDest)
{
    // Negative once timeDest has passed.
    return float((timeDest - timeNow).TotalSeconds());
}

float DateTimeExtensions::RemainSecondsUntilNextWeek(DateTime timeNow)
{
    DateTime tomorrow = Tommorow(timeNow);
    DayOfWeek day = tomorrow.GetDayOfWeek();
    // DaysToNextMonday gives 7 for a Monday, which would overshoot by a week when today is Sunday.
    if (day == DayOfWeek::Monday)
        return RemainSeconds(timeNow, tomorrow);
    return RemainSeconds(timeNow, tomorrow.AddDays(DaysToNextMonday(day)));
}

void to_json(nlohmann::json& json, const DateTimeExtensions::JsonData& data) { json = { { "value", data.value } }; }

void from_json(const nlohmann::json& json, DateTimeExtensions::JsonData& data)
{
    // A missing or non-integer member reads as the earliest date rather than throwing mid-load.
    auto member = json.is_object() ? json.find("value") : json.end();
    // The order matters: the iterator is dereferenced only after it is known to point at a member.
    // A fraction or a quoted number is refused too.
    if (json.is_object() && member != json.end() && member->is_number_integer())
        data.value = member->get<int64_t>();
    else
    {
        DebugEmpty::LogWarning("DateTimeExtensions.JsonData: \"value\" is missing or not an integer; the earliest date is used.");
        data.value = DateTimeExtensions::JsonData::MinValue;
    }
}

} // namespace Vireo
