#pragma once
// The cloud save service over shared device files (see DeviceFile.h and CloudMerge.h).
//
// - Each device writes only its own file; a load reads every device's file, merges them and
//   the declared values read the result. Currencies are kept as per-device additions and
//   subtractions, so gems earned on one device and spent on another both count.
// - Transfers run on a worker thread; their completion events are raised on the main thread
//   in a frame step (or by DeliverCompletions), never inside Upload/Download.
// - Uploads are coalesced: while one is waiting to start, further calls only give it the latest
//   state, so a burst is at most one upload in flight and one waiting. Every call still hears
//   one save-complete event, with the result of the upload that carried its state.
// - The device's own state (id, sequence, clock, what it last uploaded or loaded) and the last
//   good copy of every other device live under the state folder, written atomically and
//   durably, so a restart never lets the sequence or the counters go backwards. An upload asked
//   for and not finished (the game quit while the server stalled) is sent again after the next
//   start's first good load.
// - A torn, damaged, foreign or future-schema file is skipped with a diagnostic and the last
//   good copy of that device is used instead; it is never read as empty.
// - An unreachable folder or server fails the transfer through its completion event and leaves
//   the declared values untouched.
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/sync/CloudTransport.h"
#include "platform/cloud/sync/DeviceFile.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace Engine
{

struct SyncCloudSaveConfig
{
    /// The signed-in account; empty: signed out.
    std::string account;
    /// Where the account's device files are shared; none: signed out.
    std::unique_ptr<CloudTransport> transport;
    /// This device's own state for the account (made when missing).
    std::filesystem::path stateFolder;
    /// Milliseconds since 1970; tests give a clock that runs slow or fast.
    HybridClock::WallClock wallClock;
    /// Said once at start-up when signed out (what setting is missing).
    std::string signedOutReason;
};

class SyncCloudSave final : public CloudSave
{
public:
    explicit SyncCloudSave(SyncCloudSaveConfig config);
    ~SyncCloudSave() override;
    SyncCloudSave(const SyncCloudSave&) = delete;
    SyncCloudSave& operator=(const SyncCloudSave&) = delete;

    std::shared_ptr<CloudString> DeclareString(std::string key, CloudMergeRule rule, std::string defaultValue) override;
    std::shared_ptr<CloudInt> DeclareInt(std::string key, CloudMergeRule rule, int32_t defaultValue) override;
    int32_t GetCurrency(std::string_view key) const override;
    void SetCurrency(std::string_view key, int32_t value) override;
    void DeclareCurrency(std::string key, int32_t defaultValue, bool allowNegative) override;
    std::optional<int32_t> CurrencyBeforeLoad(std::string_view key) const override;
    std::optional<bool> LoadFoundOtherDevices() const override;
    std::optional<bool> UploadFoundOtherDevices() const override;
    CloudFailure LastFailure() const override { return m_lastFailure; }

    void Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad) override;
    void Upload() override;
    void Download() override;
    bool IsSignedIn() const override { return m_signedIn; }

    /// Raises the events of transfers that finished (the engine's frame step calls it).
    void DeliverCompletions();
    /// Blocks until the worker has nothing left to do; completions still wait for delivery.
    void WaitIdle();
    /// Whether a transfer is queued, running or waiting for delivery.
    bool IsBusy() const;
    /// Uploads that have started on the worker since the service was made (tests, tools).
    int UploadsStarted() const;

    const std::string& DeviceId() const { return m_own.device; }
    uint64_t Sequence() const { return m_own.sequence; }
    const std::string& Account() const { return m_account; }
    /// The device's record as it stands (tests, tools).
    const DeviceRecord& OwnRecord() const { return m_own; }

private:
    struct LoadOutcome;
    struct UploadOutcome;
    /// The upload waiting to start: the state it will write and how many calls it answers.
    struct PendingUpload
    {
        DeviceRecord record;
        std::map<std::string, CloudMergeRule, std::less<>> rules;
        int callers { 0 };
    };

    void Post(std::function<void()> job, bool essential);
    void Complete(std::function<void()> completion);
    void WorkerLoop();

    void StampLocalChanges();
    CloudMergeRule IntRule(std::string_view key) const;
    void PersistOwn();

    // Worker side.
    LoadOutcome RunLoad();
    UploadOutcome RunUpload(DeviceRecord record, const std::map<std::string, CloudMergeRule, std::less<>>& rules);
    bool WriteOwnState(const DeviceRecord& record, std::string& error);
    void LoadPeerCache();

    // Main side.
    void FinishLoad(LoadOutcome outcome);
    void FinishUpload(UploadOutcome outcome, int callers);

    std::string m_account;
    std::unique_ptr<CloudTransport> m_transport;
    std::filesystem::path m_stateFolder;
    std::string m_signedOutReason;
    HybridClock m_clock;
    bool m_enabled { false };
    bool m_signedIn { false };

    // Main-thread state.
    DeviceRecord m_own;
    std::map<std::string, std::shared_ptr<CloudString>, std::less<>> m_strings;
    std::map<std::string, std::shared_ptr<CloudInt>, std::less<>> m_ints;
    std::map<std::string, bool, std::less<>> m_currencyAllowNegative;
    std::map<std::string, int32_t, std::less<>> m_currencyBeforeLoad;
    bool m_inLoadEvent { false };
    bool m_loadFoundOthers { false };
    bool m_inSaveEvent { false };
    bool m_uploadFoundOthers { false };
    CloudFailure m_lastFailure { CloudFailure::None };
    /// An upload of an earlier run never reached the cloud: sent after the next good load.
    bool m_retryUpload { false };
    /// This run's currency counter slot; made at its first change.
    std::string m_counterSlot;

    // Worker-only state.
    std::map<std::string, DeviceRecord> m_peerCache;
    bool m_peerCacheLoaded { false };
    std::string m_lastEtag;

    // Shared under m_mutex.
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    struct Job
    {
        std::function<void()> run;
        bool essential;
    };
    std::deque<Job> m_jobs;
    std::shared_ptr<PendingUpload> m_pendingUpload;
    std::vector<std::function<void()>> m_completions;
    bool m_running { false };
    int m_uploadsStarted { 0 };
    bool m_stop { false };
    std::thread m_worker;
    uint64_t m_frameHook { 0 };
};

} // namespace Engine
