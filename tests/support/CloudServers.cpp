/*
 * Runs a real WebDAV server as a child process and controls it through its process group. The
 * DavServer constructor picks the port, decides whether the server can run here and lays out its
 * folders; Start() then launches the program through ChildProcess and waits until the port accepts
 * connections. The controls share ChildProcess's m_pid: -1 means there is nothing to signal or
 * reap, and a positive value is both the child's pid and its group's id.
 */
#include "support/CloudServers.h"

#include "platform/crypto/Base64.h"

#include <openssl/sha.h>

#include <arpa/inet.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace PlumeTest
{

namespace fs = std::filesystem;

// Binding to port 0 makes the kernel choose a free port, which getsockname() then reads back.
// Returns 0 when a step fails.
int FreeLoopbackPort()
{
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    // Nothing holds the port after this; it has to be released so that the server can bind it.
    if (fd >= 0)
        ::close(fd);
    return port;
}

// Tries a fresh socket about every 5 ms until one connects. With zero seconds the deadline has
// already passed, and it returns false without trying.
bool WaitForPort(int port, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(uint16_t(port));
        bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        if (up)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// True means only that the fork worked. If the program cannot be executed, the child exits with
// 127, and a caller notices because the port never opens.
bool ChildProcess::Start(const std::vector<std::string>& argv, const fs::path& logFile, const std::vector<std::string>& environment)
{
    Stop();
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.insert(env.end(), environment.begin(), environment.end());
    // These arrays point into `argv` and `env`, which must stay unchanged until the exec. They are
    // built before the fork so that the child has nothing to allocate.
    std::vector<char*> args, envp;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // Child and parent both call setpgid(), so the group exists before m_pid is used, whichever of
    // them runs first.
    pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        ::setpgid(0, 0);
        // A server left behind by a test that died must not hold its runner's open files: a
        // lock taken by whoever started the suite stays held while any child keeps it open.
        ::close_range(3, ~0u, 0);
        // Opened after the descriptors from 3 up are closed, or these would be closed too.
        // O_APPEND keeps the output of earlier starts when a server is started again with the same
        // log.
        int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        int null = ::open("/dev/null", O_RDONLY);
        if (log >= 0)
        {
            ::dup2(log, 1);
            ::dup2(log, 2);
        }
        if (null >= 0)
            ::dup2(null, 0);
        ::execvpe(args[0], args.data(), envp.data());
        ::_exit(127);
    }
    ::setpgid(pid, pid);
    m_pid = pid;
    return true;
}

// The negative pid addresses the whole group, so a server's workers get the signal as well.
void ChildProcess::Signal(int signal)
{
    if (m_pid > 0)
        ::kill(-m_pid, signal);
}

// Blocks until the child has been reaped. It does nothing when no child is held, so Start() and
// the destructors can call it at any time.
void ChildProcess::Stop()
{
    if (m_pid <= 0)
        return;
    // A paused process hears the polite signal only once it runs again.
    ::kill(-m_pid, SIGCONT);
    ::kill(-m_pid, SIGTERM);
    ::kill(m_pid, SIGTERM);
    int status = 0;
    // 300 waits of 10 ms give the child about 3 seconds to end, and its group up to 3 more, before
    // SIGKILL. In the inner loop, signal 0 sends nothing and only tells whether a group member
    // still exists.
    for (int i = 0; i < 300; ++i)
    {
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid)
        {
            // What it started in its group finishes too (a server's workers shutting down).
            for (int j = 0; j < 300 && ::kill(-m_pid, 0) == 0; ++j)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::kill(-m_pid, SIGKILL);
            m_pid = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(-m_pid, SIGKILL);
    ::kill(m_pid, SIGKILL);
    ::waitpid(m_pid, &status, 0);
    // Cleared only after waitpid() has reaped the child; from then on the kernel may give the pid
    // to another process, which must not be signalled.
    m_pid = -1;
}

namespace
{
bool HaveProgram(const char* name)
{
    const char* path = std::getenv("PATH");
    // The two system folders are searched even when PATH lacks them: "/usr/bin" becomes
    // "/usr/bin:/usr/sbin:/sbin". An unset PATH counts as empty.
    std::stringstream folders(std::string(path ? path : "") + ":/usr/sbin:/sbin");
    std::string folder;
    while (std::getline(folders, folder, ':'))
        if (!folder.empty() && ::access((fs::path(folder) / name).c_str(), X_OK) == 0)
            return true;
    return false;
}
} // namespace

// Launches nothing. The port is chosen once here, so Url() is valid before Start() and stays the
// same across restarts.
DavServer::DavServer(Kind kind, std::string user, std::string password)
    : m_kind(kind), m_user(std::move(user)), m_password(std::move(password)), m_port(FreeLoopbackPort())
{
    const char* program = kind == Kind::Apache ? "apache2" : "rclone";
    if (!HaveProgram(program))
        m_skip = std::string(program) + " is not installed (scripts/deps.sh installs it)";
    else if (kind == Kind::Apache && !fs::exists("/usr/lib/apache2/modules/mod_dav_fs.so"))
        m_skip = "Apache's mod_dav_fs is not installed";
    fs::create_directories(m_folder / "root");
    fs::create_directories(m_folder / "lock");
    fs::create_directories(m_folder / "run");
    // Apache started as root serves as "nobody": it must reach and write its folders.
    ::chmod(m_folder.Path().c_str(), 0755);
    // chmod() sets the mode exactly, whereas the folders were created with a mode cut down by the
    // umask.
    for (const char* sub : { "root", "lock", "run" })
        ::chmod((m_folder / sub).c_str(), 0777);
}

DavServer::~DavServer() { Stop(); }

std::string DavServer::Url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }
fs::path DavServer::Root() const { return m_folder / "root"; }

std::string DavServer::LogText() const
{
    std::ifstream in(m_folder / "server.log");
    std::stringstream text;
    text << in.rdbuf();
    std::ifstream error(m_folder / "error.log");
    text << error.rdbuf();
    return text.str();
}

// Written anew on each start. The Directory block stays open until the end, so the authentication
// lines apply to the served folder.
bool DavServer::WriteApacheConfig()
{
    const std::string modules = "/usr/lib/apache2/modules/";
    std::ofstream conf(m_folder / "httpd.conf");
    conf << "ServerRoot " << m_folder.Path().string() << "\n";
    // For "dav" this writes "LoadModule dav_module /usr/lib/apache2/modules/mod_dav.so".
    for (const char* module : { "mpm_prefork", "authz_core", "authn_core", "authn_file", "auth_basic", "authz_user", "dav", "dav_fs" })
        conf << "LoadModule " << module << "_module " << modules << "mod_" << module << ".so\n";
    // Only a server started as root can switch to another user; otherwise it keeps the user
    // running the tests.
    if (::geteuid() == 0)
        conf << "User nobody\nGroup nogroup\n";
    conf << "ServerName 127.0.0.1\n"
         << "Listen 127.0.0.1:" << m_port << "\n"
         << "PidFile " << (m_folder / "run" / "httpd.pid").string() << "\n"
         << "DefaultRuntimeDir " << (m_folder / "run").string() << "\n"
         << "ErrorLog " << (m_folder / "error.log").string() << "\n"
         << "LogLevel warn\n"
         << "DavLockDB " << (m_folder / "lock" / "DavLock").string() << "\n"
         << "FileETag Digest\n"
         << "DocumentRoot " << Root().string() << "\n"
         << "<Directory " << Root().string() << ">\n  Dav On\n";
    if (!m_user.empty())
    {
        // Apache's "{SHA}" form: Base64 of the SHA-1 of the password; written by the test itself.
        std::ofstream users(m_folder / "users");
        // SHA-1 gives 20 bytes, which become 28 Base64 characters after the "{SHA}" mark.
        uint8_t sha1[SHA_DIGEST_LENGTH];
        ::SHA1(reinterpret_cast<const uint8_t*>(m_password.data()), m_password.size(), sha1);
        std::string digest = Engine::Base64::Encode(std::span<const uint8_t>(sha1, sizeof sha1));
        users << m_user << ":{SHA}" << digest << "\n";
        ::chmod((m_folder / "users").c_str(), 0644);
        conf << "  AuthType Basic\n  AuthName plume\n  AuthUserFile " << (m_folder / "users").string()
             << "\n  Require valid-user\n";
    }
    conf << "</Directory>\n";
    return bool(conf);
}

bool DavServer::Start()
{
    if (!m_skip.empty())
        return false;
    // A server still running from an earlier start holds the port this one needs.
    Stop();
    if (m_kind == Kind::Apache)
    {
        if (!WriteApacheConfig())
            return false;
        // With -X Apache does not detach, so the pid ChildProcess holds stays the server's own.
        if (!m_process.Start({ "apache2", "-X", "-f", (m_folder / "httpd.conf").string() }, m_folder / "server.log"))
            return false;
    }
    else
    {
        // Creates an empty configuration file for RCLONE_CONFIG to name, so the user's own rclone
        // settings play no part.
        std::ofstream(m_folder / "rclone.conf").flush();
        if (!m_process.Start({ "rclone", "serve", "webdav", Root().string(), "--addr", "127.0.0.1:" + std::to_string(m_port) },
                             m_folder / "server.log", { "RCLONE_CONFIG=" + (m_folder / "rclone.conf").string() }))
            return false;
    }
    // Start() returns true only once the server accepts connections, so a test can send requests
    // straight away. After 15 seconds without one the child is stopped, not left running.
    if (!WaitForPort(m_port, 15.0))
    {
        m_process.Stop();
        return false;
    }
    return true;
}

void DavServer::Stop() { m_process.Stop(); }

// A paused server can still be stopped, since ChildProcess::Stop() sends SIGCONT first.
void DavServer::Pause() { m_process.Signal(SIGSTOP); }

void DavServer::Resume() { m_process.Signal(SIGCONT); }

} // namespace PlumeTest
