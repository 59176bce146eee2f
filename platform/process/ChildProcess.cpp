/*
 * Starts programs through posix_spawn, optionally captures their standard output through a pipe,
 * and collects their exit status. Start() fills in the pid and the pipe's read end; ReadOutput()
 * drains that pipe, and Wait() or Running() reaps the child and stores the result through
 * Collect(). The collected flag ties these together: once it is set, the pid is neither waited for
 * nor signalled again. Captured output has to be read before Wait(), because a child that fills
 * the pipe blocks until someone reads. RunForOutput() runs the whole sequence in that order.
 */
#include "platform/process/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

extern char** environ;

namespace Engine
{

ChildProcess::~ChildProcess()
{
    if (m_outputFd >= 0)
        ::close(m_outputFd);
    // Called for its side effect: an ended child is reaped here, so it does not stay a zombie.
    Running();
}

// The default member values are in place before the swap, so `other` is left as an empty,
// unstarted object.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept { *this = std::move(other); }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept
{
    if (this != &other)
    {
        // Swapping hands this object's previous child and pipe to `other`, whose destructor then
        // closes and collects them.
        std::swap(m_pid, other.m_pid);
        std::swap(m_outputFd, other.m_outputFd);
        std::swap(m_collected, other.m_collected);
        std::swap(m_exitCode, other.m_exitCode);
        std::swap(m_termSignal, other.m_termSignal);
    }
    return *this;
}

bool ChildProcess::Start(const ChildOptions& options, std::string& error, int* errorNumber)
{
    if (errorNumber)
        *errorNumber = 0;
    if (options.args.empty())
    {
        error = "cannot start a program without a name";
        return false;
    }
    std::vector<std::string> args = options.args;
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        environment.emplace_back(*entry);
    // All strings must be in place before their pointers are taken below, since a growing vector
    // moves them.
    environment.insert(environment.end(), options.environment.begin(), options.environment.end());
    std::vector<char*> envp;
    for (auto& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    int pipeFds[2] = { -1, -1 };
    if (options.captureOutput && ::pipe2(pipeFds, O_CLOEXEC) != 0)
    {
        if (errorNumber)
            *errorNumber = errno;
        error = "cannot start " + options.args[0] + ": no pipe: " + std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // No O_CLOEXEC on these: they are the child's standard streams across its exec.
    if (!options.input.empty())
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.input.c_str(), O_RDONLY, 0);
    if (options.captureOutput)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    else if (!options.output.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!options.errors.empty())
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in the order added, so relative stream paths above resolve against the
    // parent's folder, not this one.
    if (!options.workingDirectory.empty())
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    pid_t pid = 0;
    const int spawned = options.searchPath ? posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data())
                                           : posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go, or ReadOutput() would never see the end of the
    // output.
    if (options.captureOutput)
        ::close(pipeFds[1]);
    if (spawned != 0)
    {
        if (options.captureOutput)
            ::close(pipeFds[0]);
        // posix_spawn returns its error number directly, so errno is not consulted here.
        if (errorNumber)
            *errorNumber = spawned;
        error = "cannot start " + options.args[0] + ": " + std::strerror(spawned);
        return false;
    }
    m_pid = pid;
    m_outputFd = options.captureOutput ? pipeFds[0] : -1;
    m_collected = false;
    m_exitCode = -1;
    m_termSignal = 0;
    return true;
}

std::string ChildProcess::ReadOutput()
{
    std::string output;
    if (m_outputFd < 0)
        return output;
    char buffer[65536];
    for (;;)
    {
        // An interrupted read is retried; any other error ends the loop and keeps what was read so
        // far.
        ssize_t got = ::read(m_outputFd, buffer, sizeof buffer);
        if (got > 0)
            output.append(buffer, size_t(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(m_outputFd);
    m_outputFd = -1;
    return output;
}

void ChildProcess::Collect(int status)
{
    m_collected = true;
    // An exit with status 3 gives 3 and signal 0; a child ended by SIGKILL gives -1 and signal 9.
    m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    m_termSignal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

int ChildProcess::Wait()
{
    if (m_pid <= 0 || m_collected)
        return m_exitCode;
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0)
        if (errno != EINTR)
        {
            // Nothing is left to wait for, so later calls return -1 at once.
            m_collected = true;
            return m_exitCode = -1;
        }
    Collect(status);
    return m_exitCode;
}

bool ChildProcess::Running()
{
    if (m_pid <= 0 || m_collected)
        return false;
    int status = 0;
    const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
    // Zero means the child has not ended; an interrupted call also counts as running, and the next
    // call asks again.
    if (done == 0 || (done < 0 && errno == EINTR))
        return true;
    if (done < 0)
    {
        m_collected = true;
        return false;
    }
    Collect(status);
    return false;
}

void ChildProcess::Signal(int signal)
{
    // An unreaped child keeps its pid reserved; after collection the system may give that number
    // to another process.
    if (m_pid > 0 && !m_collected)
        ::kill(m_pid, signal);
}

void ChildProcess::Release()
{
    // The pipe's read end is kept and still closes with ReadOutput() or the destructor.
    m_pid = -1;
    m_collected = true;
}

std::optional<std::string> RunForOutput(const ChildOptions& options, std::string& error)
{
    ChildOptions piped = options;
    piped.captureOutput = true;
    ChildProcess child;
    if (!child.Start(piped, error))
        return std::nullopt;
    std::string output = child.ReadOutput();
    const int status = child.Wait();
    // Output of a failed run is dropped; the signal tells a killed child apart from one that
    // exited with, say, status 2.
    if (status != 0)
    {
        const std::string name = std::filesystem::path(options.args[0]).filename().string();
        error = child.TermSignal() != 0 ? "'" + name + "' failed (killed)"
                                        : "'" + name + "' failed (exit status " + std::to_string(status) + ")";
        return std::nullopt;
    }
    return output;
}

} // namespace Engine
