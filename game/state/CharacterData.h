#pragma once
// A saved character: skin, equipped model identifiers, and the positions and messages of
// placed objects. A plain record of numbers and strings, stored in the binary object format.
#include "game/state/CustomCloudData.h"
#include "lib/core/NrbfCodec.h"
#include "game/state/Message.h"
#include "game/state/Position.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Plume
{

struct CharacterData : CustomCloudData
{
    std::int32_t m_iSkinIndex { 0 };
    // A list is none only when a stored record says null; a new record has empty lists.
    std::optional<std::vector<std::int32_t>> m_listEquippedModelUIDs { std::in_place };
    std::optional<std::vector<Position>> m_lstModelPositions { std::in_place };
    std::optional<std::vector<Message>> m_lstModelMessages { std::in_place };

    bool operator==(const CharacterData&) const = default;
};

} // namespace Plume

template <>
struct Vireo::NrbfCodec<Plume::CharacterData>
{
    static void Write(const Plume::CharacterData& value, Vireo::NrbfDocument& document);
    static bool Read(const Vireo::NrbfDocument& document, Plume::CharacterData& value, std::string& error);
};
