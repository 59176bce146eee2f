#pragma once
// Civil date-time values in 100-nanosecond ticks since 0001-01-01 00:00:00, with a kind tag
// (unspecified, UTC, local) that comparisons and subtractions ignore, and time spans.
#include <compare>
#include <cstdint>

namespace Vireo
{

enum class DateTimeKind : uint8_t
{
    Unspecified,
    Utc,
    Local,
};

/// Weekdays numbered Sunday 0 to Saturday 6.
enum class DayOfWeek : int
{
    Sunday = 0,
    Monday = 1,
    Tuesday = 2,
    Wednesday = 3,
    Thursday = 4,
    Friday = 5,
    Saturday = 6,
};

class TimeSpan
{
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : m_ticks(ticks) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : m_ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond)
    {
    }
    static constexpr TimeSpan FromSeconds(double seconds) { return TimeSpan(int64_t(seconds * TicksPerSecond)); }
    static constexpr TimeSpan FromDays(double days) { return TimeSpan(int64_t(days * TicksPerDay)); }

    constexpr int64_t Ticks() const { return m_ticks; }
    /// Components, each truncated toward zero (negative for a negative span).
    constexpr int Days() const { return int(m_ticks / TicksPerDay); }
    constexpr int Hours() const { return int(m_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return int(m_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return int(m_ticks / TicksPerSecond % 60); }
    constexpr double TotalSeconds() const { return double(m_ticks) / TicksPerSecond; }
    constexpr double TotalDays() const { return double(m_ticks) / TicksPerDay; }

    friend constexpr TimeSpan operator+(TimeSpan a, TimeSpan b) { return TimeSpan(a.m_ticks + b.m_ticks); }
    friend constexpr TimeSpan operator-(TimeSpan a, TimeSpan b) { return TimeSpan(a.m_ticks - b.m_ticks); }
    friend constexpr auto operator<=>(TimeSpan, TimeSpan) = default;

private:
    int64_t m_ticks { 0 };
};

class DateTime
{
public:
    static constexpr int64_t MinTicks = 0;
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999

    constexpr DateTime() = default;
    /// Ticks outside the calendar are held at its ends.
    constexpr explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified)
        : m_ticks(ticks < MinTicks ? MinTicks : ticks > MaxTicks ? MaxTicks : ticks), m_kind(kind)
    {
    }
    /// A civil date and time; out-of-range fields give the earliest date.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              DateTimeKind kind = DateTimeKind::Unspecified);
    static constexpr DateTime MinValue() { return DateTime(MinTicks); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    /// UTC now from the engine clock.
    static DateTime UtcNow();

    constexpr int64_t Ticks() const { return m_ticks; }
    constexpr DateTimeKind Kind() const { return m_kind; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return int(m_ticks / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return int(m_ticks / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return int(m_ticks / TimeSpan::TicksPerSecond % 60); }
    DayOfWeek GetDayOfWeek() const { return DayOfWeek(int((m_ticks / TimeSpan::TicksPerDay + 1) % 7)); }
    /// Midnight at the start of this date, same kind.
    DateTime Date() const { return DateTime(m_ticks - m_ticks % TimeSpan::TicksPerDay, m_kind); }

    /// Adds a span; results beyond the calendar are held at its ends (with a warning).
    DateTime Add(TimeSpan span) const;
    DateTime AddDays(int days) const { return Add(TimeSpan(int64_t(days) * TimeSpan::TicksPerDay)); }
    DateTime AddSeconds(double seconds) const { return Add(TimeSpan::FromSeconds(seconds)); }
    DateTime WithKind(DateTimeKind kind) const { return DateTime(m_ticks, kind); }

    friend constexpr TimeSpan operator-(DateTime a, DateTime b) { return TimeSpan(a.m_ticks - b.m_ticks); }
    friend constexpr bool operator==(DateTime a, DateTime b) { return a.m_ticks == b.m_ticks; }
    friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.m_ticks <=> b.m_ticks; }

private:
    int64_t m_ticks { 0 };
    DateTimeKind m_kind { DateTimeKind::Unspecified };
};

} // namespace Vireo
