#pragma once
// The bundle manager: knows every bundle of the platform folder from the manifest, where each
// is fetched from and its current version (128-bit hash), and loads bundles on demand with
// reference counting, a bundle's dependencies with it. Cached versions load from the bundle
// cache; others are downloaded (or read from the streaming-assets folder) and cached.
#include "lib/assets/AsyncRequest.h"
#include "lib/lifetime/SingletonComponent.h"
#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleCache.h"
#include "platform/bundle/BundleManifest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vireo
{

/// Settings from the built-in text resource "Vireo.BundleSettings" (JSON). A missing
/// resource gives empty values.
struct BundleSettings
{
    static constexpr const char* RESOURCE_NAME = "Vireo.BundleSettings";

    std::string downloadBaseUrl;
    int preDownloadCapacity { 0 };
    bool loadFromStreamingAssets { false };

    static BundleSettings Load();
    /// Reads the JSON text; members that are missing or of the wrong kind keep their empty value.
    static BundleSettings FromJson(const std::string& text);
};

class AsyncBundleRequest;

class BundleManager : public SingletonComponent<BundleManager>
{
public:
    enum class PLATFROM
    {
        Standalones = 0,
        WebGL = 1,
        Android = 2,
        iOS = 3,
        NONE = 4,
    };
    enum class STATUS
    {
        NONE = 0,
        INITIALIZE_STARTED = 1,
        LOADING_MANIFEST = 2,
        LOADED_BUNDLEINFO = 3,
        PREDOWNLOADING = 4,
        INITIALIZED = 5,
        ERROR = 6,
    };
    static const char* ToString(PLATFROM platform);
    static const char* ToString(STATUS status);

    /// One row of "BundleInfo.txt".
    struct BundleInfo
    {
        static constexpr const char* FILE_NAME = "BundleInfo.txt";
        std::string name;
        bool preload { false };
        int64_t size { 0 };
        uint32_t crc { 0 };

        /// Rows in file order (a null row stays, as none); none with `error` naming the bundle
        /// and the member when the text is not a table of well-typed rows.
        using Table = std::vector<std::pair<std::string, std::optional<BundleInfo>>>;
        static std::optional<Table> ParseTable(std::string_view text, std::string& error);
    };

    /// "BundleListInfo.txt": bundles taken from the streaming-assets folder.
    struct BundleListInfo
    {
        static constexpr const char* FILE_NAME = "BundleListInfo.txt";
        std::vector<std::string> streamingBundleList;
        bool IsStreamingBundle(const std::string& bundleName) const;
        void Clear() { streamingBundleList.clear(); }
        /// None with `error` naming the member when the text is not such an object.
        static std::optional<BundleListInfo> Parse(std::string_view text, std::string& error);
    };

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

    static void Describe(Engine::TypeBuilder<BundleManager>& type);

    static void InitManager(bool autoPredownload);
    void Initialize();
    static void ClearManager();
    void Clear();
    void StartPredownload() { m_bStartPredownload = true; }
    /// Share of the preload done, 0..1: finished bundles plus the progress of those in flight
    /// over the number to preload (1 when there is nothing to preload).
    float preloadProgress() const;
    void DownloadAllBundles();
    void SetError(std::string errorMsg);

    static std::shared_ptr<AsyncBundleRequest> LoadBundleAsync(const std::string& bundleName);
    static std::shared_ptr<Engine::Bundle> LoadBundle(const std::string& bundleName);
    static void UnloadBundle(const std::string& bundleName, int counter);

    /// The start-up text files are small: a body past this is refused, not read whole.
    static constexpr uint64_t MAX_INFO_FILE_BYTES = 4ull << 20;
    static constexpr uint64_t MAX_MANIFEST_BYTES = 16ull << 20;
    /// `fileName` is percent-escaped when the folder is a URL, so it reaches a server as itself.
    static std::string GetDownloadUrl(const std::string& fileName);
    static std::string GetStreamingUrl(const std::string& fileName, PLATFROM ePlatform);
    static std::string CombineUrl(const std::string& path1, const std::string& path2);
    static PLATFROM RuntimeBundlePlatform();

    static STATUS currentStatus() { return s_currentStatus; }
    static const std::string& error() { return s_error; }
    static bool isInitialized() { return s_currentStatus == STATUS::INITIALIZED; }
    static bool isError() { return s_currentStatus == STATUS::ERROR; }
    static bool isReadyPredownload() { return s_currentStatus == STATUS::LOADED_BUNDLEINFO; }
    static const std::string& customDownloadURL() { return s_customDownloadUrl; }
    /// Must be set before the manager wakes.
    static void setCustomDownloadURL(std::string url) { s_customDownloadUrl = std::move(url); }
    static const std::string& downloadPlatformUrl() { return s_downloadPlatformUrl; }

    const BundleSettings& settings() const { return m_settings; }
    PLATFROM currentPlatform() const { return m_currentPlatform; }
    const std::vector<std::string>& preloadBundles() const { return m_listPreloadBundles; }
    const std::optional<BundleListInfo>& bundleListInfo() const { return m_bundleListInfo; }
    const std::shared_ptr<Engine::BundleManifest>& bundleManifest() const { return m_bundleManifest; }

    int curPreloadCount { 0 };
    int maxPreloadCount { 0 };
    int64_t totalPreloadSize { 0 };
    int64_t totalDownloadSize { 0 };
    std::vector<std::shared_ptr<AsyncBundleRequest>> listPreloadRequests;

protected:
    void OnCreated() override;
    void StartStep() override { Initialize(); }
    void FrameStep() override;

private:
    Engine::Routine CoInitialize();
    Engine::Routine CoLoadBundleManifest();
    Engine::Routine CoLoadBundleInfo();
    Engine::Routine CoPreLoadBundle();
    Engine::Routine CoDownloadAllAsync(int iDownloadCapacity);
    void RecursiveAddPreloadBundle(const std::string& bundleName);
    void UpdatePreloadRequests();
    static void EnsureResetHook();

    BundleSettings m_settings;
    PLATFROM m_currentPlatform { PLATFROM::NONE };
    std::shared_ptr<Engine::BundleManifest> m_bundleManifest;
    bool m_bStartPredownload { false };
    std::optional<BundleListInfo> m_bundleListInfo;
    std::vector<std::string> m_listPreloadBundles;
    std::vector<std::string> m_listDependCheckedBundles;

    static inline std::string s_downloadPlatformUrl;
    static inline std::string s_customDownloadUrl;
    static inline bool s_autoPredownload { true };
    static inline STATUS s_currentStatus { STATUS::NONE };
    static inline std::string s_error;
};

/// A request for one bundle (and its dependencies), polled once per frame until loaded.
class AsyncBundleRequest : public AsyncRequest, public std::enable_shared_from_this<AsyncBundleRequest>
{
public:
    /// Makes the request; it joins the queue unless it is done at once.
    static std::shared_ptr<AsyncBundleRequest> Create(std::string bundleName);

    const std::string& name() const { return m_bundleName; }
    const std::shared_ptr<BundleManager::ManagedBundle>& managedBundle() const { return m_managedBundle; }
    /// The resolved bundle's loaded bundle, or null.
    std::shared_ptr<Engine::Bundle> assetBundle() const
    {
        return m_managedBundle ? m_managedBundle->assetBundle() : nullptr;
    }

    void Update();

    static void UpdateRequests();
    static void ClearRequests() { s_listBundleRequests.clear(); }
    static size_t QueueSize() { return s_listBundleRequests.size(); }

private:
    explicit AsyncBundleRequest(std::string bundleName) : m_bundleName(std::move(bundleName)) {}

    std::string m_bundleName;
    std::shared_ptr<BundleManager::ManagedBundle> m_managedBundle;
    bool m_updated { false };

    static inline std::vector<std::shared_ptr<AsyncBundleRequest>> s_listBundleRequests;
};

} // namespace Vireo
