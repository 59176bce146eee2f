// Start-up of the game as a player gets it: the process started headless on a fresh data
// folder (--draw-frames: its first frame drawn, as a window draws it), timed from the spawn to
// the end of its first drawn home frame (the game writes that moment, on the same monotonic
// clock, into its log at debug level with the stage times).
// Counters: the stages inside the process, the time before it reached them (loading the
// executable and its libraries), and the memory at the first frame.
#include "bench/BenchChild.h"
#include "bench/BenchTempFolder.h"
#include "platform/file/FileIO.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

namespace
{

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

/// The numbers of the log's start-up line: "first frame after", the stages and "monotonic".
std::map<std::string, double> ReadStartupLine(const std::filesystem::path& log)
{
    std::string text;
    Engine::FileIO::ReadText(log, text);
    std::istringstream in(text);
    std::string line;
    std::map<std::string, double> values;
    const std::regex number("(first frame after|renderer|sound|fonts|scene|first frame|monotonic) ([0-9.]+)");
    while (std::getline(in, line))
        if (line.find("debug: start-up:") != std::string::npos)
            for (std::sregex_iterator it(line.begin(), line.end(), number), end; it != end; ++it)
                values[(*it)[1]] = std::stod((*it)[2]);
    return values;
}

void BM_StartupFromExec(benchmark::State& state)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto game = PlumeBench::GameExecutable();
    std::map<std::string, double> sums;
    double peak = 0;
    for (auto _ : state)
    {
        PlumeBench::TempFolder data("plume-bench-startup");
        const double start = Now();
        // As a player starts it (the content beside the executable, the start scene), headless.
        auto run = PlumeBench::RunChild(game, { "--headless", "--draw-frames", "--frames", "1", "--lang", "en", "--data-dir", data.Path().string() });
        auto values = ReadStartupLine(data.Path() / "plume.log");
        if (run.status != 0 || !values.contains("monotonic"))
        {
            state.SkipWithError("the game did not start or wrote no start-up line");
            return;
        }
        const double toFirstFrame = values["monotonic"] - start;
        state.SetIterationTime(toFirstFrame);
        sums["exec_to_frame_ms"] += toFirstFrame * 1e3;
        sums["before_start_ms"] += toFirstFrame * 1e3 - values["first frame after"];
        for (const char* stage : { "renderer", "sound", "fonts", "scene", "first frame" })
            sums[std::string(stage) + "_ms"] += values[stage];
        peak = run.peakMiB; // the largest start's so far
    }
    for (auto& [name, sum] : sums)
    {
        std::string key = name;
        std::replace(key.begin(), key.end(), ' ', '_');
        state.counters[key] = sum / double(state.iterations());
    }
    state.counters["peak_rss_mib"] = peak;
}
// One start per run: --benchmark_repetitions=N gives N starts (./bench.sh asks for ten).
BENCHMARK(BM_StartupFromExec)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

BENCHMARK_MAIN();
