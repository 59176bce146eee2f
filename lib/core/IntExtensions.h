#pragma once
// Helpers on int values: number text, digit count, progress, duration text.
#include "lib/core/TimeFormat.h"

#include <cstdint>
#include <limits>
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
    /// a + b clamped to the int range: counts of gems and dye items never wrap (signed overflow
    /// is undefined behaviour).
    static constexpr int SaturatingAdd(int a, int64_t b)
    {
        int64_t sum = int64_t(a) + b;
        if (sum > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (sum < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return int(sum);
    }

    /// Duration text of a number of seconds.
    static std::string FromSecondsToText(int value, const TimeFormat* format = nullptr);
    static std::string RemainSecondsToString(int value, const TimeFormat* format = nullptr);
};

} // namespace Vireo
