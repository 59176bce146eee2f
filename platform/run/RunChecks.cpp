/*
 * Keeps named checks of the running state and one check of the saved state, and runs them on
 * request. Checks report trouble as text, and an empty string means all is well. For the saved
 * state, CheckStoredState waits for pending writes, has an external tool dump the store through
 * RunToolForOutput, and passes the parsed JSON to the registered check. The registries are plain
 * statics without a lock.
 */
#include "platform/run/RunChecks.h"

#include "platform/app/AppFolders.h"
#include "platform/engine/Format.h"
#include "platform/file/FileIO.h"
#include "platform/prefs/PrefsStore.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

extern char** environ;

namespace Engine
{

namespace
{

// A static inside a function is built on first use, so checks can be registered during static
// initialisation in whatever order files start.
std::vector<std::pair<std::string, StateCheck>>& Checks()
{
    static std::vector<std::pair<std::string, StateCheck>> checks;
    return checks;
}

StoredStateCheck& StoredCheck()
{
    static StoredStateCheck check;
    return check;
}

} // namespace

// A known name has its check replaced in place, which keeps the running order. An empty check
// removes the entry, or does nothing if the name is unknown.
void SetStateCheck(const std::string& name, StateCheck check)
{
    auto& checks = Checks();
    for (auto it = checks.begin(); it != checks.end(); ++it)
        if (it->first == name)
        {
            if (check)
                it->second = std::move(check);
            else
                checks.erase(it);
            return;
        }
    if (check)
        checks.emplace_back(name, std::move(check));
}

// Runs in order of registration and stops at the first problem, so later checks are not run.
std::string RunStateChecks()
{
    for (const auto& [name, check] : Checks())
        if (std::string problem = check(); !problem.empty())
            return name + ": " + problem;
    return "";
}

void SetStoredStateCheck(StoredStateCheck check) { StoredCheck() = std::move(check); }

bool HasStoredStateCheck() { return bool(StoredCheck()); }

std::optional<std::string> RunToolForOutput(const std::filesystem::path& tool, const std::vector<std::string>& args,
                                            std::string& error)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
    {
        error = std::string("no pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, and the child closes both original
    // descriptors.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
    std::vector<std::string> all { tool.string() };
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer to the strings in all, which must stay unchanged until the spawn.
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, all[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its write end, or read() below would never see the end of the output.
    close(pipeFds[1]);
    if (spawned != 0)
    {
        close(pipeFds[0]);
        // posix_spawn returns the error number instead of setting errno.
        error = Format("'{0}' cannot be started: {1}", tool.string(), std::strerror(spawned));
        return std::nullopt;
    }
    std::string output;
    char buffer[65536];
    // Reads to the end before waiting for the child; the other way round, a child that filled the
    // pipe would block forever.
    for (;;)
    {
        ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    close(pipeFds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    {
        error = WIFEXITED(status) ? Format("'{0}' failed (exit status {1})", tool.filename().string(), WEXITSTATUS(status))
                                  : Format("'{0}' failed (killed)", tool.filename().string());
        return std::nullopt;
    }
    return output;
}

std::filesystem::path DefaultSaveToolPath()
{
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path("plume-save") : self.parent_path() / "plume-save";
}

std::string CheckStoredState(const std::filesystem::path& tool)
{
    const StoredStateCheck& check = StoredCheck();
    if (!check)
        return "";
    // An end-of-frame save that outlasted its frame is still being written: wait for that one
    // (never save here, which would hide changes no frame saved).
    PrefsStore& store = Prefs::Store();
    // Taken once, so later changes do not prolong the wait. It lasts at most about 500 x 10 ms = 5
    // seconds, then the check goes on regardless.
    const uint64_t changes = store.ChangeCount();
    for (int i = 0; i < 500 && store.DurableChangeCount() < changes; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string error;
    auto output = RunToolForOutput(tool, { "dump", "--data-dir", AppFolders::PersistentDataPath().string() }, error);
    if (!output)
        return "the store on disk does not load with plume-save dump: " + error;
    nlohmann::ordered_json dump;
    try
    {
        dump = nlohmann::ordered_json::parse(*output);
    }
    catch (const nlohmann::json::exception& e)
    {
        return std::string("plume-save dump printed no JSON: ") + e.what();
    }
    return check(dump);
}

size_t ResidentBytes()
{
    std::string text;
    if (!FileIO::ReadText("/proc/self/statm", text))
        return 0;
    std::istringstream statm(text);
    size_t total = 0, resident = 0;
    if (!(statm >> total >> resident))
        return 0;
    // The kernel counts in pages: 2560 pages of 4096 bytes are 10485760 bytes.
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

} // namespace Engine
