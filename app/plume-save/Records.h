#pragma once
// The record types plume-save converts, by the names its command line uses.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace PlumeSave
{

enum class RecordType
{
    CharacterData,
    UserSaveData,
    Reservations,
};

std::optional<RecordType> ParseRecordType(std::string_view name);
const char* RecordTypeName(RecordType type);
/// The record type stored under a preference key name, if any ("userData", "saveData000"...).
std::optional<RecordType> RecordTypeOfKey(std::string_view name);

/// The record in the binary stream as JSON; none with `error` set when it does not decode.
std::optional<nlohmann::ordered_json> RecordToJson(RecordType type, std::span<const uint8_t> stream, std::string& error);
/// The binary stream of the record described by `json`; none with `error` set when the JSON
/// has another shape or the record cannot be written.
std::optional<std::vector<uint8_t>> RecordFromJson(RecordType type, const nlohmann::ordered_json& json, std::string& error);

/// A stored text form (Base64 of the stream) as JSON: null for the empty text (an absent record).
std::optional<nlohmann::ordered_json> StoredTextToJson(RecordType type, std::string_view text, std::string& error);

} // namespace PlumeSave
