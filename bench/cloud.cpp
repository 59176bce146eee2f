// The cloud save with 99 full slots: an upload and a load between two devices of one account,
// through a synced folder and through a WebDAV server (Apache with mod_dav on 127.0.0.1,
// started here when it is installed). Wall time per transfer, from the call to the completion
// event, as the game sees it.
#include "game/state/CharacterData.h"
#include "platform/cloud/folder/FolderTransport.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "platform/cloud/webdav/WebDavTransport.h"
#include "support/CloudServers.h"

#include "BenchTempFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace
{

using namespace Engine;

// A busy character: 40 models placed, each with a speech bubble.
std::string FullSlot(int slot)
{
    // Model ids start at 1000 + slot * 50 and 40 are used, so slots never share an id: slot 2 has
    // 1100 to 1139, slot 3 starts at 1150. The same id appears in all three lists, which ties a
    // model to its position and its message.
    Plume::CharacterData record;
    record.m_iSkinIndex = slot % 5;
    for (int m = 0; m < 40; ++m)
    {
        record.m_listEquippedModelUIDs->push_back(1000 + slot * 50 + m);
        record.m_lstModelPositions->push_back({ 1000 + slot * 50 + m, 12.5f * float(m), -3.25f * float(m) });
        record.m_lstModelMessages->push_back({ 1000 + slot * 50 + m, "a speech bubble of slot " + std::to_string(slot) + " #" + std::to_string(m) });
    }
    return Plume::CustomCloudData::ToCloudString(record);
}

// Two services on one account, each with its own state folder, reaching the same store through the
// transport. The temp folders are declared before the services, so the services are destroyed
// before their folders are removed.
struct Devices
{
    PlumeBench::TempFolder dataA { "plume-bench-cloud-a" }, dataB { "plume-bench-cloud-b" }, folder { "plume-bench-cloud" };
    std::unique_ptr<SyncCloudSave> a, b;
    std::vector<std::shared_ptr<CloudString>> slotsA, slotsB;

    // The factory is called once per device, so each service owns its own transport object; what
    // they share is the folder or server behind it.
    Devices(const std::function<std::unique_ptr<CloudTransport>()>& transport)
    {
        auto open = [&](const std::filesystem::path& data, std::vector<std::shared_ptr<CloudString>>& slots) {
            SyncCloudSaveConfig config;
            config.account = "bench";
            config.transport = transport();
            config.stateFolder = data / "cloud";
            auto service = std::make_unique<SyncCloudSave>(std::move(config));
            for (int i = 0; i < 99; ++i)
            {
                // "saveData" and three digits take 12 bytes with the terminator, so 16 is enough.
                // The keys run from saveData000 to saveData098 and are the same on both devices.
                char key[16];
                std::snprintf(key, sizeof key, "saveData%03d", i);
                slots.push_back(service->DeclareString(key, CloudMergeRule::Latest, ""));
            }
            service->DeclareString("userData", CloudMergeRule::Latest, "");
            service->DeclareInt("cloudPopupCheckNo", CloudMergeRule::Highest, 0);
            service->DeclareCurrency("cloudGem", 0, false);
            service->Initialize(true, true, false);
            return service;
        };
        a = open(dataA.Path(), slotsA);
        b = open(dataB.Path(), slotsB);
        // Only device a is filled; b keeps the empty defaults until it loads.
        for (int i = 0; i < 99; ++i)
            slotsA[i]->SetValue(FullSlot(i));
    }
};

// Seconds the main thread spent in the service's calls (the part a frame pays).
double g_mainSeconds = 0;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Runs one transfer to its end. The handler is added before the call and writes to a local by
// reference, so it must be removed before returning. As ok starts false, a transfer whose
// completion never arrives counts as failed. The waits count towards the benchmark's wall time but
// not towards g_mainSeconds.
bool Transfer(SyncCloudSave& service, bool upload)
{
    bool ok = false;
    auto id = upload ? service.AddSaveComplete([&](bool r) { ok = r; }) : service.AddLoadComplete([&](bool r) { ok = r; });
    double start = Now();
    upload ? service.Upload() : service.Download();
    g_mainSeconds += Now() - start;
    service.WaitIdle();
    start = Now();
    service.DeliverCompletions();
    g_mainSeconds += Now() - start;
    service.WaitIdle(); // the device's own state written after a load
    service.RemoveHandler(id);
    return ok;
}

void Run(benchmark::State& state, const std::function<std::unique_ptr<CloudTransport>()>& transport, bool upload)
{
    Devices devices(transport);
    // Needed in both directions: it gives b something to load, and it keeps the very first upload
    // out of the timed rounds.
    if (!Transfer(*devices.a, true))
    {
        state.SkipWithError("the first upload failed");
        return;
    }
    int round = 0;
    // Drops what the set-up upload added, so the counter covers the timed rounds only.
    g_mainSeconds = 0;
    for (auto _ : state)
    {
        if (upload)
        {
            state.PauseTiming();
            // Round 0 gives slot 0, until then FullSlot(0), the content of FullSlot(1). Building
            // the string is not part of a transfer, so the timer is paused.
            devices.slotsA[round % 99]->SetValue(FullSlot(round % 99 + 1)); // one slot changed, all 99 written
            state.ResumeTiming();
        }
        if (!Transfer(upload ? *devices.a : *devices.b, upload))
            state.SkipWithError("a transfer failed");
        ++round;
    }
    // kAvgIterations divides the total by the iteration count: 0.5 s over 100 rounds shows as 5
    // ms.
    state.counters["main_thread_ms"] = benchmark::Counter(g_mainSeconds * 1000.0, benchmark::Counter::kAvgIterations);
    state.counters["file_kB"] = double(DeviceFile::Encode(devices.a->OwnRecord()).size()) / 1024.0;
}

void BM_CloudFolderUpload99FullSlots(benchmark::State& state)
{
    // Outlives the services, which live inside Run, and is new on each call, so no run finds files
    // of an earlier one.
    PlumeBench::TempFolder shared("plume-bench-shared");
    Run(state, [&] { return std::make_unique<FolderTransport>(shared.Path(), "bench"); }, true);
}

void BM_CloudFolderLoad99FullSlots(benchmark::State& state)
{
    PlumeBench::TempFolder shared("plume-bench-shared");
    Run(state, [&] { return std::make_unique<FolderTransport>(shared.Path(), "bench"); }, false);
}

void WebDav(benchmark::State& state, bool upload)
{
    PlumeTest::DavServer server(PlumeTest::DavServer::Kind::Apache);
    // Start is not tried when there is a reason to skip. An empty reason inside this branch
    // therefore means that Start itself failed.
    if (!server.SkipReason().empty() || !server.Start())
    {
        state.SkipWithError(server.SkipReason().empty() ? "Apache did not start" : server.SkipReason().c_str());
        return;
    }
    Run(state, [&] { return std::make_unique<WebDavTransport>(WebDavSettings { server.Url(), "", "" }, "bench"); }, upload);
}

void BM_CloudWebDavUpload99FullSlots(benchmark::State& state) { WebDav(state, true); }
void BM_CloudWebDavLoad99FullSlots(benchmark::State& state) { WebDav(state, false); }

} // namespace

// Real time, because the main thread mostly waits during a transfer and its CPU time would
// understate the cost.
BENCHMARK(BM_CloudFolderUpload99FullSlots)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudFolderLoad99FullSlots)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudWebDavUpload99FullSlots)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CloudWebDavLoad99FullSlots)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
