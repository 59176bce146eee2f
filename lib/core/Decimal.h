#pragma once
// A 128-bit decimal number: a 96-bit unsigned integer, a sign and a power-of-ten scale
// (0 to 28), so 1.50 is 150 with scale 2. Exact for decimal fractions such as money.
#include <compare>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vireo
{

class Decimal
{
public:
    static constexpr int kMaxScale = 28;

    constexpr Decimal() = default;
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    constexpr Decimal(I value)
    {
        if constexpr (std::is_signed_v<I>)
        {
            if (value < 0)
            {
                m_negative = true;
                SetMantissa(static_cast<unsigned __int128>(-static_cast<__int128>(value)));
                return;
            }
        }
        SetMantissa(static_cast<unsigned __int128>(value));
    }
    /// The shortest decimal that reads back as `value`; NaN gives 0 and a value beyond the
    /// range saturates, both with an error diagnostic.
    explicit Decimal(double value);

    /// Parses "-12.345" (no exponent); none when the text is not such a number or out of range.
    static std::optional<Decimal> Parse(std::string_view text);
    static Decimal MaxValue();
    static Decimal MinValue();

    int Scale() const { return m_scale; }
    bool IsNegative() const { return m_negative; }
    bool IsZero() const { return Mantissa() == 0; }

    double ToDouble() const;
    /// The integer part, truncated toward zero, wrapped to 64 bits as a cast does.
    uint64_t TruncatedBits() const;
    /// Digits with the scale's decimal places, as in "-1.50".
    std::string ToString() const;

    explicit operator double() const { return ToDouble(); }
    explicit operator float() const { return static_cast<float>(ToDouble()); }
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    explicit operator I() const
    {
        uint64_t bits = TruncatedBits();
        return static_cast<I>(m_negative ? 0 - bits : bits);
    }

    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }
    Decimal operator-() const
    {
        Decimal copy = *this;
        copy.m_negative = !m_negative && !IsZero();
        return copy;
    }
    /// Numeric equality: 1.0 equals 1.00.
    friend bool operator==(const Decimal& a, const Decimal& b) { return Compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) { return Compare(a, b) <=> 0; }

private:
    static int Compare(const Decimal& a, const Decimal& b);
    static int CompareMagnitude(const Decimal& a, const Decimal& b);
    constexpr unsigned __int128 Mantissa() const
    {
        return (static_cast<unsigned __int128>(m_hi) << 64) | (static_cast<unsigned __int128>(m_mid) << 32) | m_lo;
    }
    constexpr void SetMantissa(unsigned __int128 value)
    {
        m_lo = static_cast<uint32_t>(value);
        m_mid = static_cast<uint32_t>(value >> 32);
        m_hi = static_cast<uint32_t>(value >> 64);
        if (value == 0)
            m_negative = false;
    }
    static Decimal Make(unsigned __int128 mantissa, int scale, bool negative);

    // Plain 32-bit words and no padding, so the bytes of a value fully describe it.
    uint32_t m_lo { 0 };
    uint32_t m_mid { 0 };
    uint32_t m_hi { 0 };
    uint16_t m_scale { 0 };
    bool m_negative { false };
    uint8_t m_reserved { 0 };
};

} // namespace Vireo
