/*
 * Keeps the class-wide registry of bundles and takes each one through a reference-counted load.
 * Init() fills the registry from the manifest and then links dependencies; LoadBundleAsync()
 * counts a reference on the dependencies and on the bundle itself. The first reference opens a
 * cache request: a cached bundle is ready at once, while a download joins the loading list, which
 * UpdateBundles() has to poll until it ends. When the count falls back to zero, the request is
 * dropped and the bundle unloaded.
 */
#include "lib/assets/ManagedBundle.h"

#include "lib/assets/BundleManager.h"
#include "lib/core/DebugEmpty.h"
#include "platform/bundle/SafeName.h"

#include <algorithm>

namespace Vireo
{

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
    // Only the step from 0 to 1 starts a load; later references share the bundle or the download
    // already under way.
    int before = m_referenceCounter++;
    if (before <= 0)
        StartDownload();
}

void ManagedBundle::DecReferenceCounter(int amount)
{
    if (m_referenceCounter == 0)
        return;
    // An amount above the count is clamped: 2 minus 5 gives -3, which becomes 0 and unloads. The
    // dependencies' counts are not touched here.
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
        // IsVersionCached() may have set the flag a moment ago, so a load that turned into a
        // download has to take it back until UpdateDownload() sees the end.
        m_isLoadComplete = false;
        if (!isLoading())
            s_listLoadingBundle.push_back(Find(m_bundleName));
    }
    else
    {
        // A cached bundle is taken over right here and never enters the loading list, so it needs
        // no polling.
        m_assetBundle = m_www->GetBundle();
        m_www->Release();
        m_www.reset();
    }
}

bool ManagedBundle::UpdateDownload()
{
    // True is returned just once, on the poll that finds the request finished; UpdateBundles()
    // takes it as the sign to drop the bundle from the loading list.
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
    // Set after a failure too: complete means that the attempt has ended, and error() tells
    // whether it gave a bundle.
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
    // Starting from an empty registry keeps a repeated Init() from listing bundles twice.
    ClearBundles();
    if (!bundleManifest)
        return false;
    const auto platform = BundleManager::RuntimeBundlePlatform();
    for (const auto& name : bundleManifest->GetAllBundles())
    {
        // The manifest already refuses unsafe names; checked again because a URL is made of it.
        if (!Engine::IsSafeFileName(name))
        {
            DebugEmpty::LogErrorFormat("ManagedBundle.Init() : '{0}' is not a valid bundle name.", name);
            return false;
        }
        std::string url = bundleListInfo && bundleListInfo->IsStreamingBundle(name) ? BundleManager::GetStreamingUrl(name, platform)
                                                                                    : BundleManager::GetDownloadUrl(name);
        auto bundle = std::make_shared<ManagedBundle>(name, bundleManifest->GetBundleHash(name), std::move(url));
        s_dictManagedBundle[name] = bundle;
        s_listManagedBundle.push_back(bundle);
    }
    // Linking needs a second pass, because a bundle may depend on one that stands later in the
    // manifest and is not registered until the first pass ends.
    for (const auto& bundle : s_listManagedBundle)
        if (!bundle->SetDependencies(bundleManifest->GetAllDependencies(bundle->m_bundleName)))
            return false;
    return true;
}

void ManagedBundle::ClearBundles()
{
    // StopDownload() erases from the loading list, so the loop walks a copy of it.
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
    // One level is enough to walk only because the list holds what GetAllDependencies() gave; the
    // dependencies' own lists are not followed.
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
        // The local shared pointer keeps the bundle alive while its list entry is erased. After an
        // erase the next entry slides into slot i, so i moves on only when nothing was removed.
        auto bundle = s_listLoadingBundle[i];
        if (bundle->UpdateDownload())
            s_listLoadingBundle.erase(s_listLoadingBundle.begin() + std::ptrdiff_t(i));
        else
        {
            sum += bundle->m_www ? bundle->m_www->GetProgress() : 0.0f;
            ++i;
        }
    }
    // The mean covers just the downloads still running: 0.5 and 0.25 give 0.375. Finished ones
    // drop out of it, and an empty list reads as 1.
    s_downloadProgress = s_listLoadingBundle.empty() ? 1.0f : sum / float(s_listLoadingBundle.size());
}

} // namespace Vireo
