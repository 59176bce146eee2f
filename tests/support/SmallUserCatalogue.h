#pragma once
// The small catalogue the user manager's tests play with.
#include "game/state/CharacterParts.h"

#include <cstddef>
#include <vector>

namespace PlumeTest
{

/// Parts: body (default 1), hair (default 10), object (no default).
/// Models: 1 body BEGINNING, 10 hair BEGINNING, 11 hair SHOP 30 with 3 dyes, 12 hair SHOP
/// without a template, 20 object SHOP 50 at (5, 6).
Plume::CharacterPartsPtr SmallUserCatalogue();

/// The identifiers of the bag's models of the user manager's catalogue's part `partIndex`, in
/// the order the bag lists them.
std::vector<int> BagModelIds(size_t partIndex);

} // namespace PlumeTest
