/*
 * Builds and serves the catalogue's lookup tables. Initialize clears the three tables and fills
 * them from the authored model list, so it has to run after that list is filled and before the
 * first lookup. The lookups by identifier, guid and part then read those tables, while skins are
 * searched directly in their array. Text and template helpers of parts and models sit beside them.
 */
#include "game/state/CharacterParts.h"

#include "game/state/ModelTemplateTraits.h"
#include "lib/core/DebugEmpty.h"
#include "platform/engine/Format.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace Plume
{

using Vireo::DebugEmpty;

std::string PartData::ToString() const
{
    return Engine::Format("PartData({0}) : PartName = {1}, Layer = {2}", m_assetName, m_partName, m_layer);
}

const ModelTemplateTraits* PartModelData::templateTraits() const
{
    return m_template ? m_template->Root().GetComponent<ModelTemplateTraits>() : nullptr;
}

std::string PartModelData::ToString() const
{
    return Engine::Format("PartModelData : uniqueID = {0}, guid = {1}, modelName = {2}, template = {3}, part = {4}",
                          m_uniqueID, m_guid, m_modelName, m_template ? m_templateName : std::string("null"),
                          m_partData ? m_partData->ToString() : std::string("null"));
}

void CharacterParts::Initialize()
{
    m_dicModels.clear();
    m_dicModelGUIDs.clear();
    m_dicPartModelList.clear();
    for (const PartModelPtr& model : m_listPartModels)
    {
        if (!model)
            continue;
        // The first model with an identifier wins; a later one is skipped whole, so it enters
        // neither the guid table nor its part's list.
        if (m_dicModels.contains(model->uniqueID()))
        {
            DebugEmpty::LogFormat("CharacterParts.Initialize() - ID '{0}' is already exist. {1}", model->uniqueID(),
                                  model->ToString());
            continue;
        }
        m_dicModels[model->uniqueID()] = model;
        m_dicModelGUIDs[model->guid()] = model;
        // A model without a part gets a null list here and stays reachable by identifier and guid
        // only.
        if (auto* list = GetPartModels(model->partData().get()))
            list->push_back(model);
    }
}

PartModelPtr CharacterParts::GetModelData(int uniqueID) const
{
    auto it = m_dicModels.find(uniqueID);
    if (it != m_dicModels.end())
        return it->second;
    DebugEmpty::LogFormat("CharacterParts.GetModelData('{0}') is not exist!", uniqueID);
    return nullptr;
}

PartModelPtr CharacterParts::GetModelData(std::string_view guid) const
{
    if (guid.empty())
        return nullptr;
    auto it = m_dicModelGUIDs.find(std::string(guid));
    if (it != m_dicModelGUIDs.end())
        return it->second;
    DebugEmpty::LogFormat("CharacterParts.GetModelData('{0}') is not exist!", guid);
    return nullptr;
}

std::vector<PartModelPtr>* CharacterParts::GetPartModels(const PartData* partData)
{
    if (!partData)
        return nullptr;
    // operator[] creates the missing list. Adding lists for other parts does not move this one, so
    // the pointer lasts until the table is cleared.
    return &m_dicPartModelList[partData];
}

const SkinData& CharacterParts::GetSkinData(int iIndex) const
{
    // With three skins, 0 to 2 are valid; -1 and 3 give SkinData::none.
    if (iIndex < 0 || iIndex >= static_cast<int>(m_arrSkinData.size()))
        return SkinData::none;
    return m_arrSkinData[iIndex];
}

const SkinData& CharacterParts::GetSkinData(std::string_view name) const
{
    for (const SkinData& skin : m_arrSkinData)
        if (skin.name() == name)
            return skin;
    return SkinData::none;
}

} // namespace Plume
