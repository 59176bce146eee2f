#pragma once
// The stored form of the shop reservations ("SaveReserve.dat"): the binary object format of
// the reservations, then a check of four bytes "PLRC" and the CRC-32C of the record (little
// endian). A file written before the check existed ends with the record and is read as it is.
#include "game/state/ShopRandomItem.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Plume::ReserveFile
{

/// The record bytes with the check appended.
std::vector<uint8_t> Seal(std::vector<uint8_t> record);
/// The stored bytes of `reservations`; none when they cannot be encoded.
std::optional<std::vector<uint8_t>> Encode(const ShopReservations& reservations);
/// The record inside stored bytes: the bytes before a check that matches, or all of them when
/// there is no check; none with `error` when the check does not match.
std::optional<std::span<const uint8_t>> Record(std::span<const uint8_t> stored, std::string* error = nullptr);
/// The reservations of stored bytes; none with `error` when the check or the record fails.
std::optional<ShopReservations> Decode(std::span<const uint8_t> stored, std::string* error = nullptr);

} // namespace Plume::ReserveFile
