#pragma once
// Real servers for the cloud-save tests, started as ordinary processes on free ports of
// 127.0.0.1, each with its own folder, and stopped by pid:
// - Apache httpd in the foreground with mod_dav (strong ETags, conditional requests honoured,
//   optional basic authentication);
// - rclone's WebDAV server (ignores conditional headers).
// A server whose program is missing reports why through SkipReason(); tests skip then.
#include "support/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

namespace PlumeTest
{

/// A port nobody listens on right now.
int FreeLoopbackPort();

/// A child process started without a shell; Stop() ends it by its pid.
class ChildProcess
{
public:
    ChildProcess() = default;
    ~ChildProcess() { Stop(); }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// Starts `argv` with stdout and stderr going to `logFile`; extra "NAME=value" entries in the
    /// environment. The child gets its own process group, so Stop() ends what it started too.
    bool Start(const std::vector<std::string>& argv, const std::filesystem::path& logFile,
               const std::vector<std::string>& environment = {});
    /// Ends the process (and its group): a polite signal, then a forced one after a while.
    void Stop();
    /// Sends `signal` to the process's group.
    void Signal(int signal);
    bool IsRunning() const { return m_pid > 0; }
    pid_t Pid() const { return m_pid; }

private:
    pid_t m_pid { -1 };
};

/// Waits until something accepts connections on 127.0.0.1:port.
bool WaitForPort(int port, double seconds);

class DavServer
{
public:
    enum class Kind
    {
        Apache,
        Rclone
    };
    /// With a user, the server asks for basic authentication (Apache only).
    explicit DavServer(Kind kind, std::string user = {}, std::string password = {});
    ~DavServer();

    /// Starts (or starts again, on the same port and folder).
    bool Start();
    void Stop();
    /// Freezes the server (SIGSTOP): connections are taken by the kernel and wait unanswered, as
    /// on a stalled server; Resume() lets it answer them.
    void Pause();
    void Resume();
    /// Empty when the server can run here; else why not.
    const std::string& SkipReason() const { return m_skip; }
    /// "http://127.0.0.1:PORT/"
    std::string Url() const;
    /// The folder the server serves.
    std::filesystem::path Root() const;
    /// The server's own log (for a failing test's message).
    std::string LogText() const;

private:
    bool WriteApacheConfig();

    Kind m_kind;
    std::string m_user, m_password;
    TempFolder m_folder { "plume-dav" };
    int m_port { 0 };
    ChildProcess m_process;
    std::string m_skip;
};

} // namespace PlumeTest
