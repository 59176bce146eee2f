// Particles: the engine's CPU time per frame with 2,000 live particles (ten looping emitters in
// the root canvas's space, with gravity, drag, spin, size and colour over life and a sprite
// sheet), drawing excluded (handing the list to the device and presenting it), and the heap
// allocations of a steady frame, counted by this program's own operator new.
#include "bench/CpuTime.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{

// Gate for the allocation counter, opened only around the measured Engine::Step(), so scene
// building and the benchmark's own bookkeeping stay out of the count. Both variables are atomic
// because operator new serves the whole program and can be entered from any thread.
std::atomic<bool> s_counting { false };
std::atomic<uint64_t> s_allocations { 0 };

// Returns null on failure and leaves the reaction to the caller: the plain operators throw
// std::bad_alloc, the nothrow ones pass the null on. An alignment of 0 means the default one.
void* Allocate(std::size_t size, std::size_t alignment = 0)
{
    if (s_counting.load(std::memory_order_relaxed))
        s_allocations.fetch_add(1, std::memory_order_relaxed);
    // aligned_alloc is given a multiple of the alignment, so 100 bytes at alignment 64 become (100
    // + 63) / 64 * 64 = 128. On the malloc path a request for 0 bytes asks for 1, so null there
    // can only mean failure.
    void* p = alignment > alignof(std::max_align_t) ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                                                    : std::malloc(size ? size : 1);
    return p;
}

} // namespace

void* operator new(std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (void* p = Allocate(size))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t a)
{
    if (void* p = Allocate(size, std::size_t(a)))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    if (void* p = Allocate(size, std::size_t(a)))
        return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
// The operators above take their memory from malloc, so free gives it back.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
// The sized and aligned forms drop their extra arguments, since free needs only the pointer and
// takes memory from both malloc and aligned_alloc.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace
{

constexpr int kEmitters = 10;
// The steady count per emitter, so ten emitters hold 10 * 200 = 2,000 particles. It has to follow
// the rate and lifetime set in BuildScene.
constexpr int kPerEmitter = 200; // 100 a second living 2 seconds

/// A 64 × 16 sheet of four soft dots.
std::shared_ptr<Engine::Sprite> MakeSheet(Engine::Renderer& renderer)
{
    Engine::Image image(64, 16);
    for (int frame = 0; frame < 4; ++frame)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // 7.5 is the middle of pixels 0 to 15, which keeps each dot symmetric in its cell.
                float dx = float(x) - 7.5f, dy = float(y) - 7.5f;
                // Opacity falls with the squared distance from the centre, and the divisor shrinks
                // by frame (56, 48, 40, 32), so later dots are smaller. In frame 0 pixel (7, 7)
                // gives 1 - 0.5 / 56 = 0.99, while a corner gives 1 - 112.5 / 56, which is
                // negative and clamps to 0.
                float a = std::clamp(1.0f - (dx * dx + dy * dy) / (56.0f - float(frame) * 8.0f), 0.0f, 1.0f);
                image.SetPixel(frame * 16 + x, y, { 255, 255, 255, uint8_t(a * 255) });
            }
    return std::make_shared<Engine::Sprite>(renderer.CreateTexture(image));
}

void BuildScene(Engine::Renderer& renderer)
{
    auto* canvasObject = Engine::SceneObject::Create("Canvas");
    canvasObject->AddComponent<Engine::UIRect>();
    canvasObject->AddComponent<Engine::Canvas>();
    canvasObject->AddComponent<Engine::CanvasScaler>();
    auto sheet = MakeSheet(renderer);
    for (int i = 0; i < kEmitters; ++i)
    {
        auto* object = Engine::SceneObject::Create("Emitter", canvasObject);
        auto* rect = object->AddComponent<Engine::UIRect>();
        // Spreads the emitters along a diagonal, from (-270, -200) for the first to (270, 160) for
        // the tenth.
        rect->m_anchoredPosition = { -270.0f + 60.0f * float(i), -200.0f + 40.0f * float(i) };
        auto* system = object->AddComponent<Engine::ParticleSystem>();
        system->m_loop = true;
        system->m_prewarm = true;
        system->m_duration = 2;
        // Twenty above the steady 200, so the cap does not hold back emission and lower the load
        // being measured.
        system->m_maxParticles = kPerEmitter + 20;
        system->m_rateOverTime = 100;
        // Equal ends give every particle the same life, which keeps the live count level at 100 *
        // 2 = 200.
        system->m_startLifetime = { 2, 2 };
        system->m_startSpeed = { 80, 240 };
        system->m_startSize = { 12, 28 };
        system->m_startSpin = { -180, 180 };
        system->m_startColor = { 1, 0.8f, 0.9f, 1 };
        system->m_startColor2 = { 0.8f, 0.9f, 1, 1 };
        system->m_shape = Engine::ParticleShape::Circle;
        system->m_shapeRadius = 30;
        system->m_spread = 120;
        system->m_gravity = { 0, -200 };
        system->m_drag = 0.5f;
        system->m_flutter = 1.5f;
        system->m_simulationSpace = Engine::ParticleSpace::World;
        system->m_sizeOverLife = { { 0, 0.2f }, { 0.2f, 1 }, { 1, 0.6f } };
        system->m_colorOverLife.alphaKeys = { { 0, 0 }, { 0.1f, 1 }, { 0.7f, 1 }, { 1, 0 } };
        system->m_sprite = sheet;
        system->m_sheetColumns = 4;
        system->m_sheetMode = Engine::ParticleSheetMode::RandomFrame;
        // The restart follows the last assignment, so Play() begins with all the settings above in
        // place.
        system->Stop(false, true);
        system->Play();
    }
}

int LiveParticles()
{
    int live = 0;
    Engine::ForEachComponent<Engine::ParticleSystem>([&](Engine::ParticleSystem& s) { live += s.GetParticleCount(); });
    return live;
}

void BM_TwoThousandParticles(benchmark::State& state)
{
    Engine::Reset();
    // Each step advances game time by 1/60 s however long it really takes. Together with the fixed
    // seed this gives every run the same simulation.
    Engine::GetClock().SetSource(std::make_unique<Engine::ScriptedTimeSource>(1.0 / 60.0));
    Engine::GetRandom().Seed(1);
    Engine::RendererSettings settings;
    settings.mode = Engine::RenderMode::Headless;
    auto renderer = Engine::CreateRenderer(settings);
    if (!renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    auto ui = std::make_unique<Engine::UISystem>(renderer.get(), nullptr);
    ui->m_drawEveryFrame = true;
    BuildScene(*renderer);
    for (int i = 0; i < 240; ++i) // four seconds: every list and batch at its steady size
        Engine::Step();

    double engineCpu = 0, build = 0;
    uint64_t allocations = 0;
    int quads = 0;
    for (auto _ : state)
    {
        const double startCpu = PlumeBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        // Zeroed for each frame and added to the total once the gate has closed, so reading the
        // clock and the timings is never counted.
        s_allocations = 0;
        s_counting = true;
        Engine::Step();
        s_counting = false;
        allocations += s_allocations;
        const double frameCpu = PlumeBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - startCpu;
        const Engine::UIFrameTimings& timings = ui->GetLastTimings();
        // The frame's CPU time includes drawing, so the UI's own figure for it is taken off: 3.0
        // ms with 2.2 ms of drawing leaves 0.8 ms.
        engineCpu += frameCpu - timings.drawCpuSeconds;
        build += timings.buildSeconds;
        quads = timings.quads;
    }
    const double frames = double(state.iterations());
    // engine_cpu_ms is the figure held to the 1 ms target; allocs_per_frame to 0.
    state.counters["engine_cpu_ms"] = engineCpu / frames * 1e3;
    state.counters["build_ms"] = build / frames * 1e3;
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["live_particles"] = LiveParticles();
    state.counters["quads"] = quads;
    // Order matters: the scene goes first, then the UI system, and the renderer last because the
    // UI system was built on a raw pointer to it.
    Engine::Reset();
    ui.reset();
    renderer.reset();
}
// A fixed count makes every run measure the same 600 frames, ten seconds of game time after the
// warm-up.
BENCHMARK(BM_TwoThousandParticles)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
