#pragma once
// One bundle of the manifest: its address, version and load state, with the registry of all of
// them (in manifest order) and the downloads in flight.
#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleCache.h"
#include "platform/bundle/BundleManifest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vireo
{

struct BundleListInfo;
class BundleManager;

/// One bundle of the manifest and its load state.
class ManagedBundle
{
public:
    ManagedBundle(std::string name, Engine::Hash128 hash, std::string url);

    const std::shared_ptr<Engine::Bundle>& assetBundle() const { return m_assetBundle; }
    const std::string& error() const { return m_error; }
    bool isLoadComplete() const { return m_isLoadComplete; }
    const std::vector<std::shared_ptr<ManagedBundle>>& dependencies() const { return m_listDependencies; }
    float downloadProgress() const;
    /// Asks the cache for URL and hash; when cached also marks the bundle load-complete.
    bool IsVersionCached();
    const std::string& name() const { return m_bundleName; }
    const std::string& downloadUrl() const { return m_downloadUrl; }
    void SetExpectedSize(int64_t size) { m_expectedSize = size; }
    const Engine::Hash128& hash() const { return m_hash; }
    int referenceCounter() const { return m_referenceCounter; }
    bool isLoading() const;

    void IncReferenceCounter();
    void DecReferenceCounter(int amount);

    /// Registers every bundle of the manifest; false when a dependency is not registered.
    static bool Init(const std::shared_ptr<Engine::BundleManifest>& bundleManifest,
                     const BundleListInfo* bundleListInfo);
    static void ClearBundles();
    static std::shared_ptr<ManagedBundle> Find(const std::string& bundleName);
    /// References the bundle and its dependencies; none (with a diagnostic) when unknown.
    static std::shared_ptr<ManagedBundle> LoadBundleAsync(const std::string& bundleName);
    static void UpdateBundles();
    static float downloadingProgress() { return s_downloadProgress; }
    static size_t downloadingCount() { return s_listLoadingBundle.size(); }
    /// Registry order (the manifest's).
    static const std::vector<std::shared_ptr<ManagedBundle>>& All() { return s_listManagedBundle; }

private:
    friend class BundleManager;
    bool SetDependencies(const std::vector<std::string>& names);
    void StartDownload();
    bool UpdateDownload();
    void StopDownload();
    void Unload();
    void MarkLoadComplete() { m_isLoadComplete = true; }

    std::string m_bundleName;
    Engine::Hash128 m_hash;
    std::shared_ptr<Engine::Bundle> m_assetBundle;
    int m_referenceCounter { 0 };
    std::string m_error;
    bool m_isLoadComplete { false };
    std::string m_downloadUrl;
    std::shared_ptr<Engine::BundleCacheRequest> m_www;
    /// The size "BundleInfo.txt" lists (0: not listed); a download is capped by it.
    int64_t m_expectedSize { 0 };
    std::vector<std::shared_ptr<ManagedBundle>> m_listDependencies;

    static inline std::map<std::string, std::shared_ptr<ManagedBundle>> s_dictManagedBundle;
    static inline std::vector<std::shared_ptr<ManagedBundle>> s_listManagedBundle;
    static inline std::vector<std::shared_ptr<ManagedBundle>> s_listLoadingBundle;
    static inline float s_downloadProgress { 0 };
};

} // namespace Vireo
