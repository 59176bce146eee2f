/*
 * Runs the bundle manager against a real HTTP server and checks what it loads, caches, counts and
 * reports. A typical test starts the manager, issues requests, steps frames until they are done,
 * and then compares reference counters, cache entries and the server's request log. The standard
 * content supplies a dependency chain: "bundle" needs X and Y, and Y needs X, while "ui" is read
 * from the local folder. Server overrides and extra content have to be in place before
 * InitBundles() or InitManager() for start-up to see them.
 */
#include "tests/lib/assets/AssetsFixture.h"

#include <gtest/gtest.h>

namespace
{

using Vireo::BundleManager;
using ManagedBundle = Vireo::BundleManager::ManagedBundle;

class BundleManagerTest : public PlumeTest::AssetsFixture
{
protected:
    std::shared_ptr<Vireo::AsyncBundleRequest> Request(const std::string& name)
    {
        return BundleManager::LoadBundleAsync(name);
    }
    // True means that the request ended, not that it succeeded; error() tells the two apart.
    bool Finish(const std::shared_ptr<Vireo::AsyncBundleRequest>& request)
    {
        return StepUntil([&] { return request->isDone(); });
    }
    // Answers -1 for a bundle the manager does not know, which keeps that case apart from a known
    // bundle with 0 references.
    static int Counter(const std::string& name)
    {
        auto bundle = ManagedBundle::Find(name);
        return bundle ? bundle->referenceCounter() : -1;
    }
    static bool Loaded(const std::string& name)
    {
        auto bundle = ManagedBundle::Find(name);
        return bundle && bundle->assetBundle();
    }
    // Counts the requests for bundles by leaving out the three start-up files, which are fetched
    // at each start. Each comparison chain adds 1 or 0 to the count.
    size_t BundleRequests() const
    {
        size_t count = 0;
        for (const auto& path : m_server->Requests())
            count += path != BundlePath("BundleListInfo.txt") && path != BundlePath("BundleInfo.txt") &&
                     path != BundlePath("Standalones");
        return count;
    }
};

// Covers both lives of a downloaded bundle. The first start fetches "bundle" with X and Y over
// HTTP, and the second finds all three in the cache under the persistent data folder, which
// survives the engine reset.
TEST_F(BundleManagerTest, FirstStartDownloadsAndCachesAndARestartLoadsFromTheCache)
{
    ASSERT_TRUE(InitBundles());
    ASSERT_TRUE(BundleManager::isInitialized()) << BundleManager::error();
    EXPECT_EQ(BundleManager::downloadPlatformUrl(), m_server->BaseUrl() + "/Vireo/AssetBundles/Standalones");
    EXPECT_EQ(BundleManager::Instance()->currentPlatform(), BundleManager::PLATFROM::Standalones);
    EXPECT_EQ(BundleRequests(), 0u) << "bundles load on first use, never before";
    // Nothing cached yet: every bundle but the streaming one counts towards the download size.
    int64_t expected = 0;
    // "ui" is left out because it comes from the local folder and so adds nothing to the download
    // size.
    for (const char* name : { "vireo_assetinfo", "X", "Y", "bundle", "big", "tpl" })
        expected += int64_t(BundleBytes(name).size());
    EXPECT_EQ(BundleManager::Instance()->totalDownloadSize, expected);

    auto request = Request("bundle");
    // No frame has been stepped yet, so an uncached bundle cannot be done here.
    EXPECT_FALSE(request->isDone());
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "");
    ASSERT_NE(request->assetBundle(), nullptr);
    EXPECT_TRUE(request->assetBundle()->Contains("b/main.txt"));
    EXPECT_FLOAT_EQ(request->progress(), 1.0f);
    // One request for "bundle" also brings in its dependencies, each fetched exactly once although
    // X is needed by both "bundle" and Y.
    EXPECT_EQ(m_server->CountRequests(BundlePath("X")), 1u);
    EXPECT_EQ(m_server->CountRequests(BundlePath("Y")), 1u);
    EXPECT_EQ(m_server->CountRequests(BundlePath("bundle")), 1u);
    EXPECT_FLOAT_EQ(ManagedBundle::downloadingProgress(), 1.0f);

    // Restart: a fresh engine and manager over the same persistent data folder.
    Engine::Reset();
    // The reset also concerns the application folders, so they are set again before the manager
    // starts. The content folder is the same one, and with it the cache.
    PointFolders();
    // Clears the log of the first start, so that the counts below belong to the restart alone.
    m_server->ClearRequests();
    ASSERT_TRUE(InitBundles());
    ASSERT_TRUE(BundleManager::isInitialized()) << BundleManager::error();
    EXPECT_EQ(m_server->CountRequests(BundlePath("BundleListInfo.txt")), 1u) << "start-up files are fetched anew";
    EXPECT_EQ(m_server->CountRequests(BundlePath("Standalones")), 1u);
    EXPECT_EQ(m_server->CountRequests(BundlePath("BundleInfo.txt")), 1u);
    int64_t stillToFetch = 0;
    // X, Y and "bundle" were cached by the first start, so three of the six sizes summed before
    // remain.
    for (const char* name : { "vireo_assetinfo", "big", "tpl" })
        stillToFetch += int64_t(BundleBytes(name).size());
    EXPECT_EQ(BundleManager::Instance()->totalDownloadSize, stillToFetch);
    EXPECT_NE(BundleManager::LoadBundle("bundle"), nullptr) << "a cached bundle loads synchronously";
    auto again = Request("bundle");
    EXPECT_TRUE(again->isDone()) << "cached: done at construction";
    EXPECT_NE(again->assetBundle(), nullptr);
    EXPECT_EQ(BundleRequests(), 0u) << "no request for cached bundles";
}

// Traces the counters through a shared dependency. Each request for "bundle" adds one reference to
// "bundle", X and Y, so two requests give 2, 2 and 2. X is not counted a second time for being
// needed by Y as well. The request for Y then raises Y and X to 3.
TEST_F(BundleManagerTest, DependenciesAreHeldOncePerHolderAndReleasedWithIt)
{
    ASSERT_TRUE(InitBundles());
    auto first = Request("bundle");
    auto second = Request("bundle");
    ASSERT_TRUE(Finish(first) && Finish(second));
    EXPECT_EQ(Counter("bundle"), 2);
    EXPECT_EQ(Counter("X"), 2);
    EXPECT_EQ(Counter("Y"), 2);
    auto y = Request("Y"); // Y holds X for itself as well
    ASSERT_TRUE(Finish(y));
    EXPECT_EQ(Counter("Y"), 3);
    EXPECT_EQ(Counter("X"), 3);

    // Each call gives back one reference on "bundle" and one on each dependency. After both,
    // "bundle" is at 0 and unloaded, while X and Y stand at 3 - 2 = 1.
    BundleManager::UnloadBundle("bundle", 1);
    BundleManager::UnloadBundle("bundle", 1);
    EXPECT_FALSE(Loaded("bundle"));
    EXPECT_EQ(Counter("bundle"), 0);
    EXPECT_TRUE(Loaded("X")) << "X is still held through Y";
    EXPECT_EQ(Counter("X"), 1);
    // Y's last reference takes its hold on X along, so both reach 0 and unload together.
    BundleManager::UnloadBundle("Y", 1);
    EXPECT_FALSE(Loaded("Y"));
    EXPECT_FALSE(Loaded("X"));
    EXPECT_EQ(Counter("X"), 0);

    // A new first reference loads again (now from the cache, at once).
    EXPECT_NE(BundleManager::LoadBundle("Y"), nullptr);
    EXPECT_TRUE(Loaded("X"));
    // Still the one download from the start of the test: unloading frees the memory object but
    // leaves the cached file.
    EXPECT_EQ(m_server->CountRequests(BundlePath("X")), 1u);
}

// Probes the limits of the counter: releasing at 0, sharing a running download, and releasing more
// than is held.
TEST_F(BundleManagerTest, ReferenceCountEdges)
{
    ASSERT_TRUE(InitBundles());
    auto bundle = ManagedBundle::Find("X");
    ASSERT_NE(bundle, nullptr);
    bundle->DecReferenceCounter(1);
    EXPECT_EQ(bundle->referenceCounter(), 0) << "nothing below zero";
    auto a = Request("X");
    auto b = Request("X");
    EXPECT_EQ(bundle->referenceCounter(), 2);
    EXPECT_EQ(ManagedBundle::downloadingCount(), 1u) << "two requests, one download";
    // A synchronous load does not wait for the running download; it gives null instead.
    EXPECT_EQ(BundleManager::LoadBundle("X"), nullptr);
    ASSERT_TRUE(Finish(a) && Finish(b));
    EXPECT_EQ(m_server->CountRequests(BundlePath("X")), 1u);
    // Two requests hold X, yet 3 are released. The counter stops at 0 and the bundle unloads just
    // as it would after an exact release.
    bundle->DecReferenceCounter(3);
    EXPECT_EQ(bundle->referenceCounter(), 0);
    EXPECT_EQ(bundle->assetBundle(), nullptr);
    EXPECT_TRUE(bundle->isLoadComplete()) << "load-complete stays";
}

// Separates two refusals of the synchronous load: a bundle that is known but still downloading,
// and a name that the manifest does not have. Each logs its own error and gives null.
TEST_F(BundleManagerTest, LoadBundleWhileDownloadingIsRefused)
{
    ASSERT_TRUE(InitBundles());
    Engine::LogCapture capture;
    auto request = Request("big");
    EXPECT_EQ(BundleManager::LoadBundle("big"), nullptr);
    EXPECT_TRUE(capture.Contains("LoadBundle() is failed. 'big' is not loaded yet.", Engine::LogLevel::Error));
    EXPECT_EQ(BundleManager::LoadBundle("nope"), nullptr);
    EXPECT_TRUE(capture.Contains("LoadBundle() is failed. 'nope' is not exist bundle.", Engine::LogLevel::Error));
    // The manager is initialised, so an unknown name can be rejected at once, without stepping a
    // frame.
    auto unknown = Request("nope");
    EXPECT_TRUE(unknown->isDone());
    EXPECT_EQ(unknown->error(), "first Update() is failed. m_bundleName = 'nope'");
    ASSERT_TRUE(Finish(request));
}

// Drives three kinds of failure: an HTTP error on X, a body for "big" that breaks off, and for
// "tpl" a complete, readable bundle with the wrong hash. Afterwards it checks how long an error
// lasts and what clears it.
TEST_F(BundleManagerTest, FailedDownloadsEndInTheErrorStateAndLeaveTheCacheClean)
{
    m_server->SetStatus(BundlePath("X"), 404);
    m_server->SetTruncated(BundlePath("big"));
    auto xBytes = BundleBytes("X");
    // X's bytes form a valid bundle, so the hash comparison is what has to catch the swap.
    m_server->SetBody(BundlePath("tpl"), std::string(xBytes.begin(), xBytes.end())); // another version
    ASSERT_TRUE(InitBundles());

    struct Case
    {
        const char* bundle;
        // The bundle whose download fails. It differs from the requested one when a dependency is
        // at fault.
        const char* failing;
        // Text expected within the request's error. An empty fragment is found in any string, so
        // for "big" just the check for a non-empty error counts.
        const char* fragment;
    };
    const Case cases[] = {
        { "X", "X", "404" },
        { "Y", "X", "404" }, // a dependency's failure ends the dependent's request too
        { "big", "big", "" },
        { "tpl", "tpl", "hash mismatch" },
    };
    for (const auto& c : cases)
    {
        auto request = Request(c.bundle);
        ASSERT_TRUE(Finish(request)) << c.bundle;
        EXPECT_NE(request->error(), "") << c.bundle;
        EXPECT_NE(request->error().find(c.fragment), std::string::npos) << c.bundle << ": " << request->error();
        auto failing = ManagedBundle::Find(c.failing);
        // Wrapping one side in std::string compares the names as text, not as pointers. When the
        // request names the failing bundle itself, both must carry the same error text.
        EXPECT_EQ(failing->error(), c.bundle == std::string(c.failing) ? request->error() : failing->error());
        EXPECT_TRUE(failing->isLoadComplete());
        EXPECT_EQ(failing->assetBundle(), nullptr);
        // The cache is asked by URL and hash together, so this proves that no entry was stored for
        // the expected version.
        EXPECT_FALSE(Engine::BundleCache::IsVersionCached(failing->downloadUrl(), failing->hash())) << c.failing;
    }
    // The error lasts while references are held; a new first reference tries again.
    m_server->ClearOverrides();
    // The server would answer correctly now, and the request handles from the loop are gone. The
    // references they took on X remain, however, so this request joins the failed load and gets
    // its error.
    auto retry = Request("X");
    ASSERT_TRUE(Finish(retry));
    EXPECT_NE(retry->error(), "") << "X is still referenced by the failed requests";
    // More than X can hold at this point, which brings the counter to 0 whatever the exact count.
    // The next request is then a first reference and downloads again.
    BundleManager::UnloadBundle("X", 100);
    auto fresh = Request("X");
    ASSERT_TRUE(Finish(fresh));
    EXPECT_EQ(fresh->error(), "");
    EXPECT_TRUE(Engine::BundleCache::IsVersionCached(ManagedBundle::Find("X")->downloadUrl(),
                                                     ManagedBundle::Find("X")->hash()));
}

// Feeds one bad start-up file at a time and expects the manager to end in the error state with a
// message that names the cause. Each row runs on a fresh engine, since the manager of the row
// before has already failed.
TEST_F(BundleManagerTest, StartUpFileFailuresSetTheErrorState)
{
    struct Case
    {
        std::string path;
        std::string body; // empty: answer 404
        // A part of the expected message, searched for within the manager's error.
        std::string error;
    };
    const std::string base = m_server->BaseUrl() + PLATFORM_PATH;
    // Wraps manifest text in a readable bundle under the asset name the manager looks for. The
    // failure then comes from the manifest's content and not from the bundle around it.
    auto manifestBundle = [](const std::string& text) {
        Engine::BundleWriter writer;
        writer.Add(Engine::BundleManifest::MANIFEST_ASSET_NAME, std::vector<uint8_t>(text.begin(), text.end()));
        auto bytes = writer.Build();
        return std::string(bytes.begin(), bytes.end());
    };
    // A well-formed hash, so that the rows using it fail on the dependency cycle and not on the
    // hash.
    const std::string hash = Engine::Hash128::Compute(std::vector<uint8_t> { 1 }).ToString();
    // The first part of the message tells how far start-up came. Bytes that are no bundle give
    // "failed download manifest", while a readable bundle with a bad manifest gives "failed load
    // manifest". Positions in the messages count from 0, so "item 1" is the number 3 in ["X",3].
    const Case cases[] = {
        // Wrongly typed members end in ERROR naming the file and the member, never in a
        // manager that looks initialised with rows or bundles quietly dropped.
        { BundlePath("BundleInfo.txt"), R"({"X":{"preload":"yes","size":1}})",
          "'BundleInfo.txt' bundle 'X', member 'preload' must be true or false (is string)" },
        { BundlePath("BundleInfo.txt"), R"({"X":{"size":"12"}})", "'BundleInfo.txt' bundle 'X', member 'size'" },
        { BundlePath("BundleInfo.txt"), R"({"X":{"size":-1}})", "member 'size'" },
        { BundlePath("BundleInfo.txt"), R"({"X":7})", "'BundleInfo.txt' bundle 'X' is a number" },
        { BundlePath("BundleListInfo.txt"), R"({"streamingBundleList":"X"})",
          "failed read BundleListInfo.txt - " + base + "BundleListInfo.txt : member 'streamingBundleList'" },
        { BundlePath("BundleListInfo.txt"), R"({"streamingBundleList":["X",3]})", "item 1 must be a bundle name" },
        { BundlePath("Standalones"), manifestBundle(R"({"version":"1","bundles":[]})"),
          "failed load manifest - " + base + "Standalones" },
        { BundlePath("Standalones"), manifestBundle(R"({"version":"1","bundles":[]})"),
          "manifest member 'version' must be the number 1 (is string)" },
        { BundlePath("Standalones"), manifestBundle(R"({"version":1,"bundles":[{"name":"X","hash":7}]})"),
          "manifest bundle 0, member 'hash' must be a string (is number)" },
        { BundlePath("Standalones"),
          manifestBundle(R"({"version":1,"bundles":[{"name":"a","hash":")" + hash + R"(","dependencies":["b"]},)" +
                         R"({"name":"b","hash":")" + hash + R"(","dependencies":["a"]}]})"),
          "bundle 'a' depends on itself through its dependencies" },
        { BundlePath("BundleListInfo.txt"), "", "404" },
        { BundlePath("Standalones"), "", "404" },
        { BundlePath("Standalones"), "not a bundle", "failed download manifest - " + base + "Standalones" },
        { BundlePath("BundleInfo.txt"), "", "404" },
        { BundlePath("BundleInfo.txt"), "[1, 2]", "failed download bundleInfo - " + base + "BundleInfo.txt" },
    };
    for (const auto& c : cases)
    {
        Engine::Reset();
        PointFolders();
        // The overrides of the previous row would otherwise still apply and could fail start-up
        // before this row's file is read.
        m_server->ClearOverrides();
        if (c.body.empty())
            m_server->SetStatus(c.path, 404);
        else
            m_server->SetBody(c.path, c.body);
        ASSERT_TRUE(InitBundles()) << c.path;
        // InitBundles() also answers true for a good start, so the error state has to be checked
        // separately.
        EXPECT_TRUE(BundleManager::isError()) << c.path;
        EXPECT_NE(BundleManager::error().find(c.error), std::string::npos) << c.path << ": " << BundleManager::error();
        // Requests made after the failure end at once with the manager's error.
        auto request = Request("X");
        EXPECT_TRUE(request->isDone());
        EXPECT_NE(request->error().find("new AsyncBundleRequest() is failed. m_bundleName = 'X'"), std::string::npos);
    }
}

// Issues a request right after InitManager(), before a frame has run. It must neither fail nor be
// lost, but finish once the manager has read its start-up files.
TEST_F(BundleManagerTest, RequestsMadeBeforeInitialisationWaitInTheQueue)
{
    BundleManager::InitManager(false);
    auto early = Request("X");
    EXPECT_FALSE(early->isDone());
    EXPECT_EQ(Counter("X"), -1) << "nothing resolved before the manifest is read";
    ASSERT_TRUE(Finish(early));
    EXPECT_EQ(early->error(), "");
    // The queued request takes its reference when it is finally resolved, and takes it once.
    EXPECT_EQ(Counter("X"), 1);
}

// In this mode the platform URL is a plain folder path and no server is needed, not even for the
// start-up files.
TEST_F(BundleManagerTest, StreamingAssetsModeReadsEverythingLocally)
{
    UseStreamingAssets();
    // Stopping the server proves the point: any HTTP request would now fail. From here on m_server
    // is null, so helpers that read its request log cannot be used.
    m_server.reset(); // offline
    ASSERT_TRUE(InitBundles());
    ASSERT_TRUE(BundleManager::isInitialized()) << BundleManager::error();
    EXPECT_EQ(BundleManager::downloadPlatformUrl(),
              (m_content.StreamingDir() / "Vireo" / "AssetBundles" / "Standalones").string());
    auto request = Request("bundle");
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "");
    EXPECT_NE(request->assetBundle(), nullptr);
    // The streaming list sends "ui" to the streaming folder in any mode.
    EXPECT_EQ(ManagedBundle::Find("ui")->downloadUrl(), BundleManager::GetStreamingUrl("ui", BundleManager::PLATFROM::Standalones));
}

// Here the server is running and is the normal source, yet a bundle on the streaming list resolves
// to a file path and leaves no trace in the request log.
TEST_F(BundleManagerTest, StreamingListBundlesComeFromTheLocalFolder)
{
    ASSERT_TRUE(InitBundles());
    auto ui = ManagedBundle::Find("ui");
    EXPECT_EQ(ui->downloadUrl(), (m_content.PlatformDir() / "ui").string());
    auto request = Request("ui");
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(m_server->CountRequests(BundlePath("ui")), 0u);
}

// Follows the optional download step during start-up: the manager works out the list, pauses until
// it is told to start, fetches the bundles into the cache and then gives up its references.
TEST_F(BundleManagerTest, PreloadWaitsForStartThenFillsTheCacheAndKeepsNothing)
{
    m_content.Write("bundles.txt", ReadContent("bundles.txt") + "bundle pre depends=Y preload\n  pre.txt\n");
    m_content.Write("pre.txt", "preloaded");
    // The server serves the folder that the build writes to, so the rebuilt content is available
    // without restarting it.
    ASSERT_TRUE(m_content.Build().ok);
    // InitBundles() would not do here: it waits for the initialised or error state, and the
    // manager stays short of both until StartPredownload() is called.
    BundleManager::InitManager(false);
    ASSERT_TRUE(StepUntil([] { return BundleManager::isReadyPredownload() || BundleManager::isError(); }));
    ASSERT_TRUE(BundleManager::isReadyPredownload()) << BundleManager::error();
    // Only "pre" is marked for preloading. Its dependency Y and Y's dependency X join the list,
    // placed ahead of the bundles that need them.
    EXPECT_EQ(BundleManager::Instance()->preloadBundles(), (std::vector<std::string> { "X", "Y", "pre" }));
    EXPECT_EQ(BundleManager::Instance()->totalPreloadSize,
              int64_t(BundleBytes("X").size() + BundleBytes("Y").size() + BundleBytes("pre").size()));
    StepFrames(3);
    EXPECT_TRUE(BundleManager::isReadyPredownload()) << "waits for StartPredownload";
    BundleManager::Instance()->StartPredownload();
    ASSERT_TRUE(StepUntil([] { return BundleManager::isInitialized() || BundleManager::isError(); }));
    ASSERT_TRUE(BundleManager::isInitialized()) << BundleManager::error();
    EXPECT_EQ(BundleManager::Instance()->curPreloadCount, 3);
    // The bundles end up on disk but not in memory: no references, no loaded object, and a cache
    // entry for the current hash.
    for (const char* name : { "X", "Y", "pre" })
    {
        auto bundle = ManagedBundle::Find(name);
        EXPECT_EQ(bundle->referenceCounter(), 0) << name;
        EXPECT_EQ(bundle->assetBundle(), nullptr) << name;
        EXPECT_TRUE(Engine::BundleCache::IsVersionCached(bundle->downloadUrl(), bundle->hash())) << name;
    }
}

TEST_F(BundleManagerTest, DownloadAllBundlesCachesEveryBundle)
{
    ASSERT_TRUE(InitBundles());
    BundleManager::Instance()->DownloadAllBundles();
    // Both conditions are needed. A counter of 0 is also what an untouched bundle has, and
    // load-complete alone may hold while the download still keeps its reference.
    ASSERT_TRUE(StepUntil([] {
        for (const auto& bundle : ManagedBundle::All())
            if (!bundle->isLoadComplete() || bundle->referenceCounter() != 0)
                return false;
        return true;
    }));
    for (const auto& bundle : ManagedBundle::All())
    {
        // "ui" is read from the local folder, so nothing is claimed about a cache entry for it.
        if (bundle->name() != "ui")
        {
            EXPECT_TRUE(Engine::BundleCache::IsVersionCached(bundle->downloadUrl(), bundle->hash())) << bundle->name();
        }
    }
}

// Maps system names to bundle folders by overriding the reported name; TearDown() removes the
// override. The three desktop systems share one folder, and an unknown system gives NONE along
// with a log entry.
TEST_F(BundleManagerTest, PlatformFolders)
{
    Engine::LogCapture capture;
    struct Case
    {
        const char* system;
        BundleManager::PLATFROM platform;
    };
    const Case cases[] = {
        { "Linux", BundleManager::PLATFROM::Standalones },   { "Windows", BundleManager::PLATFROM::Standalones },
        { "Mac OS X", BundleManager::PLATFROM::Standalones }, { "Android", BundleManager::PLATFROM::Android },
        { "iOS", BundleManager::PLATFROM::iOS },               { "Emscripten", BundleManager::PLATFROM::NONE },
    };
    for (const auto& c : cases)
    {
        Engine::SetRuntimePlatformNameOverride(c.system);
        EXPECT_EQ(BundleManager::RuntimeBundlePlatform(), c.platform) << c.system;
    }
    EXPECT_TRUE(capture.Contains("BundleManager.GetRuntimePlatform - Not supported platform! = Emscripten"));
    EXPECT_STREQ(BundleManager::ToString(BundleManager::PLATFROM::NONE), "NONE");
    EXPECT_EQ(BundleManager::CombineUrl("a", "b"), "a/b");
}

// Settings fall back member by member: the number given for the URL yields an empty string, while
// the valid capacity of 3 beside it is kept. Text that is no JSON gives all defaults and an error
// in the log.
TEST_F(BundleManagerTest, SettingsReadWhatIsThereAndDefaultTheRest)
{
    auto settings = Vireo::BundleSettings::FromJson(R"({ "downloadBaseUrl": 5, "preDownloadCapacity": 3 })");
    EXPECT_EQ(settings.downloadBaseUrl, "");
    EXPECT_EQ(settings.preDownloadCapacity, 3);
    EXPECT_FALSE(settings.loadFromStreamingAssets);
    Engine::LogCapture capture;
    EXPECT_EQ(Vireo::BundleSettings::FromJson("nope").preDownloadCapacity, 0);
    EXPECT_TRUE(capture.Contains("BundleSettings.Load() is failed", Engine::LogLevel::Error));
    std::filesystem::remove(m_content.Root() / "resources" / "Vireo.BundleSettings.json");
    // Drops resources that are already loaded, so that Load() has to look for the deleted file
    // instead of answering from memory.
    Engine::GetAssets().UnloadAll();
    auto missing = Vireo::BundleSettings::Load();
    EXPECT_EQ(missing.downloadBaseUrl, "");
    EXPECT_FALSE(missing.loadFromStreamingAssets);
}

TEST_F(BundleManagerTest, UnsafeNamesInTheManifestAreRefused)
{
    // A manifest naming a bundle outside the folder never becomes a URL.
    std::string error;
    // The hash is well-formed, which leaves the name as the one thing to refuse.
    auto hash = Engine::Hash128::Compute(std::vector<uint8_t> { 1 });
    std::string text = R"({"version":1,"bundles":[{"name":"../../etc","hash":")" + hash.ToString() + R"("}]})";
    Engine::BundleWriter writer;
    writer.Add(Engine::BundleManifest::MANIFEST_ASSET_NAME, std::vector<uint8_t>(text.begin(), text.end()));
    auto bytes = writer.Build();
    m_server->SetBody(BundlePath("Standalones"), std::string(bytes.begin(), bytes.end()));
    ASSERT_TRUE(InitBundles());
    EXPECT_TRUE(BundleManager::isError());
    EXPECT_NE(BundleManager::error().find("failed load manifest"), std::string::npos) << BundleManager::error();
}

// Follows an awkward bundle name through the build, the URL, the server and the cache. If '?' were
// left as it is, the server would be asked for "odd"; if just the '%' were, it would be asked for
// "odd?v=1A".
TEST_F(BundleManagerTest, NamesWithUrlCharactersAreFetchedAsThemselves)
{
    // '?' would start a query and "%41" would reach the server as "A"; the
    // server decodes paths as real ones do. A decoy holds what a wrongly escaped name asks for.
    const std::string odd = "odd?v=1%41";
    m_content.Write("bundles.txt", ReadContent("bundles.txt") + "bundle " + odd + "\n  odd/note.txt\n");
    m_content.Write("odd/note.txt", "the odd one");
    auto built = m_content.Build();
    ASSERT_TRUE(built.ok) << built.error;
    // Confirms that the build kept the name unchanged on disk; the request counts below would mean
    // little otherwise.
    ASSERT_TRUE(std::filesystem::exists(m_content.PlatformDir() / odd));
    for (const char* decoy : { "odd", "odd?v=1A" })
        std::ofstream(m_content.PlatformDir() / decoy, std::ios::binary) << "not a bundle";

    ASSERT_TRUE(InitBundles());
    ASSERT_TRUE(BundleManager::isInitialized()) << BundleManager::error();
    auto request = Request(odd);
    ASSERT_TRUE(Finish(request));
    EXPECT_EQ(request->error(), "");
    ASSERT_NE(request->assetBundle(), nullptr);
    std::string error;
    // The asset is stored as "odd/note.txt" and is found here without its extension.
    auto note = request->assetBundle()->LoadAsset<Engine::TextAsset>("odd/note", error);
    ASSERT_NE(note, nullptr) << error;
    EXPECT_EQ(note->GetText(), "the odd one");
    // The log is compared with the unescaped name, so one hit here and none for the decoys shows
    // that the escaping survived the round trip.
    EXPECT_EQ(m_server->CountRequests(BundlePath(odd)), 1u);
    EXPECT_EQ(m_server->CountRequests(BundlePath("odd")), 0u);
    EXPECT_EQ(m_server->CountRequests(BundlePath("odd?v=1A")), 0u);

    // Cached under its own name: a restart loads it without asking the server.
    Engine::Reset();
    PointFolders();
    m_server->ClearRequests();
    ASSERT_TRUE(InitBundles());
    EXPECT_NE(BundleManager::LoadBundle(odd), nullptr);
    EXPECT_EQ(m_server->CountRequests(BundlePath(odd)), 0u);
}

} // namespace

namespace
{

// Stands apart from BundleManagerTest and uses the asset fixture directly, without the helpers
// defined there.
class BundleProgressTest : public PlumeTest::AssetsFixture
{
};

TEST_F(BundleProgressTest, ProgressAveragesTheBundleAndItsDependencies)
{
    ASSERT_TRUE(InitBundles());
    // A bundle whose one dependency is loaded and whose own download is halfway shows 0.75.
    auto x = BundleManager::LoadBundleAsync("X");
    ASSERT_TRUE(StepUntil([&] { return x->isDone(); }));
    m_server->SetStalled(BundlePath("Y"));
    auto y = BundleManager::LoadBundleAsync("Y");
    auto bundle = Vireo::BundleManager::ManagedBundle::Find("Y");
    // The server sends half the body (rounded down) and holds the rest.
    ASSERT_TRUE(StepUntil([&] { return bundle->downloadProgress() > 0.4f; }));
    Engine::Step();
    // Read once and used in both checks, so that the request's progress is compared with the same
    // value it was computed from.
    const float half = bundle->downloadProgress();
    EXPECT_NEAR(half, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(y->progress(), (1.0f + half) / 2); // about 0.75
    EXPECT_FALSE(y->isDone());

    // Without this the second half would not arrive and the wait below would time out.
    m_server->ReleaseStalled();
    ASSERT_TRUE(StepUntil([&] { return y->isDone(); }));
    EXPECT_FLOAT_EQ(y->progress(), 1.0f);
}

} // namespace
