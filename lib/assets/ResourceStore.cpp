#include "lib/assets/ResourceStore.h"

#include "lib/core/DebugEmpty.h"
#include "platform/app/AppFolders.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/SafeName.h"
#include "platform/engine/Engine.h"

#include <map>
#include <optional>

namespace Vireo
{

namespace fs = std::filesystem;

namespace
{

struct State
{
    std::optional<fs::path> root;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Engine::Object>> loaded;
};

State& GetState()
{
    static State state;
    static const bool hooked = [] {
        Engine::AddResetHook([] { ResourceStore::Clear(); });
        return true;
    }();
    (void)hooked;
    return state;
}

/// The file for a resource path: the path itself, else the one file whose name without its
/// last extension is the path's last part.
std::optional<fs::path> FindFile(const std::string& path)
{
    std::error_code ec;
    fs::path full = ResourceStore::GetRoot() / path;
    if (fs::is_regular_file(full, ec))
        return full;
    fs::path folder = full.parent_path();
    std::string stem = full.filename().string();
    std::optional<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && entry.path().stem().string() == stem &&
            (!found || entry.path().filename() < found->filename()))
            found = entry.path();
    return found;
}

} // namespace

fs::path ResourceStore::GetRoot()
{
    auto& state = GetState();
    return state.root ? *state.root : Engine::AppFolders::BuiltInResourcesPath();
}

void ResourceStore::SetRoot(fs::path root)
{
    auto& state = GetState();
    state.loaded.clear();
    if (root.empty())
        state.root.reset();
    else
        state.root = std::move(root);
}

std::shared_ptr<Engine::Object> ResourceStore::Load(std::type_index type, const std::string& path)
{
    if (!Engine::IsSafeRelativePath(path))
    {
        DebugEmpty::LogErrorFormat("ResourceStore.Load('{0}') is failed. the path leaves the resources folder.", path);
        return nullptr;
    }
    auto& state = GetState();
    auto key = std::make_pair(path, type);
    if (auto it = state.loaded.find(key); it != state.loaded.end())
        return it->second;
    auto file = FindFile(path);
    if (!file)
        return nullptr;
    auto bytes = Engine::ReadFileBytes(*file);
    if (!bytes)
        return nullptr;
    std::string error;
    auto object = Engine::AssetTypes::LoadErased(type, file->filename().string(), *bytes, error);
    if (!object)
    {
        DebugEmpty::LogWarningFormat("ResourceStore.Load('{0}') as {1}: {2}", path, Engine::AssetTypes::NameOf(type),
                                     error);
        return nullptr;
    }
    state.loaded[key] = object;
    return object;
}

std::shared_ptr<Engine::AssetLoadOperation> ResourceStore::LoadAsync(std::type_index type, const std::string& path)
{
    return std::make_shared<Engine::DeferredAssetLoad>([type, path](std::string&) { return Load(type, path); });
}

void ResourceStore::Unload(const std::shared_ptr<Engine::Object>& object)
{
    if (!object)
        return;
    std::erase_if(GetState().loaded, [&](const auto& pair) { return pair.second == object; });
}

void ResourceStore::Clear() { GetState().loaded.clear(); }

} // namespace Vireo
