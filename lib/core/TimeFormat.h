#pragma once
// How a duration is written: one number pattern per unit, the largest unit shown (larger
// ones fold into it), the smallest unit shown even when zero, and whether seconds round up.
#include <string>
#include <string_view>

namespace Vireo
{

class TimeFormat
{
public:
    enum class Unit
    {
        NONE = 0,
        SECOND = 1,
        MINUTE = 2,
        HOUR = 3,
        DAY = 4,
        FULL = 5,
    };

    TimeFormat(std::string argDays, std::string argHours, std::string argMinutes, std::string argSeconds,
               Unit argMaxUnit = Unit::DAY, Unit argMinUnit = Unit::SECOND, bool argCeilSeconds = true);

    const std::string& days() const { return m_szDays; }
    const std::string& hours() const { return m_szHours; }
    const std::string& minutes() const { return m_szMinutes; }
    const std::string& seconds() const { return m_szSeconds; }
    Unit unitMax() const { return m_unitMax; }
    Unit unitMin() const { return m_unitMin; }
    bool ceilSeconds() const { return m_bCeilSeconds; }

    /// Writes `amount` with a custom number pattern: "0" a digit always written, "#" a digit
    /// written only when significant, "." the decimal point, anything else copied.
    static std::string FormatAmount(double amount, std::string_view pattern);

    static const TimeFormat Default;
    static const TimeFormat DefaultHours;
    static const TimeFormat KoreanFullText;
    static const TimeFormat KoreanFullTextMilli;
    static const TimeFormat KoreanDay;
    static const TimeFormat KoreanDayMin;

private:
    std::string m_szDays;
    std::string m_szHours;
    std::string m_szMinutes;
    std::string m_szSeconds;
    Unit m_unitMax;
    Unit m_unitMin;
    bool m_bCeilSeconds;
};

} // namespace Vireo
