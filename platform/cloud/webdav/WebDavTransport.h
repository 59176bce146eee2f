#pragma once
// Device files on a WebDAV server, through libcurl: MKCOL makes the folders (405: it exists),
// PROPFIND with Depth 1 lists, GET reads, PUT writes with If-Match on the last ETag or
// If-None-Match: * the first time. Servers that ignore the conditions are fine: the cloud
// service never relies on them (the sequence numbers and stamps in the files decide).
//
// The password is handed to libcurl only; it is never part of a URL, a message or a log line.
#include "platform/cloud/sync/CloudTransport.h"

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace Engine
{

struct WebDavSettings
{
    std::string url; ///< the folder under which plume/<account>/devices/ lives
    std::string user;
    std::string password;
    long connectTimeoutSeconds { 10 };
    long stallTimeoutSeconds { 30 };
};

class WebDavTransport final : public CloudTransport
{
public:
    WebDavTransport(WebDavSettings settings, std::string account);

    std::string Describe() const override;
    bool Prepare(std::string& error) override;
    bool List(std::vector<RemoteEntry>& entries, std::string& error) override;
    FetchResult Fetch(const std::string& name, size_t maxBytes) override;
    PutResult Put(const std::string& name, const std::string& bytes, const PutCondition& condition) override;
    /// Wakes a transfer waiting on the server at once (its sockets are shut down) and fails
    /// every later one.
    void Abort() override;

    /// Whether `url` is one this transport takes: http(s), a host, no user or password in it.
    static bool IsUsableUrl(std::string_view url, std::string& why);

private:
    struct Response;
    /// The error text of an HTTP status that failed a call; also records its cause.
    std::string StatusError(const char* what, const std::string& url, long status);
    Response Perform(const char* method, const std::string& url, const std::vector<std::string>& headers,
                     const std::string* body, size_t maxBytes);

    WebDavSettings m_settings;
    std::string m_base;    // ends with '/'
    std::string m_devices; // ends with '/'
    std::string m_account;
    std::atomic<bool> m_aborted { false };
    // The sockets of the transfer under way, so Abort() can wake it from another thread.
    std::mutex m_socketsMutex;
    std::set<int> m_sockets;
};

/// The files of a PROPFIND multistatus answer: the last path segment of each non-folder
/// href (percent-decoded) with its ETag. Tolerates any namespace prefix.
std::vector<RemoteEntry> ParseMultistatus(std::string_view xml);

} // namespace Engine
