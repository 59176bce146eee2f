#pragma once
// The game keeps undecodable stored texts through the storage layer's keeper.
#include "lib/storage/DamagedEntries.h"

namespace Plume
{

using DamagedEntries = Vireo::DamagedEntries;

} // namespace Plume
