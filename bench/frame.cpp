// Frame time of the demo scene grown to 300 sprites and 40 text labels, split into the engine's
// own CPU time (events, steps, layout, building the draw list) and the drawing (submitting the
// list, presenting and waiting until the device has drawn it), the process and main-thread CPU time per
// frame, and the start-up time to the first frame.
//
//   build/bin/bench_frame                      headless (offscreen, Mesa's GL)
//   xvfb-run -a build/bin/bench_frame          the windowed runs too (BM_FrameWindowed)
#include "bench/GameBench.h"
#include "bench/CpuTime.h"
#include "game/GameTypes.h"
#include "game/state/SceneMain.h"
#include "platform/system/AppFolders.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Renderer.h"
#include "platform/app/GameApp.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

constexpr int kSprites = 300;
constexpr int kTexts = 40;

/// The benchmark's data folder; made in main, removed when the program ends.
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

Engine::RunOptions Options(const std::filesystem::path& data, bool headless)
{
    return PlumeBench::GameRunOptions(data, "demo", headless);
}

/// Adds sprites and labels under the demo's canvas until it holds kSprites and kTexts, spread
/// over the screen behind the cards.
void GrowScene()
{
    int sprites = 0, texts = 0;
    for (auto* image : Engine::FindComponents<Engine::UIImage>())
        sprites += image->m_sprite ? 1 : 0;
    texts = int(Engine::FindComponents<Engine::UIText>().size());
    Engine::SceneObject* canvas = Engine::FindObject("Canvas");
    auto star = Engine::GetAssets().Load<Engine::Sprite>("demo/icons/star");
    auto* crowd = Engine::SceneObject::Create("Crowd", canvas);
    crowd->AddComponent<Engine::UIRect>()->StretchToParent();
    crowd->SetSiblingIndex(1); // above the background, below the cards
    for (int i = sprites; i < kSprites; ++i)
    {
        auto* object = Engine::SceneObject::Create("Sprite" + std::to_string(i), crowd);
        auto* rect = object->AddComponent<Engine::UIRect>();
        rect->m_anchorMin = rect->m_anchorMax = { 0, 0 };
        rect->m_anchoredPosition = { float(20 + (i * 37) % 680), float(20 + (i * 53) % 1240) };
        rect->m_sizeDelta = { 32, 32 };
        auto* image = object->AddComponent<Engine::UIImage>();
        image->m_sprite = star;
        image->m_color = { 0.5f + 0.5f * float(i % 3) / 2, 0.6f, 0.9f, 0.8f };
        image->m_raycastTarget = false;
    }
    for (int i = texts; i < kTexts; ++i)
    {
        auto* object = Engine::SceneObject::Create("Label" + std::to_string(i), crowd);
        auto* rect = object->AddComponent<Engine::UIRect>();
        rect->m_anchorMin = rect->m_anchorMax = { 0, 0 };
        rect->m_anchoredPosition = { float(100 + (i * 71) % 520), float(30 + (i * 97) % 1220) };
        rect->m_sizeDelta = { 200, 30 };
        auto* text = object->AddComponent<Engine::UIText>();
        text->m_text = "Label " + std::to_string(i) + " 라벨 标签";
        text->m_fontSize = 20;
        text->m_raycastTarget = false;
    }
}

void Frames(benchmark::State& state, bool headless)
{
    PlumeBench::RunDataFolder data("plume-bench-frame");
    Engine::GameApp app(Options(data.Path(), headless));
    std::string error;
    if (!app.Start(error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    if (!headless && app.GetRenderer()->GetMode() == Engine::RenderMode::Headless)
    {
        std::string why = std::string("no display (video driver '") + SDL_GetCurrentVideoDriver() +
                          "'): run the benchmark under xvfb-run for the windowed figures";
        state.SkipWithError(why.c_str());
        return;
    }
    // This benchmark times full redraws; an unchanged frame is otherwise not drawn at all.
    app.GetUI()->m_drawEveryFrame = true;
    app.Frame();
    GrowScene();
    for (int i = 0; i < 30; ++i)
        app.Frame();

    double engine = 0, drawing = 0, build = 0;
    uint64_t rasterized = 0;
    app.GetRenderer()->Finish();
    PlumeBench::CpuClock cpu;
    for (auto _ : state)
    {
        double start = Now();
        app.Frame();
        double queued = Now();
        // A frame counts once the device has drawn it, not when it was queued.
        app.GetRenderer()->Finish();
        double end = Now();
        double total = end - start;
        const Engine::UIFrameTimings& timings = app.GetUI()->GetLastTimings();
        double draw = timings.submitSeconds + timings.presentSeconds + (end - queued);
        engine += total - draw;
        drawing += draw;
        build += timings.buildSeconds;
        rasterized += timings.textRasterized;
    }
    cpu.Add(state);
    double frames = double(state.iterations());
    state.counters["engine_ms"] = engine / frames * 1e3;
    state.counters["drawing_ms"] = drawing / frames * 1e3;
    state.counters["layout_build_ms"] = build / frames * 1e3;
    state.counters["texts_rasterized"] = double(rasterized);
    state.counters["quads"] = app.GetUI()->GetLastTimings().quads;
    state.SetLabel(std::string(app.GetRenderer()->GetBackendName()));
    app.Stop();
    Engine::Reset();
    Engine::AppFolders::Reset();
}

void BM_FrameHeadless(benchmark::State& state) { Frames(state, true); }
void BM_FrameWindowed(benchmark::State& state)
{
    // Under xvfb-run, ask for X11 by name: SDL's own probing may settle on its offscreen driver.
    if (std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "x11", 1);
    Frames(state, false);
    unsetenv("SDL_VIDEODRIVER");
}

void BM_StartupToFirstFrame(benchmark::State& state)
{
    PlumeBench::RunDataFolder data("plume-bench-frame");
    double total = 0, renderer = 0, audio = 0, fonts = 0, scene = 0, frame = 0;
    for (auto _ : state)
    {
        Engine::GameApp app(Options(data.Path(), true));
        std::string error;
        if (!app.Start(error))
        {
            state.SkipWithError(error.c_str());
            return;
        }
        app.Frame();
        const Engine::StartupTimings& t = app.GetStartupTimings();
        total += t.toFirstFrameSeconds;
        renderer += t.rendererSeconds;
        audio += t.audioSeconds;
        fonts += t.fontsSeconds;
        scene += t.sceneSeconds;
        frame += t.firstFrameSeconds;
        state.SetIterationTime(app.GetStartupTimings().toFirstFrameSeconds);
        app.Stop();
        Engine::Reset();
        Engine::AppFolders::Reset();
    }
    double n = double(state.iterations());
    state.counters["to_first_frame_ms"] = total / n * 1e3;
    state.counters["renderer_ms"] = renderer / n * 1e3;
    state.counters["audio_ms"] = audio / n * 1e3;
    state.counters["fonts_ms"] = fonts / n * 1e3;
    state.counters["scene_ms"] = scene / n * 1e3;
    state.counters["first_frame_ms"] = frame / n * 1e3;
}

// Windowed first: a headless renderer leaves SDL on its offscreen video driver for the process.
BENCHMARK(BM_FrameWindowed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameHeadless)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    Plume::RegisterGameTypes();
    return PlumeBench::RunGameBenchmarks(argc, argv);
}
