#pragma once
// One device's file in a shared cloud folder: plume/<account>/devices/<device-id>.json.
// Each device writes only its own file; a load reads every device's file and merges them
// (see CloudMerge.h). The file is JSON:
//   {"schema":1,"length":N,"sha256":"<hex>","body":{...}}
// where length and sha256 are those of the body's compact text (keys sorted), so a torn or
// edited file is detected. The body holds the device id, a sequence number that rises on every
// upload, the device's clock, each value with its write stamp and the per-device currency
// counters (additions and subtractions, both only growing).
//
// Files come from other machines: Decode bounds what it reads, checks the schema, the hash,
// the length and every field, and refuses anything else with a reason.
#include "platform/cloud/sync/HybridClock.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

namespace DeviceFile
{
/// The schema this build writes and reads; a higher one is a newer game's file.
constexpr int kSchema = 1;
/// The largest device file read (99 full slots are well under a megabyte).
constexpr size_t kMaxBytes = size_t(32) << 20;
/// Longest key and value a file may hold.
constexpr size_t kMaxKeyLength = 128;
constexpr size_t kMaxValueLength = size_t(4) << 20;
constexpr size_t kMaxEntries = 4096;
/// Counter slots a currency may hold: one per run of the game on any device that changed it.
constexpr size_t kMaxCounterSlots = 65536;

/// Whether `id` is a device id (or a counter slot id) this format accepts: 1..64 of [A-Za-z0-9_-].
bool IsValidDeviceId(std::string_view id);
/// The file name for a device id ("<id>.json").
std::string FileNameFor(std::string_view id);
/// The device id a file name stands for; none for anything that is not "<valid id>.json"
/// (sync tools' temporary and conflict files, foreign files).
std::optional<std::string> DeviceIdOfFileName(std::string_view name);
} // namespace DeviceFile

struct StampedString
{
    std::string value;
    CloudStamp stamp;
    bool operator==(const StampedString&) const = default;
};

struct StampedInt
{
    int64_t value { 0 };
    CloudStamp stamp;
    bool operator==(const StampedInt&) const = default;
};

/// What one device has added and subtracted to a currency over its whole life.
struct CurrencyCounters
{
    int64_t additions { 0 };
    int64_t subtractions { 0 };
    bool operator==(const CurrencyCounters&) const = default;
};

struct DeviceRecord
{
    std::string device;
    uint64_t sequence { 0 };
    int64_t clockMs { 0 };
    uint32_t clockCounter { 0 };
    std::map<std::string, StampedString, std::less<>> strings;
    std::map<std::string, StampedInt, std::less<>> ints;
    /// currency key -> counter slot -> counters. A slot is one run of the game on one device
    /// ("<device id>-<random>"; files of older builds have one slot per device, named by its
    /// id), written only by that run. A device's file carries every slot it knows, so a lost
    /// file does not lose that device's part of the totals.
    std::map<std::string, std::map<std::string, CurrencyCounters>, std::less<>> currencies;

    bool operator==(const DeviceRecord&) const = default;
};

enum class DeviceFileStatus
{
    Ok,
    NotJson,      ///< unreadable or torn: not a JSON document
    Damaged,      ///< the hash or length does not match the body
    FutureSchema, ///< written by a newer game
    Foreign,      ///< JSON, but not a device file of ours (wrong fields, wrong device)
    TooLarge,
};

struct DeviceFileResult
{
    DeviceFileStatus status { DeviceFileStatus::NotJson };
    DeviceRecord record;
    std::string reason;
    bool ok() const { return status == DeviceFileStatus::Ok; }
};

namespace DeviceFile
{
std::string Encode(const DeviceRecord& record);
/// Reads a file's bytes. `expectedDevice`, when given, is the id its name stands for; a body
/// naming another device is foreign.
DeviceFileResult Decode(std::span<const uint8_t> bytes, std::string_view expectedDevice = {});
DeviceFileResult Decode(std::string_view text, std::string_view expectedDevice = {});
} // namespace DeviceFile

} // namespace Engine
