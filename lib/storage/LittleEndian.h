#pragma once
// Stored values are little-endian bytes on every machine; these convert plain values.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace Vireo
{

template <typename T>
std::array<uint8_t, sizeof(T)> LittleEndianBytes(T value)
{
    std::array<uint8_t, sizeof(T)> bytes;
    std::memcpy(bytes.data(), &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

/// The value of exactly sizeof(T) little-endian bytes; none for any other length.
template <typename T>
std::optional<T> FromLittleEndian(const std::optional<std::vector<uint8_t>>& bytes)
{
    if (!bytes || bytes->size() != sizeof(T))
        return std::nullopt;
    std::array<uint8_t, sizeof(T)> raw;
    std::copy(bytes->begin(), bytes->end(), raw.begin());
    if constexpr (std::endian::native == std::endian::big)
        std::reverse(raw.begin(), raw.end());
    T value;
    std::memcpy(&value, raw.data(), sizeof(T));
    return value;
}

} // namespace Vireo
