/*
 * Keeps the state checks and the single store comparison a game registers, and runs them on
 * demand. State checks are direct calls in this process. The store comparison waits for pending
 * saves, runs a tool over the data folder, parses the JSON it prints and passes that to the
 * registered function. Both report an empty string for success and the problem as text otherwise.
 * No lock guards the registered functions, so registering and running belong on one thread.
 */
#include "platform/automation/RunChecks.h"

#include "platform/system/AppFolders.h"
#include "platform/engine/Format.h"
#include "platform/file/FileIO.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/process/ChildProcess.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>


namespace Engine
{

namespace
{

// Built on first use, so a check can be registered even from another file's static initialiser.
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

void SetStateCheck(const std::string& name, StateCheck check)
{
    auto& checks = Checks();
    for (auto it = checks.begin(); it != checks.end(); ++it)
        if (it->first == name)
        {
            // Assigning in place keeps the check's position, so a replacement does not change
            // which failure is reported first.
            if (check)
                it->second = std::move(check);
            else
                checks.erase(it);
            return;
        }
    if (check)
        checks.emplace_back(name, std::move(check));
}

std::string RunStateChecks()
{
    // Walks the live vector, so a check must not call SetStateCheck: adding or erasing would
    // invalidate the iterators.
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
    ChildOptions options;
    options.args.push_back(tool.string());
    options.args.insert(options.args.end(), args.begin(), args.end());
    return RunForOutput(options, error);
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
    // Read once, so changes made during the wait do not prolong it. 500 sleeps of 10 ms bound the
    // wait to about 5 seconds, after which the dump runs anyway.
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
    // The second statm field counts pages: 2560 pages of 4096 bytes give 10485760.
    return resident * size_t(sysconf(_SC_PAGESIZE));
}

} // namespace Engine
