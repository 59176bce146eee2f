#pragma once
// Starting another program: an argument list (never a shell), standard streams from files, a
// pipe or inherited, extra environment entries, a working folder. One place for posix_spawn,
// its file actions and the wait that survives signals.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace Engine
{

struct ChildOptions
{
    /// The program first, then its arguments.
    std::vector<std::string> args;
    /// Look the program up in PATH (else `args[0]` is a path).
    bool searchPath { false };
    /// Entries ("NAME=value") added to this process's environment.
    std::vector<std::string> environment;
    /// Standard input from this file; empty inherits ours. "/dev/null" gives it none.
    std::filesystem::path input;
    /// Standard output and error to these files (created or truncated); empty inherits ours.
    std::filesystem::path output;
    std::filesystem::path errors;
    /// Standard output into a pipe that ReadOutput() drains (instead of `output`).
    bool captureOutput { false };
    /// Runs there when not empty.
    std::filesystem::path workingDirectory;
};

/// A started program. Destroying it never blocks: an ended child is collected, a running one is
/// left running (wait for it, or signal it first, to be sure it is gone).
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Starts the program; false with `error` ("cannot start ...: <reason>") and the errno in
    /// `errorNumber` (ENOENT for a missing program) when it cannot.
    bool Start(const ChildOptions& options, std::string& error, int* errorNumber = nullptr);

    bool Started() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }
    /// Reads the captured output to its end (call before Wait; empty without captureOutput).
    std::string ReadOutput();
    /// Waits for the end (retrying after signals). The exit status, or -1 when a signal ended it.
    int Wait();
    /// Whether it still runs; collects it when it ended.
    bool Running();
    /// Sends `signal` unless it has been collected.
    void Signal(int signal);
    /// The signal that ended it (0 when it exited, or is not collected yet).
    int TermSignal() const { return m_termSignal; }
    /// Forgets the child; it runs on by itself.
    void Release();

private:
    void Collect(int status);

    pid_t m_pid { -1 };
    int m_outputFd { -1 };
    bool m_collected { false };
    int m_exitCode { -1 };
    int m_termSignal { 0 };
};

/// Runs the program to its end and returns its standard output; none (with `error` naming the
/// program and its exit status or signal) when it cannot start or does not exit with 0.
std::optional<std::string> RunForOutput(const ChildOptions& options, std::string& error);

} // namespace Engine
