#pragma once
// The 128-bit content hash that versions a bundle: the first 16 bytes of the SHA-256 of its bytes.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Engine
{

class Hash128
{
public:
    Hash128() = default;
    explicit Hash128(const std::array<uint8_t, 16>& bytes) : m_bytes(bytes) {}

    /// The hash of `bytes`.
    static Hash128 Compute(std::span<const uint8_t> bytes);
    /// Parses 32 hexadecimal digits (either case); none for anything else.
    static std::optional<Hash128> Parse(std::string_view text);

    /// 32 lower-case hexadecimal digits.
    std::string ToString() const;
    /// An all-zero hash stands for "no version".
    bool IsValid() const;
    const std::array<uint8_t, 16>& Bytes() const { return m_bytes; }

    friend bool operator==(const Hash128&, const Hash128&) = default;

private:
    std::array<uint8_t, 16> m_bytes {};
};

/// Lower-case hexadecimal SHA-256 of `text` (cache folder names are made from it).
std::string Sha256Hex(std::string_view text);

} // namespace Engine
