/*
 * Starts programs with posix_spawn, sends their output to files in a temporary folder and turns
 * the way they ended into an exit code. RunProgram() does this in one blocking call and deletes
 * its folder on return. BackgroundProgram keeps the process and folder for its own lifetime, and
 * its methods share one rule: a process is collected once, after which the stored exit code
 * answers and the pid is no longer used.
 */
#include "tests/support/RunProgram.h"

#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace PlumeTest
{

namespace
{

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

} // namespace

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment)
{
    // Output goes to files, so a chatty program can never block on a full pipe.
    TempFolder folder("plume-run");
    auto outPath = folder / "out";
    auto errPath = folder / "err";

    // The strings own the text and argv only points into them, so the pointers are taken once the
    // storage has stopped growing; a reallocation could move short strings. With args {"-v"} the
    // result is { program, "-v", null }.
    std::vector<std::string> argStorage { program.string() };
    argStorage.insert(argStorage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStorage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStorage;
    for (char** e = environ; *e; ++e)
        envStorage.emplace_back(*e);
    envStorage.insert(envStorage.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& e : envStorage)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    // Returns an error number instead of setting errno. The path is used as given, with no search
    // through PATH.
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);

    ProgramResult result;
    if (spawned != 0)
    {
        // The exit code keeps its initial -1, so a program that could not start is told apart by
        // this text.
        result.err = "cannot start " + program.string();
        return result;
    }
    int status = 0;
    // waitpid() also returns early when a signal interrupts it, so it is called again.
    while (::waitpid(pid, &status, 0) < 0)
    {
    }
    // A program killed by a signal has no exit status and leaves -1.
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    // Read before returning, since the folder and both files go away with the local TempFolder.
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
    return result;
}

BackgroundProgram::BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                                     const std::vector<std::string>& environment, const std::filesystem::path& workingDirectory)
{
    char pattern[] = "/tmp/plume-bg-XXXXXX";
    // Without a folder nothing is started: m_pid stays -1, and Started() reports false.
    if (!::mkdtemp(pattern))
        return;
    m_folder = pattern;
    std::vector<std::string> argStorage { program.string() };
    argStorage.insert(argStorage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argStorage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStorage;
    for (char** e = environ; *e; ++e)
        envStorage.emplace_back(*e);
    envStorage.insert(envStorage.end(), environment.begin(), environment.end());
    std::vector<char*> envp;
    for (auto& e : envStorage)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, (m_folder / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (m_folder / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The change of folder happens in the child before the program is executed, so a relative
    // program path is looked up from the new folder.
    if (!workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
}

BackgroundProgram::~BackgroundProgram()
{
    if (m_pid > 0 && !m_collected)
    {
        ::kill(m_pid, SIGKILL);
        // Collecting the killed process leaves no zombie, and makes sure it has stopped writing
        // before its folder is removed.
        Wait();
    }
    std::error_code ec;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ec);
}

void BackgroundProgram::Signal(int signal)
{
    // Once collected, the pid may belong to another process, so it must not be signalled any more.
    if (m_pid > 0 && !m_collected)
        ::kill(m_pid, signal);
}

int BackgroundProgram::Wait()
{
    // Repeated calls return the stored code, also when Running() was the one that collected the
    // process.
    if (m_pid <= 0 || m_collected)
        return m_exitCode;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0)
    {
    }
    m_collected = true;
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_exitCode;
}

bool BackgroundProgram::Running()
{
    if (m_pid <= 0 || m_collected)
        return false;
    int status = 0;
    // With WNOHANG a result of 0 means the process has not ended yet. Otherwise this call has
    // collected it, so the status must be kept now for a later Wait().
    if (::waitpid(m_pid, &status, WNOHANG) == 0)
        return true;
    m_collected = true;
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return false;
}

// Can be called while the program runs; it then gives what has been written to the file so far.
std::string BackgroundProgram::Out() const { return ReadAll(m_folder / "out"); }

std::string BackgroundProgram::Err() const { return ReadAll(m_folder / "err"); }

std::filesystem::path BuiltProgram(const std::string& name)
{
    return std::filesystem::path(PLUME_BINARY_DIR) / "bin" / name;
}

} // namespace PlumeTest
