#pragma once
// A plain web request by URL, polled once per frame. http(s) goes through libcurl's multi
// interface, stepped by PollAll() without blocking; a local path or file:// URL is read by a
// worker thread in chunks, so a large file never stalls a frame. Whatever the source, the
// request becomes done only inside PollAll(), so every user sees it finish at a frame boundary.
//
// An HTTP status of 400 or more is the request's error (the body is dropped), as is a transfer
// that ends short of its announced length.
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

class Bundle;

class WebRequest : public Waitable
{
public:
    /// Starts fetching `url` (http://, https://, file:// or a local path).
    static std::shared_ptr<WebRequest> Get(std::string url);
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
    /// The body read as a bundle named after the URL's last part; null when there is no body
    /// or it is not a bundle (the reason is in GetBundleError()). Read once, then kept.
    std::shared_ptr<Bundle> GetBundle();
    const std::string& GetBundleError() const { return m_bundleError; }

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

    explicit WebRequest(std::string url) : m_url(std::move(url)) {}
    void StartHttp();
    void StartFile(std::string path);
    void FinishHttp(int curlCode);
    bool PollFile();
    void Detach();
    void Fail(std::string error);

    std::string m_url;
    bool m_done { false };
    bool m_released { false };
    std::string m_error;
    long m_responseCode { 0 };
    std::vector<uint8_t> m_body;
    std::shared_ptr<Bundle> m_bundle;
    bool m_bundleRead { false };
    std::string m_bundleError;

    void* m_easy { nullptr }; // CURL*
    std::vector<char> m_errorBuffer;
    std::shared_ptr<FileJob> m_file;
    std::thread m_worker;
};

/// Decodes %XX escapes (file URLs); other text passes unchanged.
std::string PercentDecode(std::string_view text);

} // namespace Engine
