#include "platform/bundle/Bundle.h"
#include "platform/bundle/BundleCache.h"
#include "platform/engine/Log.h"
#include "platform/net/WebRequest.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;

class BundleCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PlumeTest::WriteStandardContent(m_content);
        auto result = m_content.Build();
        ASSERT_TRUE(result.ok) << result.error;
        Engine::BundleCache::SetRoot(m_content.Root() / "cache");
        ASSERT_TRUE(Engine::BundleCache::IsReady());
        m_server = std::make_unique<PlumeTest::TestHttpServer>(m_content.StreamingDir());
        ASSERT_TRUE(m_server->IsRunning());
    }
    void TearDown() override { Engine::BundleCache::SetRoot({}); }

    std::string Url(const std::string& bundle) const
    {
        return m_server->BaseUrl() + "/Vireo/AssetBundles/Standalones/" + bundle;
    }
    Engine::Hash128 HashOf(const std::string& bundle) const
    {
        return Engine::Hash128::Compute(*Engine::ReadFileBytes(m_content.PlatformDir() / bundle));
    }
    static bool Finish(const std::shared_ptr<Engine::BundleCacheRequest>& request)
    {
        return PlumeTest::PumpNetworkUntil([&] { return request->IsDone(); });
    }
    size_t CachedFiles() const
    {
        size_t count = 0;
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(Engine::BundleCache::GetRoot(), ec);
             it != fs::recursive_directory_iterator(); ++it)
            count += it->is_regular_file();
        return count;
    }

    PlumeTest::ContentFolder m_content { "cache" };
    std::unique_ptr<PlumeTest::TestHttpServer> m_server;
};

TEST_F(BundleCacheTest, DownloadsOnceThenLoadsFromTheCacheAtOnce)
{
    auto hash = HashOf("Y");
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url("Y"), hash));
    auto first = Engine::BundleCache::LoadFromCacheOrDownload(Url("Y"), hash);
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
    EXPECT_EQ(m_server->CountRequests("/Vireo/AssetBundles/Standalones/Y"), 1u);

    // Another version of the same URL is another cache entry; another URL with the same hash too.
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url("Y"), HashOf("X")));
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(m_server->BaseUrl() + "/other/Y", hash));
}

TEST_F(BundleCacheTest, FailedDownloadsLeaveNothingInTheCache)
{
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
        EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url(c.bundle), c.hash)) << c.bundle;
    }
    EXPECT_EQ(CachedFiles(), 0u) << "no partial or temporary files either";
}

TEST_F(BundleCacheTest, DamagedCacheEntryIsDroppedSoTheNextUseDownloadsAgain)
{
    auto hash = HashOf("X");
    auto path = Engine::BundleCache::PathFor(Url("X"), hash);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "garbage";
    Engine::LogCapture capture;
    auto request = Engine::BundleCache::LoadFromCacheOrDownload(Url("X"), hash);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->GetError(), "") << "a cached bundle that cannot be read ends without error and without bundle";
    EXPECT_EQ(request->GetBundle(), nullptr);
    EXPECT_TRUE(capture.Contains("could not be read from the cache", Engine::LogLevel::Warning));
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(Url("X"), hash));
}

TEST_F(BundleCacheTest, LocalFilesAreReadInPlaceAndNotCopied)
{
    auto local = (m_content.PlatformDir() / "X").string();
    auto request = Engine::BundleCache::LoadFromCacheOrDownload(local, HashOf("X"));
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->GetError(), "");
    ASSERT_NE(request->GetBundle(), nullptr);
    EXPECT_FALSE(Engine::BundleCache::IsVersionCached(local, HashOf("X")));
    EXPECT_EQ(CachedFiles(), 0u);
}

} // namespace
