#pragma once
// Benchmark programs that run the game's own app: the run options they share and their main.
#include "bench/BenchTempFolder.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/app/GameApp.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <stdlib.h>

namespace PlumeBench
{

/// English, the repository's content, no sound device; `scene` empty means the game's start scene.
inline Engine::RunOptions GameRunOptions(const std::filesystem::path& dataDir, const std::string& scene,
                                         bool headless = true)
{
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Engine::RunOptions options;
    options.headless = headless;
    options.language = "en";
    options.contentDir = std::filesystem::path(PLUME_SOURCE_DIR) / "content";
    options.dataDir = dataDir;
    if (!scene.empty())
        options.scene = scene;
    return options;
}

/// A fresh data folder for one run of a benchmark function (the calibrating run and every
/// repetition alike), so no run starts from what an earlier one stored. The store is let go
/// before the folder is removed.
class RunDataFolder
{
public:
    explicit RunDataFolder(const std::string& prefix) : m_folder(prefix) {}
    ~RunDataFolder() { Engine::Prefs::SetStore(nullptr); }
    RunDataFolder(const RunDataFolder&) = delete;
    RunDataFolder& operator=(const RunDataFolder&) = delete;
    const std::filesystem::path& Path() const { return m_folder.Path(); }

private:
    TempFolder m_folder;
};

/// Runs the registered benchmarks (after Plume::RegisterGameTypes: the scenes name the game's
/// component types); the store is let go before the data folder is removed.
inline int RunGameBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Engine::Prefs::SetStore(nullptr);
    return 0;
}

} // namespace PlumeBench
