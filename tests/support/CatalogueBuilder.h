#pragma once
// Builds small catalogues in code for game-state tests: parts, models with real object
// templates (an ObjectPart at the root), skins.
#include "game/state/CharacterParts.h"
#include "game/view/ObjectPart.h"

#include <memory>
#include <string>
#include <vector>

namespace PlumeTest
{

/// The models' identifiers in list order; none for no list.
std::vector<int> ModelIds(const std::vector<Plume::PartModelPtr>* list);

class CatalogueBuilder
{
public:
    /// Adds a part; `defaultGuid` names its default model ("" for none).
    CatalogueBuilder& Part(std::string asset, std::string defaultGuid = "", int layer = 0, int uiOrder = 0);
    /// Adds a model of `part` (asset name, "" for none) with a template carrying `dyeCount`
    /// dye sets and `defaultPosition`; `withTemplate` false leaves it without one.
    CatalogueBuilder& Model(int uniqueID, std::string guid, std::string part,
                            Plume::PartModelData::GET_TYPE getType = Plume::PartModelData::GET_TYPE::SHOP, int price = 0,
                            int dyeCount = 0, Engine::Vec2 defaultPosition = {}, bool withTemplate = true);
    CatalogueBuilder& Skin(std::string name, Engine::Color color);
    /// The catalogue (not initialised).
    Plume::CharacterPartsPtr Build() const { return m_catalogue; }

private:
    Plume::PartDataPtr FindPart(const std::string& asset) const;
    Plume::CharacterPartsPtr m_catalogue { std::make_shared<Plume::CharacterParts>() };
};

} // namespace PlumeTest
