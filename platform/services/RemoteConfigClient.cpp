#include "platform/services/RemoteConfigClient.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"
#include "platform/services/HttpCall.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>

namespace Engine
{

namespace
{

/// Seconds or an HTTP date; none when neither.
std::optional<RemoteConfigClient::Clock::time_point> RetryAfter(const std::string& text, RemoteConfigClient::Clock::time_point now)
{
    if (text.empty())
        return std::nullopt;
    long long seconds = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error == std::errc() && end == text.data() + text.size() && seconds >= 0)
        return now + std::chrono::seconds(std::min<long long>(seconds, 7 * 24 * 3600));
    time_t date = curl_getdate(text.c_str(), nullptr);
    if (date < 0)
        return std::nullopt;
    return RemoteConfigClient::Clock::from_time_t(date);
}

bool ReadValues(const nlohmann::json& json, std::map<std::string, std::string>& values)
{
    if (!json.is_object())
        return false;
    values.clear();
    for (const auto& [key, value] : json.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return true;
}

} // namespace

RemoteConfigClient::RemoteConfigClient(Options options) : m_options(std::move(options)) { Load(); }

RemoteConfigClient::~RemoteConfigClient()
{
    m_abort = true;
    WaitForFetch();
}

void RemoteConfigClient::WaitForFetch()
{
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        thread = std::move(m_thread);
    }
    if (!thread.joinable())
        return;
    // The last owner may let go inside a fetch's own completion.
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

void RemoteConfigClient::Load()
{
    if (m_options.storeFile.empty())
        return;
    std::string text, error;
    auto result = FileIO::ReadWhole(m_options.storeFile, m_options.maxBytes * 2 + 4096);
    if (result.status == FileIO::ReadStatus::Missing)
        return;
    if (!result.ok())
    {
        Log::Report(LogLevel::Warning, Format("Remote configuration: {0} cannot be read ({1}); the defaults answer",
                                              m_options.storeFile.string(), result.error));
        return;
    }
    auto json = nlohmann::json::parse(result.bytes.begin(), result.bytes.end(), nullptr, false);
    std::map<std::string, std::string> values;
    if (!json.is_object() || !json.contains("values") || !ReadValues(json["values"], values))
    {
        Log::Report(LogLevel::Warning,
                    Format("Remote configuration: {0} does not read; the defaults answer", m_options.storeFile.string()));
        return;
    }
    m_active = std::move(values);
    if (json.contains("etag") && json["etag"].is_string())
        m_activeEtag = json["etag"].get<std::string>();
    if (json.contains("fetchTime") && json["fetchTime"].is_number_integer())
        m_last.fetchTime = Clock::time_point(std::chrono::milliseconds(json["fetchTime"].get<int64_t>()));
}

bool RemoteConfigClient::Keep()
{
    if (m_options.storeFile.empty())
        return true;
    nlohmann::json json { { "etag", m_activeEtag }, { "values", m_active } };
    if (m_last.fetchTime)
        json["fetchTime"] = std::chrono::duration_cast<std::chrono::milliseconds>(m_last.fetchTime->time_since_epoch()).count();
    FileIO::WriteError error;
    if (!FileIO::WriteAtomic(m_options.storeFile, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), &error,
                             { .mode = 0600 }))
    {
        Log::Report(LogLevel::Warning, Format("Remote configuration: the values are not kept: {0}", error.text));
        return false;
    }
    return true;
}

void RemoteConfigClient::SetDefaults(std::map<std::string, std::string> defaults)
{
    std::lock_guard lock(m_mutex);
    m_defaults = std::move(defaults);
}

std::optional<std::string> RemoteConfigClient::GetValue(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    if (auto it = m_active.find(key); it != m_active.end())
        return it->second;
    if (auto it = m_defaults.find(key); it != m_defaults.end())
        return it->second;
    return std::nullopt;
}

std::map<std::string, std::string> RemoteConfigClient::ActiveValues() const
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

RemoteConfigClient::FetchInfo RemoteConfigClient::LastFetchInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_last;
}

bool RemoteConfigClient::Activate()
{
    std::lock_guard lock(m_mutex);
    if (!m_fetched)
        return false;
    m_active = std::move(*m_fetched);
    m_activeEtag = m_fetchedEtag;
    m_fetched.reset();
    Keep();
    return true;
}

void RemoteConfigClient::FetchAsync(std::function<void(const FetchInfo&)> done)
{
    std::thread finished;
    std::optional<FetchInfo> pending;
    {
        std::lock_guard lock(m_mutex);
        if (m_running)
        {
            pending = m_last;
            pending->status = FetchStatus::Pending;
            pending->reason = FailureReason::None;
            m_last = *pending;
        }
        else
        {
            m_running = true;
            finished = std::move(m_thread);
        }
    }
    if (pending)
    {
        if (done)
            done(*pending);
        return;
    }
    if (finished.joinable())
        finished.join();
    std::lock_guard lock(m_mutex);
    m_thread = std::thread([this, done = std::move(done)] {
        FetchInfo info = Fetch();
        {
            std::lock_guard inner(m_mutex);
            m_last = info;
            m_running = false;
        }
        if (done)
            done(info);
    });
}

RemoteConfigClient::FetchInfo RemoteConfigClient::Fetch()
{
    FetchInfo info;
    std::string etag;
    {
        std::lock_guard lock(m_mutex);
        info.fetchTime = m_last.fetchTime;
        etag = m_activeEtag;
        auto now = Clock::now();
        if (m_throttledEnd && now < *m_throttledEnd)
        {
            info.reason = FailureReason::Throttled;
            info.throttledEnd = m_throttledEnd;
            info.error = "throttled";
            return info;
        }
    }
    if (m_options.url.empty())
    {
        info.reason = FailureReason::Error;
        info.error = "no configuration address is set";
        return info;
    }
    HttpCall call;
    call.url = m_options.url;
    call.maxBytes = m_options.maxBytes;
    call.timeoutMs = m_options.timeoutMs;
    call.connectTimeoutMs = m_options.connectTimeoutMs;
    call.headers = { "Accept: application/json" };
    if (!etag.empty())
        call.headers.push_back("If-None-Match: " + etag);
    call.abort = &m_abort;
    HttpAnswer answer = Perform(call);
    info.httpStatus = answer.status;
    auto now = Clock::now();
    if (!answer.error.empty())
    {
        info.reason = FailureReason::Error;
        info.error = answer.error;
        return info;
    }
    if ((answer.status == 429 || answer.status == 503))
    {
        if (auto end = RetryAfter(answer.Header("retry-after"), now))
        {
            std::lock_guard lock(m_mutex);
            m_throttledEnd = end;
            info.reason = FailureReason::Throttled;
            info.throttledEnd = end;
            info.error = Format("the server answered {0}", answer.status);
            return info;
        }
    }
    if (answer.status == 304)
    {
        std::lock_guard lock(m_mutex);
        info.status = FetchStatus::Success;
        info.notModified = true;
        info.fetchTime = now;
        m_fetched = m_active;
        m_fetchedEtag = m_activeEtag;
        m_throttledEnd.reset();
        return info;
    }
    if (answer.status < 200 || answer.status >= 300)
    {
        info.reason = FailureReason::Error;
        info.error = Format("the server answered {0}", answer.status);
        return info;
    }
    std::map<std::string, std::string> values;
    auto json = nlohmann::json::parse(answer.body, nullptr, false);
    if (!ReadValues(json, values))
    {
        info.reason = FailureReason::Error;
        info.error = "the configuration is not a JSON object";
        return info;
    }
    std::lock_guard lock(m_mutex);
    info.status = FetchStatus::Success;
    info.fetchTime = now;
    m_fetched = std::move(values);
    m_fetchedEtag = answer.Header("etag");
    m_throttledEnd.reset();
    return info;
}

} // namespace Engine
