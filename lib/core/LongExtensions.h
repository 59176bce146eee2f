#pragma once
// Helpers on 64-bit values: number text with Korean units, digit count, duration text.
#include "lib/core/TimeFormat.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vireo
{

struct LongExtensions
{
    /// Korean units per group of four digits, from the lowest group.
    static constexpr std::array<std::string_view, 6> TEXT_UNITS { "", "만", "억", "조", "경", "해" };

    static std::string ToStringWithComma(int64_t value);
    /// Korean unit text: 123456789 gives 1억2345만6789, 100000000 gives 1억; below 10000 plain.
    static std::string ToStringKorean(int64_t value);
    /// Short Korean unit text: 123456 gives 12.3만 (12.4만 with `bCeil`).
    static std::string ToStringKoreanShort(int64_t value, bool bCeil = false, int iPrecision = 1);
    /// Number of decimal digits of |n| (1 for 0).
    static int Digits(int64_t n);

    static std::string FromSecondsToText(int64_t value, const TimeFormat* format = nullptr);
};

} // namespace Vireo
