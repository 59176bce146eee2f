/*
 * Runs the bundle cache against a local HTTP server that serves freshly built content. A request
 * names a URL and the hash its bytes must have; the tests pump the network until it is done, then
 * compare its error, its bundle, the files under the cache root and the number of requests the
 * server saw. Those request counts tell a cache hit from a download. The cache root is global, so
 * it is set before each test and taken away after it.
 */
#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleCache.h"
#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

namespace
{

namespace fs = std::filesystem;

// Gives each test its own built content, a cache root beside it and a server in front of it.
class BundleCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlumeTest::WriteStandardContent(m_content);
        // The build has to succeed before the server starts and before HashOf is used, since both
        // work on the files it writes.
        auto result = m_content.Build();
        ASSERT_TRUE(result.ok) << result.error;
        Engine::BundleCache::SetRoot(m_content.Root() / "cache");
        ASSERT_TRUE(Engine::BundleCache::IsReady());
        m_server = std::make_unique<PlumeTest::TestHttpServer>(m_content.StreamingDir());
        ASSERT_TRUE(m_server->IsRunning());
    }
    // Unsets the global root, so later code does not keep using this test's folder.
    void TearDown() override { Engine::BundleCache::SetRoot({}); }

    std::string Url(const std::string& bundle) const
    {
        return m_server->BaseUrl() + "/Vireo/AssetBundles/Standalones/" + bundle;
    }
    Engine::Hash128 HashOf(const std::string& bundle) const
    {
        // Hashes the built file itself, which is the version a correct manifest would name. The
        // optional is dereferenced directly, so the bundle must exist in the platform folder.
        return Engine::Hash128::Compute(*Engine::ReadFileBytes(m_content.PlatformDir() / bundle));
    }
    static bool Finish(const std::shared_ptr<Engine::BundleCacheRequest>& request)
    {
        // Downloads progress while the network is pumped. Callers assert the result so that they
        // do not go on to inspect an unfinished request.
        return PlumeTest::PumpNetworkUntil([&] { return request->IsDone(); });
    }
    size_t CachedFiles() const
    {
        size_t count = 0;
        std::error_code ec;
        // With an error code instead of exceptions, a root that cannot be opened yields the end
        // iterator, so the count is 0. Directories are walked but add nothing, as only regular
        // files count.
        for (auto it = fs::recursive_directory_iterator(Engine::BundleCache::GetRoot(), ec);
             it != fs::recursive_directory_iterator(); ++it)
            count += it->is_regular_file();
        return count;
    }

    PlumeTest::ContentFolder m_content { "cache" };
    // Declared after the content folder, so it is destroyed first and stops serving before the
    // folder object goes away.
    std::unique_ptr<PlumeTest::TestHttpServer> m_server;
};

TEST_F(BundleCacheTest, DownloadsOnceThenLoadsFromTheCacheAtOnce)
{
    auto hash = HashOf("Y");
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url("Y"), hash));
    auto first = Engine::BundleCache::LoadFromCacheOrDownload(Url("Y"), hash);
    // A download cannot be complete here, because nothing has pumped the network yet.
    EXPECT_FALSE(first->IsDone());
    ASSERT_TRUE(Finish(first));
    EXPECT_EQ(first->GetError(), "");
    EXPECT_FALSE(first->IsFromCache());
    ASSERT_NE(first->GetBundle(), nullptr);
    EXPECT_TRUE(first->GetBundle()->Contains("y/two.txt"));
    EXPECT_TRUE(Engine::BundleCache::IsVersionCached(Url("Y"), hash));
    EXPECT_EQ(m_server->CountRequests("/Vireo/AssetBundles/Standalones/Y"), 1u);

    auto second = Engine::BundleCache::LoadFromCacheOrDownload(Url("Y"), hash);
    EXPECT_TRUE(second->IsDone()) << "a cached version loads at once";
    EXPECT_TRUE(second->IsFromCache());
    ASSERT_NE(second->GetBundle(), nullptr);
    EXPECT_TRUE(second->GetBundle()->Contains("y/two.txt"));
    // The total is still 1, so the second load sent no request of its own.
    EXPECT_EQ(m_server->CountRequests("/Vireo/AssetBundles/Standalones/Y"), 1u);

    // Another version of the same URL is another cache entry; another URL with the same hash too.
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url("Y"), HashOf("X")));
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(m_server->BaseUrl() + "/other/Y", hash));
}

TEST_F(BundleCacheTest, FailedDownloadsLeaveNothingInTheCache)
{
    // One bundle is answered with an error status and one body is cut short; the third case below
    // gets a complete body that belongs to another hash.
    m_server->SetStatus("/Vireo/AssetBundles/Standalones/X", 404);
    m_server->SetTruncated("/Vireo/AssetBundles/Standalones/big");
    struct Case
    {
        std::string bundle;
        Engine::Hash128 hash;
        const char* fragment;
    };
    const Case cases[] = {
        { "X", HashOf("X"), "404" },
        { "big", HashOf("big"), "" },
        { "Y", HashOf("X"), "hash mismatch" }, // the server has another version than the manifest says
    };
    for (const auto& c : cases)
    {
        auto request = Engine::BundleCache::LoadFromCacheOrDownload(Url(c.bundle), c.hash);
        ASSERT_TRUE(Finish(request)) << c.bundle;
        EXPECT_NE(request->GetError(), "") << c.bundle;
        EXPECT_NE(request->GetError().find(c.fragment), std::string::npos) << request->GetError();
        EXPECT_EQ(request->GetBundle(), nullptr) << c.bundle;
        // The key is the pair of URL and expected hash, so this asks about exactly the entry the
        // failed request would have filled.
        EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url(c.bundle), c.hash)) << c.bundle;
    }
    EXPECT_EQ(CachedFiles(), 0u) << "no partial or temporary files either";
}

TEST_F(BundleCacheTest, ADamagedCachedCopyIsReplacedByADownloadInTheSameRequest)
{
    // Each damage is made after a good copy was stored and used in this run, so a copy checked
    // once must still be checked again when it changes.
    using Damage = void (*)(std::vector<uint8_t>&);
    struct Case
    {
        const char* name;
        Damage damage;
        const char* reason;
    };
    // The first two damages keep the file size, so comparing sizes would not find them. Byte 8 is
    // the low byte of the entry count. Even the file that is no bundle and the empty one must
    // report a hash mismatch, so the hash is checked before the contents are parsed.
    const Case cases[] = {
        { "one flipped bit in an asset", [](std::vector<uint8_t>& b) { b[b.size() - 3] ^= 0x10; }, "hash mismatch" },
        { "a flipped entry count", [](std::vector<uint8_t>& b) { b[8] ^= 0x01; }, "hash mismatch" },
        { "bytes appended", [](std::vector<uint8_t>& b) { b.resize(b.size() + 64 * 1024, 0xAB); }, "hash mismatch" },
        { "not a bundle at all", [](std::vector<uint8_t>& b) { b.assign({ 'g', 'a', 'r', 'b' }); }, "hash mismatch" },
        { "an empty file", [](std::vector<uint8_t>& b) { b.clear(); }, "hash mismatch" },
    };
    const auto hash = HashOf("X");
    const auto path = Engine::BundleCache::PathFor(Url("X"), hash);
    const auto good = *Engine::ReadFileBytes(m_content.PlatformDir() / "X");
    // Puts a good copy in place at the cached path, which each round below then overwrites.
    auto stored = Engine::BundleCache::LoadFromCacheOrDownload(Url("X"), hash);
    ASSERT_TRUE(Finish(stored));
    ASSERT_NE(stored->GetBundle(), nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every round starts from the good bytes, so damages do not add up.
        auto damaged = good;
        c.damage(damaged);
        // A later time too, as a rewrite by another program would leave.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(damaged.data()), std::streamsize(damaged.size()));
        // The temporary stream above closes at the end of its statement, so this change of time
        // comes after the last write and is not overwritten by it.
        fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(1));
        // Forgets the requests of earlier rounds, so the count of 1 below belongs to this round
        // alone.
        m_server->ClearRequests();
        Engine::LogCapture capture;
        auto request = Engine::BundleCache::LoadFromCacheOrDownload(Url("X"), hash);
        // Asked before the network is pumped: the damaged copy must already have been turned down
        // when the request is returned.
        EXPECT_FALSE(request->IsFromCache());
        ASSERT_TRUE(Finish(request));
        EXPECT_EQ(request->GetError(), "");
        ASSERT_NE(request->GetBundle(), nullptr);
        EXPECT_TRUE(request->GetBundle()->Contains("x/one.txt"));
        EXPECT_EQ(m_server->CountRequests("/Vireo/AssetBundles/Standalones/X"), 1u) << "downloaded again at once";
        EXPECT_TRUE(capture.Contains(c.reason, Engine::LogLevel::Warning)) << "the reason is given";
        // The repair has to land at the same path, byte for byte, or the next load would download
        // again.
        EXPECT_EQ(*Engine::ReadFileBytes(path), good) << "the cache holds the good copy again";
    }
}

TEST_F(BundleCacheTest, AnIntactCachedCopyIsCheckedOncePerRun)
{
    const auto hash = HashOf("X");
    auto first = Engine::BundleCache::LoadFromCacheOrDownload(Url("X"), hash);
    ASSERT_TRUE(Finish(first));
    for (int i = 0; i < 3; ++i)
    {
        auto again = Engine::BundleCache::LoadFromCacheOrDownload(Url("X"), hash);
        EXPECT_TRUE(again->IsDone());
        EXPECT_TRUE(again->IsFromCache());
        EXPECT_NE(again->GetBundle(), nullptr);
    }
    // The single request is the first download; the three repeats add none.
    EXPECT_EQ(m_server->CountRequests("/Vireo/AssetBundles/Standalones/X"), 1u);
}

TEST_F(BundleCacheTest, ABundleWhoseIndexIsRefusedSaysWhyAndIsNotCached)
{
    // Hash-correct bytes whose index names a path outside the bundle.
    std::vector<uint8_t> bytes { 'P', 'L', 'B', 'N', 1, 0, 0, 0, 1, 0, 0, 0, 5, 0, '.', '.', '/', 'e', 'v' };
    // Sixteen zero bytes supply the entry's 8-byte offset and 8-byte size, which makes the index
    // complete at 19 + 16 = 35 bytes. The name is then the reason for the refusal, not a short
    // file.
    bytes.resize(bytes.size() + 16, 0);
    m_server->SetBody("/Vireo/AssetBundles/Standalones/X", std::string(bytes.begin(), bytes.end()));
    // Computed from the served bytes, so the hash check passes and the index is really parsed.
    auto hash = Engine::Hash128::Compute(bytes);
    auto request = Engine::BundleCache::LoadFromCacheOrDownload(Url("X"), hash);
    ASSERT_TRUE(Finish(request));
    EXPECT_NE(request->GetError().find("unsafe asset name '../ev'"), std::string::npos) << request->GetError();
    // The URL must be in the message too, so that a reader of the log can tell which download was
    // refused.
    EXPECT_NE(request->GetError().find(Url("X")), std::string::npos) << request->GetError();
    EXPECT_EQ(request->GetBundle(), nullptr);
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url("X"), hash));
}

TEST_F(BundleCacheTest, ADownloadPastItsCapIsRefused)
{
    const auto hash = HashOf("big");
    const auto size = Engine::ReadFileBytes(m_content.PlatformDir() / "big")->size();
    // One byte less than the bundle needs, the tightest cap that must still fail.
    auto request = Engine::BundleCache::LoadFromCacheOrDownload(Url("big"), hash, size - 1);
    ASSERT_TRUE(Finish(request));
    EXPECT_NE(request->GetError().find("body larger than"), std::string::npos) << request->GetError();
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url("big"), hash));
    // A cap equal to the size is enough, so the limit is inclusive. The refused attempt must also
    // not stop this second request for the same URL and hash.
    auto exact = Engine::BundleCache::LoadFromCacheOrDownload(Url("big"), hash, size);
    ASSERT_TRUE(Finish(exact));
    EXPECT_EQ(exact->GetError(), "");
}

TEST_F(BundleCacheTest, LocalFilesAreReadInPlaceAndNotCopied)
{
    // A plain path without a URL scheme, which is loaded from where it lies.
    auto local = (m_content.PlatformDir() / "X").string();
    auto request = Engine::BundleCache::LoadFromCacheOrDownload(local, HashOf("X"));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->GetError(), "");
    ASSERT_NE(request->GetBundle(), nullptr);
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(local, HashOf("X")));
    EXPECT_EQ(CachedFiles(), 0u);
}

} // namespace
