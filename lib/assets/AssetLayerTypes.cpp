/*
 * Registers the pooling components with the engine's registry, one call per type, for
 * RegisterLibraryTypes to run.
 */
#include "lib/assets/AssetLayerTypes.h"

#include "lib/assets/ObjectPool.h"
#include "platform/engine/ComponentRegistry.h"

namespace Vireo
{

void RegisterAssetTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ManagedObject>();
    ComponentRegistry::Register<ManagedParticle>();
}

} // namespace Vireo
