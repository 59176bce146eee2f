#pragma once
// What the player owns: the bag's model identifiers and the dye chosen per model.
#include "game/state/CustomCloudData.h"
#include "lib/core/NrbfCodec.h"
#include "lib/core/OrderedMap.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Plume
{

struct UserSaveData : CustomCloudData
{
    // Either is none only when a stored record says null; a new record has them empty.
    std::optional<std::vector<std::int32_t>> m_listUserBagItemIDs { std::in_place };
    std::optional<Vireo::OrderedMap<std::int32_t, std::int32_t>> m_dicUserDyeIDs { std::in_place };

    bool operator==(const UserSaveData&) const = default;
};

} // namespace Plume

template <>
struct Vireo::NrbfCodec<Plume::UserSaveData>
{
    static void Write(const Plume::UserSaveData& value, Vireo::NrbfDocument& document);
    static bool Read(const Vireo::NrbfDocument& document, Plume::UserSaveData& value, std::string& error);
};
