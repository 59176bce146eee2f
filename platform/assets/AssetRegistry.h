#pragma once
// Assets by name: one registry with a loader per asset type, a cache, and unload. A name is a
// path relative to the sources without the extension ("ui/button"); each type's loader knows
// its file kinds (a sprite is "ui/button.png", a template "cards/card.template.json"). The
// built-in resources folder is the first source; bundles can be added as further sources.
// Text assets (Engine::TextAsset) drop a leading byte-order mark.
#include "platform/assets/AssetSource.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Engine
{

class AssetRegistry;

/// What a loader gets: the name asked for, the sources to read from, and where to say why not.
class AssetLoadContext
{
public:
    AssetLoadContext(const AssetRegistry& registry, std::string name) : m_registry(registry), m_name(std::move(name)) {}
    /// A context whose files come from `source` alone (an asset inside one bundle).
    AssetLoadContext(const AssetRegistry& registry, std::string name, const AssetSource& source)
        : m_registry(registry), m_name(std::move(name)), m_source(&source)
    {
    }

    const std::string& GetName() const { return m_name; }
    /// Reads the first source's file at `path` (relative, with its extension).
    std::optional<std::vector<uint8_t>> Read(std::string_view path) const;
    /// Whether some source holds `path`.
    bool Exists(std::string_view path) const;
    /// A file on disk for `path`, from the first source that has one.
    std::optional<std::filesystem::path> LocalPath(std::string_view path) const;
    /// Loads another asset (a sprite's texture sheet, a template's sprites) through the cache.
    template <typename T>
    std::shared_ptr<T> Load(std::string_view name) const;
    /// Records why the asset cannot be made; the registry logs it with the name and type.
    void Fail(std::string reason) { m_reason = std::move(reason); }
    const std::string& GetReason() const { return m_reason; }

private:
    const AssetRegistry& m_registry;
    std::string m_name;
    std::string m_reason;
    const AssetSource* m_source { nullptr };
};

class AssetRegistry
{
public:
    template <typename T>
    using Loader = std::function<std::shared_ptr<T>(AssetLoadContext&)>;

    AssetRegistry();

    /// Adds a source; sources are searched in the order added.
    void AddSource(std::shared_ptr<AssetSource> source);
    /// Forgets every source (the cache stays).
    void ClearSources();
    std::vector<std::shared_ptr<AssetSource>> GetSources() const;
    bool HasSources() const { return !GetSources().empty(); }

    /// Sets how assets of type T are made; `typeName` names the type in diagnostics.
    template <typename T>
    void SetLoader(std::string typeName, Loader<T> loader)
    {
        std::lock_guard lock(m_mutex);
        m_loaders[std::type_index(typeid(T))] = { std::move(typeName), [loader = std::move(loader)](AssetLoadContext& c) {
                                                     return std::static_pointer_cast<void>(loader(c));
                                                 } };
    }

    /// The asset `name` of type T: from the cache, else loaded and kept until unloaded. Null
    /// (with a diagnostic naming the asset and the reason) when it cannot be loaded.
    template <typename T>
    std::shared_ptr<T> Load(std::string_view name)
    {
        std::string reason;
        return std::static_pointer_cast<T>(LoadErased(std::type_index(typeid(T)), name, reason));
    }
    /// The cached asset, without loading.
    template <typename T>
    std::shared_ptr<T> Find(std::string_view name) const
    {
        return std::static_pointer_cast<T>(FindErased(std::type_index(typeid(T)), name));
    }
    /// Loads by type id (scene-file readers); `reason` says why on failure.
    std::shared_ptr<void> LoadErased(std::type_index type, std::string_view name, std::string& reason);
    std::shared_ptr<void> FindErased(std::type_index type, std::string_view name) const;
    /// Makes the asset `name` with this registry's loader of `type`, reading its files from
    /// `source` only, and does not cache it (bundles keep what they made themselves).
    std::shared_ptr<void> LoadFromSource(std::type_index type, std::string_view name, const AssetSource& source,
                                         std::string& reason);
    bool HasLoader(std::type_index type) const;
    /// The display name `type`'s loader was set with ("Engine.Sprite"); the compiler's name when
    /// it has none.
    std::string GetTypeName(std::type_index type) const;
    template <typename T>
    std::string GetTypeName() const
    {
        return GetTypeName(std::type_index(typeid(T)));
    }

    /// Drops every cached asset named `name` (of any type); holders keep theirs alive. Answers
    /// whether something was cached.
    bool Unload(std::string_view name);
    template <typename T>
    bool Unload(std::string_view name)
    {
        return UnloadErased(std::type_index(typeid(T)), name);
    }
    bool UnloadErased(std::type_index type, std::string_view name);
    void UnloadAll();
    size_t GetCachedCount() const;

    /// Reads `path` (with extension) from the first source that holds it.
    std::optional<std::vector<uint8_t>> ReadFile(std::string_view path) const;
    bool FileExists(std::string_view path) const;
    std::optional<std::filesystem::path> LocalPath(std::string_view path) const;

private:
    struct LoaderEntry
    {
        std::string typeName;
        std::function<std::shared_ptr<void>(AssetLoadContext&)> make;
    };

    mutable std::recursive_mutex m_mutex;
    std::vector<std::shared_ptr<AssetSource>> m_sources;
    std::map<std::type_index, LoaderEntry> m_loaders;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> m_cache;
};

/// The application's asset registry.
AssetRegistry& GetAssets();
/// Points the registry at the built-in resources folder (AppFolders) as its first source.
void UseBuiltInResources();
/// Loads the scene file `name` + ".scene.json" from the registry's sources (see SceneLoader.h);
/// false (logged) when it is missing or has any error.
bool LoadSceneAsset(const std::string& name);

template <typename T>
std::shared_ptr<T> AssetLoadContext::Load(std::string_view name) const
{
    std::string reason;
    return std::static_pointer_cast<T>(const_cast<AssetRegistry&>(m_registry).LoadErased(std::type_index(typeid(T)), name, reason));
}

} // namespace Engine
