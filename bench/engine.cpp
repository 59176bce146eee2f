// The engine core's own cost per frame: hooks of many components, routines waiting, and
// template copies (what a screen full of cells costs to build).
#include "platform/engine/Engine.h"

#include <benchmark/benchmark.h>

namespace
{

// Measures two costs: stepping a world of counting components, some of which also run an endless
// routine, and copying a small template. Both benchmarks work on the engine's one global world, so
// each resets it before building and again at the end. The first has BuildWorld fill the world
// before timing starts, while the second builds its template once and repeats only the copy,
// removal and step.
class Ticker : public Engine::Component
{
public:
    int m_iTicks { 0 };
    Engine::Weak<Engine::SceneObject> m_target;
    static void Describe(Engine::TypeBuilder<Ticker>& type)
    {
        type.Name("Bench.Ticker").Field("m_iTicks", &Ticker::m_iTicks).Field("m_target", &Ticker::m_target);
    }

protected:
    void FrameStep() override { ++m_iTicks; }
};

Engine::Routine CoPulse(int& count)
{
    for (;;)
    {
        ++count;
        // With the clock set to 1/60 s, this wait spans about three frames, so most frames find
        // the routine still waiting.
        co_await Engine::WaitSeconds { 0.05f };
    }
}

void BuildWorld(int objects, int routines, int& pulses)
{
    Engine::Reset();
    Engine::GetClock().SetSource(std::make_unique<Engine::ScriptedTimeSource>(1.0 / 60.0));
    auto* root = Engine::SceneObject::Create("Root");
    for (int i = 0; i < objects; ++i)
    {
        auto* item = Engine::SceneObject::Create("Item", root);
        auto* ticker = item->AddComponent<Ticker>();
        // With { 400, 100 }, items 0 to 99 also get a routine and the other 300 only tick.
        if (i < routines)
            (void)ticker->StartRoutine(CoPulse(pulses));
    }
}

void BM_FrameWithComponents(benchmark::State& state)
{
    int pulses = 0;
    BuildWorld(int(state.range(0)), int(state.range(1)), pulses);
    for (auto _ : state)
        Engine::Step();
    state.counters["components"] = double(state.range(0));
    // The routines hold pulses by reference, so the world is reset before it leaves scope.
    Engine::Reset();
}
BENCHMARK(BM_FrameWithComponents)->Args({ 400, 0 })->Args({ 400, 100 })->Args({ 2000, 200 })->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state)
{
    Engine::Reset();
    Engine::Template cell("Cell");
    auto* icon = Engine::SceneObject::Create("Icon", &cell.Root());
    Engine::SceneObject::Create("Label", &cell.Root());
    cell.Root().AddComponent<Ticker>()->m_target = icon;
    icon->AddComponent<Ticker>();
    auto* parent = Engine::SceneObject::Create("Grid");
    for (auto _ : state)
    {
        Engine::SceneObject* copy = Engine::Instantiate(cell, parent);
        benchmark::DoNotOptimize(copy);
        Engine::Destroy(copy);
        Engine::Step();
    }
    Engine::Reset();
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
