#pragma once
// AES in CBC mode with PKCS#7 padding, through OpenSSL's EVP interface.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Engine::Aes
{

constexpr size_t kBlockSize = 16;

/// Encrypts `plain` with `key` (16, 24 or 32 bytes) and a 16-byte `iv`; appends the
/// ciphertext (always a whole number of blocks, at least one) to `out`. Returns false,
/// appending nothing, when the key or IV has the wrong length or the cipher fails.
bool EncryptAppend(std::span<const uint8_t> key, std::span<const uint8_t> iv, std::span<const uint8_t> plain,
                   std::vector<uint8_t>& out);

/// Encrypts into a new buffer; none on a bad key or IV length.
std::optional<std::vector<uint8_t>> Encrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                            std::span<const uint8_t> plain);

/// Decrypts and strips the padding. None when the key or IV length is wrong, the input
/// is not a whole number of blocks (or empty), or the padding does not check out, which
/// is what a wrong key or damaged data usually gives.
std::optional<std::vector<uint8_t>> Decrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                            std::span<const uint8_t> cipher);

} // namespace Engine::Aes

namespace Engine::SecureRandom
{

/// Fills `out` from the operating system's random source. Returns false only when the
/// source is unavailable; `out` is then left unusable and the caller must not use it.
bool Fill(std::span<uint8_t> out);

} // namespace Engine::SecureRandom
