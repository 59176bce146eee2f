#pragma once
// A plain web request by URL, polled once per frame. http(s) goes through libcurl's multi
// interface, stepped by PollAll() without blocking; a local path or file:// URL is read by a
// worker thread in chunks, so a large file never stalls a frame. Whatever the source, the
// request becomes done only inside PollAll(), so every user sees it finish at a frame boundary.
//
// An HTTP status of 400 or more is the request's error (the body is dropped), as is a transfer
// that ends short of its announced length or a body larger than the request's cap.
#include "platform/engine/Routine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Engine
{

class WebRequest : public Waitable
{
public:
    /// The cap of a request that names none: a body past it is refused, not read whole.
    static constexpr uint64_t DEFAULT_MAX_BYTES = 64ull << 20;

    /// Starts fetching `url` (http://, https://, file:// or a local path). A body longer than
    /// `maxBytes` ends the request with an error as soon as that is known.
    static std::shared_ptr<WebRequest> Get(std::string url, uint64_t maxBytes = DEFAULT_MAX_BYTES);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& GetUrl() const { return m_url; }
    bool IsDone() const { return m_done; }
    /// 0..1 while running (0 while the length is unknown); 1 once done.
    float GetProgress() const;
    /// Empty unless the request failed.
    const std::string& GetError() const { return m_error; }
    /// The HTTP status (0 for local files and transfers that never got one).
    long GetResponseCode() const { return m_responseCode; }
    /// Bytes received so far.
    uint64_t GetDownloadedBytes() const;

    /// The body once done without error (empty otherwise).
    const std::vector<uint8_t>& GetBytes() const { return m_body; }
    std::string GetText() const { return std::string(m_body.begin(), m_body.end()); }
    /// Moves the body out (the request keeps none), so a parser can own it without a copy.
    std::vector<uint8_t> TakeBytes() { return std::move(m_body); }
    uint64_t GetMaxBytes() const { return m_maxBytes; }

    /// Stops the transfer if it still runs and frees the body. The request reads as done.
    void Release();
    /// A routine that awaits the request resumes once per frame until it is done.
    bool KeepWaiting() override { return !m_done; }

    /// Advances every running request (the engine calls it once per frame).
    static void PollAll();
    /// Blocks up to `timeoutMs` until some transfer or file read has something new, so loops
    /// that step frames while waiting for the network do not spin.
    static void WaitForActivity(int timeoutMs);
    /// Requests still running.
    static size_t RunningCount();

    struct FileJob;

private:
    friend struct NetDriver;

    WebRequest(std::string url, uint64_t maxBytes) : m_url(std::move(url)), m_maxBytes(maxBytes) {}
    void StartHttp();
    void StartFile(std::string path);
    void FinishHttp(int curlCode);
    bool PollFile();
    void Detach();
    void Fail(std::string error);
    static size_t WriteBody(char* data, size_t size, size_t count, void* user);

    std::string m_url;
    bool m_done { false };
    bool m_released { false };
    std::string m_error;
    long m_responseCode { 0 };
    std::vector<uint8_t> m_body;
    uint64_t m_maxBytes { DEFAULT_MAX_BYTES };
    bool m_overCap { false };

    void* m_easy { nullptr }; // CURL*
    std::vector<char> m_errorBuffer;
    std::shared_ptr<FileJob> m_file;
    std::thread m_worker;
};

/// Decodes %XX escapes (file URLs); other text passes unchanged.
std::string PercentDecode(std::string_view text);
/// Escapes everything but unreserved characters (RFC 3986), so the text is one path segment
/// of a URL and reaches the server as itself ("a?b%" -> "a%3Fb%25").
std::string PercentEncodeSegment(std::string_view text);

} // namespace Engine
