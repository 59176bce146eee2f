/*
 * Keeps a process-wide table from C++ type to a display name and a loader, and turns stored bytes
 * into objects through it. The table starts with loaders for text and bundle manifests; the
 * header's templates erase their type and end in the functions here. One mutex guards the table,
 * but it is not held while a loader runs.
 */
#include "platform/bundle/AssetTypes.h"

#include "platform/bundle/BundleManifest.h"
#include "platform/engine/Format.h"

#include <mutex>
#include <unordered_map>

namespace Engine
{

namespace
{

struct TypeEntry
{
    std::string name;
    AssetTypes::Loader loader;
};

struct Registry
{
    std::mutex mutex;
    std::unordered_map<std::type_index, TypeEntry> types;

    Registry()
    {
        types.emplace(std::type_index(typeid(TextAsset)),
                      TypeEntry { "Engine.TextAsset",
                                  [](const std::string&, std::span<const uint8_t> bytes, std::string&) {
                                      return std::make_shared<TextAsset>(
                                          std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                                  } });
        types.emplace(std::type_index(typeid(BundleManifest)),
                      TypeEntry { "Engine.BundleManifest",
                                  [](const std::string&, std::span<const uint8_t> bytes, std::string& error) {
                                      return BundleManifest::Parse(
                                          std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                          error);
                                  } });
    }
};

// Built on first use, so a type may register from a static initialiser of another source whatever
// the start-up order.
Registry& GetRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

void AssetTypes::RegisterErased(std::type_index type, std::string typeName, Loader loader)
{
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    // Assignment replaces an earlier loader, the built-in ones included; emplace would keep the
    // old one.
    registry.types[type] = TypeEntry { std::move(typeName), std::move(loader) };
}

std::string AssetTypes::NameOf(std::type_index type)
{
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.types.find(type);
    return it == registry.types.end() ? std::string(type.name()) : it->second.name;
}

bool AssetTypes::IsRegistered(std::type_index type)
{
    auto& registry = GetRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.types.contains(type);
}

std::shared_ptr<Object> AssetTypes::LoadErased(std::type_index type, const std::string& name,
                                               std::span<const uint8_t> bytes, std::string& error)
{
    // The loader is copied under the lock and called after its release. A loader may thus load or
    // register other types itself, where the mutex, which isn't recursive, would otherwise block
    // its own thread.
    Loader loader;
    {
        auto& registry = GetRegistry();
        std::lock_guard lock(registry.mutex);
        auto it = registry.types.find(type);
        if (it != registry.types.end())
            loader = it->second.loader;
    }
    if (!loader)
    {
        error = Format("no asset loader for type '{0}' (asset '{1}')", type.name(), name);
        return nullptr;
    }
    auto object = loader(name, bytes, error);
    if (object && object->GetName().empty())
    {
        // Like a file's display name: the last path part without its extension.
        std::string_view stem = name;
        if (auto slash = stem.rfind('/'); slash != std::string_view::npos)
            stem.remove_prefix(slash + 1);
        // Cuts at the last dot: "ui/icons.sheet.json" gives "icons.sheet". A name whose only dot
        // comes first is kept whole.
        if (auto dot = stem.rfind('.'); dot != std::string_view::npos && dot > 0)
            stem = stem.substr(0, dot);
        object->SetName(std::string(stem));
    }
    return object;
}

} // namespace Engine
