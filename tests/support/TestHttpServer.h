#pragma once
// A small HTTP/1.1 file server on 127.0.0.1 for tests: serves one folder, records every
// request path, and can be told to answer a path with an error status or a cut-off body.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace PlumeTest
{

class TestHttpServer
{
public:
    /// Starts serving `root` on an ephemeral port of 127.0.0.1.
    explicit TestHttpServer(std::filesystem::path root);
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    bool IsRunning() const { return m_listen >= 0; }
    /// "http://127.0.0.1:PORT"
    std::string BaseUrl() const;

    /// Answer `path` (e.g. "/Standalones/ui") with this status and a short text body.
    void SetStatus(const std::string& path, int status);
    /// Announce the whole length for `path` but send only half of the body, then close.
    void SetTruncated(const std::string& path);
    /// Send half of the body for `path`, then hold the rest back until ReleaseStalled().
    void SetStalled(const std::string& path);
    void ReleaseStalled();
    /// Serve these bytes for `path` instead of the file.
    void SetBody(const std::string& path, std::string body);
    void ClearOverrides();

    /// Paths requested so far, in order.
    std::vector<std::string> Requests() const;
    size_t CountRequests(const std::string& path) const;
    void ClearRequests();

private:
    void Run();
    void Serve(int client);

    std::filesystem::path m_root;
    int m_listen { -1 };
    int m_port { 0 };
    std::atomic<bool> m_stop { false };
    std::thread m_thread;
    std::vector<std::thread> m_clients; // one per connection, joined on destruction
    std::atomic<bool> m_released { false };
    mutable std::mutex m_mutex;
    std::condition_variable m_releasedChanged;
    std::vector<std::string> m_requests;
    std::map<std::string, int> m_status;
    std::map<std::string, bool> m_truncated;
    std::map<std::string, bool> m_stalled;
    std::map<std::string, std::string> m_bodies;
};

/// Polls the web requests (waiting for activity between polls, no sleeping) until `done`
/// holds or `seconds` of wall time passed; answers whether `done` held.
bool PumpNetworkUntil(const std::function<bool()>& done, double seconds = 10.0);

} // namespace PlumeTest
