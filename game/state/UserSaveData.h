#pragma once
// What the player owns: the bag's model identifiers and the dye chosen per model.
#include "game/state/CustomCloudData.h"
#include "lib/nrbf/NrbfCodec.h"
#include "lib/core/OrderedMap.h"

#include "game/state/CharacterParts.h"

#include <cstdint>
#include <memory>
#include <string_view>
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

    // Behaviour (UserSaveDataOperations.cpp).
    /// The bag list; an empty one when the stored record said null.
    const std::vector<std::int32_t>& userBagItemIDs() const;
    /// The record of a text (empty for none or unreadable text), completed by MakeDefaultUserData.
    static std::shared_ptr<UserSaveData> ToCloudData(std::string_view szCloudString, const CharacterPartsPtr& partsDB,
                                                     std::vector<int>* listNotUserItemIDs);
    /// Appends every beginning model not yet owned to the bag and rebuilds
    /// `listNotUserItemIDs` with the shop models not owned, in catalogue order.
    static std::shared_ptr<UserSaveData> MakeDefaultUserData(std::shared_ptr<UserSaveData> userCloudData,
                                                             const CharacterPartsPtr& partsDB,
                                                             std::vector<int>* listNotUserItemIDs);
};

} // namespace Plume

template <>
struct Vireo::NrbfCodec<Plume::UserSaveData>
{
    static void Write(const Plume::UserSaveData& value, Vireo::NrbfDocument& document);
    static bool Read(const Vireo::NrbfDocument& document, Plume::UserSaveData& value, std::string& error);
};
