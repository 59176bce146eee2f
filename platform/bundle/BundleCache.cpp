#include "platform/bundle/BundleCache.h"

#include "platform/app/AppFolders.h"
#include "platform/bundle/Bundle.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"

#include <system_error>

namespace Engine
{

namespace
{

std::filesystem::path& RootOverride()
{
    static std::filesystem::path root;
    return root;
}

std::string BundleNameOf(const std::string& url)
{
    auto slash = url.find_last_of("/\\");
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

void Warn(std::string_view text)
{
    if (Log::IsEnabled())
        Log::Write(LogLevel::Warning, text);
}

} // namespace

std::filesystem::path BundleCache::GetRoot()
{
    if (!RootOverride().empty())
        return RootOverride();
    return AppFolders::PersistentDataPath() / "BundleCache";
}

void BundleCache::SetRoot(std::filesystem::path root) { RootOverride() = std::move(root); }

bool BundleCache::IsReady()
{
    std::error_code ec;
    auto root = GetRoot();
    std::filesystem::create_directories(root, ec);
    return std::filesystem::is_directory(root, ec);
}

bool BundleCache::IsLocalUrl(const std::string& url)
{
    auto scheme = url.find("://");
    if (scheme == std::string::npos)
        return true;
    std::string lower = url.substr(0, scheme);
    for (auto& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower == "file";
}

std::filesystem::path BundleCache::PathFor(const std::string& url, const Hash128& hash)
{
    return GetRoot() / Sha256Hex(url).substr(0, 32) / (hash.ToString() + ".bundle");
}

bool BundleCache::IsVersionCached(const std::string& url, const Hash128& hash)
{
    if (IsLocalUrl(url) || !hash.IsValid())
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFor(url, hash), ec);
}

std::shared_ptr<BundleCacheRequest> BundleCache::LoadFromCacheOrDownload(const std::string& url, const Hash128& hash)
{
    auto request = std::shared_ptr<BundleCacheRequest>(new BundleCacheRequest());
    request->m_url = url;
    request->m_hash = hash;
    if (!IsLocalUrl(url))
        request->m_cachePath = PathFor(url, hash);

    if (IsVersionCached(url, hash))
    {
        request->m_fromCache = true;
        request->m_done = true;
        std::string error;
        auto bytes = ReadFileBytes(request->m_cachePath);
        if (bytes)
            request->m_bundle = Bundle::FromBytes(BundleNameOf(url), std::move(*bytes), error);
        if (!request->m_bundle)
        {
            // A damaged copy must not shadow the real one for ever: drop it so the next
            // first use downloads again.
            Warn(Format("BundleCache: '{0}' could not be read from the cache ({1}); removed.",
                        request->m_cachePath.string(), error));
            std::error_code ec;
            std::filesystem::remove(request->m_cachePath, ec);
        }
        return request;
    }
    request->m_web = WebRequest::Get(url);
    return request;
}

bool BundleCache::ClearCache()
{
    std::error_code ec;
    std::filesystem::remove_all(GetRoot(), ec);
    return !ec;
}

bool BundleCacheRequest::IsDone()
{
    if (!m_done && m_web && m_web->IsDone())
        Finish();
    return m_done;
}

float BundleCacheRequest::GetProgress()
{
    if (IsDone())
        return 1.0f;
    return m_web ? m_web->GetProgress() : 0.0f;
}

std::shared_ptr<Bundle> BundleCacheRequest::GetBundle()
{
    IsDone();
    return m_bundle;
}

void BundleCacheRequest::Finish()
{
    m_done = true;
    auto web = std::move(m_web);
    if (!web->GetError().empty())
    {
        m_error = web->GetError();
        web->Release();
        return;
    }
    const auto& bytes = web->GetBytes();
    auto actual = Hash128::Compute(bytes);
    if (m_hash.IsValid() && actual != m_hash)
    {
        m_error = Format("hash mismatch : url = '{0}', expected = '{1}', received = '{2}' ({3} bytes)", m_url,
                         m_hash.ToString(), actual.ToString(), bytes.size());
        web->Release();
        return;
    }
    if (!m_cachePath.empty() && m_hash.IsValid())
    {
        std::string writeError;
        if (!WriteFileAtomic(m_cachePath, bytes, writeError))
            Warn(Format("BundleCache: {0}; '{1}' stays uncached.", writeError, m_url));
    }
    std::string parseError;
    m_bundle = Bundle::FromBytes(BundleNameOf(m_url), std::vector<uint8_t>(bytes.begin(), bytes.end()), parseError);
    if (!m_bundle)
        Warn(Format("BundleCache: {0}", parseError));
    web->Release();
}

void BundleCacheRequest::Release()
{
    if (m_web)
    {
        m_web->Release();
        m_web.reset();
    }
    m_done = true;
    m_bundle.reset();
}

} // namespace Engine
