#pragma once
// Sends the journal's events to a collector, on a worker thread of its own: batches as a JSON
// POST ({"batch": id, "events": [...]}), one at a time, oldest first. A batch stays in the
// journal until the collector answers 2xx; a refused or failed send is retried with a doubling
// wait (capped), so nothing is lost and an accepted batch is not sent again. The batch id is
// the same on every retry, so a collector may drop a batch it took but whose answer got lost.
#include "platform/services/AnalyticsJournal.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace Engine
{

class AnalyticsUploader
{
public:
    struct Options
    {
        std::string url;
        /// Events are gathered this long after the first unsent one before a send.
        double gatherSeconds { 10 };
        double firstRetrySeconds { 2 };
        double maxRetrySeconds { 300 };
        size_t batchEvents { 200 };
        size_t batchBytes { 256u << 10 };
        long timeoutMs { 15000 };
    };

    AnalyticsUploader(AnalyticsJournal& journal, Options options);
    /// Stops the worker, ending a send under way.
    ~AnalyticsUploader();
    AnalyticsUploader(const AnalyticsUploader&) = delete;
    AnalyticsUploader& operator=(const AnalyticsUploader&) = delete;

    /// Sends only while enabled (the player allows sharing).
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return m_enabled; }
    /// New events are in the journal.
    void Notify();

    /// Counts for diagnostics and tests.
    uint64_t AcceptedBatches() const { return m_accepted; }
    uint64_t FailedSends() const { return m_failed; }
    std::string LastError() const
    {
        std::lock_guard lock(m_mutex);
        return m_lastError;
    }

private:
    void Run();
    bool WaitFor(double seconds);

    AnalyticsJournal& m_journal;
    Options m_options;
    std::atomic<bool> m_enabled { false };
    std::atomic<bool> m_stop { false };
    bool m_pending { true };
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<uint64_t> m_accepted { 0 };
    std::atomic<uint64_t> m_failed { 0 };
    std::string m_lastError;
    std::thread m_thread;
};

} // namespace Engine
