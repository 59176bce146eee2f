#pragma once
// Helpers on int values: number text, digit count, progress, duration text.
#include "lib/core/TimeFormat.h"

#include <string>

namespace Vireo
{

struct IntExtensions
{
    /// The value with a group separator every three digits.
    static std::string ToStringWithComma(int value);
    /// Korean unit text ("1억2345만6789"); values below 10000 as plain decimal text.
    static std::string ToStringKorean(int value);
    /// Number of decimal digits of |n| (1 for 0).
    static int Digits(int n);
    static bool IsEven(int iValue) { return (iValue & 1) == 0; }
    /// 1 when the range is empty; else the place of `iCurrent` in it, 0..1.
    static float GetProgress(int iCurrent, int iMin, int iMax);

    /// Duration text of a number of seconds.
    static std::string FromSecondsToText(int value, const TimeFormat* format = nullptr);
    static std::string RemainSecondsToString(int value, const TimeFormat* format = nullptr);
};

} // namespace Vireo
