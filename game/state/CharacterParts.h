#pragma once
// The part catalogue: parts, models and skins, with lookup tables built by Initialize.
// The catalogue is authored data and never changes while the game runs.
#include "game/state/PartData.h"
#include "game/state/PartModelData.h"
#include "game/state/SkinData.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Plume
{

class CharacterParts
{
public:
    const std::vector<PartDataPtr>& listParts() const { return m_listPartData; }
    const std::vector<PartModelPtr>& listModels() const { return m_listPartModels; }
    const std::vector<SkinData>& arrSkinData() const { return m_arrSkinData; }

    /// Rebuilds the lookup tables from the authored lists; lists handed out by
    /// GetPartModels before are no longer the ones in the table.
    void Initialize();

    /// The model with that identifier, or null (logged).
    PartModelPtr GetModelData(int uniqueID) const;
    /// The model with that guid; null silently for an empty guid, logged for an unknown one.
    PartModelPtr GetModelData(std::string_view guid) const;
    PartModelPtr GetModelData(const char* guid) const { return GetModelData(std::string_view(guid ? guid : "")); }
    /// The part's model list (catalogue order), created empty on first request; null for no part.
    /// The list belongs to the catalogue and lives until the next Initialize.
    std::vector<PartModelPtr>* GetPartModels(const PartData* partData);
    /// The skin at the index, or SkinData::none outside the array.
    const SkinData& GetSkinData(int iIndex) const;
    /// The first skin with that name, or SkinData::none.
    const SkinData& GetSkinData(std::string_view name) const;

    /// The catalogue's edition: raised whenever models are added, so a record from a newer
    /// catalogue can say why it holds models this one does not know (1 when the file says none).
    int version() const { return m_iVersion; }

    std::vector<PartDataPtr> m_listPartData;
    std::vector<PartModelPtr> m_listPartModels;
    std::vector<SkinData> m_arrSkinData;
    int m_iVersion { 1 };

private:
    std::unordered_map<int, PartModelPtr> m_dicModels;
    std::unordered_map<std::string, PartModelPtr> m_dicModelGUIDs;
    std::unordered_map<const PartData*, std::vector<PartModelPtr>> m_dicPartModelList;
};

using CharacterPartsPtr = std::shared_ptr<CharacterParts>;

} // namespace Plume
