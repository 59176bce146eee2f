/*
 * Loads assets by managed name, either from bundles listed in a JSON table or from the resource
 * store. Start-up runs as a routine that fetches the table's bundle, registers a ManagedAsset for
 * each accepted row and then sets INITIALIZED. From then on GetManagedAsset also registers unknown
 * names as resources. Load fills an entry at once, while LoadAsync queues work that FrameStep
 * advances. The registry, its order list and the queues are static, so Clear and the reset hook
 * empty them together.
 */
#include "lib/assets/AssetManager.h"

#include "lib/assets/ResourceStore.h"
#include "lib/core/DebugEmpty.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/bundle/SafeName.h"
#include "platform/engine/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Vireo
{

namespace
{

/// "ui/Panel.asset" → "ui/Panel": the extension of the last path part goes.
std::string WithoutExtension(const std::string& name)
{
    // A dot before the last slash belongs to a folder, so "ui.v2/Panel" comes back unchanged.
    auto slash = name.rfind('/');
    auto dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return name;
    return name.substr(0, dot);
}

// Matches on the entry alone, not on its request, so every pair of a listed entry goes and pairs
// added for other entries stay.
template <typename Pair, typename Key>
void RemoveListed(std::vector<Pair>& pending, const std::vector<Key>& listed)
{
    std::erase_if(pending, [&](const Pair& pair) {
        return std::find(listed.begin(), listed.end(), pair.first) != listed.end();
    });
}

} // namespace

// ---------------------------------------------------------------------------------------------
// AssetManager

const char* AssetManager::ToString(STATUS status)
{
    switch (status)
    {
    case STATUS::NONE: return "NONE";
    case STATUS::INITIALIZE_STARTED: return "INITIALIZE_STARTED";
    case STATUS::DOWNLOAD_ASSET_INFO: return "DOWNLOAD_ASSET_INFO";
    case STATUS::LOAD_ASSET_INFO: return "LOAD_ASSET_INFO";
    case STATUS::INITIALIZED: return "INITIALIZED";
    case STATUS::ERROR: return "ERROR";
    }
    return "NONE";
}

void AssetManager::Describe(Engine::TypeBuilder<AssetManager>& type) { type.Name("Vireo.AssetManager"); }

void AssetManager::EnsureResetHook()
{
    // A function-local static is initialised once, so the hook is added a single time however
    // often this is called.
    static const bool registered = [] {
        Engine::AddResetHook([] {
            AsyncAssetRequest::ClearRequests();
            ManagedAsset::ClearManagedAssets();
            s_currentStatus = STATUS::NONE;
            s_error.clear();
            s_downloadingAssetInfoProgress = 0;
        });
        return true;
    }();
    (void)registered;
}

void AssetManager::OnCreated() { EnsureResetHook(); }

void AssetManager::InitManager()
{
    if (auto* instance = Instance())
        instance->Initialize();
}

void AssetManager::Initialize()
{
    EnsureResetHook();
    // An ERROR status stops here too, so a retry needs Clear first to bring the status back to
    // NONE.
    if (s_currentStatus != STATUS::NONE)
        return;
    // Set before the routine starts, so a second call in the meantime is turned away by the check
    // above.
    s_currentStatus = STATUS::INITIALIZE_STARTED;
    (void)StartRoutine(CoInitialize());
}

void AssetManager::ClearManager()
{
    // Asks for the instance only when one exists, so clearing does not bring a manager into being
    // just to empty it.
    if (IsInstantiated())
        Instance()->Clear();
}

void AssetManager::Clear()
{
    // Must come first: a CoInitialize left running could register entries and set the status again
    // after the reset.
    StopAllRoutines();
    s_currentStatus = STATUS::NONE;
    s_error.clear();
    ManagedAsset::ClearManagedAssets();
    AsyncAssetRequest::ClearRequests();
}

// A coroutine that hands control back at each WaitFrame, so waiting for the bundle and the table
// does not block the frame.
Engine::Routine AssetManager::CoInitialize()
{
    s_downloadingAssetInfoProgress = 0;
    s_currentStatus = STATUS::DOWNLOAD_ASSET_INFO;
    auto request = BundleManager::LoadBundleAsync(AssetInfo::BUNDLE_NAME);
    while (!request->isDone())
    {
        s_downloadingAssetInfoProgress = request->progress();
        co_await Engine::WaitFrame {};
    }
    auto bundle = request->assetBundle();
    if (!bundle || !request->error().empty())
    {
        s_error = request->error();
        s_currentStatus = STATUS::ERROR;
        co_return;
    }
    // The loop above ends without copying the last progress value, so the finished value is set by
    // hand.
    s_downloadingAssetInfoProgress = 1;
    s_currentStatus = STATUS::LOAD_ASSET_INFO;
    auto operation = bundle->LoadAssetAsync<Engine::TextAsset>(AssetInfo::FILE_NAME);
    while (!operation->IsDone())
        co_await Engine::WaitFrame {};
    // The cast gives null both for a missing asset and for one of another type, and the check
    // below handles the two alike.
    auto text = std::dynamic_pointer_cast<Engine::TextAsset>(operation->GetAsset());
    if (!text)
    {
        DebugEmpty::LogErrorFormat("AssetManager : '{0}' has no text asset '{1}'.", AssetInfo::BUNDLE_NAME,
                                   AssetInfo::FILE_NAME);
        s_currentStatus = STATUS::ERROR;
        co_return;
    }
    ManagedAssetFromBundle::LoadFromJson(text->GetText());
    // The table is read; its bundle's data can go (the reference stays taken).
    bundle->Unload();
    s_currentStatus = STATUS::INITIALIZED;
}

Engine::Routine AssetManager::CoInitializeAssetLayer()
{
    // The bundle manager comes first because CoInitialize fetches its table through it.
    if (!BundleManager::isInitialized())
    {
        BundleManager::InitManager(false);
        while (!BundleManager::isInitialized())
        {
            // Bundles the bundle information marks for preloading are fetched now, before the
            // game starts, rather than leaving the start-up waiting for a call nobody makes.
            if (BundleManager::isReadyPredownload())
                BundleManager::Instance()->StartPredownload();
            co_await Engine::WaitFrame {};
        }
    }
    if (isInitialized())
        co_return;
    InitManager();
    while (!isInitialized())
        co_await Engine::WaitFrame {};
}

// Entries advance before the requests, so a request can see an object that finished loading in
// this same frame. Requests are held back during start-up, but they also run after ERROR, so they
// are not left waiting for a table that will not come.
void AssetManager::FrameStep()
{
    ManagedAsset::UpdateManagedAssets();
    if (s_currentStatus == STATUS::INITIALIZED || s_currentStatus == STATUS::ERROR)
        AsyncAssetRequest::UpdateRequests();
}

// Loads synchronously. An empty name returns null without a log, while a name that yields no entry
// is logged.
std::shared_ptr<Engine::Object> AssetManager::LoadAssetErased(const Engine::AssetTypeId& type, const std::string& name)
{
    if (name.empty())
        return nullptr;
    auto entry = ManagedAsset::GetManagedAsset(name);
    if (!entry)
    {
        DebugEmpty::LogErrorFormat("AssetManager.LoadAsset<{0}>( <color=#ff0000ff>'{1}'</color> ) - failed. not exist is asset!",
                                   Engine::GetAssets().GetTypeName(type.type), name);
        return nullptr;
    }
    return entry->Load(type);
}

// Null when the template cannot be loaded; otherwise the new node is placed under the given
// parent.
Engine::SceneObject* AssetManager::CreateInstance(const std::string& name, Engine::SceneObject* parent)
{
    auto source = LoadAsset<Engine::Template>(name);
    if (!source)
        return nullptr;
    return Engine::Instantiate(*source, parent);
}

void AssetManager::Unload(const std::string& name)
{
    auto entry = ManagedAsset::GetManagedAsset(name);
    if (!entry)
    {
        DebugEmpty::LogErrorFormat("AssetManager.Unload( <color=#ff0000ff>'{0}'</color> ) - failed. not exist is asset!",
                                   name);
        return;
    }
    entry->Unload();
}

// ---------------------------------------------------------------------------------------------
// ManagedAsset

std::shared_ptr<Engine::Object> ManagedAsset::Load(const Engine::AssetTypeId& type)
{
    // The type matters only when the object is first cached. Later calls return the cached object
    // whatever type they ask for.
    if (!HasMemoryObject())
        Caching(type);
    return asset();
}

// A plain lookup with no side effects, unlike GetManagedAsset, which may register the name.
std::shared_ptr<ManagedAsset> ManagedAsset::Find(const std::string& name)
{
    auto it = s_dicManagedAsset.find(name);
    return it == s_dicManagedAsset.end() ? nullptr : it->second;
}

std::shared_ptr<ManagedAsset> ManagedAsset::GetManagedAsset(const std::string& name)
{
    if (auto entry = Find(name))
        return entry;
    // Names already registered are found in any state, but a new one must wait for the table;
    // otherwise a name that belongs to a bundle could be taken for a resource.
    if (AssetManager::currentStatus() != AssetManager::STATUS::INITIALIZED)
    {
        DebugEmpty::LogErrorFormat("AssetManager is not initialized : current status is {0}.",
                                   AssetManager::ToString(AssetManager::currentStatus()));
        return nullptr;
    }
    // The full name stays the key and only the resource name loses its extension: "ui/Panel.asset"
    // is registered under that name and loads "ui/Panel".
    return ManagedAssetFromResource::AddManagedResource(WithoutExtension(name), name);
}

// Walks the order list, not the map, so the earliest registered bundle entry containing the
// keyword wins. An empty keyword matches the first bundle entry, and no match gives an empty
// string.
std::string ManagedAsset::FindBundleName(const std::string& szKeyword)
{
    for (const auto& name : s_listManagedAssetOrder)
    {
        // at() throws for an unknown name, so this relies on the order list and the map staying in
        // step, as Register and ClearManagedAssets keep them.
        const auto& entry = s_dicManagedAsset.at(name);
        // The type check is what makes the static_cast below valid.
        if (entry->type == AssetManager::TYPE::BUNDLE && name.find(szKeyword) != std::string::npos)
            return static_cast<ManagedAssetFromBundle&>(*entry).bundleName;
    }
    return {};
}

void ManagedAsset::Register(const std::string& name, std::shared_ptr<ManagedAsset> entry)
{
    // A replaced entry keeps its place, as a dictionary's indexer does.
    if (s_dicManagedAsset.insert_or_assign(name, std::move(entry)).second)
        s_listManagedAssetOrder.push_back(name);
}

void ManagedAsset::UpdateManagedAssets()
{
    ManagedAssetFromBundle::UpdateRequests();
    ManagedAssetFromResource::UpdateRequests();
}

void ManagedAsset::ClearManagedAssets()
{
    // The queues hold entries of their own, so they are emptied first; a pending request could
    // otherwise fill an entry again after it was unloaded.
    ManagedAssetFromBundle::ClearRequests();
    ManagedAssetFromResource::ClearRequests();
    // Unloading returns bundle references; take the registry out first so nothing walks it meanwhile.
    auto registry = std::move(s_dicManagedAsset);
    // A moved-from map is valid but its content is unspecified, so it is cleared explicitly.
    s_dicManagedAsset.clear();
    s_listManagedAssetOrder.clear();
    for (auto& [name, entry] : registry)
        entry->Unload();
}

// ---------------------------------------------------------------------------------------------
// ManagedAssetFromBundle

ManagedAssetFromBundle::ManagedAssetFromBundle(std::string managedName, std::string bundleName, std::string assetPath)
    : ManagedAsset(AssetManager::TYPE::BUNDLE, std::move(managedName)), bundleName(std::move(bundleName)),
      assetPath(std::move(assetPath))
{
}

void ManagedAssetFromBundle::LoadFromJson(const std::string& json)
{
    // The ordered variant keeps the rows in file order, which becomes the registration order. With
    // exceptions off, bad JSON gives a discarded value, which the object check below catches.
    auto root = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!root.is_object())
    {
        DebugEmpty::LogErrorFormat("ManagedAssetFromBundle.LoadFromJson() is failed. '{0}' is not a JSON object.",
                                   AssetManager::AssetInfo::FILE_NAME);
        return;
    }
    for (const auto& [key, row] : root.items())
    {
        // A row that is not an object is skipped without a log, and the remaining rows are still
        // read.
        if (!row.is_object())
            continue;
        // An init-capture: lambdas may not capture structured bindings before clang 16.
        auto text = [&fields = row](const char* member) {
            // A missing member and one that is not a string both read as empty, so the checks
            // below need only look at the text.
            auto it = fields.find(member);
            return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        AssetManager::AssetInfo info { text("bundleName"), text("assetPath"), text("managedName") };
        // Names from the table become bundle URLs and asset paths: refuse any that would leave
        // their folder, and rows that name nothing.
        if (info.managedName.empty() || !Engine::IsSafeFileName(info.bundleName) ||
            !Engine::IsSafeRelativePath(info.assetPath))
        {
            DebugEmpty::LogErrorFormat("ManagedAssetFromBundle.LoadFromJson() : row '{0}' is refused. "
                                       "bundleName = '{1}', assetPath = '{2}', managedName = '{3}'",
                                       key, info.bundleName, info.assetPath, info.managedName);
            continue;
        }
        // A repeated name is only logged. Registering it again replaces the earlier row, so the
        // last one wins.
        if (s_dicManagedAsset.contains(info.managedName))
            DebugEmpty::LogFormat("{0} is already exist asset name.", info.managedName);
        Register(info.managedName,
                 std::make_shared<ManagedAssetFromBundle>(info.managedName, info.bundleName, info.assetPath));
    }
}

void ManagedAssetFromBundle::Caching(const Engine::AssetTypeId& type)
{
    // The bundle taken here is handed back by Release. When it cannot be loaded the entry stays
    // without an object, so the next Load tries again.
    auto bundle = BundleManager::LoadBundle(bundleName);
    if (!bundle)
    {
        DebugEmpty::LogErrorFormat(
            "ManagedAssetFromBundle.Caching<{0}>() is failed. name = '{1}', assetPath = '{2}', bundleName = '{3}'",
            Engine::GetAssets().GetTypeName(type.type), name, assetPath, bundleName);
        return;
    }
    std::string error;
    SetMemoryObject(bundle->LoadAssetErased(type, assetPath, error));
}

// The second stage of LoadAsync. The operation is polled once straight away, so one that is
// already complete never enters the queue.
void ManagedAssetFromBundle::StartAssetLoad(const std::shared_ptr<Engine::Bundle>& bundle)
{
    // The queue holds shared pointers, so the entry's own pointer is fetched from the registry.
    auto self = std::static_pointer_cast<ManagedAssetFromBundle>(Find(name));
    auto operation = StartLoad(bundle, assetType, assetPath);
    if (!UpdateAssetRequest(operation) && self)
        s_dictAssetRequests.emplace_back(self, operation);
}

std::shared_ptr<Engine::AssetLoadOperation> ManagedAssetFromBundle::StartLoad(const std::shared_ptr<Engine::Bundle>& bundle,
                                                                              const Engine::AssetTypeId& type,
                                                                              const std::string& assetPath)
{
    // The starter gets the first chance when one is set; if it returns null, the bundle loads the
    // asset itself.
    if (s_assetLoadStarter)
        if (auto operation = s_assetLoadStarter(bundle, type, assetPath))
            return operation;
    return bundle->LoadAssetAsyncErased(type, assetPath);
}

// Runs in two stages, first the bundle and then the asset in it. A call is ignored when the object
// is already in memory or the entry waits in either queue, so repeated calls do not request the
// bundle twice.
void ManagedAssetFromBundle::LoadAsync(const Engine::AssetTypeId& type)
{
    auto pending = [this](const auto& list) {
        return std::any_of(list.begin(), list.end(), [this](const auto& pair) { return pair.first.get() == this; });
    };
    if (HasMemoryObject() || pending(s_dictBundleRequests) || pending(s_dictAssetRequests))
        return;
    // An error left from an earlier attempt would stop this one at the check below, before its
    // asset stage.
    m_error.clear();
    assetType = type;
    m_progress = 0;
    auto request = BundleManager::LoadBundleAsync(bundleName);
    // A bundle that is already available goes straight on to the asset stage without waiting for
    // the next update.
    if (!UpdateBundleRequest(request))
    {
        if (auto self = std::static_pointer_cast<ManagedAssetFromBundle>(Find(name)))
            s_dictBundleRequests.emplace_back(self, request);
        return;
    }
    if (!m_error.empty())
        return;
    StartAssetLoad(request->assetBundle());
}

// Returns true when the bundle stage is over, not when it succeeded, so callers check m_error
// next. This stage covers the first 70 percent: a half-loaded bundle gives 0.7 * 0.5 = 0.35.
bool ManagedAssetFromBundle::UpdateBundleRequest(const std::shared_ptr<AsyncBundleRequest>& bundleRequest)
{
    m_progress = 0.7f * bundleRequest->progress();
    if (!bundleRequest->isDone())
        return false;
    if (!bundleRequest->error().empty())
        m_error = bundleRequest->error();
    else if (!bundleRequest->assetBundle())
        m_error = Engine::Format("UpdateBundleRequest() - assetBundle is null. bundleName = '{0}', assetPath = '{1}'",
                                 bundleName, assetPath);
    return true;
}

// Covers the last 30 percent: a half-loaded asset gives 0.7 + 0.3 * 0.5 = 0.85. As in the bundle
// stage, true means finished, and a missing object is reported through m_error.
bool ManagedAssetFromBundle::UpdateAssetRequest(const std::shared_ptr<Engine::AssetLoadOperation>& assetRequest)
{
    m_progress = 0.7f + 0.3f * assetRequest->GetProgress();
    if (!assetRequest->IsDone())
        return false;
    auto object = assetRequest->GetAsset();
    if (!object)
        m_error = Engine::Format("UpdateBundleRequest() - asset is null. bundleName = '{0}', assetPath = '{1}'",
                                 bundleName, assetPath);
    else
        SetMemoryObject(std::move(object));
    return true;
}

// Bundle requests go first, so an entry whose bundle finishes now joins the asset queue and is
// polled there in the same call.
void ManagedAssetFromBundle::UpdateRequests()
{
    s_listRemoveRequests.clear();
    // Walk copies: finishing a stage may start another request.
    auto bundleRequests = s_dictBundleRequests;
    for (const auto& [entry, request] : bundleRequests)
    {
        if (!entry->UpdateBundleRequest(request))
            continue;
        s_listRemoveRequests.push_back(entry);
        // A failed entry leaves the bundle queue without an asset stage, which needs a bundle to
        // load from.
        if (entry->m_error.empty())
            s_dictAssetRequests.emplace_back(entry, StartLoad(request->assetBundle(), entry->assetType, entry->assetPath));
    }
    // Removal goes by entry, not by position, since the live queue may differ from the copy that
    // was walked.
    RemoveListed(s_dictBundleRequests, s_listRemoveRequests);
    // The list serves both stages. Left uncleared, it would make the second RemoveListed drop the
    // entries that have just moved to the asset queue.
    s_listRemoveRequests.clear();
    auto assetRequests = s_dictAssetRequests;
    for (const auto& [entry, operation] : assetRequests)
        if (entry->UpdateAssetRequest(operation))
            s_listRemoveRequests.push_back(entry);
    RemoveListed(s_dictAssetRequests, s_listRemoveRequests);
    s_listRemoveRequests.clear();
}

void ManagedAssetFromBundle::ClearRequests()
{
    s_dictBundleRequests.clear();
    s_dictAssetRequests.clear();
    s_listRemoveRequests.clear();
    s_listRemoveRequests.reserve(10);
}

void ManagedAssetFromBundle::Release()
{
    // Gives back the one bundle reference that this entry's load took.
    BundleManager::UnloadBundle(bundleName, 1);
    m_progress = 0;
}

// ---------------------------------------------------------------------------------------------
// ManagedAssetFromResource

ManagedAssetFromResource::ManagedAssetFromResource(std::string managedName, std::string resourceName)
    : ManagedAsset(AssetManager::TYPE::RESOURCE, std::move(managedName)), resourceName(std::move(resourceName))
{
}

// Returns null for an empty resource name, one that leaves the folder, or a key already in use. An
// empty managed name makes the resource name the key.
std::shared_ptr<ManagedAsset> ManagedAssetFromResource::AddManagedResource(const std::string& resourceName,
                                                                          const std::string& managedName)
{
    if (resourceName.empty())
        return nullptr;
    if (!Engine::IsSafeRelativePath(resourceName))
    {
        DebugEmpty::LogErrorFormat("ManagedAssetFromResource.AddManagedResource('{0}') is failed. the name leaves the "
                                   "resources folder.",
                                   resourceName);
        return nullptr;
    }
    const std::string key = managedName.empty() ? resourceName : managedName;
    // Unlike a repeated table row, an existing key is refused here, so a resource cannot displace
    // an entry already registered.
    if (s_dicManagedAsset.contains(key))
    {
        DebugEmpty::LogErrorFormat("ManagedAssetFromResource.AddManagedResource('{0}') is failed. the key '{1}' is "
                                   "already exist.",
                                   resourceName, key);
        return nullptr;
    }
    auto entry = std::make_shared<ManagedAssetFromResource>(key, resourceName);
    Register(key, entry);
    return entry;
}

void ManagedAssetFromResource::Caching(const Engine::AssetTypeId& type)
{
    // The type is remembered because Release has to name it again when it unloads the resource.
    if (!HasMemoryObject())
        m_loadedType = type;
    SetMemoryObject(ResourceStore::Load(type, resourceName));
    if (!HasMemoryObject())
        m_error = Engine::Format("Caching<{0}>() is failed. '{1}' is not exist resource.",
                                 Engine::GetAssets().GetTypeName(type.type), resourceName);
}

void ManagedAssetFromResource::LoadAsync(const Engine::AssetTypeId& type)
{
    // An entry already in the queue keeps its running load, so a second call cannot reset its
    // progress or type.
    bool pending = std::any_of(s_dictResourceRequests.begin(), s_dictResourceRequests.end(),
                               [this](const auto& pair) { return pair.first.get() == this; });
    if (HasMemoryObject() || pending)
        return;
    m_progress = 0;
    m_loadedType = type;
    // The load starts only for an entry found in the registry, whose shared pointer keeps it alive
    // while queued.
    if (auto self = std::static_pointer_cast<ManagedAssetFromResource>(Find(name)))
        s_dictResourceRequests.emplace_back(self, ResourceStore::LoadAsync(type, resourceName));
}

void ManagedAssetFromResource::UpdateRequests()
{
    s_listRemoveRequests.clear();
    auto pending = s_dictResourceRequests;
    for (const auto& [entry, operation] : pending)
    {
        entry->m_progress = operation->GetProgress();
        if (!operation->IsDone())
            continue;
        entry->SetMemoryObject(operation->GetAsset());
        // A finished load without an object records an error and still leaves the queue, so a
        // later LoadAsync can try again.
        if (!entry->HasMemoryObject())
            entry->m_error =
                Engine::Format("UpdateRequests() is failed. '{0}' is not exist resource.", entry->resourceName);
        s_listRemoveRequests.push_back(entry);
    }
    RemoveListed(s_dictResourceRequests, s_listRemoveRequests);
    s_listRemoveRequests.clear();
}

void ManagedAssetFromResource::ClearRequests()
{
    s_dictResourceRequests.clear();
    s_listRemoveRequests.clear();
    s_listRemoveRequests.reserve(10);
}

void ManagedAssetFromResource::Release()
{
    // Uses the type recorded by Caching or LoadAsync, so the unload names the same resource and
    // type as the load.
    ResourceStore::Unload(m_loadedType, resourceName);
    m_progress = 0;
}

// ---------------------------------------------------------------------------------------------
// AsyncAssetRequest

void AsyncAssetRequest::UpdateRequests()
{
    // The size is read again on each turn, so a request appended during Update is still visited in
    // this pass.
    for (size_t i = 0; i < s_listAssetRequests.size();)
    {
        auto request = s_listAssetRequests[i];
        request->Update();
        // Erasing moves the next request into position i, so the index advances only past
        // unfinished ones. With A, B and C, when B at 1 is done, C moves to 1 and is updated next.
        if (request->m_isDone)
            s_listAssetRequests.erase(s_listAssetRequests.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

} // namespace Vireo
