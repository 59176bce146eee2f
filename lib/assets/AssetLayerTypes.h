#pragma once
// The asset layer's component types (pooled copies carry them).
namespace Vireo
{

void RegisterAssetTypes();

} // namespace Vireo
