/*
 * Brings the bundle layer from its start-up files to a state where bundles can be requested, and
 * hands out loaded bundles by reference count. Initialize starts one routine that reads the
 * streaming list, the manifest and the bundle table in that order, then preloads what the table
 * asks for; s_currentStatus records how far it got. SetError moves the status to ERROR, which the
 * routine tests after its steps to stop. FrameStep drives the managed bundles every frame, and the
 * request queue once start-up has ended either way. Status and error are static, so
 * AsyncBundleRequest can read them without an instance.
 */
#include "lib/assets/BundleManager.h"

#include "lib/core/DebugEmpty.h"
#include "platform/system/AppFolders.h"
#include "platform/bundle/RuntimePlatform.h"
#include "platform/net/WebRequest.h"

#include <algorithm>

namespace Vireo
{

namespace
{

constexpr const char* ASSET_BUNDLES_FOLDER = "/Vireo/AssetBundles/";

std::string StreamingAssetsPath() { return Engine::AppFolders::StreamingAssetsPath().string(); }

} // namespace

const char* BundleManager::ToString(PLATFROM platform)
{
    switch (platform)
    {
    case PLATFROM::Standalones: return "Standalones";
    case PLATFROM::WebGL: return "WebGL";
    case PLATFROM::Android: return "Android";
    case PLATFROM::iOS: return "iOS";
    case PLATFROM::NONE: return "NONE";
    }
    return "NONE";
}

const char* BundleManager::ToString(STATUS status)
{
    switch (status)
    {
    case STATUS::NONE: return "NONE";
    case STATUS::INITIALIZE_STARTED: return "INITIALIZE_STARTED";
    case STATUS::LOADING_MANIFEST: return "LOADING_MANIFEST";
    case STATUS::LOADED_BUNDLEINFO: return "LOADED_BUNDLEINFO";
    case STATUS::PREDOWNLOADING: return "PREDOWNLOADING";
    case STATUS::INITIALIZED: return "INITIALIZED";
    case STATUS::ERROR: return "ERROR";
    }
    return "NONE";
}

void BundleManager::Describe(Engine::TypeBuilder<BundleManager>& type) { type.Name("Vireo.BundleManager"); }

// The function-local static runs its initialiser once, so repeated calls from OnCreated and
// Initialize add a single hook. The hook restores the static members, which would otherwise carry
// over, and drops requests before the bundles they point to.
void BundleManager::EnsureResetHook()
{
    static const bool registered = [] {
        Engine::AddResetHook([] {
            AsyncBundleRequest::ClearRequests();
            ManagedBundle::ClearBundles();
            s_downloadPlatformUrl.clear();
            s_customDownloadUrl.clear();
            s_autoPredownload = true;
            s_currentStatus = STATUS::NONE;
            s_error.clear();
        });
        return true;
    }();
    (void)registered;
}

// The result also names the download folder and the manifest file through ToString, so an
// unsupported system goes on with "NONE" in its paths.
BundleManager::PLATFROM BundleManager::RuntimeBundlePlatform()
{
    const std::string name = Engine::RuntimePlatformName();
    // Linux desktops run the desktop build as well.
    if (name == "Windows" || name == "Mac OS X" || name == "macOS" || name == "Linux")
        return PLATFROM::Standalones;
    if (name == "iOS")
        return PLATFROM::iOS;
    if (name == "Android")
        return PLATFROM::Android;
    DebugEmpty::Log("BundleManager.GetRuntimePlatform - Not supported platform! = " + name);
    return PLATFROM::NONE;
}

std::string BundleManager::CombineUrl(const std::string& path1, const std::string& path2) { return path1 + "/" + path2; }

std::string BundleManager::GetDownloadUrl(const std::string& fileName)
{
    // A plain folder path is read as it stands; in a URL a name with '?', '#' or '%' would
    // otherwise fetch something else.
    const bool isUrl = s_downloadPlatformUrl.find("://") != std::string::npos;
    return CombineUrl(s_downloadPlatformUrl, isUrl ? Engine::PercentEncodeSegment(fileName) : fileName);
}

std::string BundleManager::GetStreamingUrl(const std::string& fileName, PLATFROM ePlatform)
{
    return StreamingAssetsPath() + ASSET_BUNDLES_FOLDER + ToString(ePlatform) + "/" + fileName;
}

void BundleManager::OnCreated()
{
    EnsureResetHook();
    m_settings = BundleSettings::Load();
    m_currentPlatform = RuntimeBundlePlatform();
    // First match wins: the streaming folder, then a custom URL, then the configured base. The
    // custom URL is used as it stands, with no platform folder appended, so it must already point
    // at the folder holding the files.
    if (m_settings.loadFromStreamingAssets)
        s_downloadPlatformUrl = StreamingAssetsPath() + ASSET_BUNDLES_FOLDER + ToString(m_currentPlatform);
    else if (!s_customDownloadUrl.empty())
        s_downloadPlatformUrl = s_customDownloadUrl;
    else
        s_downloadPlatformUrl = m_settings.downloadBaseUrl + "/" + ToString(m_currentPlatform);
}

void BundleManager::InitManager(bool autoPredownload)
{
    s_autoPredownload = autoPredownload;
    if (auto* instance = Instance())
        instance->Initialize();
}

void BundleManager::Initialize()
{
    EnsureResetHook();
    // Only NONE starts the routine, so repeated calls cannot run two start-ups; after ERROR, Clear
    // has to reset the status before another try.
    if (s_currentStatus != STATUS::NONE)
        return;
    s_currentStatus = STATUS::INITIALIZE_STARTED;
    m_bStartPredownload = s_autoPredownload;
    (void)StartRoutine(CoInitialize());
}

void BundleManager::ClearManager()
{
    if (IsInstantiated())
        Instance()->Clear();
}

void BundleManager::Clear()
{
    // Routines stop first, since a suspended start-up would otherwise resume and write status and
    // lists into the cleared manager.
    StopAllRoutines();
    s_currentStatus = STATUS::NONE;
    m_bundleManifest.reset();
    m_bundleListInfo.reset();
    m_listPreloadBundles.clear();
    m_listDependCheckedBundles.clear();
    listPreloadRequests.clear();
    s_error.clear();
    m_bStartPredownload = false;
    AsyncBundleRequest::ClearRequests();
    ManagedBundle::ClearBundles();
}

void BundleManager::SetError(std::string errorMsg)
{
    DebugEmpty::LogErrorFormat("BundleManager : {0}", errorMsg);
    s_error = std::move(errorMsg);
    s_currentStatus = STATUS::ERROR;
}

std::shared_ptr<AsyncBundleRequest> BundleManager::LoadBundleAsync(const std::string& bundleName)
{
    return AsyncBundleRequest::Create(bundleName);
}

// Loads nothing itself: it hands out a bundle that is already complete with all its dependencies.
// Success adds one reference to the bundle and to each dependency, to be given back with
// UnloadBundle(name, 1); a null from the two checks adds none.
std::shared_ptr<Engine::Bundle> BundleManager::LoadBundle(const std::string& bundleName)
{
    auto bundle = ManagedBundle::Find(bundleName);
    if (!bundle)
    {
        DebugEmpty::LogErrorFormat("LoadBundle() is failed. '{0}' is not exist bundle.", bundleName);
        return nullptr;
    }
    bool complete = bundle->isLoadComplete();
    for (const auto& dependency : bundle->dependencies())
        complete = complete && dependency->isLoadComplete();
    if (!complete)
    {
        DebugEmpty::LogErrorFormat("LoadBundle() is failed. '{0}' is not loaded yet.", bundleName);
        return nullptr;
    }
    for (const auto& dependency : bundle->dependencies())
        dependency->IncReferenceCounter();
    bundle->IncReferenceCounter();
    return bundle->assetBundle();
}

// Mirror of LoadBundle: the same counter is taken off the bundle and each dependency, so `counter`
// should match the number of loads being given back. An unknown name does nothing.
void BundleManager::UnloadBundle(const std::string& bundleName, int counter)
{
    auto bundle = ManagedBundle::Find(bundleName);
    if (!bundle)
        return;
    for (const auto& dependency : bundle->dependencies())
        dependency->DecReferenceCounter(counter);
    bundle->DecReferenceCounter(counter);
}

void BundleManager::DownloadAllBundles() { (void)StartRoutine(CoDownloadAllAsync(m_settings.preDownloadCapacity)); }

void BundleManager::FrameStep()
{
    ManagedBundle::UpdateBundles();
    // Requests made during start-up stay queued until it ends. ERROR is included so that they
    // finish with the manager's error instead of waiting forever. Preload requests are advanced by
    // CoPreLoadBundle in the meantime.
    if (s_currentStatus == STATUS::INITIALIZED || s_currentStatus == STATUS::ERROR)
        AsyncBundleRequest::UpdateRequests();
}

// Moves the status through LOADING_MANIFEST, LOADED_BUNDLEINFO, PREDOWNLOADING and INITIALIZED,
// skipping the middle two when nothing needs preloading. The awaited steps report failure through
// the status rather than a return value.
Engine::Routine BundleManager::CoInitialize()
{
    while (!Engine::BundleCache::IsReady())
        co_await Engine::WaitFrame {};
    s_currentStatus = STATUS::LOADING_MANIFEST;
    // Whatever goes wrong reading the start-up files ends in ERROR with its reason, never in a
    // manager that looks initialised with less than it was given.
    try
    {
        co_await CoLoadBundleManifest();
        if (s_currentStatus == STATUS::ERROR)
            co_return;
        co_await CoLoadBundleInfo();
    }
    catch (const std::exception& e)
    {
        SetError(Engine::Format("failed read start-up files - {0} : {1}", s_downloadPlatformUrl, e.what()));
    }
    if (s_currentStatus == STATUS::ERROR)
        co_return;
    if (m_listPreloadBundles.empty())
    {
        s_currentStatus = STATUS::INITIALIZED;
        co_return;
    }
    s_currentStatus = STATUS::LOADED_BUNDLEINFO;
    // With automatic predownload off, start-up rests here, with the sizes already totalled, until
    // m_bStartPredownload is set.
    while (!m_bStartPredownload)
        co_await Engine::WaitFrame {};
    s_currentStatus = STATUS::PREDOWNLOADING;
    co_await CoPreLoadBundle();
    if (s_currentStatus != STATUS::ERROR)
        s_currentStatus = STATUS::INITIALIZED;
}

// Reads the streaming list first, because ManagedBundle::Init takes it along with the manifest.
// The manifest arrives as an asset inside a bundle named after the platform, so it is downloaded,
// opened from memory, and the bundle unloaded once the manifest is held.
Engine::Routine BundleManager::CoLoadBundleManifest()
{
    {
        auto request = Engine::WebRequest::Get(GetDownloadUrl(BundleListInfo::FILE_NAME), MAX_INFO_FILE_BYTES);
        co_await request;
        if (!request->GetError().empty())
        {
            SetError(request->GetError());
            request->Release();
            co_return;
        }
        std::string body = request->GetText();
        const std::string listUrl = request->GetUrl();
        request->Release();
        if (!body.empty())
        {
            std::string why;
            auto info = BundleListInfo::Parse(body, why);
            if (!info)
            {
                // Read wrongly, streaming bundles would be fetched from the server instead.
                SetError(Engine::Format("failed read {0} - {1} : {2}", BundleListInfo::FILE_NAME, listUrl, why));
                co_return;
            }
            m_bundleListInfo = std::move(*info);
        }
    }

    const std::string url = GetDownloadUrl(ToString(RuntimeBundlePlatform()));
    auto request = Engine::WebRequest::Get(url, MAX_MANIFEST_BYTES);
    co_await request;
    if (!request->GetError().empty())
    {
        SetError(request->GetError());
        co_return;
    }
    std::string bundleError = "no body";
    auto body = request->TakeBytes();
    auto bundle = body.empty() ? nullptr
                               : Engine::Bundle::FromBytes(ToString(RuntimeBundlePlatform()), std::move(body), bundleError);
    if (!bundle)
    {
        SetError("failed download manifest - " + url + " : " + bundleError);
        co_return;
    }
    auto operation = bundle->LoadAssetAsync<Engine::BundleManifest>(Engine::BundleManifest::MANIFEST_ASSET_NAME);
    while (!operation->IsDone())
        co_await Engine::WaitFrame {};
    auto manifest = std::dynamic_pointer_cast<Engine::BundleManifest>(operation->GetAsset());
    if (!manifest)
        SetError(operation->GetError().empty() ? "failed load manifest - " + url
                                               : "failed load manifest - " + url + " : " + operation->GetError());
    else
    {
        m_bundleManifest = manifest;
        if (!ManagedBundle::Init(manifest, m_bundleListInfo ? &*m_bundleListInfo : nullptr))
            SetError("failed init manifest - " + url);
    }
    bundle->Unload();
    request->Release();
}

Engine::Routine BundleManager::CoLoadBundleInfo()
{
    const std::string url = GetDownloadUrl(BundleInfo::FILE_NAME);
    auto request = Engine::WebRequest::Get(url, MAX_INFO_FILE_BYTES);
    co_await request;
    if (!request->GetError().empty())
    {
        SetError(request->GetError());
        co_return;
    }
    // Rows in file order: the preload list follows it.
    std::string body = request->GetText();
    request->Release();
    if (body.empty())
    {
        SetError("failed download bundleInfo - " + url);
        co_return;
    }
    std::string why;
    auto table = BundleInfo::ParseTable(body, why);
    if (!table)
    {
        // A wrongly typed row would silently drop preloads or sizes: refuse the file.
        SetError(Engine::Format("failed download bundleInfo - {0} : '{1}' {2}", url, BundleInfo::FILE_NAME, why));
        co_return;
    }
    const auto& rows = *table;

    totalDownloadSize = 0;
    m_listPreloadBundles.clear();
    m_listPreloadBundles.reserve(rows.size());
    m_listDependCheckedBundles.clear();
    auto isStreaming = [this](const std::string& name) {
        return m_bundleListInfo && m_bundleListInfo->IsStreamingBundle(name);
    };
    // Totals the bytes still to fetch over the whole table and collects the preload names. Null
    // rows and names without a managed bundle are skipped. Sizes 100 (not cached), 50 (cached) and
    // 30 (streaming) give a totalDownloadSize of 100.
    for (const auto& [name, row] : rows)
    {
        if (!row)
            continue;
        auto bundle = ManagedBundle::Find(name);
        if (!bundle)
            continue;
        bundle->SetExpectedSize(row->size);
        if (!isStreaming(name))
        {
            if (!bundle->IsVersionCached())
                totalDownloadSize += row->size;
        }
        if (row->preload)
            RecursiveAddPreloadBundle(name);
    }

    totalPreloadSize = 0;
    // Second pass over the collected names, dependencies included: those already cached are
    // dropped, and the sizes of the rest are summed. Streaming bundles that are not cached stay in
    // the list but add no size. The index moves on only when an entry is kept.
    for (size_t i = 0; i < m_listPreloadBundles.size();)
    {
        const std::string name = m_listPreloadBundles[i];
        auto bundle = ManagedBundle::Find(name);
        if (!bundle)
        {
            m_listPreloadBundles.erase(m_listPreloadBundles.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (bundle->IsVersionCached())
        {
            m_listPreloadBundles.erase(m_listPreloadBundles.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (!isStreaming(name))
        {
            // A dependency can get into the list without a row of its own, so its size may be
            // unknown; it is logged and still preloaded.
            auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == name; });
            if (row == rows.end() || !row->second)
                DebugEmpty::LogErrorFormat("Can't find '{0}' bundle. wrong bundle info.", name);
            else
                totalPreloadSize += row->second->size;
        }
        ++i;
    }
}

// Depth first, adding a bundle after its dependencies: if A needs B and B needs C, the list
// becomes C, B, A. The name is marked as checked before descending, which ends the recursion on a
// dependency cycle and visits a shared dependency once.
void BundleManager::RecursiveAddPreloadBundle(const std::string& bundleName)
{
    if (std::find(m_listDependCheckedBundles.begin(), m_listDependCheckedBundles.end(), bundleName) !=
        m_listDependCheckedBundles.end())
        return;
    m_listDependCheckedBundles.push_back(bundleName);
    if (m_bundleManifest)
        for (const auto& dependency : m_bundleManifest->GetDirectDependencies(bundleName))
            RecursiveAddPreloadBundle(dependency);
    if (std::find(m_listPreloadBundles.begin(), m_listPreloadBundles.end(), bundleName) == m_listPreloadBundles.end())
        m_listPreloadBundles.push_back(bundleName);
}

float BundleManager::preloadProgress() const
{
    if (s_currentStatus == STATUS::INITIALIZED)
        return 1.0f;
    // Outside the preload phase there is no count to divide by: the answer is 0 while a non-empty
    // preload is still to start, and 1 otherwise.
    if (s_currentStatus != STATUS::PREDOWNLOADING || maxPreloadCount <= 0)
        return s_currentStatus == STATUS::LOADED_BUNDLEINFO && !m_listPreloadBundles.empty() ? 0.0f : 1.0f;
    // Started minus in flight gives the finished requests, then each open one adds its fraction.
    // With 4 to load, 3 started and 2 open at 0.5 and 0.25, that is 1 + 0.75 = 1.75, or 0.4375 of
    // the whole.
    float done = float(curPreloadCount) - float(listPreloadRequests.size());
    for (const auto& request : listPreloadRequests)
        done += std::clamp(request->progress(), 0.0f, 1.0f);
    return std::clamp(done / float(maxPreloadCount), 0.0f, 1.0f);
}

// Advances the open preloads and removes finished ones. The first failure puts the manager in
// ERROR and returns at once, so callers must test the status before looping again.
void BundleManager::UpdatePreloadRequests()
{
    for (size_t i = 0; i < listPreloadRequests.size();)
    {
        auto request = listPreloadRequests[i];
        request->Update();
        if (request->isDone() && !request->error().empty())
        {
            SetError(request->error());
            return;
        }
        if (request->isDone())
            listPreloadRequests.erase(listPreloadRequests.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

Engine::Routine BundleManager::CoPreLoadBundle()
{
    // A capacity below one would never let a request through: treat it as one at a time.
    const size_t capacity = size_t(std::max(1, m_settings.preDownloadCapacity));
    curPreloadCount = 0;
    maxPreloadCount = int(m_listPreloadBundles.size());
    listPreloadRequests.clear();
    listPreloadRequests.reserve(capacity);
    const auto names = m_listPreloadBundles;
    for (const auto& name : names)
    {
        listPreloadRequests.push_back(LoadBundleAsync(name));
        ++curPreloadCount;
        while (listPreloadRequests.size() >= capacity)
        {
            UpdatePreloadRequests();
            if (s_currentStatus == STATUS::ERROR)
                co_return;
            co_await Engine::WaitFrame {};
        }
    }
    while (!listPreloadRequests.empty())
    {
        UpdatePreloadRequests();
        if (s_currentStatus == STATUS::ERROR)
            co_return;
        if (listPreloadRequests.empty())
            break;
        co_await Engine::WaitFrame {};
    }
    listPreloadRequests.clear();
    // Only after every preload has finished is one count taken off each bundle and its
    // dependencies; a shared dependency loses one for each bundle that lists it.
    for (const auto& name : names)
        UnloadBundle(name, 1);
}

// Works through each bundle whose version is not cached, holding at most iDownloadCapacity of them
// at a time (a value below one counts as one). A reference is taken while a bundle is being worked
// on and given back once its load is complete.
Engine::Routine BundleManager::CoDownloadAllAsync(int iDownloadCapacity)
{
    const size_t capacity = size_t(std::max(1, iDownloadCapacity));
    std::vector<std::shared_ptr<ManagedBundle>> working;
    working.reserve(capacity);
    auto step = [&working] {
        // Runs backwards so that an erase shifts only entries already looked at.
        for (size_t i = working.size(); i-- > 0;)
            if (working[i]->isLoadComplete())
            {
                working[i]->DecReferenceCounter(1);
                working.erase(working.begin() + std::ptrdiff_t(i));
            }
    };
    const auto all = ManagedBundle::All();
    for (const auto& bundle : all)
    {
        if (bundle->IsVersionCached())
            continue;
        bundle->IncReferenceCounter();
        working.push_back(bundle);
        while (working.size() >= capacity)
        {
            co_await Engine::WaitFrame {};
            step();
        }
    }
    while (!working.empty())
    {
        co_await Engine::WaitFrame {};
        step();
    }
}

} // namespace Vireo
