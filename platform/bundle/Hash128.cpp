/*
 * Hashes bytes with OpenSSL's SHA-256 and converts hashes to and from hexadecimal text. Compute
 * keeps the front half of a digest while Sha256Hex writes out all of it, and text made by ToString
 * reads back through Parse to an equal value.
 */
#include "platform/bundle/Hash128.h"

#include "platform/engine/Hex.h"

#include <openssl/evp.h>

#include <algorithm>

namespace Engine
{

namespace
{

std::array<uint8_t, 32> Sha256(const void* data, size_t size)
{
    std::array<uint8_t, 32> digest {};
    unsigned int length = 0;
    EVP_Digest(data, size, digest.data(), &length, EVP_sha256(), nullptr);
    return digest;
}

template <size_t N>
std::string ToHex(const uint8_t* bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(N * 2);
    for (size_t i = 0; i < N; ++i)
    {
        // The high half of the byte goes first, so 0x3f becomes "3f", the order Parse expects.
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 15]);
    }
    return out;
}

} // namespace

Hash128 Hash128::Compute(std::span<const uint8_t> bytes)
{
    auto digest = Sha256(bytes.data(), bytes.size());
    std::array<uint8_t, 16> head {};
    std::copy_n(digest.begin(), 16, head.begin());
    return Hash128(head);
}

std::optional<Hash128> Hash128::Parse(std::string_view text)
{
    // The exact length keeps the index 2 * i + 1, at most 31, inside the text.
    if (text.size() != 32)
        return std::nullopt;
    std::array<uint8_t, 16> bytes {};
    for (size_t i = 0; i < 16; ++i)
    {
        int high = HexDigitValue(text[2 * i]);
        int low = HexDigitValue(text[2 * i + 1]);
        // A negative value marks a character that is no hexadecimal digit; "a7" gives 10 * 16 + 7
        // = 167.
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes[i] = uint8_t(high * 16 + low);
    }
    return Hash128(bytes);
}

std::string Hash128::ToString() const { return ToHex<16>(m_bytes.data()); }

bool Hash128::IsValid() const
{
    for (uint8_t b : m_bytes)
        if (b != 0)
            return true;
    return false;
}

std::string Sha256Hex(std::string_view text)
{
    auto digest = Sha256(text.data(), text.size());
    return ToHex<32>(digest.data());
}

} // namespace Engine
