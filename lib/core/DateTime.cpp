/*
 * Converts between calendar fields and tick counts. FromCivil checks the fields, turns the date
 * into a day number and scales it to ticks; Year, Month and Day run the reverse conversion anew at
 * each call. Dates outside the calendar are logged and replaced by one of its ends.
 */
#include "lib/core/DateTime.h"

#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"

namespace Vireo
{

namespace
{
// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kDaysTo1970 = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years start in March here, so the leap day comes last and one formula covers the month
    // lengths. 1970-01-01 becomes year 1969, era 4, yoe 369, doy 306 and doe 135080, giving 584388
    // + 135080 - 719468 = 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + int64_t(doe) - 719468;
}

struct Civil
{
    int year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t z)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = int64_t(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // mp counts months from March, so 10 and 11 are January and February, which belong to the next
    // civil year.
    return { int(y + (m <= 2)), int(m), int(d) };
}

// A DateTime's ticks are never negative, so the division rounds down to the day.
Civil CivilOf(int64_t ticks) { return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970); }

int DaysInMonth(int year, int month)
{
    static constexpr int kDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}
} // namespace

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind)
{
    // The month is tested before DaysInMonth runs, because that function indexes its table with
    // month - 1.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    {
        DebugEmpty::LogErrorFormat("DateTime.FromCivil({0}-{1}-{2} {3}:{4}:{5}) is not a date; the earliest date is used.",
                                   year, month, day, hour, minute, second);
        return DateTime(MinTicks, kind);
    }
    int64_t days = DaysFromCivil(year, unsigned(month), unsigned(day)) + kDaysTo1970;
    return DateTime(days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                        second * TimeSpan::TicksPerSecond,
                    kind);
}

DateTime DateTime::UtcNow() { return DateTime(Engine::GetClock().UtcNowTicks(), DateTimeKind::Utc); }

int DateTime::Year() const { return CivilOf(m_ticks).year; }
int DateTime::Month() const { return CivilOf(m_ticks).month; }
int DateTime::Day() const { return CivilOf(m_ticks).day; }

DateTime DateTime::Add(TimeSpan span) const
{
    int64_t ticks = 0;
    if (__builtin_add_overflow(m_ticks, span.Ticks(), &ticks) || ticks < MinTicks || ticks > MaxTicks)
    {
        DebugEmpty::LogWarning("DateTime.Add() left the calendar; the result is held at its end.");
        // The starting value lies inside the calendar, so the span's sign tells which end was
        // crossed; after an overflow ticks holds a wrapped value and cannot.
        return DateTime(span.Ticks() < 0 ? MinTicks : MaxTicks, m_kind);
    }
    return DateTime(ticks, m_kind);
}

} // namespace Vireo
