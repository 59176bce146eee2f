/*
 * Gives int values the same text, digit and progress helpers by forwarding to the float and long
 * versions, so the rules for grouping, clamping and splitting durations live there.
 */
#include "lib/core/IntExtensions.h"

#include "lib/core/FloatExtensions.h"
#include "lib/core/LongExtensions.h"

namespace Vireo
{

std::string IntExtensions::ToStringWithComma(int value) { return TimeDetail::GroupDigits(std::to_string(value)); }

std::string IntExtensions::ToStringKorean(int value) { return LongExtensions::ToStringKorean(value); }

int IntExtensions::Digits(int n) { return LongExtensions::Digits(n); }

float IntExtensions::GetProgress(int iCurrent, int iMin, int iMax)
{
    return FloatExtensions::GetProgress(float(iCurrent), float(iMin), float(iMax));
}

std::string IntExtensions::FromSecondsToText(int value, const TimeFormat* format)
{
    // Passes a double because it holds every int exactly; a float would already turn 16777217 into
    // 16777216.
    return TimeDetail::SecondsToText(double(value), format);
}

std::string IntExtensions::RemainSecondsToString(int value, const TimeFormat* format)
{
    return TimeDetail::SecondsToText(double(value), format);
}

} // namespace Vireo
