/*
 * Turns float values into display text and does range and angle arithmetic, holding no state
 * between calls. Duration text takes two stages: SecondsToText splits one amount of seconds into
 * days, hours, minutes and a remainder, then ToText moves units above the format's largest into
 * smaller ones and joins the parts. Both stages fall back to TimeFormat::Default on a null format.
 */
#include "lib/core/FloatExtensions.h"

#include "lib/core/Constants.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace Vireo
{

// Works from the right end, so an insert never shifts a position still to be visited. `start`
// leaves out the minus sign, which keeps "-123" from becoming "-,123".
std::string TimeDetail::GroupDigits(std::string digits)
{
    size_t start = !digits.empty() && digits[0] == '-' ? 1 : 0;
    for (size_t i = digits.size(); i > start + 3;)
    {
        i -= 3;
        digits.insert(i, 1, ',');
    }
    return digits;
}

namespace
{
// Relies on the Unit values rising with the size of the unit.
bool AtLeast(TimeFormat::Unit a, TimeFormat::Unit b) { return int(a) >= int(b); }
} // namespace

std::string FloatExtensions::ToStringWithComma(float value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    double rounded = std::round(double(value));
    // Rounding -0.4 gives negative zero, which would print as "-0", so zero is replaced by a plain
    // 0.0.
    std::snprintf(buffer, sizeof buffer, "%.0f", rounded == 0 ? 0.0 : rounded);
    return TimeDetail::GroupDigits(buffer);
}

float FloatExtensions::GetProgress(float fCurrent, float fMin, float fMax)
{
    float range = fMax - fMin;
    if (range == 0 || std::isnan(range))
        return 1;
    float progress = (fCurrent - fMin) / std::fabs(range);
    if (!(progress > 0))
        return 0; // NaN lands here too
    return progress < 1 ? progress : 1;
}

float FloatExtensions::MakeMinAngle(float value)
{
    // The magnitude is folded first and the sign applied last, so opposite inputs give opposite
    // results: 270 gives -90, and -270 gives 90.
    float magnitude = std::fabs(value);
    float b = magnitude - Constants::Angle::ROUND * std::floor(magnitude / Constants::Angle::ROUND);
    if (b > Constants::Angle::HALF_ROUND)
        b -= Constants::Angle::ROUND;
    return value < 0 ? -b : b;
}

std::string FloatExtensions::ToText(int iDays, int iHours, int iMinutes, float fSeconds, const TimeFormat* format)
{
    using Unit = TimeFormat::Unit;
    const TimeFormat& f = format ? *format : TimeFormat::Default;
    std::string out;
    double carry = 0; // larger units not yet shown, counted in the current unit

    if (!AtLeast(f.unitMax(), Unit::DAY))
        carry = double(iDays) * 24;
    else if (iDays > 0)
        out += TimeFormat::FormatAmount(iDays, f.days());
    else if (AtLeast(f.unitMin(), Unit::DAY))
        out += TimeFormat::FormatAmount(0, f.days());

    struct Step
    {
        int amount;
        Unit unit;
        const std::string& pattern;
    };
    const Step steps[] = { { iHours, Unit::HOUR, f.hours() }, { iMinutes, Unit::MINUTE, f.minutes() } };
    for (const Step& step : steps)
    {
        // With HOUR as the largest unit, 1 day and 2 hours arrive here as 24 + 2 and show as 26
        // hours. With MINUTE, the 2 hours become a carry of 120 for the next step.
        double amount = carry + step.amount;
        carry = 0;
        if (!AtLeast(f.unitMax(), step.unit))
            carry = amount * 60;
        else if (amount > 0)
            out += TimeFormat::FormatAmount(amount, step.pattern);
        else if (AtLeast(f.unitMin(), step.unit))
            out += TimeFormat::FormatAmount(0, step.pattern);
    }

    double seconds = carry + double(fSeconds);
    if (seconds > 0)
        out += TimeFormat::FormatAmount(f.ceilSeconds() ? std::ceil(seconds) : seconds, f.seconds());
    else if (AtLeast(f.unitMin(), Unit::SECOND))
        out += TimeFormat::FormatAmount(0, f.seconds());
    return out;
}

std::string TimeDetail::SecondsToText(double s, const TimeFormat* format)
{
    const TimeFormat& f = format ? *format : TimeFormat::Default;
    if (std::isnan(s))
        s = 0;
    // Rounding up before the split keeps a remainder of 59.5 s from reading as "60" after
    // whole minutes (119.5 s gives 2:00, not 1:60); whole seconds split exactly as before.
    if (f.ceilSeconds())
        s = std::ceil(s);
    double days = 0, hours = 0, minutes = 0;
    // The comparisons are strict, so exactly one unit stays in the next smaller one: 3600 s reads
    // as 60 minutes, while 7200 s reads as 2 hours.
    if (s > Constants::Time::SECONDS_PER_DAY)
    {
        days = std::floor(s / Constants::Time::SECONDS_PER_DAY);
        s -= days * Constants::Time::SECONDS_PER_DAY;
    }
    if (s > Constants::Time::SECONDS_PER_HOUR)
    {
        hours = std::floor(s / Constants::Time::SECONDS_PER_HOUR);
        s -= hours * Constants::Time::SECONDS_PER_HOUR;
    }
    if (s > Constants::Time::SECONDS_PER_MINUTE)
    {
        minutes = std::floor(s / Constants::Time::SECONDS_PER_MINUTE);
        s -= minutes * Constants::Time::SECONDS_PER_MINUTE;
    }
    // Converting a double beyond the int range is undefined behaviour, so huge counts stop at
    // INT_MAX.
    auto toInt = [](double v) { return v > INT_MAX ? INT_MAX : int(v); };
    return FloatExtensions::ToText(toInt(days), toInt(hours), toInt(minutes), float(s), &f);
}

std::string FloatExtensions::RemainSecondsToText(float value, const TimeFormat* format)
{
    return TimeDetail::SecondsToText(double(value), format);
}

int FloatExtensions::RemainSecondsToInt(float value)
{
    double up = std::ceil(double(value));
    // Written as a negated test so that NaN also gives 0.
    if (!(up > 0))
        return 0;
    return up >= double(INT_MAX) ? INT_MAX : int(up);
}

} // namespace Vireo
