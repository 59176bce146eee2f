#pragma once
// Helpers on float values: number text, progress and angle arithmetic, duration text.
#include "lib/core/TimeFormat.h"

#include <string>

namespace Vireo
{

struct FloatExtensions
{
    /// The value rounded to a whole number, with a group separator every three digits.
    static std::string ToStringWithComma(float value);
    /// 1 when the range is empty or not a number; else the place of `fCurrent` in it, 0..1.
    static float GetProgress(float fCurrent, float fMin, float fMax);
    /// The angle folded into -180..180, keeping the sign of `value`.
    static float MakeMinAngle(float value);

    /// The text of a split duration (a null format means `TimeFormat::Default`).
    static std::string ToText(int iDays, int iHours, int iMinutes, float fSeconds, const TimeFormat* format = nullptr);
    /// Splits a number of seconds into days, hours, minutes and seconds and formats it.
    static std::string RemainSecondsToText(float value, const TimeFormat* format = nullptr);
    /// The seconds rounded up, never below 0.
    static int RemainSecondsToInt(float value);
};

namespace TimeDetail
{
/// The strict split of RemainSecondsToText on a double amount of seconds.
std::string SecondsToText(double seconds, const TimeFormat* format);
/// Inserts a group separator every three digits of a decimal integer text ("-1234" → "-1,234").
std::string GroupDigits(std::string digits);
} // namespace TimeDetail

} // namespace Vireo
