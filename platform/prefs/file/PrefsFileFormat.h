#pragma once
// The preference store's file: a fixed signature, a version, the entries in key order as
// length-prefixed byte strings, and a CRC-32C of everything before it. All numbers are
// little-endian 32-bit. Anything that does not parse exactly is damaged or foreign.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace Engine::PrefsFile
{

using Entries = std::map<std::string, std::string, std::less<>>;

constexpr char kSignature[8] = { 'P', 'L', 'U', 'M', 'E', 'P', 'R', 'F' };
constexpr uint32_t kVersion = 1;

enum class DecodeStatus
{
    Ok,
    Foreign, // not our signature, or a version this build does not know
    Damaged, // our signature, but the rest does not check out
};

struct DecodeResult
{
    DecodeStatus status { DecodeStatus::Ok };
    std::string reason;
    Entries entries;
};

/// Encodes the entries; appends to `out`.
void Encode(const Entries& entries, std::vector<uint8_t>& out);
/// Decodes a whole file. Allocates no more than the input can hold.
DecodeResult Decode(std::span<const uint8_t> bytes);

/// CRC-32C (Castagnoli) of `bytes`, continuing from `crc` (0 to start); uses the CPU's
/// instruction where there is one.
uint32_t Crc32c(std::span<const uint8_t> bytes, uint32_t crc = 0);
/// The same by table, on any CPU (tests compare the two).
uint32_t Crc32cPortable(std::span<const uint8_t> bytes, uint32_t crc = 0);

} // namespace Engine::PrefsFile
