#pragma once
// Benchmark programs that start the game as its own process: where the executable is, a run of
// it with its output silenced, and what it cost (wall time, peak memory).
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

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
    int status { -1 };
    /// Peak resident memory of the child, in MiB.
    double peakMiB { 0 };
};

/// Runs `program` with `args`, its output to /dev/null, and waits for it.
inline ChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::string path = program.string();
    argv.push_back(path.data());
    std::vector<std::string> copies = args;
    for (auto& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    ChildRun run;
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) == 0)
    {
        rusage usage {};
        if (wait4(pid, &run.status, 0, &usage) == pid)
            run.peakMiB = double(usage.ru_maxrss) / 1024.0;
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

} // namespace PlumeBench
