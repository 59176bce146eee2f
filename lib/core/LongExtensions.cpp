/*
 * Turns 64-bit values into display text and counts their decimal digits. The two Korean forms are
 * built here: one writes each group of four digits with its unit, the other scales the value to a
 * single unit and rounds it. Comma grouping and duration text are handed to TimeDetail. No state
 * is kept between calls.
 */
#include "lib/core/LongExtensions.h"

#include "lib/core/FloatExtensions.h"

#include <charconv>
#include <cmath>

namespace Vireo
{

std::string LongExtensions::ToStringWithComma(int64_t value) { return TimeDetail::GroupDigits(std::to_string(value)); }

std::string LongExtensions::ToStringKorean(int64_t value)
{
    std::string text = std::to_string(value);
    // Negative values also leave here, so the grouping below sees digits without a sign.
    if (value < 10000)
        return text;
    std::string out;
    // For 123456789 the 9 digits make 3 groups and the first gets 9 - 8 = 1 digit: 1, 2345, 6789.
    size_t groups = (text.size() + 3) / 4;
    size_t firstLength = text.size() - (groups - 1) * 4;
    size_t position = 0;
    for (size_t g = 0; g < groups; ++g)
    {
        size_t length = g == 0 ? firstLength : 4;
        std::string_view group(text.data() + position, length);
        position += length;
        // Leading zeros inside a group are dropped: 100050000 splits into 1, 0005 and 0000 and
        // gives 1억5만.
        size_t firstDigit = group.find_first_not_of('0');
        if (firstDigit == std::string_view::npos)
            continue; // an all-zero group is left out
        out.append(group.substr(firstDigit));
        out.append(TEXT_UNITS[groups - 1 - g]);
    }
    return out;
}

std::string LongExtensions::ToStringKoreanShort(int64_t value, bool bCeil, int iPrecision)
{
    std::string_view unit;
    double divisor = 1;
    if (value > 9999999999999999LL)
    {
        unit = "경";
        divisor = 1e16;
    }
    else if (value > 999999999999LL)
    {
        unit = "조";
        divisor = 1e12;
    }
    else if (value > 99999999LL)
    {
        unit = "억";
        divisor = 1e8;
    }
    else if (value > 9999LL)
    {
        unit = "만";
        divisor = 1e4;
    }
    else
        return std::to_string(value);

    float p = std::pow(10.0f, float(iPrecision));
    float scaled = p * float(value) / float(divisor);
    // Rounding happens while the kept decimals are still whole digits: 123456 at precision 1
    // scales to 123.456, becomes 123 or 124, and ends as 12.3 or 12.4.
    float shown = (bCeil ? std::ceil(scaled) : std::floor(scaled)) / p;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed);
    std::string out(buffer, result.ptr);
    out.append(unit);
    return out;
}

int LongExtensions::Digits(int64_t n)
{
    // Counted exactly: a float logarithm miscounts values just below a power of ten.
    uint64_t magnitude = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
    // Zero skips the loop and counts as one digit. The unsigned negation above also covers the
    // lowest int64_t, whose magnitude does not fit the signed type.
    int digits = 1;
    while (magnitude >= 10)
    {
        magnitude /= 10;
        ++digits;
    }
    return digits;
}

std::string LongExtensions::FromSecondsToText(int64_t value, const TimeFormat* format)
{
    return TimeDetail::SecondsToText(double(value), format);
}

} // namespace Vireo
