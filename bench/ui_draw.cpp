// Drawing cost of a screen with 300 tinted sprites and 40 text labels, headless on Mesa's GL:
// the UI's own CPU work (layout and building the draw list) apart from the drawing (submit and
// the device finishing the frame), and the cost of a frame where text changes.
#include "bench/CpuTime.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

struct Scene
{
    std::unique_ptr<Engine::Renderer> renderer;
    Engine::FontLibrary fonts;
    std::unique_ptr<Engine::UISystem> ui;
    std::vector<Engine::UIText*> labels;

    Scene()
    {
        Engine::Reset();
        Engine::RendererSettings settings;
        settings.mode = Engine::RenderMode::Headless;
        renderer = Engine::CreateRenderer(settings);
        fonts.Initialize(Engine::FontSettings {});
        ui = std::make_unique<Engine::UISystem>(renderer.get(), &fonts);
        ui->m_drawEveryFrame = true; // times the drawing of every frame
        Engine::Screen::SetSize(720, 1280);

        Engine::Image picture(64, 64, Engine::Color::White());
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                picture.SetPixel(x, y, { uint8_t(x * 4), uint8_t(y * 4), 200, 255 });
        auto sprite = std::make_shared<Engine::Sprite>(renderer->CreateTexture(picture));

        auto* canvas = Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::UIRect>();
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::CanvasScaler>();
        canvas->AddComponent<Engine::PointerHitTester>();
        for (int i = 0; i < 300; ++i)
        {
            auto* object = Engine::SceneObject::Create("Sprite", canvas);
            auto* rect = object->AddComponent<Engine::UIRect>();
            rect->m_anchoredPosition = { float((i % 15) * 46 - 330), float((i / 15) * 56 - 560) };
            rect->m_sizeDelta = { 64, 64 };
            rect->m_eulerAngles = { 0, i % 2 ? 180.0f : 0.0f, float(i % 7) * 5 };
            auto* image = object->AddComponent<Engine::UIImage>();
            image->m_sprite = sprite;
            image->m_color = { 1, 0.8f, float(i % 10) / 10, 0.9f };
        }
        for (int i = 0; i < 40; ++i)
        {
            auto* object = Engine::SceneObject::Create("Label", canvas);
            auto* rect = object->AddComponent<Engine::UIRect>();
            rect->m_anchoredPosition = { float((i % 4) * 170 - 255), float((i / 4) * 120 - 540) };
            rect->m_sizeDelta = { 160, 60 };
            auto* text = object->AddComponent<Engine::UIText>();
            text->m_text = "라벨 " + std::to_string(i) + " Label 标签";
            text->m_fontSize = 24;
            labels.push_back(text);
        }
        Engine::Step(); // rasterises the labels once
    }
    ~Scene() { Engine::Reset(); }
};

void BM_BuildDrawList(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.ui->BuildDrawList().GetQuads().size());
    state.counters["quads"] = double(scene.ui->GetDrawList().GetQuads().size());
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_SubmitAndFinish(benchmark::State& state)
{
    Scene scene;
    const auto& list = scene.ui->BuildDrawList();
    Engine::DrawStats stats;
    PlumeBench::CpuClock cpu;
    for (auto _ : state)
    {
        scene.renderer->BeginFrame(Engine::Color::Black());
        stats = scene.renderer->Submit(list);
        // Reading one pixel waits for the device, so the figure includes the GPU's (llvmpipe's) work.
        scene.renderer->Present();
        auto image = scene.renderer->ReadPixels();
        benchmark::DoNotOptimize(image);
    }
    cpu.Add(state);
    state.counters["batches"] = stats.batches;
    state.SetLabel(std::string(scene.renderer->GetBackendName()));
}
BENCHMARK(BM_SubmitAndFinish)->Unit(benchmark::kMillisecond);

void BM_FullUiFrame(benchmark::State& state)
{
    Scene scene;
    double build = 0, submit = 0;
    uint64_t rasterized = 0;
    PlumeBench::CpuClock cpu;
    for (auto _ : state)
    {
        Engine::Step();
        // A frame counts once the device has drawn it, not when it was queued.
        scene.renderer->Finish();
        build += scene.ui->GetLastTimings().buildSeconds;
        submit += scene.ui->GetLastTimings().submitSeconds;
        rasterized += scene.ui->GetLastTimings().textRasterized;
    }
    state.counters["build_us"] = benchmark::Counter(build * 1e6 / double(state.iterations()));
    state.counters["submit_us"] = benchmark::Counter(submit * 1e6 / double(state.iterations()));
    state.counters["text_rasterized"] = double(rasterized);
    cpu.Add(state);
}
BENCHMARK(BM_FullUiFrame)->Unit(benchmark::kMillisecond);

void BM_FrameWithOneChangingLabel(benchmark::State& state)
{
    Scene scene;
    int n = 0;
    PlumeBench::CpuClock cpu;
    for (auto _ : state)
    {
        scene.labels[0]->m_text = "카운트 " + std::to_string(n++);
        Engine::Step();
        scene.renderer->Finish();
    }
    cpu.Add(state);
}
BENCHMARK(BM_FrameWithOneChangingLabel)->Unit(benchmark::kMillisecond);

// Opening the device, finding the fonts and drawing the first frame of the scene above.
void BM_StartUpToFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        Scene scene;
        benchmark::DoNotOptimize(scene.ui->GetLastTimings().quads);
    }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
