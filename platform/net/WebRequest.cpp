/*
 * Fetches a URL or local file into memory and reports the outcome through a request object polled
 * from the frame loop. Get picks the route by scheme: StartHttp hands a transfer to the shared
 * libcurl multi handle, StartFile starts a worker thread. Both put the request on the driver's
 * running list, and PollAll later finishes it and takes it off. A URL refused at the start never
 * joins the list and comes back already done with its error. The list holds plain pointers, so a
 * request must detach before it dies.
 */
#include "platform/net/WebRequest.h"
#include "platform/file/FileIO.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Hex.h"
#include "platform/engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <mutex>

namespace Engine
{

// Shared by a request and its worker thread, each holding a reference. The cap is fixed before the
// thread starts; the atomics carry progress one way and cancellation the other.
struct WebRequest::FileJob
{
    uint64_t maxBytes { WebRequest::DEFAULT_MAX_BYTES };
    std::atomic<uint64_t> read { 0 };
    std::atomic<uint64_t> total { 0 };
    std::atomic<bool> cancel { false };
    std::atomic<bool> finished { false };
    // Written by the worker before `finished` is set, read by the main thread after.
    std::string error;
    std::vector<uint8_t> bytes;
};

struct NetDriver
{
    CURLM* multi { nullptr };
    // Not owned. A request adds itself when it starts and leaves through PollAll or Detach, so no
    // pointer here outlives its request.
    std::vector<WebRequest*> running;

    NetDriver()
    {
        // libcurl's global set-up has to come before any handle is made.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
        // Transfers advance with the frame, before anything steps.
        AddStageHook(FrameStage::Events, [] { WebRequest::PollAll(); });
    }
    ~NetDriver()
    {
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }

    static NetDriver& Get()
    {
        // NOTE: never destroyed: requests held in class-wide state may outlive any static
        // destructor order, and their destructors still detach from the driver.
        static NetDriver* driver = new NetDriver();
        return *driver;
    }

    // Removing a request that is not listed does nothing, which lets Detach call this for one that
    // has already finished.
    void Remove(WebRequest* request) { std::erase(running, request); }
};

namespace
{

std::string TooLarge(uint64_t maxBytes, std::string_view url)
{
    return Format("body larger than the {0} bytes expected : {1}", maxBytes, url);
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

// Runs on the worker thread. It touches the job and not the request, and turns each read status
// into either bytes or an error text.
void ReadFileJob(std::shared_ptr<WebRequest::FileJob> job, std::string path, CURLM* wake)
{
    constexpr size_t CHUNK = 256 * 1024;
    // The file layer refuses a FIFO or a device (which would block the worker or never end)
    // before opening it, and anything past the cap before reading it.
    auto result = FileIO::ReadWhole(path, job->maxBytes, [&job](uint64_t done, uint64_t total) {
        // Runs between chunks, so a cancel takes effect at the next call and not in the middle of
        // a chunk.
        job->total = total;
        job->read = done;
        return !job->cancel;
    }, CHUNK);
    switch (result.status)
    {
    case FileIO::ReadStatus::Ok:
        job->bytes = std::move(result.bytes);
        break;
    case FileIO::ReadStatus::NotRegular:
        job->error = result.error == "a folder" ? Format("'{0}' is a folder, not a file", path)
                                                : Format("'{0}' is not a regular file", path);
        break;
    case FileIO::ReadStatus::TooLarge:
        job->error = TooLarge(job->maxBytes, path);
        break;
    case FileIO::ReadStatus::Missing:
        job->error = Format("cannot open '{0}'", path);
        break;
    case FileIO::ReadStatus::Failed:
        job->error = result.error == "cancelled" ? std::string("cancelled") : Format("cannot read '{0}': {1}", path, result.error);
        break;
    }
    // The release store publishes `error` and `bytes`, so both must be complete by now. The
    // wake-up follows it; the other way round, a waiting loop could wake, find the job unfinished
    // and go back to sleep.
    job->finished.store(true, std::memory_order_release);
    curl_multi_wakeup(wake);
}

} // namespace

// Decodes in one pass, so "%2541" becomes "%41" and not "A". A percent sign without two hex digits
// after it, as in "100%", is kept as it stands.
std::string PercentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size())
        {
            int high = HexDigitValue(text[i + 1]), low = HexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0)
            {
                // For "%41" this is 4 * 16 + 1 = 65, the letter A. The index moves two places here
                // and one more in the loop header.
                out.push_back(char(high * 16 + low));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. A slash is escaped
// too, as "%2F", which keeps the text within one segment.
std::string PercentEncodeSegment(std::string_view text)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text)
    {
        auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')
            out.push_back(c);
        else
        {
            out.push_back('%');
            out.push_back(digits[byte >> 4]);
            out.push_back(digits[byte & 15]);
        }
    }
    return out;
}

size_t WebRequest::WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* request = static_cast<WebRequest*>(user);
    const size_t length = size * count;
    // Reaching the cap exactly is allowed: with a cap of 10 and 8 bytes held, 2 more are kept,
    // while 4 more would make 12 and end the transfer.
    if (request->m_body.size() + length > request->m_maxBytes)
    {
        // Returning short makes libcurl stop the transfer: nothing past the cap is kept.
        request->m_overCap = true;
        return 0;
    }
    request->m_body.insert(request->m_body.end(), reinterpret_cast<uint8_t*>(data),
                           reinterpret_cast<uint8_t*>(data) + length);
    return length;
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, uint64_t maxBytes)
{
    auto request = std::shared_ptr<WebRequest>(new WebRequest(std::move(url), maxBytes));
    const std::string& u = request->m_url;
    if (StartsWith(u, "http://") || StartsWith(u, "https://"))
        request->StartHttp();
    else if (StartsWith(u, "file://"))
        request->StartFile(PercentDecode(std::string_view(u).substr(7)));
    else if (u.find("://") != std::string::npos)
        request->Fail(Format("unsupported URL '{0}'", u));
    else if (u.empty())
        request->Fail("empty URL");
    else
        request->StartFile(u);
    return request;
}

WebRequest::~WebRequest() { Detach(); }

void WebRequest::StartHttp()
{
    auto& driver = NetDriver::Get();
    CURL* easy = curl_easy_init();
    if (!easy)
    {
        Fail("cannot start a transfer");
        return;
    }
    // libcurl writes into this buffer during the transfer, so it is sized once here and must not
    // be reallocated while the handle lives.
    m_errorBuffer.assign(CURL_ERROR_SIZE, '\0');
    curl_easy_setopt(easy, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // An announced length past the cap is refused before any body arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(std::min<uint64_t>(m_maxBytes, INT64_MAX)));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_errorBuffer.data());
    // Lets PollAll find the request again from the bare handle in a completion message.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    // Keeps libcurl from using signals for timeouts, which do not mix with a threaded program.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
    // A server must not be able to redirect us onto the local disk or another protocol.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, 15L);
    // A stalled transfer ends instead of hanging the start-up for ever.
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, 30L);
    if (curl_multi_add_handle(driver.multi, easy) != CURLM_OK)
    {
        // m_easy is not set yet, so Detach would not free this handle.
        curl_easy_cleanup(easy);
        Fail("cannot start a transfer");
        return;
    }
    m_easy = easy;
    driver.running.push_back(this);
}

void WebRequest::StartFile(std::string path)
{
    m_file = std::make_shared<FileJob>();
    m_file->maxBytes = m_maxBytes;
    if (path.empty())
    {
        m_file.reset();
        Fail(Format("no file path in '{0}'", m_url));
        return;
    }
    auto& driver = NetDriver::Get();
    // The thread gets its own copies of the job reference and the path. The multi handle it wakes
    // stays valid because the driver is never destroyed.
    m_worker = std::thread(&ReadFileJob, m_file, std::move(path), driver.multi);
    driver.running.push_back(this);
}

void WebRequest::Fail(std::string error)
{
    m_error = std::move(error);
    m_body.clear();
    m_done = true;
}

// Settles a finished transfer. The cap is tested first because a short return from WriteBody
// reaches here as a generic write error, and the size message says more.
void WebRequest::FinishHttp(int curlCode)
{
    auto* easy = static_cast<CURL*>(m_easy);
    // The status must be read before the handle is cleaned up below.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &m_responseCode);
    std::string error;
    if (m_overCap || curlCode == CURLE_FILESIZE_EXCEEDED)
        error = TooLarge(m_maxBytes, m_url);
    else if (curlCode != CURLE_OK)
        error = m_errorBuffer[0] ? std::string(m_errorBuffer.data()) : curl_easy_strerror(CURLcode(curlCode));
    else if (m_responseCode >= 400)
        error = Format("HTTP/1.1 {0} : {1}", m_responseCode, m_url);
    curl_multi_remove_handle(NetDriver::Get().multi, easy);
    curl_easy_cleanup(easy);
    m_easy = nullptr;
    if (!error.empty())
        Fail(std::move(error));
    else
        m_done = true;
}

// Returns true once the worker has finished, whether it succeeded or failed, and PollAll then
// drops the request. The acquire load pairs with the worker's release store, making its results
// visible here.
bool WebRequest::PollFile()
{
    if (!m_file || !m_file->finished.load(std::memory_order_acquire))
        return false;
    if (m_worker.joinable())
        m_worker.join();
    if (!m_file->error.empty())
        Fail(std::move(m_file->error));
    else
    {
        m_body = std::move(m_file->bytes);
        m_done = true;
    }
    return true;
}

float WebRequest::GetProgress() const
{
    if (m_done)
        return 1.0f;
    if (m_easy)
    {
        curl_off_t received = 0, total = -1;
        curl_easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_SIZE_DOWNLOAD_T, &received);
        curl_easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
        // The length is -1 when the server announced none, and progress then stays at 0. With 25
        // of 100 bytes received it is 0.25.
        return total > 0 ? std::clamp(float(double(received) / double(total)), 0.0f, 1.0f) : 0.0f;
    }
    if (m_file)
    {
        uint64_t total = m_file->total, read = m_file->read;
        return total > 0 ? float(double(read) / double(total)) : 0.0f;
    }
    return 0.0f;
}

uint64_t WebRequest::GetDownloadedBytes() const
{
    // Once done, this is the size of the body still held, so it is 0 after a failure or after
    // TakeBytes.
    if (m_done)
        return m_body.size();
    if (m_easy)
    {
        curl_off_t received = 0;
        curl_easy_getinfo(static_cast<CURL*>(m_easy), CURLINFO_SIZE_DOWNLOAD_T, &received);
        return uint64_t(received);
    }
    return m_file ? m_file->read.load() : 0;
}

// Cuts every tie to the driver and the worker. It can run twice, as it does when a released
// request is destroyed, because each step then finds nothing left to do.
void WebRequest::Detach()
{
    auto& driver = NetDriver::Get();
    if (m_easy)
    {
        // libcurl wants a handle out of its multi before it is cleaned up.
        curl_multi_remove_handle(driver.multi, static_cast<CURL*>(m_easy));
        curl_easy_cleanup(static_cast<CURL*>(m_easy));
        m_easy = nullptr;
    }
    if (m_file)
        m_file->cancel = true;
    // Cancelling first keeps this wait short. The join cannot be skipped, since destroying a
    // joinable std::thread terminates the program.
    if (m_worker.joinable())
        m_worker.join();
    driver.Remove(this);
}

void WebRequest::Release()
{
    Detach();
    m_released = true;
    // A request that had already finished keeps its error, or lack of one; only an interrupted one
    // reads as "released".
    if (!m_done)
    {
        m_done = true;
        if (m_error.empty())
            m_error = "released";
    }
    m_body.clear();
    m_body.shrink_to_fit();
}

void WebRequest::PollAll()
{
    auto& driver = NetDriver::Get();
    if (driver.running.empty())
        return;
    int stillRunning = 0;
    curl_multi_perform(driver.multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(driver.multi, &queued))
    {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        auto* request = static_cast<WebRequest*>(owner);
        // Copied out because FinishHttp removes the handle, after which the message is no longer
        // valid.
        int code = message->data.result;
        request->FinishHttp(code);
        driver.Remove(request);
    }
    // Finished file reads leave the list; walk a copy since finishing edits it.
    auto running = driver.running;
    for (WebRequest* request : running)
        if (request->m_file && request->PollFile())
            driver.Remove(request);
}

void WebRequest::WaitForActivity(int timeoutMs)
{
    auto& driver = NetDriver::Get();
    // Returns early on socket activity or on the worker's curl_multi_wakeup. A negative timeout is
    // treated as 0, which makes this a plain check.
    curl_multi_poll(driver.multi, nullptr, 0, std::max(0, timeoutMs), nullptr);
}

// Counts a file read that has finished but has not yet been collected by PollAll.
size_t WebRequest::RunningCount() { return NetDriver::Get().running.size(); }

} // namespace Engine
