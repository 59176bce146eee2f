#include "lib/assets/BundleManager.h"

#include "lib/assets/ResourceStore.h"
#include "lib/core/DebugEmpty.h"
#include "platform/system/AppFolders.h"
#include "platform/bundle/RuntimePlatform.h"
#include "platform/bundle/SafeName.h"
#include "platform/net/WebRequest.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace Vireo
{

using ManagedBundle = BundleManager::ManagedBundle;

namespace
{

constexpr const char* ASSET_BUNDLES_FOLDER = "/Vireo/AssetBundles/";

std::string StreamingAssetsPath() { return Engine::AppFolders::StreamingAssetsPath().string(); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Settings and information files

BundleSettings BundleSettings::FromJson(const std::string& text)
{
    BundleSettings settings;
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
    {
        DebugEmpty::LogErrorFormat("BundleSettings.Load() is failed. '{0}' is not a JSON object.", RESOURCE_NAME);
        return settings;
    }
    if (auto it = json.find("downloadBaseUrl"); it != json.end() && it->is_string())
        settings.downloadBaseUrl = it->get<std::string>();
    if (auto it = json.find("preDownloadCapacity"); it != json.end() && it->is_number_integer())
        settings.preDownloadCapacity = it->get<int>();
    if (auto it = json.find("loadFromStreamingAssets"); it != json.end() && it->is_boolean())
        settings.loadFromStreamingAssets = it->get<bool>();
    return settings;
}

BundleSettings BundleSettings::Load()
{
    auto text = ResourceStore::Load<Engine::TextAsset>(RESOURCE_NAME);
    if (!text)
        return {};
    return FromJson(text->GetText());
}

namespace
{

const char* JsonTypeName(const nlohmann::ordered_json& value) { return value.type_name(); }

} // namespace

std::optional<BundleManager::BundleInfo::Table> BundleManager::BundleInfo::ParseTable(std::string_view text,
                                                                                      std::string& error)
{
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!json.is_object())
    {
        error = json.is_discarded() ? "not valid JSON" : "not a JSON object";
        return std::nullopt;
    }
    Table rows;
    rows.reserve(json.size());
    for (const auto& [name, value] : json.items())
    {
        if (value.is_null())
        {
            rows.emplace_back(name, std::nullopt);
            continue;
        }
        if (!value.is_object())
        {
            error = Engine::Format("bundle '{0}' is a {1}, not an object", name, JsonTypeName(value));
            return std::nullopt;
        }
        // Captured by an init-capture: lambdas may not capture structured bindings before clang 16.
        auto wrong = [&error, &bundle = name](const char* member, const char* wanted,
                                              const nlohmann::ordered_json& got) {
            error = Engine::Format("bundle '{0}', member '{1}' must be {2} (is {3})", bundle, member, wanted,
                                   JsonTypeName(got));
            return std::nullopt;
        };
        BundleInfo info;
        if (auto it = value.find("name"); it != value.end() && !it->is_null())
        {
            if (!it->is_string())
                return wrong("name", "a string", *it);
            info.name = it->get<std::string>();
        }
        if (auto it = value.find("preload"); it != value.end() && !it->is_null())
        {
            if (!it->is_boolean())
                return wrong("preload", "true or false", *it);
            info.preload = it->get<bool>();
        }
        if (auto it = value.find("size"); it != value.end() && !it->is_null())
        {
            if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > uint64_t(INT64_MAX)) ||
                it->get<int64_t>() < 0)
                return wrong("size", "a whole number of bytes, 0 or more", *it);
            info.size = it->get<int64_t>();
        }
        if (auto it = value.find("crc"); it != value.end() && !it->is_null())
        {
            if (!it->is_number_unsigned() || it->get<uint64_t>() > 0xffffffffull)
                return wrong("crc", "a 32-bit unsigned number", *it);
            info.crc = uint32_t(it->get<uint64_t>());
        }
        rows.emplace_back(name, std::move(info));
    }
    return rows;
}

std::optional<BundleManager::BundleListInfo> BundleManager::BundleListInfo::Parse(std::string_view text,
                                                                                  std::string& error)
{
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object())
    {
        error = json.is_discarded() ? "not valid JSON" : "not a JSON object";
        return std::nullopt;
    }
    BundleListInfo info;
    auto list = json.find("streamingBundleList");
    if (list == json.end() || list->is_null())
        return info;
    if (!list->is_array())
    {
        error = Engine::Format("member 'streamingBundleList' must be a list of bundle names (is {0})",
                               list->type_name());
        return std::nullopt;
    }
    for (size_t i = 0; i < list->size(); ++i)
    {
        const auto& item = (*list)[i];
        if (!item.is_string())
        {
            error = Engine::Format("member 'streamingBundleList', item {0} must be a bundle name (is {1})", i,
                                   item.type_name());
            return std::nullopt;
        }
        info.streamingBundleList.push_back(item.get<std::string>());
    }
    return info;
}

bool BundleManager::BundleListInfo::IsStreamingBundle(const std::string& bundleName) const
{
    return std::find(streamingBundleList.begin(), streamingBundleList.end(), bundleName) != streamingBundleList.end();
}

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

// ---------------------------------------------------------------------------------------------
// ManagedBundle

ManagedBundle::ManagedBundle(std::string name, Engine::Hash128 hash, std::string url)
    : m_bundleName(std::move(name)), m_hash(hash), m_downloadUrl(std::move(url))
{
}

float ManagedBundle::downloadProgress() const
{
    if (m_assetBundle)
        return 1.0f;
    if (m_www)
        return m_www->GetProgress();
    return 0.0f;
}

bool ManagedBundle::IsVersionCached()
{
    bool cached = Engine::BundleCache::IsVersionCached(m_downloadUrl, m_hash);
    if (cached)
        m_isLoadComplete = true;
    return cached;
}

bool ManagedBundle::isLoading() const
{
    return std::any_of(s_listLoadingBundle.begin(), s_listLoadingBundle.end(),
                       [this](const auto& bundle) { return bundle.get() == this; });
}

void ManagedBundle::IncReferenceCounter()
{
    int before = m_referenceCounter++;
    if (before <= 0)
        StartDownload();
}

void ManagedBundle::DecReferenceCounter(int amount)
{
    if (m_referenceCounter == 0)
        return;
    m_referenceCounter -= amount;
    if (m_referenceCounter > 0)
        return;
    if (m_referenceCounter < 0)
        m_referenceCounter = 0;
    StopDownload();
    Unload();
}

void ManagedBundle::StartDownload()
{
    m_error.clear();
    (void)IsVersionCached();
    const uint64_t cap = m_expectedSize > 0 ? uint64_t(m_expectedSize) : Engine::BundleCache::DEFAULT_MAX_BYTES;
    m_www = Engine::BundleCache::LoadFromCacheOrDownload(m_downloadUrl, m_hash, cap);
    // A cached copy that failed its check turned the request into a download.
    if (!m_www->IsFromCache())
    {
        m_isLoadComplete = false;
        if (!isLoading())
            s_listLoadingBundle.push_back(Find(m_bundleName));
    }
    else
    {
        m_assetBundle = m_www->GetBundle();
        m_www->Release();
        m_www.reset();
    }
}

bool ManagedBundle::UpdateDownload()
{
    if (!m_www || !m_www->IsDone())
        return false;
    if (m_www->GetError().empty())
    {
        m_assetBundle = m_www->GetBundle();
        if (!m_assetBundle)
            m_error = Engine::Format("Unknown error : url = '{0}', hash = '{1}'", m_downloadUrl, m_hash.ToString());
    }
    else
        m_error = m_www->GetError();
    m_www->Release();
    m_www.reset();
    m_isLoadComplete = true;
    return true;
}

void ManagedBundle::StopDownload()
{
    std::erase_if(s_listLoadingBundle, [this](const auto& bundle) { return bundle.get() == this; });
    if (m_www)
    {
        m_www->Release();
        m_www.reset();
    }
}

void ManagedBundle::Unload()
{
    m_referenceCounter = 0;
    if (m_assetBundle)
    {
        m_assetBundle->Unload();
        m_assetBundle.reset();
    }
}

bool ManagedBundle::SetDependencies(const std::vector<std::string>& names)
{
    for (const auto& name : names)
    {
        auto dependency = Find(name);
        if (!dependency)
        {
            DebugEmpty::LogErrorFormat("SetDependencies of '{0}' is failed. '{1}' is not exist", m_bundleName, name);
            return false;
        }
        m_listDependencies.push_back(std::move(dependency));
    }
    return true;
}

bool ManagedBundle::Init(const std::shared_ptr<Engine::BundleManifest>& bundleManifest,
                         const BundleListInfo* bundleListInfo)
{
    ClearBundles();
    if (!bundleManifest)
        return false;
    const auto platform = RuntimeBundlePlatform();
    for (const auto& name : bundleManifest->GetAllBundles())
    {
        // The manifest already refuses unsafe names; checked again because a URL is made of it.
        if (!Engine::IsSafeFileName(name))
        {
            DebugEmpty::LogErrorFormat("ManagedBundle.Init() : '{0}' is not a valid bundle name.", name);
            return false;
        }
        std::string url = bundleListInfo && bundleListInfo->IsStreamingBundle(name) ? GetStreamingUrl(name, platform)
                                                                                    : GetDownloadUrl(name);
        auto bundle = std::make_shared<ManagedBundle>(name, bundleManifest->GetBundleHash(name), std::move(url));
        s_dictManagedBundle[name] = bundle;
        s_listManagedBundle.push_back(bundle);
    }
    for (const auto& bundle : s_listManagedBundle)
        if (!bundle->SetDependencies(bundleManifest->GetAllDependencies(bundle->m_bundleName)))
            return false;
    return true;
}

void ManagedBundle::ClearBundles()
{
    auto loading = s_listLoadingBundle;
    for (const auto& bundle : loading)
        bundle->StopDownload();
    for (const auto& bundle : s_listManagedBundle)
    {
        bundle->Unload();
        // Dependency lists hold shared references: drop them so nothing keeps the others alive.
        bundle->m_listDependencies.clear();
    }
    s_dictManagedBundle.clear();
    s_listManagedBundle.clear();
    s_listLoadingBundle.clear();
    s_downloadProgress = 0;
}

std::shared_ptr<ManagedBundle> ManagedBundle::Find(const std::string& bundleName)
{
    auto it = s_dictManagedBundle.find(bundleName);
    return it == s_dictManagedBundle.end() ? nullptr : it->second;
}

std::shared_ptr<ManagedBundle> ManagedBundle::LoadBundleAsync(const std::string& bundleName)
{
    auto bundle = Find(bundleName);
    if (!bundle)
    {
        DebugEmpty::LogErrorFormat("LoadBundleAsync() is failed. '{0}' is not exist bundle.", bundleName);
        return nullptr;
    }
    for (const auto& dependency : bundle->m_listDependencies)
        dependency->IncReferenceCounter();
    bundle->IncReferenceCounter();
    return bundle;
}

void ManagedBundle::UpdateBundles()
{
    float sum = 0;
    for (size_t i = 0; i < s_listLoadingBundle.size();)
    {
        auto bundle = s_listLoadingBundle[i];
        if (bundle->UpdateDownload())
            s_listLoadingBundle.erase(s_listLoadingBundle.begin() + std::ptrdiff_t(i));
        else
        {
            sum += bundle->m_www ? bundle->m_www->GetProgress() : 0.0f;
            ++i;
        }
    }
    s_downloadProgress = s_listLoadingBundle.empty() ? 1.0f : sum / float(s_listLoadingBundle.size());
}

// ---------------------------------------------------------------------------------------------
// AsyncBundleRequest

std::shared_ptr<AsyncBundleRequest> AsyncBundleRequest::Create(std::string bundleName)
{
    auto request = std::shared_ptr<AsyncBundleRequest>(new AsyncBundleRequest(std::move(bundleName)));
    if (BundleManager::isInitialized())
        request->Update();
    else if (BundleManager::isError())
        request->End(Engine::Format("new AsyncBundleRequest() is failed. m_bundleName = '{0}', {1}",
                                    request->m_bundleName, BundleManager::error()));
    if (!request->m_isDone)
        s_listBundleRequests.push_back(request);
    return request;
}

void AsyncBundleRequest::Update()
{
    if (!m_updated)
    {
        m_updated = true;
        if (BundleManager::isError())
        {
            End(Engine::Format("first Update() is failed. m_bundleName = '{0}', {1}", m_bundleName,
                               BundleManager::error()));
            return;
        }
        m_managedBundle = ManagedBundle::LoadBundleAsync(m_bundleName);
        if (!m_managedBundle)
        {
            End(Engine::Format("first Update() is failed. m_bundleName = '{0}'", m_bundleName));
            return;
        }
    }
    if (!m_managedBundle)
        return;
    if (!m_managedBundle->error().empty())
    {
        End(m_managedBundle->error());
        return;
    }
    bool complete = m_managedBundle->isLoadComplete();
    float sum = m_managedBundle->downloadProgress();
    for (const auto& dependency : m_managedBundle->dependencies())
    {
        if (!dependency->error().empty())
        {
            End(dependency->error());
            continue;
        }
        sum += dependency->downloadProgress();
        complete = complete && dependency->isLoadComplete();
    }
    m_progress = sum / float(m_managedBundle->dependencies().size() + 1);
    if (complete)
        m_isDone = true;
}

void AsyncBundleRequest::UpdateRequests()
{
    for (size_t i = 0; i < s_listBundleRequests.size();)
    {
        auto request = s_listBundleRequests[i];
        request->Update();
        if (request->m_isDone)
            s_listBundleRequests.erase(s_listBundleRequests.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
}

// ---------------------------------------------------------------------------------------------
// BundleManager

void BundleManager::Describe(Engine::TypeBuilder<BundleManager>& type) { type.Name("Vireo.BundleManager"); }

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
    if (s_currentStatus == STATUS::INITIALIZED || s_currentStatus == STATUS::ERROR)
        AsyncBundleRequest::UpdateRequests();
}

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
    while (!m_bStartPredownload)
        co_await Engine::WaitFrame {};
    s_currentStatus = STATUS::PREDOWNLOADING;
    co_await CoPreLoadBundle();
    if (s_currentStatus != STATUS::ERROR)
        s_currentStatus = STATUS::INITIALIZED;
}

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
            auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == name; });
            if (row == rows.end() || !row->second)
                DebugEmpty::LogErrorFormat("Can't find '{0}' bundle. wrong bundle info.", name);
            else
                totalPreloadSize += row->second->size;
        }
        ++i;
    }
}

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
    if (s_currentStatus != STATUS::PREDOWNLOADING || maxPreloadCount <= 0)
        return s_currentStatus == STATUS::LOADED_BUNDLEINFO && !m_listPreloadBundles.empty() ? 0.0f : 1.0f;
    float done = float(curPreloadCount) - float(listPreloadRequests.size());
    for (const auto& request : listPreloadRequests)
        done += std::clamp(request->progress(), 0.0f, 1.0f);
    return std::clamp(done / float(maxPreloadCount), 0.0f, 1.0f);
}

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
    for (const auto& name : names)
        UnloadBundle(name, 1);
}

Engine::Routine BundleManager::CoDownloadAllAsync(int iDownloadCapacity)
{
    const size_t capacity = size_t(std::max(1, iDownloadCapacity));
    std::vector<std::shared_ptr<ManagedBundle>> working;
    working.reserve(capacity);
    auto step = [&working] {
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
