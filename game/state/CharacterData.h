#pragma once
// A saved character: skin, equipped model identifiers, and the positions and messages of
// placed objects. A plain record of numbers and strings, stored in the binary object format.
#include "game/state/CustomCloudData.h"
#include "lib/nrbf/NrbfCodec.h"
#include "game/state/Message.h"
#include "game/state/Position.h"

#include "game/state/CharacterParts.h"
#include "game/state/EquipData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <vector>

namespace Plume
{

class CharacterViewLink;

struct CharacterData : CustomCloudData
{
    std::int32_t m_iSkinIndex { 0 };
    // A list is none only when a stored record says null; a new record has empty lists.
    std::optional<std::vector<std::int32_t>> m_listEquippedModelUIDs { std::in_place };
    std::optional<std::vector<Position>> m_lstModelPositions { std::in_place };
    std::optional<std::vector<Message>> m_lstModelMessages { std::in_place };

    bool operator==(const CharacterData&) const = default;

    // Behaviour (CharacterDataOperations.cpp).
    int skinIndex() const { return m_iSkinIndex; }
    /// The lists; an empty one when the stored record said null.
    const std::vector<std::int32_t>& equippedModelList() const;
    const std::vector<Position>& modelPositions() const;
    const std::vector<Message>& modelMessages() const;

    /// The record of a character view; null for no view.
    static std::shared_ptr<CharacterData> CreateSaveData(const CharacterViewLink* characterView);
    /// The record of an equip list (skin 0); null for no list.
    static std::shared_ptr<CharacterData> CreateSaveData(const std::vector<EquipData>* listEquipData);
    /// What a view needs to show a record: its objects in record order, then the default
    /// model of every part the record does not cover.
    static std::vector<EquipData> GetPartEquipData(const CharacterData* charData, const CharacterPartsPtr& characterParts);
    /// One model per part: the record's last model of the part, else the part's default.
    static std::map<PartDataPtr, PartModelPtr> GetPartModels(const CharacterData* charData,
                                                            const CharacterPartsPtr& characterParts);
    /// Updates one model's position and message in place (adds the model when `bAdd`).
    void SetModel(int argUID, Engine::Vec2 argPosition, const std::string& argMsg, bool bAdd = false);
};

} // namespace Plume

template <>
struct Vireo::NrbfCodec<Plume::CharacterData>
{
    static void Write(const Plume::CharacterData& value, Vireo::NrbfDocument& document);
    static bool Read(const Vireo::NrbfDocument& document, Plume::CharacterData& value, std::string& error);
};
