/*
 * Fills one shared CharacterParts object through chained calls, each appending to one of its lists
 * and returning the builder. A part has to be added before the models that name it, because
 * Model() looks the part up at once. Build() hands out the same shared object, so whatever is
 * added later also shows in a catalogue already taken.
 */
#include "support/CatalogueBuilder.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace PlumeTest
{

std::vector<int> ModelIds(const std::vector<Plume::PartModelPtr>* list)
{
    std::vector<int> ids;
    if (list)
        for (const auto& model : *list)
            ids.push_back(model->uniqueID());
    return ids;
}

CatalogueBuilder& CatalogueBuilder::Part(std::string asset, std::string defaultGuid, int layer, int uiOrder)
{
    auto part = std::make_shared<Plume::PartData>(asset);
    part->m_uiOrder = uiOrder;
    part->m_partName = asset;
    part->m_layer = layer;
    part->m_defaultModelGUID = std::move(defaultGuid);
    m_catalogue->m_listPartData.push_back(part);
    return *this;
}

CatalogueBuilder& CatalogueBuilder::Model(int uniqueID, std::string guid, std::string part,
                                          Plume::PartModelData::GET_TYPE getType, int price, int dyeCount,
                                          Engine::Vec2 defaultPosition, bool withTemplate)
{
    auto model = std::make_shared<Plume::PartModelData>();
    model->m_uniqueID = uniqueID;
    model->m_guid = guid;
    model->m_modelName = "model " + guid;
    // A name that matches no part leaves this null, which is how "" gives a model without one.
    model->m_partData = FindPart(part);
    model->m_getType = getType;
    model->m_iPrice = price;
    // Without a template there is no ObjectPart to hold them, so `dyeCount` and `defaultPosition`
    // have no effect.
    if (withTemplate)
    {
        model->m_templateName = "obj_" + guid;
        model->m_template = std::make_shared<Engine::Template>(model->m_templateName);
        auto* objectPart = model->m_template->Root().AddComponent<Plume::ObjectPart>();
        objectPart->m_defaultPosition = defaultPosition;
        // A count of 2 adds "dye0" and "dye1", both white; 0 adds none.
        for (int i = 0; i < dyeCount; ++i)
            objectPart->m_listDyeData.push_back({ "dye" + std::to_string(i), Engine::Color::White(), "" });
    }
    m_catalogue->m_listPartModels.push_back(model);
    return *this;
}

CatalogueBuilder& CatalogueBuilder::Skin(std::string name, Engine::Color color)
{
    m_catalogue->m_arrSkinData.push_back({ std::move(name), color });
    return *this;
}

// Searches in the order parts were added, so the first of two with the same asset name wins.
Plume::PartDataPtr CatalogueBuilder::FindPart(const std::string& asset) const
{
    for (const auto& part : m_catalogue->m_listPartData)
        if (part->assetName() == asset)
            return part;
    return nullptr;
}

} // namespace PlumeTest
