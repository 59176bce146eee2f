/*
 * Finds, makes and keeps assets by type and name. A request is checked for a usable path, answered
 * from the cache if it can be, and otherwise handed to the type's loader, which reads through an
 * AssetLoadContext and leaves a reason there when it fails. The context reads either from one
 * given source or from the registry's sources in turn. Sources, loaders and cache share one
 * recursive mutex, so a loader can ask the registry for further assets while its own load is
 * running. Sources must be added before the first load that needs them.
 */
#include "platform/assets/AssetRegistry.h"

#include "platform/system/AppFolders.h"
#include "platform/assets/FontAsset.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"
#include "platform/scene/SceneLoader.h"

namespace Engine
{

namespace
{

void LogAssetError(std::string_view text)
{
    if (Log::IsEnabled())
        Log::Write(LogLevel::Error, text);
}

// Only a dot after the last slash counts: "ui/button.txt" has an extension, "ui.v2/button" has
// none.
bool HasExtension(std::string_view name)
{
    size_t slash = name.rfind('/');
    size_t dot = name.rfind('.');
    return dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
}

// The order of the candidates decides which file wins. "notes" tries "notes.txt" first, then
// "notes.json" and so on; "notes.json" is tried as it stands, then as "notes.json.txt". The second
// form lets a name with a dot in it, such as "level.1", still find "level.1.txt".
std::shared_ptr<TextAsset> LoadTextAsset(AssetLoadContext& context)
{
    const std::string& name = context.GetName();
    std::vector<std::string> candidates;
    if (HasExtension(name))
        candidates.push_back(name);
    for (const char* extension : { ".txt", ".json", ".csv", ".bytes" })
        candidates.push_back(name + extension);
    for (const auto& path : candidates)
        if (auto bytes = context.Read(path))
        {
            // The size is tested first so that a shorter file is not indexed past its end. A file
            // of just these three bytes gives an empty text, not a failure.
            size_t skip = bytes->size() >= 3 && (*bytes)[0] == 0xEF && (*bytes)[1] == 0xBB && (*bytes)[2] == 0xBF ? 3 : 0;
            return std::make_shared<TextAsset>(
                std::string(reinterpret_cast<const char*>(bytes->data()) + skip, bytes->size() - skip));
        }
    context.Fail("no file '" + name + "' (.txt, .json, .csv, .bytes) in any source");
    return nullptr;
}

std::shared_ptr<Template> LoadTemplateAsset(AssetLoadContext& context)
{
    std::string path = context.GetName() + ".template.json";
    auto bytes = context.Read(path);
    if (!bytes)
    {
        context.Fail("no file '" + path + "' in any source");
        return nullptr;
    }
    SceneFileResult result;
    auto made = LoadTemplateText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path, &result);
    // Only the first error goes into the reason, which keeps the log to one line for each failed
    // asset.
    if (!made)
        context.Fail(result.errors.empty() ? "the template file has errors" : result.errors.front().ToString());
    return made;
}

} // namespace

std::optional<std::vector<uint8_t>> AssetLoadContext::Read(std::string_view path) const
{
    // A single source is asked directly, so the path is checked here; the registry's own ReadFile
    // makes the same check for the other branch.
    if (m_source)
        return IsSafeAssetPath(path) ? m_source->Read(path) : std::nullopt;
    return m_registry.ReadFile(path);
}

bool AssetLoadContext::Exists(std::string_view path) const
{
    if (m_source)
        return IsSafeAssetPath(path) && m_source->Exists(path);
    return m_registry.FileExists(path);
}

std::optional<std::filesystem::path> AssetLoadContext::LocalPath(std::string_view path) const
{
    if (m_source)
        return IsSafeAssetPath(path) ? m_source->LocalPath(path) : std::nullopt;
    return m_registry.LocalPath(path);
}

AssetRegistry::AssetRegistry()
{
    // Registered in the constructor, so these types load without further setup. Setting a loader
    // for the same type later replaces the one given here.
    SetLoader<TextAsset>("Engine.TextAsset", LoadTextAsset);
    SetLoader<Template>("Engine.Template", LoadTemplateAsset);
    InstallFontLoader(*this);
}

void AssetRegistry::AddSource(std::shared_ptr<AssetSource> source)
{
    if (!source)
        return;
    std::lock_guard lock(m_mutex);
    m_sources.push_back(std::move(source));
}

void AssetRegistry::ClearSources()
{
    std::lock_guard lock(m_mutex);
    m_sources.clear();
}

std::vector<std::shared_ptr<AssetSource>> AssetRegistry::GetSources() const
{
    std::lock_guard lock(m_mutex);
    // Hands out a copy, so a caller can walk the list while another thread adds or clears sources;
    // the shared pointers keep each source alive until the walk ends.
    return m_sources;
}

// The lock is held while the loader runs, so two threads asking for the same asset make it once
// and the second finds it in the cache. A slow loader therefore holds up other threads that use
// the registry. Failures are not cached: the next request tries again.
std::shared_ptr<void> AssetRegistry::LoadErased(std::type_index type, std::string_view name, std::string& reason)
{
    std::lock_guard lock(m_mutex);
    auto loader = m_loaders.find(type);
    std::string typeName = loader != m_loaders.end() ? loader->second.typeName : std::string(type.name());
    if (!IsSafeAssetPath(name, &reason))
    {
        LogAssetError(Format("LoadAsset() is failed. '{0}' ({1}): {2}.", name, typeName, reason));
        return nullptr;
    }
    // The type is part of the key, so one name can be cached both as a text and as a template.
    std::pair<std::type_index, std::string> key { type, std::string(name) };
    if (auto cached = m_cache.find(key); cached != m_cache.end())
        return cached->second;
    if (loader == m_loaders.end())
    {
        reason = "no loader for this asset type";
        LogAssetError(Format("LoadAsset() is failed. '{0}' ({1}): {2}.", name, typeName, reason));
        return nullptr;
    }
    AssetLoadContext context(*this, std::string(name));
    std::shared_ptr<void> made;
    try
    {
        made = loader->second.make(context);
    }
    catch (const std::exception& e)
    {
        // An exception becomes an ordinary failure with a reason, so callers need to test only for
        // null.
        context.Fail(Format("the loader threw: {0}", e.what()));
    }
    if (!made)
    {
        reason = context.GetReason().empty() ? "the loader made nothing" : context.GetReason();
        LogAssetError(Format("LoadAsset() is failed. '{0}' ({1}): {2}.", name, typeName, reason));
        return nullptr;
    }
    m_cache.emplace(std::move(key), made);
    return made;
}

// Unlike LoadErased, this leaves logging to the caller and passes the failure back in `reason`
// alone. Only the asset's own files come from `source`: another asset that the loader asks for
// with context.Load() is looked up in the registry's cache and sources.
std::shared_ptr<void> AssetRegistry::LoadFromSource(std::type_index type, std::string_view name,
                                                    const AssetSource& source, std::string& reason)
{
    std::function<std::shared_ptr<void>(AssetLoadContext&)> make;
    {
        std::lock_guard lock(m_mutex);
        auto loader = m_loaders.find(type);
        if (loader == m_loaders.end())
        {
            reason = "no loader for this asset type";
            return nullptr;
        }
        // Copied so that the loader runs without the lock, and stays valid if SetLoader replaces
        // the entry meanwhile.
        make = loader->second.make;
    }
    if (!IsSafeAssetPath(name, &reason))
        return nullptr;
    AssetLoadContext context(*this, std::string(name), source);
    std::shared_ptr<void> made;
    try
    {
        made = make(context);
    }
    catch (const std::exception& e)
    {
        context.Fail(Format("the loader threw: {0}", e.what()));
    }
    if (!made)
        reason = context.GetReason().empty() ? "the loader made nothing" : context.GetReason();
    return made;
}

bool AssetRegistry::HasLoader(std::type_index type) const
{
    std::lock_guard lock(m_mutex);
    return m_loaders.contains(type);
}

std::string AssetRegistry::GetTypeName(std::type_index type) const
{
    std::lock_guard lock(m_mutex);
    auto loader = m_loaders.find(type);
    return loader != m_loaders.end() ? loader->second.typeName : std::string(type.name());
}

std::shared_ptr<void> AssetRegistry::FindErased(std::type_index type, std::string_view name) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_cache.find({ type, std::string(name) });
    return found == m_cache.end() ? nullptr : found->second;
}

// The map is sorted by type first, so a name alone cannot be looked up and the whole cache is
// walked. Erasing gives back the next entry, which keeps the walk valid.
bool AssetRegistry::Unload(std::string_view name)
{
    std::lock_guard lock(m_mutex);
    bool any = false;
    for (auto it = m_cache.begin(); it != m_cache.end();)
    {
        if (it->first.second == name)
        {
            it = m_cache.erase(it);
            any = true;
        }
        else
            ++it;
    }
    return any;
}

bool AssetRegistry::UnloadErased(std::type_index type, std::string_view name)
{
    std::lock_guard lock(m_mutex);
    return m_cache.erase({ type, std::string(name) }) > 0;
}

void AssetRegistry::UnloadAll()
{
    std::lock_guard lock(m_mutex);
    // Released outside the map: an asset's destructor may ask the registry for something.
    auto cache = std::move(m_cache);
    // A moved-from map may hold anything, so it is emptied explicitly. `cache` is destroyed before
    // `lock`, so the destructors run with the mutex held; calls they make back on this thread get
    // through because it is recursive.
    m_cache.clear();
}

size_t AssetRegistry::GetCachedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_cache.size();
}

std::optional<std::vector<uint8_t>> AssetRegistry::ReadFile(std::string_view path) const
{
    if (!IsSafeAssetPath(path))
        return std::nullopt;
    // The first source added wins. One that holds the file but cannot read it is passed over like
    // one without it.
    for (const auto& source : GetSources())
        if (auto bytes = source->Read(path))
            return bytes;
    return std::nullopt;
}

bool AssetRegistry::FileExists(std::string_view path) const
{
    if (!IsSafeAssetPath(path))
        return false;
    for (const auto& source : GetSources())
        if (source->Exists(path))
            return true;
    return false;
}

std::optional<std::filesystem::path> AssetRegistry::LocalPath(std::string_view path) const
{
    if (!IsSafeAssetPath(path))
        return std::nullopt;
    for (const auto& source : GetSources())
        if (auto local = source->LocalPath(path))
            return local;
    return std::nullopt;
}

AssetRegistry& GetAssets()
{
    static AssetRegistry registry;
    // A static initializer runs once, so the reset hook is added a single time however often the
    // registry is asked for.
    static bool hooked = [] {
        // Tests reset the engine between cases; cached assets and sources are class-wide state.
        AddResetHook([] {
            registry.UnloadAll();
            registry.ClearSources();
        });
        return true;
    }();
    (void)hooked;
    return registry;
}

// Clearing first keeps a repeated call from adding the folders twice, but it also drops sources
// added by others, so bundles must be added afterwards. Assets already cached stay. The generated
// folder comes second, so a built-in file of the same path hides its generated one.
void UseBuiltInResources()
{
    AssetRegistry& assets = GetAssets();
    assets.ClearSources();
    assets.AddSource(std::make_shared<FolderSource>(AppFolders::BuiltInResourcesPath()));
    std::error_code ec;
    if (std::filesystem::is_directory(AppFolders::GeneratedResourcesPath(), ec))
        assets.AddSource(std::make_shared<FolderSource>(AppFolders::GeneratedResourcesPath()));
}

bool LoadSceneAsset(const std::string& name)
{
    std::string path = name + ".scene.json";
    std::string reason;
    // ReadFile refuses such a path too, but without saying why; checking here puts the reason in
    // the log.
    if (!IsSafeAssetPath(path, &reason))
    {
        LogAssetError(Format("LoadSceneAsset() is failed. '{0}': {1}.", name, reason));
        return false;
    }
    auto bytes = GetAssets().ReadFile(path);
    if (!bytes)
    {
        LogAssetError(Format("LoadSceneAsset() is failed. No file '{0}' in any source.", path));
        return false;
    }
    // Scenes bypass the cache: the file is read anew on every call.
    return LoadSceneText(name, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), path).IsOk();
}

namespace Detail
{
// Lets field readers load by type id without naming the registry; a failure is already logged when
// it returns.
std::shared_ptr<void> LoadAssetForField(std::type_index type, const std::string& name, std::string& reason)
{
    return GetAssets().LoadErased(type, name, reason);
}
} // namespace Detail

} // namespace Engine
