#pragma once
// The concrete observable values, one per basic type; the `ObEnc...` ones keep their
// current value tamper-resistant. Numeric ones convert explicitly to every numeric type
// (integers truncate and wrap as a cast does) and count up and down through the setter.
#include "lib/core/Decimal.h"
#include "lib/storage/EncValue.h"
#include "lib/storage/ObservableType.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace Vireo
{

namespace ObDetail
{

/// A plain numeric conversion that never has undefined behaviour: integers wrap; floating
/// values truncate toward zero, NaN and values beyond 64 bits give 0.
template <typename To, typename From>
To NumericCast(From value)
{
    if constexpr (std::is_same_v<From, Decimal>)
        return static_cast<To>(value);
    else if constexpr (std::is_floating_point_v<To> || std::is_integral_v<From>)
        return static_cast<To>(value);
    else
    {
        if (std::isnan(value))
            return To {};
        long double t = std::trunc(static_cast<long double>(value));
        if (t >= -9223372036854775808.0L && t < 9223372036854775808.0L)
            return static_cast<To>(static_cast<int64_t>(t));
        if (t >= 0 && t < 18446744073709551616.0L)
            return static_cast<To>(static_cast<uint64_t>(t));
        return To {};
    }
}

template <typename T>
T Step(T value, bool up)
{
    if constexpr (std::is_integral_v<T>)
    {
        using Unsigned = std::make_unsigned_t<T>;
        auto bits = static_cast<std::common_type_t<Unsigned, unsigned>>(static_cast<Unsigned>(value));
        return static_cast<T>(up ? bits + 1u : bits - 1u);
    }
    else if constexpr (std::is_same_v<T, Decimal>)
        return up ? value + Decimal(1) : value - Decimal(1);
    else
        return up ? value + T(1) : value - T(1);
}

} // namespace ObDetail

/// Explicit numeric conversions and increment/decrement for the observable U holding T.
template <typename U, typename T>
class ObNumeric
{
public:
    explicit operator float() const
        requires(!std::is_same_v<T, float>)
    {
        return ObDetail::NumericCast<float>(Self().Value());
    }
    explicit operator double() const
        requires(!std::is_same_v<T, double>)
    {
        return ObDetail::NumericCast<double>(Self().Value());
    }
    explicit operator int64_t() const
        requires(!std::is_same_v<T, int64_t>)
    {
        return ObDetail::NumericCast<int64_t>(Self().Value());
    }
    explicit operator uint64_t() const
        requires(!std::is_same_v<T, uint64_t>)
    {
        return ObDetail::NumericCast<uint64_t>(Self().Value());
    }
    explicit operator int32_t() const
        requires(!std::is_same_v<T, int32_t>)
    {
        return ObDetail::NumericCast<int32_t>(Self().Value());
    }
    explicit operator uint32_t() const
        requires(!std::is_same_v<T, uint32_t>)
    {
        return ObDetail::NumericCast<uint32_t>(Self().Value());
    }
    explicit operator int16_t() const
        requires(!std::is_same_v<T, int16_t>)
    {
        return ObDetail::NumericCast<int16_t>(Self().Value());
    }
    explicit operator uint16_t() const
        requires(!std::is_same_v<T, uint16_t>)
    {
        return ObDetail::NumericCast<uint16_t>(Self().Value());
    }
    explicit operator uint8_t() const
        requires(!std::is_same_v<T, uint8_t>)
    {
        return ObDetail::NumericCast<uint8_t>(Self().Value());
    }
    explicit operator int8_t() const
        requires(!std::is_same_v<T, int8_t>)
    {
        return ObDetail::NumericCast<int8_t>(Self().Value());
    }

    /// Adds one through the setter (observers are notified); yields the same object.
    U& operator++()
    {
        Self().Value(ObDetail::Step(Self().Value(), true));
        return Self();
    }
    /// Subtracts one through the setter; yields the same object.
    U& operator--()
    {
        Self().Value(ObDetail::Step(Self().Value(), false));
        return Self();
    }
    // NOTE: an observable cannot be copied, so the postfix forms also yield the object itself.
    U& operator++(int) { return ++*this; }
    U& operator--(int) { return --*this; }

private:
    U& Self() { return static_cast<U&>(*this); }
    const U& Self() const { return static_cast<const U&>(*this); }
};

class ObBool final : public ObservableType<bool, ObBool>
{
public:
    explicit ObBool(bool initValue = false) : ObservableType(initValue) {}
};

class ObEncBool final : public ObservableType<bool, EncBool, ObEncBool>
{
public:
    explicit ObEncBool(bool initValue = false) : ObservableType(initValue) {}
};

// One plain and one tamper-resistant numeric class per value type.
#define VIREO_OB_NUMERIC(PlainName, EncName, ValueType, EncType)                                                   \
    class PlainName final : public ObservableType<ValueType, PlainName>, public ObNumeric<PlainName, ValueType>      \
    {                                                                                                               \
    public:                                                                                                         \
        explicit PlainName(ValueType initValue = ValueType {}) : ObservableType(initValue) {}                       \
    };                                                                                                              \
    class EncName final : public ObservableType<ValueType, EncType, EncName>, public ObNumeric<EncName, ValueType>  \
    {                                                                                                               \
    public:                                                                                                         \
        explicit EncName(ValueType initValue = ValueType {}) : ObservableType(initValue) {}                         \
    };

VIREO_OB_NUMERIC(ObByte, ObEncByte, uint8_t, EncByte)
VIREO_OB_NUMERIC(ObSByte, ObEncSByte, int8_t, EncSByte)
VIREO_OB_NUMERIC(ObChar, ObEncChar, char16_t, EncChar)
VIREO_OB_NUMERIC(ObShort, ObEncShort, int16_t, EncShort)
VIREO_OB_NUMERIC(ObUShort, ObEncUShort, uint16_t, EncUShort)
VIREO_OB_NUMERIC(ObInt, ObEncInt, int32_t, EncInt)
VIREO_OB_NUMERIC(ObUInt, ObEncUInt, uint32_t, EncUInt)
VIREO_OB_NUMERIC(ObLong, ObEncLong, int64_t, EncLong)
VIREO_OB_NUMERIC(ObULong, ObEncULong, uint64_t, EncULong)
VIREO_OB_NUMERIC(ObFloat, ObEncFloat, float, EncFloat)
VIREO_OB_NUMERIC(ObDouble, ObEncDouble, double, EncDouble)
VIREO_OB_NUMERIC(ObDecimal, ObEncDecimal, Decimal, EncDecimal)

#undef VIREO_OB_NUMERIC

} // namespace Vireo
