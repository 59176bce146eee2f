/*
 * Serves a bundle from disk when the stored copy matches its hash, and otherwise starts a web
 * request whose bytes are checked, parsed and stored later. A cache hit is settled before
 * LoadFromCacheOrDownload returns; a download completes only through polling, where the first
 * IsDone call after the web request ends runs Finish. OpenCached and Finish share a process-wide
 * record of verified files, which spares repeated hashing. That record and the root override have
 * no lock, so the code relies on use from one thread at a time.
 */
#include "platform/bundle/BundleCache.h"

#include "platform/system/AppFolders.h"
#include "platform/bundle/Bundle.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"

#include <map>
#include <system_error>

namespace Engine
{

namespace
{

// An empty path means no override is set, so SetRoot with an empty path brings the default folder
// back.
std::filesystem::path& RootOverride()
{
    static std::filesystem::path root;
    return root;
}

// The split comes before the decoding, so an encoded slash cannot move the point where the name
// starts. A last part "my%20pack" becomes "my pack" for a server URL but stays as written for a
// local one, where a percent sign is an ordinary file name character.
std::string BundleNameOf(const std::string& url)
{
    auto slash = url.find_last_of("/\\");
    std::string last = slash == std::string::npos ? url : url.substr(slash + 1);
    return BundleCache::IsLocalUrl(url) ? last : PercentDecode(last);
}

void Warn(std::string_view text)
{
    if (Log::IsEnabled())
        Log::Write(LogLevel::Warning, text);
}

/// Size and modification time of a file whose bytes matched its hash in this run.
struct Verified
{
    uintmax_t size { 0 };
    std::filesystem::file_time_type time;
};

// Keyed by the path's string form. An entry is added only after the bytes of that file matched
// their hash, and the map starts empty in each process, so every run hashes a file at least once
// before relying on its size and time.
std::map<std::string, Verified>& VerifiedThisRun()
{
    static std::map<std::string, Verified> s_verified;
    return s_verified;
}

/// Opens a cached copy. Its bytes are checked against the hash the first time it is opened in
/// a run, and again whenever its size or time changed since: a damaged or grown file is never
/// used. None with `why` set when the copy is not the bundle it should be.
std::shared_ptr<Bundle> OpenCached(const std::filesystem::path& path, const Hash128& hash, const std::string& name,
                                   std::string& why)
{
    std::error_code ec;
    // Size and time are taken before the bytes are read. If the file is replaced in between, the
    // older stamp is the one recorded, and the next open sees a difference and hashes again. Each
    // step is skipped once an earlier one has failed.
    const auto size = std::filesystem::file_size(path, ec);
    const auto time = ec ? std::filesystem::file_time_type {} : std::filesystem::last_write_time(path, ec);
    auto bytes = ec ? std::nullopt : ReadFileBytes(path);
    if (!bytes)
    {
        why = "cannot be read";
        return nullptr;
    }
    auto& verified = VerifiedThisRun();
    auto known = verified.find(path.string());
    if (known == verified.end() || known->second.size != size || known->second.time != time ||
        bytes->size() != size)
    {
        // The old record goes first, so a mismatch below leaves nothing that would let the next
        // open skip the hash.
        verified.erase(path.string());
        auto actual = Hash128::Compute(*bytes);
        if (actual != hash)
        {
            why = Format("hash mismatch : expected = '{0}', found = '{1}' ({2} bytes)", hash.ToString(),
                         actual.ToString(), bytes->size());
            return nullptr;
        }
        verified[path.string()] = Verified { size, time };
    }
    // A matching record spares only the hashing; the index is parsed on each open.
    return Bundle::FromBytes(name, std::move(*bytes), why);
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
    // The answer comes from this test alone, so an error from creating the folder does not matter
    // if the folder is there anyway.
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

// The folder name is the first 32 of the 64 SHA-256 digits, and the file name is the hash's own 32
// digits plus ".bundle". Versions of one URL therefore sit side by side in one folder. Changing
// this layout makes bundles already stored unreachable.
std::filesystem::path BundleCache::PathFor(const std::string& url, const Hash128& hash)
{
    return GetRoot() / Sha256Hex(url).substr(0, 32) / (hash.ToString() + ".bundle");
}

// Tests only that the file exists; its content is checked when OpenCached reads it.
bool BundleCache::IsVersionCached(const std::string& url, const Hash128& hash)
{
    if (IsLocalUrl(url) || !hash.IsValid())
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(PathFor(url, hash), ec);
}

std::shared_ptr<BundleCacheRequest> BundleCache::LoadFromCacheOrDownload(const std::string& url, const Hash128& hash,
                                                                         uint64_t maxBytes)
{
    auto request = std::shared_ptr<BundleCacheRequest>(new BundleCacheRequest());
    request->m_url = url;
    request->m_hash = hash;
    // For a local file the path stays empty, which later tells Finish not to store the bytes.
    if (!IsLocalUrl(url))
        request->m_cachePath = PathFor(url, hash);

    if (IsVersionCached(url, hash))
    {
        std::string why;
        request->m_bundle = OpenCached(request->m_cachePath, hash, BundleNameOf(url), why);
        if (request->m_bundle)
        {
            request->m_fromCache = true;
            request->m_done = true;
            return request;
        }
        // A damaged copy must not shadow the real one: drop it and fetch the bundle again now.
        Warn(Format("BundleCache: '{0}' could not be read from the cache ({1}); removed and downloaded again.",
                    request->m_cachePath.string(), why));
        std::error_code ec;
        std::filesystem::remove(request->m_cachePath, ec);
        // A copy whose hash matched but whose index was refused still has its record at this
        // point, so it is dropped along with the file.
        VerifiedThisRun().erase(request->m_cachePath.string());
    }
    request->m_web = WebRequest::Get(url, maxBytes);
    return request;
}

// A cache folder that does not exist is no error for remove_all, so clearing an absent cache
// reports true.
bool BundleCache::ClearCache()
{
    std::error_code ec;
    std::filesystem::remove_all(GetRoot(), ec);
    return !ec;
}

// Polling does the work: the call that finds the web request finished also checks, parses and
// stores the bundle, so that one call can take noticeably longer than the others.
bool BundleCacheRequest::IsDone()
{
    if (!m_done && m_web && m_web->IsDone())
        Finish();
    return m_done;
}

// Gives 1 for a failed or released request too, so a full value does not mean that a bundle is
// there.
float BundleCacheRequest::GetProgress()
{
    if (IsDone())
        return 1.0f;
    return m_web ? m_web->GetProgress() : 0.0f;
}

std::shared_ptr<Bundle> BundleCacheRequest::GetBundle()
{
    // Polled for its side effect, so a caller that only asks for the bundle still brings a
    // finished download to its end.
    IsDone();
    return m_bundle;
}

// Needs a web request that has ended. Done is set and m_web emptied first, so every return below
// leaves a finished request that holds either a bundle or an error, and later polls do not come
// here again.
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
    // The bundle owns the downloaded bytes from here on: no second copy of them is made.
    auto bytes = web->TakeBytes();
    web->Release();
    auto actual = Hash128::Compute(bytes);
    // With an all-zero hash there is nothing to compare, so the bytes are accepted as received;
    // the same test further down keeps them out of the cache.
    if (m_hash.IsValid() && actual != m_hash)
    {
        m_error = Format("hash mismatch : url = '{0}', expected = '{1}', received = '{2}' ({3} bytes)", m_url,
                         m_hash.ToString(), actual.ToString(), bytes.size());
        return;
    }
    std::string parseError;
    m_bundle = Bundle::FromBytes(BundleNameOf(m_url), std::move(bytes), parseError);
    if (!m_bundle)
    {
        // Refused (an unsafe or broken index): say what, and keep it out of the cache.
        m_error = Format("{0} : url = '{1}'", parseError, m_url);
        return;
    }
    if (!m_cachePath.empty() && m_hash.IsValid())
    {
        std::string writeError;
        // A failed write costs only the cached copy; the bundle in memory is still handed out.
        if (!WriteFileAtomic(m_cachePath, m_bundle->GetRawBytes(), writeError))
            Warn(Format("BundleCache: {0}; '{1}' stays uncached.", writeError, m_url));
        else
        {
            std::error_code ec;
            auto size = std::filesystem::file_size(m_cachePath, ec);
            auto time = std::filesystem::last_write_time(m_cachePath, ec);
            // These bytes were hashed above, so recording the new file's stamp lets the next open
            // in this run skip the hash.
            if (!ec)
                VerifiedThisRun()[m_cachePath.string()] = Verified { size, time };
        }
    }
}

// Only this request's reference is dropped, so a bundle the caller still holds lives on. Marking
// the request done ends any wait on it.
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
