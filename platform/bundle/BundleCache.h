#pragma once
// The bundle cache: downloaded bundles kept on disk, keyed by URL and 128-bit hash, under a
// folder of the persistent data folder. A URL's folder is named by the SHA-256 of the URL, so
// no part of a URL ever becomes a path. Bytes enter the cache only after their hash matched,
// and through an atomic rename, so the cache never holds a partial or wrong version.
//
// Local files (streaming assets) are read in place and not copied into the cache.
#include "platform/bundle/Hash128.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine
{

class Bundle;
class WebRequest;

/// A cache-or-download request: done at once when the version is cached, otherwise a
/// download whose bytes are checked and stored. Polled once per frame like a web request.
class BundleCacheRequest : public Waitable
{
public:
    bool KeepWaiting() override { return !IsDone(); }
    bool IsDone();
    float GetProgress();
    /// Empty unless the download failed, the bytes did not match the hash or were not a bundle.
    const std::string& GetError() const { return m_error; }
    /// The loaded bundle once done; null on error or when the stored bytes are not a bundle.
    std::shared_ptr<Bundle> GetBundle();
    /// Whether the bundle came from the cache without a download (known at once).
    bool IsFromCache() const { return m_fromCache; }
    /// Stops a running download and drops the bundle reference.
    void Release();

private:
    friend class BundleCache;
    void Finish();

    std::string m_url;
    Hash128 m_hash;
    std::filesystem::path m_cachePath; // empty for local files
    std::shared_ptr<WebRequest> m_web;
    std::shared_ptr<Bundle> m_bundle;
    std::string m_error;
    bool m_done { false };
    bool m_fromCache { false };
};

class BundleCache
{
public:
    /// The cache folder; by default "BundleCache" under the persistent data folder.
    static std::filesystem::path GetRoot();
    static void SetRoot(std::filesystem::path root);
    /// Whether the cache folder exists or could be made.
    static bool IsReady();

    /// Whether `url` at `hash` is stored (never true for local files).
    static bool IsVersionCached(const std::string& url, const Hash128& hash);
    /// Loads from the cache at once when stored and intact, otherwise downloads (at most
    /// `maxBytes`), checks and stores. A stored copy that fails its check is removed and
    /// downloaded again by the same request.
    static std::shared_ptr<BundleCacheRequest> LoadFromCacheOrDownload(const std::string& url, const Hash128& hash,
                                                                       uint64_t maxBytes = DEFAULT_MAX_BYTES);
    static constexpr uint64_t DEFAULT_MAX_BYTES = 1ull << 30;
    /// Removes every stored bundle.
    static bool ClearCache();
    /// Where `url` at `hash` is (or would be) stored.
    static std::filesystem::path PathFor(const std::string& url, const Hash128& hash);
    /// Whether `url` names a local file rather than a server.
    static bool IsLocalUrl(const std::string& url);
};

} // namespace Engine
