/*
 * Serves files from a folder over HTTP on the loopback address, with per-path overrides for status
 * and body and for bodies that are cut short or held back. One thread accepts connections and
 * gives each its own thread, which reads one request, answers it and closes. The test changes
 * overrides and reads the request log from its own thread, so both are guarded by the mutex.
 * PumpNetworkUntil() drives the client side, which needs polling for its requests to move on.
 */
#include "tests/support/TestHttpServer.h"

#include "platform/net/WebRequest.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>

namespace PlumeTest
{

namespace
{

// send() may take only part of the data, so the rest is sent in further rounds. MSG_NOSIGNAL turns
// a closed connection into an error return; otherwise SIGPIPE would end the test process.
void SendAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        data += sent;
        size -= size_t(sent);
    }
}

} // namespace

TestHttpServer::TestHttpServer(std::filesystem::path root) : m_root(std::move(root))
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers running side by side do not clash;
    // getsockname() below reads which one it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0)
    {
        ::close(fd);
        return;
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_listen = fd;
    // Started last, because Run() uses m_listen straight away.
    m_thread = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer()
{
    {
        // Set under the mutex so that a held-back body cannot check the flag, miss the
        // notification and then sleep on.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_releasedChanged.notify_all();
    // The accepting thread is joined before the clients because it is the one adding to m_clients;
    // afterwards the list no longer changes.
    if (m_thread.joinable())
        m_thread.join();
    for (auto& client : m_clients)
        if (client.joinable())
            client.join();
    if (m_listen >= 0)
        ::close(m_listen);
}

std::string TestHttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_port); }

void TestHttpServer::SetStatus(const std::string& path, int status)
{
    std::lock_guard lock(m_mutex);
    m_status[path] = status;
}

void TestHttpServer::SetTruncated(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_truncated[path] = true;
}

void TestHttpServer::SetStalled(const std::string& path)
{
    std::lock_guard lock(m_mutex);
    m_stalled[path] = true;
    // One flag serves all stalled paths, so stalling another path also arms those released
    // earlier. A release made before the request arrives lets its body through without a wait.
    m_released = false;
}

void TestHttpServer::ReleaseStalled()
{
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
    }
    m_releasedChanged.notify_all();
}

void TestHttpServer::SetBody(const std::string& path, std::string body)
{
    std::lock_guard lock(m_mutex);
    m_bodies[path] = std::move(body);
}

// The request log stays, and a request that has already read its overrides keeps them.
void TestHttpServer::ClearOverrides()
{
    std::lock_guard lock(m_mutex);
    m_status.clear();
    m_truncated.clear();
    m_stalled.clear();
    m_bodies.clear();
}

std::vector<std::string> TestHttpServer::Requests() const
{
    std::lock_guard lock(m_mutex);
    return m_requests;
}

size_t TestHttpServer::CountRequests(const std::string& path) const
{
    std::lock_guard lock(m_mutex);
    size_t count = 0;
    // Logged paths are decoded and have no query, so a request for "/a%20b?x=1" counts for "/a b".
    for (const auto& request : m_requests)
        count += request == path;
    return count;
}

void TestHttpServer::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

void TestHttpServer::Run()
{
    while (!m_stop)
    {
        pollfd waiting { m_listen, POLLIN, 0 };
        // The short timeout brings the loop back to m_stop about every 20 ms, so the destructor
        // does not wait for another connection.
        if (::poll(&waiting, 1, 20) <= 0)
            continue;
        int client = ::accept(m_listen, nullptr, nullptr);
        if (client < 0)
            continue;
        // Each connection on its own thread, so a held-back body does not block the others.
        m_clients.emplace_back([this, client] {
            Serve(client);
            ::close(client);
        });
    }
}

void TestHttpServer::Serve(int client)
{
    std::string head;
    char buffer[4096];
    // The head may arrive in pieces, so reading goes on until the blank line that ends it, or
    // until 65536 bytes have come in. Two seconds of silence drop the connection without an
    // answer.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536)
    {
        pollfd waiting { client, POLLIN, 0 };
        if (::poll(&waiting, 1, 2000) <= 0)
            return;
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        head.append(buffer, size_t(got));
    }
    std::istringstream line(head.substr(0, head.find("\r\n")));
    std::string method, target;
    line >> method >> target;
    // Cut before decoding, so an encoded "%3F" stays part of the file name and is not taken for
    // the start of a query.
    if (auto query = target.find('?'); query != std::string::npos)
        target.resize(query);
    // As real servers do: the path is percent-decoded before it names a file.
    target = Engine::PercentDecode(target);

    int status = 200;
    bool truncated = false;
    bool stalled = false;
    std::string body;
    bool haveBody = false;
    {
        // Overrides are copied out under the lock, so the slow file and socket work below runs
        // without it. The request is logged whatever the answer will be.
        std::lock_guard lock(m_mutex);
        m_requests.push_back(target);
        if (auto it = m_status.find(target); it != m_status.end())
            status = it->second;
        truncated = m_truncated.contains(target);
        stalled = m_stalled.contains(target);
        if (auto it = m_bodies.find(target); it != m_bodies.end())
        {
            body = it->second;
            haveBody = true;
        }
    }
    // A status override other than 200 wins over a body override, whose text is then replaced by
    // the error line.
    if (status == 200 && !haveBody)
    {
        // Drops the leading slash, since joining an absolute path to m_root would discard m_root.
        // "//etc" is still absolute after that and gets 403, as does a target with ".." anywhere
        // in it.
        auto relative = std::filesystem::path(target.substr(target.empty() ? 0 : 1)).lexically_normal();
        if (target.find("..") != std::string::npos || relative.is_absolute())
            status = 403;
        else
        {
            std::ifstream in(m_root / relative, std::ios::binary);
            // Opening a directory for reading can succeed on Linux, so it is ruled out separately.
            if (!in || std::filesystem::is_directory(m_root / relative))
                status = 404;
            else
                body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    if (status != 200)
        body = "error " + std::to_string(status) + "\n";
    const char* reason = status == 200 ? "OK" : status == 404 ? "Not Found" : status == 403 ? "Forbidden" : "Error";
    // Content-Length gives the full size even for a truncated body: of 10 bytes, 10 are announced
    // and 5 sent, and the client sees the connection close early.
    std::string response = "HTTP/1.1 " + std::to_string(status) + " " + reason +
                           "\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    SendAll(client, response.data(), response.size());
    if (stalled)
    {
        // The second part is the size minus the first half, so 7 bytes go out as 3 and then 4. A
        // path both stalled and truncated is sent whole, because this branch returns first.
        SendAll(client, body.data(), body.size() / 2);
        {
            // Bounded: the test releases it, the server stops, or ten seconds pass.
            std::unique_lock lock(m_mutex);
            m_releasedChanged.wait_for(lock, std::chrono::seconds(10), [this] { return m_released || m_stop; });
        }
        SendAll(client, body.data() + body.size() / 2, body.size() - body.size() / 2);
        return;
    }
    SendAll(client, body.data(), truncated ? body.size() / 2 : body.size());
}

bool PumpNetworkUntil(const std::function<bool()>& done, double seconds)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds succeeds even with
    // zero seconds. It is tested again right after polling, to return without another wait.
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Engine::WebRequest::PollAll();
        if (done())
            return true;
        Engine::WebRequest::WaitForActivity(10);
    }
    return true;
}

} // namespace PlumeTest
