#pragma once
// The built-in resource store as the asset layer uses it: assets shipped in the application's
// resources folder, addressed by path without extension ("ui/Panel" finds ui/Panel.json),
// loaded as a type through the engine's asset loaders and kept until unloaded, so a repeated
// load gives the same object.
// FIXME: once the engine's own built-in asset registry exists, forward to it from here.
#include "platform/bundle/AssetTypes.h"

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>

namespace Vireo
{

class ResourceStore
{
public:
    /// The resources folder (by default the application's built-in resources folder).
    static std::filesystem::path GetRoot();
    static void SetRoot(std::filesystem::path root);

    /// Loads `path` as the given type; null when absent, unsafe or not of that type.
    static std::shared_ptr<Engine::Object> Load(std::type_index type, const std::string& path);
    template <typename T>
    static std::shared_ptr<T> Load(const std::string& path)
    {
        return std::dynamic_pointer_cast<T>(Load(typeid(T), path));
    }
    /// An asynchronous load (it completes when first polled).
    static std::shared_ptr<Engine::AssetLoadOperation> LoadAsync(std::type_index type, const std::string& path);
    /// Forgets one loaded object, so the next load reads it anew.
    static void Unload(const std::shared_ptr<Engine::Object>& object);
    /// Forgets every loaded object.
    static void Clear();
};

} // namespace Vireo
