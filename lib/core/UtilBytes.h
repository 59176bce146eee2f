#pragma once
// Packing and unpacking of 16-bit words and bytes, on plain integers with no range checks.
#include <cstdint>

namespace Vireo
{

class UtilBytes
{
public:
    /// `highPart` shifted left by 16, OR the low 16 bits of `lowPart`.
    static constexpr std::int32_t MakeLong(std::int16_t lowPart, std::int16_t highPart)
    {
        return static_cast<std::int32_t>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(highPart)) << 16) |
                                         static_cast<std::uint16_t>(lowPart));
    }
    /// The low 16 bits.
    static constexpr std::int16_t LoWord(std::int32_t dword) { return static_cast<std::int16_t>(dword & 0xFFFF); }
    /// `dword` shifted right (arithmetic) by 16, truncated to 16 bits.
    static constexpr std::int16_t HiWord(std::int32_t dword) { return static_cast<std::int16_t>(dword >> 16); }
    /// `highPart` shifted left by 8, OR `lowPart`.
    static constexpr std::int16_t MakeWord(std::uint8_t lowPart, std::uint8_t highPart)
    {
        return static_cast<std::int16_t>(static_cast<std::uint16_t>((highPart << 8) | lowPart));
    }
    /// The low 8 bits.
    static constexpr std::uint8_t LoByte(std::int16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }
    /// `word` shifted right (arithmetic) by 8, truncated to 8 bits.
    static constexpr std::uint8_t HiByte(std::int16_t word) { return static_cast<std::uint8_t>(word >> 8); }
};

} // namespace Vireo
