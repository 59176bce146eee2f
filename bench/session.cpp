// Memory over a long session: the seeded random player on the home scene for an hour of game
// time (216,000 frames) in the game's own process, which then prints its peak resident memory.
//   bench_session [SECONDS] [SEED]     (defaults: 3600, 7)
// Not a Google Benchmark: one long run, its peak printed as "peak_rss_mib N".
#include "bench/BenchChild.h"
#include "bench/BenchTempFolder.h"
#include "platform/file/FileIO.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const std::string seconds = argc > 1 ? argv[1] : "3600";
    const std::string seed = argc > 2 ? argv[2] : "7";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    PlumeBench::TempFolder data("plume-bench-session");
    const auto start = std::chrono::steady_clock::now();
    const auto errors = data.Path() / "errors.txt";
    auto run = PlumeBench::RunChild(PlumeBench::GameExecutable(), { "--headless", "--scene", "home", "--lang", "en",
                                                                    "--monkey", seconds, "--seed", seed, "--data-dir",
                                                                    data.Path().string() },
                                    errors);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (run.status != 0)
    {
        // The game's own account of what broke (the data folder goes with this program).
        std::string said;
        Engine::FileIO::ReadText(errors, said);
        std::fprintf(stderr, "bench_session: the random player's run failed (status %d):\n%s", run.status,
                     said.size() > 4000 ? said.substr(said.size() - 4000).c_str() : said.c_str());
        return 1;
    }
    std::printf("random player: %s s of game time, seed %s, %.0f s of wall time\n", seconds.c_str(), seed.c_str(), wall);
    std::printf("peak_rss_mib %.1f\n", run.peakMiB);
    return 0;
}
