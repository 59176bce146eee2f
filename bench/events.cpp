// Costs of the event lists, observable values and the lazy shuffle on hot paths.
#include "lib/core/EnumerableExtensions.h"
#include "lib/core/EventEx.h"
#include "lib/storage/ObTypes.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

using Vireo::EventEx;

// Times small operations that hot paths repeat: raising a handler list, adding and removing a
// handler, incrementing an observed value, reading an EncInt and taking the first items of a
// shuffle. Each benchmark builds its own data before its timed loop, so none depends on another.
// Results go to DoNotOptimize where the compiler could otherwise drop the work.
struct Listener
{
    int sum = 0;
    void OnValue(int v) { sum += v; }
};

void BM_RaiseEightMemberHandlers(benchmark::State& state)
{
    // Sized in full at once, because the handlers keep element addresses that a growing vector
    // would invalidate.
    std::vector<Listener> listeners(8);
    EventEx::On<int> list;
    for (Listener& l : listeners)
        EventEx::Combine(list, EventEx::On<int>(&l, &Listener::OnValue));
    for (auto _ : state)
        list(1);
    benchmark::DoNotOptimize(listeners[0].sum);
}
BENCHMARK(BM_RaiseEightMemberHandlers);

void BM_CombineAndRemoveInList(benchmark::State& state)
{
    // Element 0 is reserved for the extra handler, so Arg(4) makes five listeners and puts four in
    // the list.
    std::vector<Listener> listeners(size_t(state.range(0)) + 1);
    EventEx::On<int> list;
    for (size_t i = 1; i < listeners.size(); ++i)
        EventEx::Combine(list, EventEx::On<int>(&listeners[i], &Listener::OnValue));
    EventEx::On<int> extra(&listeners[0], &Listener::OnValue);
    for (auto _ : state)
    {
        // Paired with the removal, so every pass starts from the same list length.
        EventEx::Combine(list, extra);
        EventEx::Remove(list, extra);
    }
}
BENCHMARK(BM_CombineAndRemoveInList)->Arg(4)->Arg(32);

void BM_ObEncIntIncrementWithFourObservers(benchmark::State& state)
{
    Vireo::ObEncInt gem(0);
    int seen = 0;
    for (int i = 0; i < 4; ++i)
        gem.AddObserver(Vireo::ObEncInt::Callback([&seen](Vireo::ObEncInt& g) { seen += g.Value(); }));
    for (auto _ : state)
        ++gem;
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_ObEncIntIncrementWithFourObservers);

void BM_EncIntRead(benchmark::State& state)
{
    Vireo::EncInt value(12345);
    for (auto _ : state)
        benchmark::DoNotOptimize(value.Get());
}
BENCHMARK(BM_EncIntRead);

void BM_ShuffleTakeTenOfFiveHundred(benchmark::State& state)
{
    std::vector<int> candidates(500);
    for (int i = 0; i < 500; ++i)
        candidates[size_t(i)] = i;
    Engine::Random rng(1);
    for (auto _ : state)
    {
        auto shuffled = Vireo::EnumerableExtensions::Shuffle(candidates, &rng);
        // The count is tested first, so an eleventh item is never requested.
        for (int k = 0; k < 10 && shuffled.MoveNext(); ++k)
            benchmark::DoNotOptimize(shuffled.Current());
    }
}
BENCHMARK(BM_ShuffleTakeTenOfFiveHundred);

} // namespace

BENCHMARK_MAIN();
