#pragma once
// Benchmark programs that start the game as its own process: where the executable is, a run of
// it with its output silenced, and what it cost (peak memory).
#include "platform/process/ChildProcess.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>

namespace PlumeBench
{

/// The game beside this benchmark program (both are built into bin/).
inline std::filesystem::path GameExecutable()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path() / "plume";
}

struct ChildRun
{
    /// The exit status (-1 when it could not start or a signal ended it).
    int status { -1 };
    /// The largest peak resident memory of the children waited for so far (this one's, when it
    /// is the largest), in MiB.
    double peakMiB { 0 };
};

/// Runs `program` with `args`, its output to /dev/null (its errors to `errors` when given), and
/// waits for it.
inline ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& errors = "/dev/null")
{
    Engine::ChildOptions options;
    options.args.push_back(program.string());
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.input = options.output = "/dev/null";
    options.errors = errors.string();
    ChildRun run;
    Engine::ChildProcess child;
    std::string error;
    if (!child.Start(options, error))
        return run;
    run.status = child.Wait();
    rusage usage {};
    if (getrusage(RUSAGE_CHILDREN, &usage) == 0)
        run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    return run;
}

} // namespace PlumeBench
