#pragma once
// The built-in resource store as the asset layer uses it: the engine's asset registry, whose
// first source is the application's resources folder. Names are paths without extension
// ("ui/Panel"); a loaded object stays cached until unloaded, so repeated loads give the same one.
#include "platform/assets/AssetTypes.h"

#include <memory>
#include <string>

namespace Vireo
{

class ResourceStore
{
public:
    /// Loads `path` as the given type; null when absent, unsafe or not of that type.
    static std::shared_ptr<Engine::Object> Load(const Engine::AssetTypeId& type, const std::string& path);
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path)
    {
        return std::dynamic_pointer_cast<T>(Load(Engine::AssetTypeId::Of<T>(), path));
    }
    /// An asynchronous load (it completes when first polled).
    static std::shared_ptr<Engine::AssetLoadOperation> LoadAsync(const Engine::AssetTypeId& type,
                                                                 const std::string& path);
    /// Forgets the object loaded for `path` as `type`, so the next load reads it anew.
    static void Unload(const Engine::AssetTypeId& type, const std::string& path);
};

} // namespace Vireo
