#pragma once
// Base64 with the standard alphabet and "=" padding, as the stored preference texts use it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::Base64
{

/// Encodes `bytes` as one line of padded Base64 text.
std::string Encode(std::span<const uint8_t> bytes);
/// Encodes the bytes of `text` as they are.
std::string Encode(std::string_view text);

/// Appends the encoding of `bytes` to `out` (saves an allocation in hot paths).
void EncodeAppend(std::string& out, std::span<const uint8_t> bytes);

/// Decodes canonical padded Base64. Anything else (other characters, line breaks,
/// missing or misplaced padding, non-zero trailing bits, a length not a multiple of 4)
/// yields none, never a partial value; `error`, when given, receives the reason.
std::optional<std::vector<uint8_t>> Decode(std::string_view text, std::string* error = nullptr);

/// Same as Decode, into `out` (cleared first); returns false and leaves `out` empty on failure.
bool DecodeInto(std::string_view text, std::vector<uint8_t>& out, std::string* error = nullptr);

} // namespace Engine::Base64
