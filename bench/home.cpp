// The home scene: the engine's CPU time per frame in each panel with a fully dressed character
// (drawing excluded: submit and present are the renderer's), the bag with a full grid of live
// icons, and the start-up to the first drawn home frame on a warm start (fonts and art cached).
#include "bench/GameBench.h"
#include "bench/CpuTime.h"
#include "game/GameTypes.h"
#include "game/screens/UIHome.h"
#include "game/state/UserManager.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/app/GameApp.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>

namespace
{

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

Engine::RunOptions Options(const std::filesystem::path& data) { return PlumeBench::GameRunOptions(data, "home"); }

/// Owns every model and wears one of each part, so the character and the bag are full.
void DressFully()
{
    const auto& parts = Plume::UserManager::characterParts();
    if (!parts)
        return;
    for (const auto& model : parts->listModels())
        if (!Plume::UserManager::IsInBag(model->uniqueID()))
        {
            Plume::UserManager::AddUserGem(model->price());
            Plume::UserManager::AddBagItem(model->uniqueID(), -1);
        }
    std::set<const Plume::PartData*> worn;
    for (const auto& model : parts->listModels())
        if (model->partData() && worn.insert(model->partData().get()).second)
            Plume::UserManager::RequestEquipParts(model, nullptr);
}

void Panel(benchmark::State& state, Plume::UIHome::STATE panel)
{
    PlumeBench::RunDataFolder data("plume-bench-home");
    Engine::GameApp app(Options(data.Path()));
    std::string error;
    if (!app.Start(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    // Every frame drawn, as while a panel animates; drawing itself is subtracted below.
    app.GetUI()->m_drawEveryFrame = true;
    for (int i = 0; i < 150; ++i) // past the title overlay
        app.Frame();
    DressFully();
    Plume::UIHome::state(panel);
    for (int i = 0; i < 60; ++i) // past the panel's motion and the live icons' first frames
        app.Frame();
    double wall = 0, engineWall = 0, threadCpu = 0, engineCpu = 0, build = 0;
    for (auto _ : state)
    {
        const double start = Now(), startCpu = PlumeBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        app.Frame();
        const double frameCpu = PlumeBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - startCpu;
        const double frameWall = Now() - start;
        const Engine::UIFrameTimings& timings = app.GetUI()->GetLastTimings();
        wall += frameWall;
        engineWall += frameWall - timings.submitSeconds - timings.presentSeconds;
        threadCpu += frameCpu;
        engineCpu += frameCpu - timings.drawCpuSeconds;
        build += timings.buildSeconds;
    }
    const double frames = double(state.iterations());
    // engine_cpu_ms is the figure held to the target: the main thread's CPU time per frame
    // without handing the draw list to the device and presenting it.
    state.counters["engine_cpu_ms"] = engineCpu / frames * 1e3;
    state.counters["engine_wall_ms"] = engineWall / frames * 1e3;
    state.counters["build_ms"] = build / frames * 1e3;
    state.counters["main_thread_cpu_ms"] = threadCpu / frames * 1e3;
    state.counters["frame_wall_ms"] = wall / frames * 1e3;
    state.counters["quads"] = app.GetUI()->GetLastTimings().quads;
    app.Stop();
    Engine::Reset();
    Engine::AppFolders::Reset();
}

void BM_HomePanel(benchmark::State& state) { Panel(state, Plume::UIHome::STATE::HOME); }
void BM_BagPanel(benchmark::State& state) { Panel(state, Plume::UIHome::STATE::BAG); }
void BM_ShopPanel(benchmark::State& state) { Panel(state, Plume::UIHome::STATE::SHOP); }
void BM_WardrobePanel(benchmark::State& state) { Panel(state, Plume::UIHome::STATE::WARDROBE); }

void BM_StartupToFirstHomeFrame(benchmark::State& state)
{
    PlumeBench::RunDataFolder data("plume-bench-home");
    double total = 0;
    for (auto _ : state)
    {
        Engine::GameApp app(Options(data.Path()));
        std::string error;
        if (!app.Start(error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        app.Frame();
        total += app.GetStartupTimings().toFirstFrameSeconds;
        state.SetIterationTime(app.GetStartupTimings().toFirstFrameSeconds);
        app.Stop();
        Engine::Reset();
        Engine::AppFolders::Reset();
    }
    state.counters["to_first_frame_ms"] = total / double(state.iterations()) * 1e3;
}

BENCHMARK(BM_HomePanel)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_BagPanel)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_ShopPanel)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_WardrobePanel)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_StartupToFirstHomeFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    Plume::RegisterGameTypes();
    return PlumeBench::RunGameBenchmarks(argc, argv);
}
