#pragma once
#include "lib/core/DateTime.h"
#include "lib/core/TimeFormat.h"

#include <cstdint>
#include <string>

namespace Vireo
{

struct TimeSpanExtensions
{
    /// The span's day, hour, minute and whole-second components formatted (null: Default).
    static std::string ToText(TimeSpan time, const TimeFormat* format = nullptr);
    static std::string ToKoreanText(TimeSpan time) { return ToText(time, &TimeFormat::KoreanFullText); }
    /// Whole seconds of the span, truncated toward zero.
    static int64_t TotalSecondsLong(TimeSpan time) { return time.Ticks() / TimeSpan::TicksPerSecond; }
};

} // namespace Vireo
