/*
 * Forwards loads and unloads to the engine's asset registry. Each call goes through Registry(),
 * which first makes sure that a source is set, and an asynchronous load ends in the same Load as a
 * direct one.
 */
#include "lib/assets/ResourceStore.h"

#include "platform/assets/AssetRegistry.h"

namespace Vireo
{

namespace
{

Engine::AssetRegistry& Registry()
{
    auto& registry = Engine::GetAssets();
    // Nobody pointed the registry anywhere yet: the built-in resources folder is its source.
    if (registry.GetSources().empty())
        Engine::UseBuiltInResources();
    return registry;
}

} // namespace

std::shared_ptr<Engine::Object> ResourceStore::Load(const Engine::AssetTypeId& type, const std::string& path)
{
    std::string reason;
    auto made = Registry().LoadErased(type.type, path, reason);
    return made ? type.toObject(made) : nullptr;
}

std::shared_ptr<Engine::AssetLoadOperation> ResourceStore::LoadAsync(const Engine::AssetTypeId& type,
                                                                     const std::string& path)
{
    // The lambda copies type and path because it runs later, when the caller's arguments may be
    // gone.
    return std::make_shared<Engine::DeferredAssetLoad>([type, path](std::string&) { return Load(type, path); });
}

void ResourceStore::Unload(const Engine::AssetTypeId& type, const std::string& path)
{
    Registry().UnloadErased(type.type, path);
}

} // namespace Vireo
