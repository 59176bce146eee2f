/*
 * Implements a decimal number on 128-bit integers, which leave headroom above the 96-bit mantissa
 * for an extra digit or a sum. The double constructor, Parse and addition build a raw mantissa,
 * scale and sign, then hand them to Make, which rounds away surplus digits and saturates what
 * still does not fit. The comparison and text methods rely on the scale of at most 28 that Make
 * leaves.
 */
#include "lib/core/Decimal.h"

#include "lib/core/DebugEmpty.h"

#include <charconv>
#include <cmath>

namespace Vireo
{

namespace
{
using U128 = unsigned __int128;
constexpr U128 kMantissaLimit = U128(1) << 96; // mantissas are below this

// The result fits in 128 bits only up to n = 38; the calls here stay at 28 or below.
U128 Pow10(int n)
{
    U128 result = 1;
    for (int i = 0; i < n; ++i)
        result *= 10;
    return result;
}

// Divides by 10 rounding half to even.
U128 DivideBy10Rounded(U128 value)
{
    U128 q = value / 10;
    unsigned rem = unsigned(value % 10);
    // An exact half goes to the even neighbour: 25 gives 2 and 35 gives 4, while 26 gives 3.
    if (rem > 5 || (rem == 5 && (q & 1)))
        ++q;
    return q;
}
} // namespace

// The scale must be 0 or more, since a negative one would wrap in the uint16_t cast below.
Decimal Decimal::Make(U128 mantissa, int scale, bool negative)
{
    // Digits are given up while there are too many places, or while the mantissa is too large and
    // still has a fraction to shorten. Mantissa 25 at scale 29 becomes 2 at scale 28.
    while (scale > kMaxScale || (mantissa >= kMantissaLimit && scale > 0))
    {
        mantissa = DivideBy10Rounded(mantissa);
        --scale;
    }
    // The scale is 0 here, so no fraction digit is left to drop.
    if (mantissa >= kMantissaLimit)
    {
        DebugEmpty::LogError("Decimal: the result is out of range; it is held at the largest value.");
        mantissa = kMantissaLimit - 1;
    }
    Decimal d;
    // The sign goes in before the mantissa because SetMantissa clears it for zero; in the other
    // order a tiny negative rounded to 0 would stay negative.
    d.m_negative = negative;
    d.SetMantissa(mantissa);
    d.m_scale = uint16_t(scale);
    return d;
}

Decimal Decimal::MaxValue() { return Make(kMantissaLimit - 1, 0, false); }
Decimal Decimal::MinValue() { return Make(kMantissaLimit - 1, 0, true); }

Decimal::Decimal(double value)
{
    if (std::isnan(value))
    {
        DebugEmpty::LogError("Decimal: NaN has no decimal value; 0 is used.");
        return;
    }
    // The bound is 2^96, which a double holds exactly, so the mantissa built below fits at scale
    // 0.
    if (std::isinf(value) || std::fabs(value) >= 7.9228162514264337593543950336e28)
    {
        DebugEmpty::LogError("Decimal: the value is out of range; it is held at the largest value.");
        *this = value < 0 ? MinValue() : MaxValue();
        return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, size_t(result.ptr - buffer));
    // "-d.ddde±XX"
    bool negative = !text.empty() && text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    size_t e = text.find('e');
    int exponent = 0;
    // from_chars accepts a leading minus but not a plus, so the plus is stepped over.
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+' ? 1 : 0), text.data() + text.size(), exponent);
    U128 mantissa = 0;
    int fractionDigits = 0;
    bool afterPoint = false;
    for (char c : text.substr(0, e))
    {
        if (c == '.')
        {
            afterPoint = true;
            continue;
        }
        mantissa = mantissa * 10 + U128(c - '0');
        if (afterPoint)
            ++fractionDigits;
    }
    // 1234.5 prints as 1.2345e+03: mantissa 12345, four fraction digits, exponent 3, so scale 1.
    int scale = fractionDigits - exponent;
    // A negative scale means trailing zeros: 1.5e+20 gives 15 at scale -19, stored as 15 * 10^19
    // at scale 0.
    if (scale < 0)
    {
        mantissa *= Pow10(-scale);
        scale = 0;
    }
    *this = Make(mantissa, scale, negative);
}

std::optional<Decimal> Decimal::Parse(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+'))
    {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    U128 mantissa = 0;
    int scale = 0;
    bool afterPoint = false;
    bool anyDigit = false;
    for (char c : text)
    {
        if (c == '.' && !afterPoint)
        {
            afterPoint = true;
            continue;
        }
        // This runs before surplus places are skipped, so a bad character there still rejects the
        // text, as does a second point.
        if (c < '0' || c > '9')
            return std::nullopt;
        anyDigit = true;
        if (afterPoint && scale >= kMaxScale)
            continue; // digits past the last place are dropped
        mantissa = mantissa * 10 + U128(c - '0');
        if (mantissa >= kMantissaLimit * 10)
            return std::nullopt;
        if (afterPoint)
            ++scale;
    }
    if (!anyDigit)
        return std::nullopt;
    // Without fraction digits Make could only saturate, so the caller gets no value instead.
    if (mantissa >= kMantissaLimit && scale == 0)
        return std::nullopt;
    return Make(mantissa, scale, negative);
}

double Decimal::ToDouble() const
{
    long double value = static_cast<long double>(Mantissa());
    value /= std::pow(10.0L, m_scale);
    return static_cast<double>(m_negative ? -value : value);
}

// For 2.7 this is 27 / 10 = 2; the sign is left to the integer conversion operator.
uint64_t Decimal::TruncatedBits() const { return static_cast<uint64_t>(Mantissa() / Pow10(m_scale)); }

std::string Decimal::ToString() const
{
    U128 mantissa = Mantissa();
    std::string digits;
    // The body runs at least once, so zero yields one digit.
    do
    {
        digits.insert(digits.begin(), char('0' + int(mantissa % 10)));
        mantissa /= 10;
    } while (mantissa != 0);
    // Zeros are padded so that a digit stands before the point: 5 at scale 2 becomes 005, then
    // 0.05.
    if (digits.size() <= m_scale)
        digits.insert(0, m_scale + 1 - digits.size(), '0');
    if (m_scale > 0)
        digits.insert(digits.size() - m_scale, 1, '.');
    if (m_negative)
        digits.insert(0, 1, '-');
    return digits;
}

int Decimal::CompareMagnitude(const Decimal& a, const Decimal& b)
{
    U128 pa = Pow10(a.m_scale);
    U128 pb = Pow10(b.m_scale);
    // Whole parts are compared first because scaling full mantissas up to a common scale could
    // overflow 128 bits.
    U128 ia = a.Mantissa() / pa;
    U128 ib = b.Mantissa() / pb;
    if (ia != ib)
        return ia < ib ? -1 : 1;
    // Fractions are below 10^28, so bringing them to the common scale fits in 128 bits.
    int scale = a.m_scale > b.m_scale ? a.m_scale : b.m_scale;
    // For 1.5 against 1.25 the whole parts tie, and the fractions become 50 and 25 at scale 2.
    U128 fa = (a.Mantissa() % pa) * Pow10(scale - a.m_scale);
    U128 fb = (b.Mantissa() % pb) * Pow10(scale - b.m_scale);
    if (fa != fb)
        return fa < fb ? -1 : 1;
    return 0;
}

int Decimal::Compare(const Decimal& a, const Decimal& b)
{
    // A zero counts as non-negative whatever its sign flag says.
    bool aNeg = a.m_negative && !a.IsZero();
    bool bNeg = b.m_negative && !b.IsZero();
    if (aNeg != bNeg)
        return aNeg ? -1 : 1;
    int magnitude = CompareMagnitude(a, b);
    return aNeg ? -magnitude : magnitude;
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    U128 ma = a.Mantissa();
    U128 mb = b.Mantissa();
    int sa = a.m_scale;
    int sb = b.m_scale;
    // Bring both to one scale; when the lower-scale one cannot grow, round the other down.
    while (sa != sb)
    {
        U128& lowMantissa = sa < sb ? ma : mb;
        int& lowScale = sa < sb ? sa : sb;
        U128& highMantissa = sa < sb ? mb : ma;
        int& highScale = sa < sb ? sb : sa;
        // The lower-scale mantissa may grow to just under 2^100, beyond the storable 96 bits; Make
        // trims the sum afterwards. 1.5 + 0.25 becomes 150 + 25 at scale 2.
        if (lowMantissa * 10 < kMantissaLimit * 16)
        {
            lowMantissa *= 10;
            ++lowScale;
        }
        else
        {
            highMantissa = DivideBy10Rounded(highMantissa);
            --highScale;
        }
    }
    bool negative;
    U128 sum;
    if (a.m_negative == b.m_negative)
    {
        sum = ma + mb;
        negative = a.m_negative;
    }
    else if (ma >= mb)
    {
        // The smaller magnitude is subtracted from the larger, as the unsigned difference would
        // otherwise wrap; the larger operand gives the sign.
        sum = ma - mb;
        negative = a.m_negative;
    }
    else
    {
        sum = mb - ma;
        negative = b.m_negative;
    }
    return Decimal::Make(sum, sa, negative);
}

} // namespace Vireo
