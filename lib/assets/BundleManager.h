#pragma once
// The bundle manager: knows every bundle of the platform folder from the manifest, where each
// is fetched from and its current version (128-bit hash), and loads bundles on demand with
// reference counting, a bundle's dependencies with it. Cached versions load from the bundle
// cache; others are downloaded (or read from the streaming-assets folder) and cached.
// Owns the manifest, the class-wide registry of ManagedBundles and the start-up status. Main
// thread: downloads run in the request layer and are polled once a frame. A start-up file that
// cannot be fetched or read puts the manager in ERROR with the reason (`error()`), and every
// request still waiting for the start-up ends with it; an unknown bundle name gives none with a
// diagnostic.
#include "lib/assets/AsyncBundleRequest.h"
#include "lib/assets/BundleInfo.h"
#include "lib/assets/BundleSettings.h"
#include "lib/assets/ManagedBundle.h"
#include "lib/lifetime/SingletonComponent.h"
#include "platform/bundle/BundleManifest.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vireo
{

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

    using BundleInfo = Vireo::BundleInfo;
    using BundleListInfo = Vireo::BundleListInfo;
    using ManagedBundle = Vireo::ManagedBundle;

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

} // namespace Vireo
