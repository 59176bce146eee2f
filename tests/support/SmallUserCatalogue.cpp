/*
 * Builds a fixed catalogue with two default models and three shop models, and reads back which of
 * them the user manager puts in a part's bag.
 */
#include "support/SmallUserCatalogue.h"

#include "game/state/UserManager.h"
#include "support/CatalogueBuilder.h"

namespace PlumeTest
{

Plume::CharacterPartsPtr SmallUserCatalogue()
{
    using GT = Plume::PartModelData::GET_TYPE;
    return CatalogueBuilder()
        .Part("_def_body", "body")
        .Part("hair", "hair_a")
        .Part("object")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(10, "hair_a", "hair", GT::BEGINNING)
        .Model(11, "hair_b", "hair", GT::SHOP, 30, 3)
        .Model(12, "hair_c", "hair", GT::SHOP, 40, 0, {}, false)
        .Model(20, "star", "object", GT::SHOP, 50, 0, { 5, 6 })
        .Skin("light", Engine::Color::White())
        .Build();
}

std::vector<int> BagModelIds(size_t partIndex)
{
    const auto& parts = Plume::UserManager::characterParts()->listParts();
    // The part comes from the user manager's current catalogue, so one must be set first; at()
    // throws for an index past its parts.
    return ModelIds(Plume::UserManager::GetBagModels(parts.at(partIndex).get()));
}

} // namespace PlumeTest
