/*
 * Puts an integrity check behind serialized shop reservations and verifies it before they are
 * decoded. Encode serializes and hands the bytes to Seal; Decode runs the other way, letting
 * Record strip the check before deserializing. Bytes without the marker pass through whole, so
 * only the deserializer judges them.
 */
#include "game/state/ReserveFile.h"

#include "lib/nrbf/Serializer.h"
#include "platform/prefs/file/PrefsFileFormat.h"

#include <cstring>

namespace Plume::ReserveFile
{

namespace
{
constexpr uint8_t kMagic[4] = { 'P', 'L', 'R', 'C' };
constexpr size_t kCheckBytes = 8;
} // namespace

std::vector<uint8_t> Seal(std::vector<uint8_t> record)
{
    // Taken before anything is appended, so it covers the record alone, the same range Record
    // recomputes it over.
    uint32_t crc = Engine::PrefsFile::Crc32c(record);
    record.insert(record.end(), std::begin(kMagic), std::end(kMagic));
    // Lowest byte first: 0x11223344 is appended as 44 33 22 11.
    for (int i = 0; i < 4; ++i)
        record.push_back(uint8_t(crc >> (8 * i)));
    return record;
}

std::optional<std::vector<uint8_t>> Encode(const ShopReservations& reservations)
{
    std::vector<uint8_t> bytes;
    if (!Vireo::Serializer::SerializeToBytes(reservations, bytes))
        return std::nullopt;
    return Seal(std::move(bytes));
}

// The returned span points into `stored` without copying, so those bytes must outlive it.
std::optional<std::span<const uint8_t>> Record(std::span<const uint8_t> stored, std::string* error)
{
    // Testing the size first keeps the pointer from landing before the buffer.
    if (stored.size() < kCheckBytes || std::memcmp(stored.data() + stored.size() - kCheckBytes, kMagic, 4) != 0)
        return stored; // written before the check existed
    std::span<const uint8_t> record = stored.first(stored.size() - kCheckBytes);
    const uint8_t* check = stored.data() + stored.size() - 4;
    uint32_t expected = uint32_t(check[0]) | uint32_t(check[1]) << 8 | uint32_t(check[2]) << 16 | uint32_t(check[3]) << 24;
    if (Engine::PrefsFile::Crc32c(record) != expected)
    {
        if (error)
            *error = "its check does not match its content (the file is damaged)";
        return std::nullopt;
    }
    return record;
}

std::optional<ShopReservations> Decode(std::span<const uint8_t> stored, std::string* error)
{
    auto record = Record(stored, error);
    if (!record)
        return std::nullopt;
    auto decoded = Vireo::Serializer::DeSerialize<ShopReservations>(*record);
    if (!decoded && error)
        *error = "it does not decode as the reservations";
    return decoded;
}

} // namespace Plume::ReserveFile
