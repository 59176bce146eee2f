#pragma once
// The small catalogue the user manager's tests play with.
#include "game/state/CharacterParts.h"

#include <vector>

namespace PlumeTest
{

/// Parts: body (default 1), hair (default 10), object (no default).
/// Models: 1 body BEGINNING, 10 hair BEGINNING, 11 hair SHOP 30 with 3 dyes, 12 hair SHOP
/// without a template, 20 object SHOP 50 at (5, 6).
Plume::CharacterPartsPtr SmallUserCatalogue();

/// The models' identifiers in list order; none for no list.
std::vector<int> ModelIds(const std::vector<Plume::PartModelPtr>* list);

} // namespace PlumeTest
