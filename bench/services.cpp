// What an analytics event and a remote-configuration lookup cost the main thread: LogEvent
// formats the event and appends one line to the journal (no flush); a lookup reads the kept
// values under their lock.
#include "BenchTempFolder.h"

#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/file/FileIO.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "platform/services/ServiceHost.h"

#include <benchmark/benchmark.h>

namespace
{

using Vireo::ServiceConfig;
using Vireo::ServiceManager;

struct Services
{
    // With an empty argument no configuration file is written.
    explicit Services(const std::string& kept = {})
    {
        Engine::Reset();
        previous = Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
        Engine::AppFolders::SetPersistentDataPath(folder.Path());
        Engine::ServiceSettings::SetConfigUrlOverride("");
        // Written before InitServices(), so the values are already on disk when the services
        // start.
        if (!kept.empty())
            Engine::FileIO::WriteAtomic(Engine::ServiceHost::ConfigFolder(folder.Path()) / "config.json", kept);
        ServiceManager::InitServices();
        ServiceManager::WaitForStart();
        // No frame loop runs in this program, so the update is made by hand once the start has
        // finished.
        ServiceManager::isInitialized.Update();
    }
    // Puts the global state back, ending with the preferences store that the constructor replaced.
    // The temporary folder is a member, so it outlives this body and is still there while the
    // engine resets.
    ~Services()
    {
        Engine::Reset();
        Engine::ServiceSettings::SetConfigUrlOverride(std::nullopt);
        Engine::AppFolders::Reset();
        Engine::Prefs::SetStore(std::move(previous));
    }
    PlumeBench::TempFolder folder { "plume-bench-services" };
    std::unique_ptr<Engine::PrefsStore> previous;
};

// The parameter list is built inside the loop, so its cost is part of the figure.
void BM_LogEventWithTwoParameters(benchmark::State& state)
{
    Services services;
    for (auto _ : state)
        ServiceManager::Analytics::LogEvent("RewardVideo_Rewarded", { { "RewardType", "GEM" }, { "ButtonName", "Home" } });
}
BENCHMARK(BM_LogEventWithTwoParameters);

void BM_ConfigLookups(benchmark::State& state)
{
    Services services(R"({"values": {"VALID_CLIENT_VERSION": "1.2.0", "GEMS": "12"}})");
    ServiceConfig::Initialize(nullptr);
    // The fetch is waited for and its callbacks raised before timing starts, leaving only lookups
    // in the loop.
    ServiceManager::s_serviceInstance()->Config().WaitForFetch();
    ServiceConfig::RaiseQueuedCallbacks();
    for (auto _ : state)
    {
        // One iteration makes both calls, so the reported time covers the pair.
        benchmark::DoNotOptimize(ServiceConfig::GetInt("GEMS", 0));
        benchmark::DoNotOptimize(ServiceConfig::CheckClientVersion());
    }
}
BENCHMARK(BM_ConfigLookups);

} // namespace

BENCHMARK_MAIN();
