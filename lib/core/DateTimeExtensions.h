#pragma once
// Calendar helpers on date-time values: day, week and month boundaries, seconds until a
// boundary, Korean weekday names, and a date stored as its tick count for JSON data.
#include "lib/core/DateTime.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <string>

namespace Vireo
{

struct DateTimeExtensions
{
    /// A date stored as its tick count, member "value".
    struct JsonData
    {
        static constexpr int64_t MinValue = DateTime::MinTicks;
        static constexpr int64_t MaxValue = DateTime::MaxTicks;

        JsonData() = default;
        explicit JsonData(int64_t ticks) : value(ticks) {}
        /// The date's ticks.
        JsonData(DateTime date) : value(date.Ticks()) {}
        /// Below MinValue the earliest date, above MaxValue the latest, else the date of the ticks.
        operator DateTime() const;

        int64_t value { 0 };
    };

    /// The weekday's Korean name; empty for a number that is no weekday.
    static std::string ToStringKorean(DayOfWeek source);
    /// Monday 0 … Sunday 6; -1 for a number that is no weekday.
    static int ToIndex(DayOfWeek source);
    /// Monday 1 … Saturday 6, Sunday 7.
    static int DateNumber(DayOfWeek source);
    /// Whether `source` comes later than `other` in a Monday-first week.
    static bool IsGreater(DayOfWeek source, DayOfWeek other) { return DateNumber(source) > DateNumber(other); }
    /// Week of the month, weeks starting on Monday; days before the first Monday count in the previous month.
    static int WeekNumberOfMonth(DateTime date);

    /// Midnight at the start of `time`'s date, tagged UTC.
    static DateTime Today(DateTime time);
    static DateTime Tommorow(DateTime time) { return Today(time).AddDays(1); }
    static DateTime Yesterday(DateTime time) { return Today(time).AddDays(-1); }
    static DateTime ChangeDay(DateTime time, int iDay) { return Today(time).AddDays(iDay); }

    /// False only when less than a day lies between them and both fall on the same day of the month.
    static bool HasDayPassed(DateTime timeBefore, DateTime timeAfter);
    /// Whether `timeAfter` lies past the Monday midnight that follows `timeBefore`.
    static bool HasWeekPassed(DateTime timeBefore, DateTime timeAfter);
    /// Whether `timeAfter` lies in a later year, or in a later month of the same year.
    static bool HasMonthPassed(DateTime timeBefore, DateTime timeAfter);

    /// `timeDest` − `timeNow` in seconds.
    static float RemainSeconds(DateTime timeNow, DateTime timeDest);
    static float RemainSecondsUntilTomorrow(DateTime timeNow) { return RemainSeconds(timeNow, Tommorow(timeNow)); }
    /// Seconds until the next Monday's midnight.
    static float RemainSecondsUntilNextWeek(DateTime timeNow);
};

void to_json(nlohmann::json& json, const DateTimeExtensions::JsonData& data);
void from_json(const nlohmann::json& json, DateTimeExtensions::JsonData& data);

} // namespace Vireo
