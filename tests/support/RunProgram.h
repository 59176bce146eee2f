#pragma once
// Runs a built program with arguments and collects what it printed and how it ended.
#include "platform/process/ChildProcess.h"

#include <filesystem>
#include <string>
#include <vector>

namespace PlumeTest
{

struct ProgramResult
{
    int exitCode { -1 }; // -1 when it did not exit normally
    std::string out;
    std::string err;
};

/// Runs `program` with `args` (no shell), standard input empty, extra environment entries
/// ("NAME=value") added to the test's own.
ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment = {});

/// A program running in the background (a game a test then acts against); killed with
/// SIGKILL on destruction if still running. Output goes to files read by Out()/Err().
class BackgroundProgram
{
public:
    /// Runs in `workingDirectory` when one is given.
    BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment = {}, const std::filesystem::path& workingDirectory = {});
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool Started() const { return m_child.Started(); }
    int Pid() const { return m_child.Pid(); }
    /// Sends `signal`; then Wait() collects it.
    void Signal(int signal);
    /// Waits for the end; the exit code, or -1 when it was ended by a signal.
    int Wait();
    /// Whether it is still running (collects it when it ended).
    bool Running();
    std::string Out() const;
    std::string Err() const;

private:
    std::filesystem::path m_folder;
    Engine::ChildProcess m_child;
};

/// A program built into the build folder's bin/.
std::filesystem::path BuiltProgram(const std::string& name);

} // namespace PlumeTest
