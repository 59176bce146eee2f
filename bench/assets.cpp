// Cold start of the asset layer: bundle manager and asset manager brought up as the start-up
// component does, then one asset loaded from every bundle. Once from the streaming-assets folder
// (the game's default, offline), once from a server whose bundles are already in the cache
// (only the three start-up files travel).
#include "lib/assets/AssetManager.h"
#include "lib/assets/BundleManager.h"
#include "platform/system/AppFolders.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/bundle/BundleCache.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/net/WebRequest.h"
#include "tests/support/ContentFixture.h"
#include "tests/support/TestHttpServer.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

namespace
{

constexpr int BUNDLES = 24;
// 24 bundles of 8 files at 16 KiB each make 3 MiB of content.
constexpr int ASSETS_PER_BUNDLE = 8;

// An empty component, there only to give ColdStart something to start its routine on.
class Host : public Engine::Component
{
};

// Bundles built once and a server over the built result. The server is declared after the folder,
// so it is destroyed first, while the files it serves still exist.
struct Content
{
    PlumeTest::ContentFolder folder { "bench" };
    std::unique_ptr<PlumeTest::TestHttpServer> server;

    Content()
    {
        std::string list;
        for (int b = 0; b < BUNDLES; ++b)
        {
            // The bundles form a chain: b0 stands alone, b1 depends on b0, and so on, so b23 has
            // all the others behind it.
            list += b > 0 ? Engine::Format("bundle b{0} depends=b{1}\n", b, b - 1) : Engine::Format("bundle b{0}\n", b);
            list += Engine::Format("  b{0}/\n", b);
            for (int a = 0; a < ASSETS_PER_BUNDLE; ++a)
                folder.Write(Engine::Format("b{0}/asset{1}.txt", b, a),
                             std::string(16 * 1024, char('a' + a)));
        }
        folder.Write("bundles.txt", list);
        if (!folder.Build().ok)
            std::abort();
        // Needs the output of Build, so it can only start after the build has succeeded.
        server = std::make_unique<PlumeTest::TestHttpServer>(folder.StreamingDir());
    }

    // Both modes write the same file, so each call replaces the mode chosen before. The temporary
    // stream closes at the end of the statement, which leaves the file complete on return.
    void Settings(bool streaming) const
    {
        std::filesystem::create_directories(folder.Root() / "resources");
        std::ofstream(folder.Root() / "resources" / "Vireo.BundleSettings.json")
            << (streaming ? std::string(R"({ "loadFromStreamingAssets": true, "preDownloadCapacity": 4 })")
                          : R"({ "downloadBaseUrl": ")" + server->BaseUrl() +
                                R"(/Vireo/AssetBundles", "preDownloadCapacity": 4 })");
    }
};

Content& GetContent()
{
    // Built on the first call, which comes from Prepare outside the timed stretch, so building the
    // bundles is not measured. Both benchmarks then share it.
    static Content content;
    return content;
}

// Puts the engine back to a state before start-up, with the settings written before ColdStart
// brings the asset layer up. It does not clear the bundle cache, which the cached benchmark relies
// on.
void Prepare(bool streaming)
{
    Engine::Reset();
    auto& content = GetContent();
    Engine::AppFolders::SetContentPath(content.folder.Root());
    Engine::AppFolders::SetPersistentDataPath(content.folder.Root() / "data");
    Engine::UseBuiltInResources();
    content.Settings(streaming);
}

// Gives up after 100000 frames without saying so, so callers must check the outcome themselves.
// The predicate can run twice per frame and should be cheap and free of side effects.
template <typename Predicate>
void StepUntil(Predicate done)
{
    for (int frame = 0; frame < 100000 && !done(); ++frame)
    {
        Engine::Step();
        // Waits only while requests are running; otherwise the next step follows at once, so idle
        // time does not inflate the result.
        if (!done() && Engine::WebRequest::RunningCount() > 0)
            Engine::WebRequest::WaitForActivity(1);
    }
}

/// Brings the asset layer up and loads one asset of every bundle; answers whether all worked.
bool ColdStart()
{
    auto* host = Engine::SceneObject::Create("SceneMain")->AddComponent<Host>();
    (void)host->StartRoutine(Vireo::AssetManager::CoInitializeAssetLayer());
    // Stops on an error as well, or a failed start would step through all 100000 frames.
    StepUntil([] { return Vireo::AssetManager::isInitialized() || Vireo::AssetManager::isError(); });
    if (!Vireo::AssetManager::isInitialized())
        return false;
    // All 24 requests are issued before the first step, so the loads can overlap.
    std::vector<std::shared_ptr<Vireo::AssetRequest<Engine::TextAsset>>> requests;
    for (int b = 0; b < BUNDLES; ++b)
        requests.push_back(Vireo::AssetManager::LoadAssetAsync<Engine::TextAsset>(Engine::Format("b{0}/asset0", b)));
    StepUntil([&] {
        for (const auto& request : requests)
            if (!request->isDone())
                return false;
        return true;
    });
    // A finished request may still have no asset, so being done does not count as success.
    for (const auto& request : requests)
        if (!request->asset())
            return false;
    return true;
}

void BM_ColdStartFromStreamingAssets(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Resetting the engine and rewriting the settings stay outside the measured time.
        state.PauseTiming();
        Prepare(true);
        state.ResumeTiming();
        if (!ColdStart())
            state.SkipWithError("the asset layer did not start");
    }
    Engine::Reset();
}
BENCHMARK(BM_ColdStartFromStreamingAssets)->Unit(benchmark::kMillisecond);

void BM_ColdStartFromCache(benchmark::State& state)
{
    // First start: fills the cache.
    Prepare(false);
    // Empties the cache once per run of this function, so the untimed start below must download
    // the bundles and the timed starts find them cached.
    Engine::BundleCache::ClearCache();
    if (!ColdStart())
        state.SkipWithError("the first start did not work");
    for (auto _ : state)
    {
        state.PauseTiming();
        Prepare(false);
        state.ResumeTiming();
        if (!ColdStart())
            state.SkipWithError("the asset layer did not start");
    }
    // Leaves no engine state from the last start behind for whatever runs next.
    Engine::Reset();
}
BENCHMARK(BM_ColdStartFromCache)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
