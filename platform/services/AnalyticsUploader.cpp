#include "platform/services/AnalyticsUploader.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/services/HttpCall.h"

#include <algorithm>
#include <chrono>

namespace Engine
{

AnalyticsUploader::AnalyticsUploader(AnalyticsJournal& journal, Options options)
    : m_journal(journal), m_options(std::move(options))
{
    m_thread = std::thread([this] { Run(); });
}

AnalyticsUploader::~AnalyticsUploader()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void AnalyticsUploader::SetEnabled(bool enabled)
{
    {
        std::lock_guard lock(m_mutex);
        m_enabled = enabled;
        m_pending = true;
    }
    m_wake.notify_all();
}

void AnalyticsUploader::Notify()
{
    {
        std::lock_guard lock(m_mutex);
        m_pending = true;
    }
    m_wake.notify_all();
}

bool AnalyticsUploader::WaitFor(double seconds)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_stop.load(); });
    return !m_stop;
}

void AnalyticsUploader::Run()
{
    double retry = m_options.firstRetrySeconds;
    while (!m_stop)
    {
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || (m_enabled && m_pending); });
            if (m_stop)
                return;
            m_pending = false;
        }
        if (m_options.gatherSeconds > 0 && !WaitFor(m_options.gatherSeconds))
            return;
        while (!m_stop && m_enabled)
        {
            auto batch = m_journal.NextBatch(m_options.batchEvents, m_options.batchBytes);
            if (!batch)
                break;
            if (batch->events.empty())
            {
                m_journal.Accept(*batch);
                continue;
            }
            nlohmann::json body { { "batch", batch->id }, { "events", batch->events } };
            HttpCall call;
            call.method = "POST";
            call.url = m_options.url;
            call.headers = { "Content-Type: application/json" };
            call.body = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            call.maxBytes = 64 * 1024;
            call.timeoutMs = m_options.timeoutMs;
            call.maxRedirects = 0;
            call.abort = &m_stop;
            HttpAnswer answer = Perform(call);
            if (answer.error.empty() && answer.status >= 200 && answer.status < 300)
            {
                m_journal.Accept(*batch);
                ++m_accepted;
                retry = m_options.firstRetrySeconds;
                continue;
            }
            if (m_stop)
                return;
            ++m_failed;
            {
                std::lock_guard lock(m_mutex);
                m_lastError = answer.error.empty() ? Format("the collector answered {0}", answer.status) : answer.error;
            }
            Log::Write(LogLevel::Warning, Format("Analytics: a batch of {0} events was not taken ({1}); next try in {2} s",
                                                 batch->events.size(), m_lastError, retry));
            if (!WaitFor(retry))
                return;
            retry = std::min(retry * 2, m_options.maxRetrySeconds);
        }
    }
}

} // namespace Engine
