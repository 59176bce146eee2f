#pragma once
// The stored records as JSON: member names as keys in member order, lists as arrays, maps as
// arrays of [key, value] pairs in stored order, nulls as null, non-finite floats as "NaN",
// "Infinity" and "-Infinity". Used by tools that show or edit stored state.
#include "game/state/CharacterData.h"
#include "game/state/ShopRandomItem.h"
#include "game/state/UserSaveData.h"

#include <nlohmann/json.hpp>

#include <string>

namespace Plume::RecordJson
{

nlohmann::ordered_json ToJson(const CharacterData& record);
nlohmann::ordered_json ToJson(const UserSaveData& record);
nlohmann::ordered_json ToJson(const ShopReservations& record);

/// Reads a record from its JSON form; false, with `error` naming the member, for JSON of
/// another shape. A float may also be given exactly by "<member>_bits" ("0x42F10000").
bool FromJson(const nlohmann::ordered_json& json, CharacterData& record, std::string& error);
bool FromJson(const nlohmann::ordered_json& json, UserSaveData& record, std::string& error);
bool FromJson(const nlohmann::ordered_json& json, ShopReservations& record, std::string& error);

} // namespace Plume::RecordJson
