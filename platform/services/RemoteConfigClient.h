#pragma once
// The remote configuration service: one JSON object of keys and values fetched over HTTP(S)
// from a configuration address, with the entity tag of the last answer sent along, so an
// unchanged document costs a 304. Fetched values become active when activated, and the active
// values are kept in the data folder (written durably), so an offline start answers them; before
// any fetch the defaults answer. A value is the member's text: strings as they are, any other
// JSON value as its JSON text.
//
// Fetch statuses: 2xx and 304 are success; 429 or 503 with Retry-After is "throttled" until
// then (no request goes out before that end); anything else is "error"; a fetch asked for while
// another runs is "pending". Fetches run on a worker thread; values are read from any thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace Engine
{

class RemoteConfigClient
{
public:
    enum class FetchStatus
    {
        Success = 0,
        Failure = 1,
        Pending = 2,
    };
    enum class FailureReason
    {
        None = 0,
        Throttled = 1,
        Error = 2,
    };
    using Clock = std::chrono::system_clock;

    struct FetchInfo
    {
        FetchStatus status { FetchStatus::Failure };
        FailureReason reason { FailureReason::None };
        /// When the last successful fetch ended.
        std::optional<Clock::time_point> fetchTime;
        /// The end of a throttle (when throttled).
        std::optional<Clock::time_point> throttledEnd;
        /// HTTP status of the answer (0 when none came).
        long httpStatus { 0 };
        /// The server said the kept document is current (304).
        bool notModified { false };
        std::string error;
    };

    struct Options
    {
        std::string url;
        /// The kept values ("config.json" in the services' folder).
        std::filesystem::path storeFile;
        uint64_t maxBytes { 256u << 10 };
        long timeoutMs { 10000 };
        long connectTimeoutMs { 5000 };
    };

    explicit RemoteConfigClient(Options options);
    /// Ends a fetch under way and waits for its thread.
    ~RemoteConfigClient();
    RemoteConfigClient(const RemoteConfigClient&) = delete;
    RemoteConfigClient& operator=(const RemoteConfigClient&) = delete;

    /// Values answered for keys the configuration lacks.
    void SetDefaults(std::map<std::string, std::string> defaults);
    /// Starts a fetch; `done` runs on the fetch's worker thread with its result (or at once, on
    /// this thread, with "pending" when a fetch already runs).
    void FetchAsync(std::function<void(const FetchInfo&)> done);
    /// The outcome of the last fetch that ended (or that was refused as pending).
    FetchInfo LastFetchInfo() const;
    /// Makes the last fetched values the active ones and keeps them on disk. False when there is
    /// nothing new to activate.
    bool Activate();

    /// The active value, else the default; none when neither has the key.
    std::optional<std::string> GetValue(const std::string& key) const;
    std::map<std::string, std::string> ActiveValues() const;
    /// Blocks until no fetch runs (tests).
    void WaitForFetch();

private:
    void Load();
    FetchInfo Fetch();
    bool Keep();

    Options m_options;
    mutable std::mutex m_mutex;
    std::map<std::string, std::string> m_defaults;
    std::map<std::string, std::string> m_active;
    std::optional<std::map<std::string, std::string>> m_fetched;
    std::string m_activeEtag;
    std::string m_fetchedEtag;
    std::optional<Clock::time_point> m_throttledEnd;
    FetchInfo m_last;
    std::atomic<bool> m_abort { false };
    bool m_running { false };
    std::thread m_thread;
};

} // namespace Engine
