/*
 * Keeps declared strings, integers and currencies in step between devices by sharing one file per
 * device and merging them. The main thread owns m_own, the declared values and the clock; one
 * worker thread does the transfers and owns the peer cache and the last ETag. Upload and Download
 * queue jobs, and their outcomes come back through m_completions, which DeliverCompletions runs on
 * the main side to merge results and raise events. m_mutex guards what both sides touch: jobs,
 * completions, the pending upload and the flags around them. Initialize has to sign in before a
 * transfer can start.
 */
#include "platform/cloud/sync/SyncCloudSave.h"

#include "platform/cloud/folder/FolderTransport.h"
#include "platform/cloud/sync/CloudMerge.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <sys/random.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace Engine
{

namespace fs = std::filesystem;

namespace
{

// Warnings and errors reach stderr and plume.log in every build (a player's cloud problem
// must leave a trace); plain progress lines only where a sink listens.
template <typename... Args>
void Say(LogLevel level, std::string_view pattern, const Args&... args)
{
    if (level >= LogLevel::Warning)
        Log::Report(level, Format(pattern, args...));
    else if (Log::IsEnabled())
        Log::Write(level, Format(pattern, args...));
}

// Sixteen random bytes written as 32 hex digits, within the 64 characters a device id may have.
// SetCurrency also uses the start of such an id to name counter slots.
std::string NewDeviceId()
{
    uint8_t bytes[16] = {};
    size_t got = 0;
    // getrandom may return fewer bytes than asked or be interrupted; the loop keeps what it has
    // and asks for the rest.
    while (got < sizeof bytes)
    {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0)
            got += size_t(n);
    }
    static const char digits[] = "0123456789abcdef";
    std::string id;
    for (uint8_t b : bytes)
    {
        id.push_back(digits[b >> 4]);
        id.push_back(digits[b & 15]);
    }
    return id;
}

bool WriteFile(const fs::path& path, std::string_view text, std::string* error)
{
    FileIO::WriteError failure;
    if (FileIO::WriteAtomic(path, text, &failure))
        return true;
    if (error)
        *error = failure.text;
    return false;
}

// Names inside the state folder: this device's record, its id, and the kept copies of other
// devices' files.
constexpr const char* kOwnFile = "self.json";
constexpr const char* kDeviceIdFile = "device-id";
constexpr const char* kPeersFolder = "peers";
// Present while an upload the game asked for has not reached the cloud: the next start retries it.
constexpr const char* kUploadPendingFile = "upload-pending";
// Puts tried per upload; only a failed precondition leads to another try.
constexpr int kPutAttempts = 3;

} // namespace

// Filled by RunLoad on the worker and consumed by FinishLoad. A failure that leaves cause at None
// gets the transport's last failure before it is handed over.
struct SyncCloudSave::LoadOutcome
{
    bool ok { false };
    std::string error;
    CloudFailure cause { CloudFailure::None };
    std::vector<DeviceRecord> records;
    // This device's own file as found in the cloud, kept apart because its sequence may be ahead
    // of m_own's.
    std::optional<DeviceRecord> ownRemote;
};

// The worker's answer to one upload, consumed by FinishUpload; the written record is filled only
// on success.
struct SyncCloudSave::UploadOutcome
{
    bool ok { false };
    std::string error;
    CloudFailure cause { CloudFailure::None };
    /// The record as written (another copy's counters folded in, when one was found).
    DeviceRecord written;
    bool anotherCopy { false };
    bool othersSeen { false };
};

// The state is loaded before the worker thread starts, so nothing here needs the lock. The device
// id in m_own is settled here, which lets the worker read it later. With an empty state folder the
// device gets a fresh id each run and no state is read.
SyncCloudSave::SyncCloudSave(SyncCloudSaveConfig config)
    : m_account(std::move(config.account)), m_transport(std::move(config.transport)), m_stateFolder(std::move(config.stateFolder)),
      m_signedOutReason(std::move(config.signedOutReason)), m_clock("", std::move(config.wallClock))
{
    // The device's id and last record. Read once here, at start-up, before any frame.
    std::string id;
    bool keepsState = !m_stateFolder.empty();
    if (auto read = keepsState ? ReadBoundedFile(m_stateFolder / kDeviceIdFile, 256) : FetchResult {}; read.status == TransferStatus::Ok)
    {
        id.assign(read.bytes.begin(), read.bytes.end());
        // The id is stored with a newline after it, which is not part of the id and would fail the
        // check below.
        while (!id.empty() && (id.back() == '\n' || id.back() == '\r'))
            id.pop_back();
        if (!DeviceFile::IsValidDeviceId(id))
        {
            Say(LogLevel::Warning, "CloudSave: the device id in '{0}' is not valid; this device starts under a new id",
                (m_stateFolder / kDeviceIdFile).string());
            id.clear();
        }
    }
    if (id.empty())
    {
        id = NewDeviceId();
        std::string error;
        if (keepsState && !WriteFile(m_stateFolder / kDeviceIdFile, id + "\n", &error))
            Say(LogLevel::Error, "CloudSave: cannot keep this device's id: {0}", error);
    }
    m_own.device = id;
    if (auto read = keepsState ? ReadBoundedFile(m_stateFolder / kOwnFile, DeviceFile::kMaxBytes) : FetchResult {};
        read.status == TransferStatus::Ok)
    {
        // Passing the id makes Decode refuse a record that names another device, such as one
        // copied in from elsewhere.
        DeviceFileResult own = DeviceFile::Decode(read.bytes, id);
        if (own.ok())
            m_own = std::move(own.record);
        else
            // The cloud still has this device's last upload; the next load takes its counters back.
            Say(LogLevel::Warning, "CloudSave: this device's saved cloud state is not readable ({0}); the next load restores it",
                own.reason);
    }
    // The clock resumes from the saved record, so new stamps stay above those given in earlier
    // runs.
    m_clock.SetDevice(m_own.device);
    m_clock.Restore(m_own.clockMs, m_own.clockCounter);
    std::error_code ec;
    // Only remembered here; FinishLoad sends the upload again after the first successful load.
    m_retryUpload = keepsState && fs::exists(m_stateFolder / kUploadPendingFile, ec);

    // Started only after the state above is in place, because the worker may run at once.
    m_worker = std::thread([this] { WorkerLoop(); });
    // Completions run from this hook, so the game's callbacks come at the Events stage of a frame
    // and not on the worker thread.
    m_frameHook = AddStageHook(FrameStage::Events, [this] { DeliverCompletions(); });
}

SyncCloudSave::~SyncCloudSave()
{
    // The hook goes first, so that it delivers no completion into an object being torn down.
    RemoveStageHook(m_frameHook);
    {
        // Set under the lock, so the worker cannot test its wait condition, miss the change and
        // then sleep through the notify.
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    // A transfer stalled on a server must not hold up quitting; the device's own state is
    // written before each upload, so an abandoned one loses nothing.
    if (m_transport)
        m_transport->Abort();
    // The worker empties the queue before it ends, so the join waits for queued essential jobs but
    // not for queued transfers.
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
}

// ---- declared values --------------------------------------------------------------------

std::shared_ptr<CloudString> SyncCloudSave::DeclareString(std::string key, CloudMergeRule rule, std::string defaultValue)
{
    // Declaring a key again returns the same object, and the first rule and value stand. A stored
    // value wins over the default, so the last known value is there before any load.
    auto& slot = m_strings[key];
    if (!slot)
    {
        auto it = m_own.strings.find(key);
        slot = std::make_shared<CloudString>(key, rule, it != m_own.strings.end() ? it->second.value : std::move(defaultValue));
    }
    return slot;
}

std::shared_ptr<CloudInt> SyncCloudSave::DeclareInt(std::string key, CloudMergeRule rule, int32_t defaultValue)
{
    auto& slot = m_ints[key];
    if (!slot)
    {
        auto it = m_own.ints.find(key);
        // The record holds 64-bit integers and the game 32-bit ones: a stored 3000000000 becomes
        // 2147483647.
        int32_t value = it != m_own.ints.end() ? int32_t(std::clamp<int64_t>(it->second.value, INT32_MIN, INT32_MAX)) : defaultValue;
        slot = std::make_shared<CloudInt>(key, rule, value);
    }
    return slot;
}

void SyncCloudSave::DeclareCurrency(std::string key, int32_t, bool allowNegative)
{
    // The default of a currency nobody has touched is 0: no counters.
    m_currencyAllowNegative.emplace(std::move(key), allowNegative);
}

int32_t SyncCloudSave::GetCurrency(std::string_view key) const { return CurrencyTotal(m_own, key); }

// A currency is stored as growing counters and not as a value, so a set is turned into a
// difference. With a total of 30, setting 50 adds 20 to the additions; setting 10 after that adds
// 40 to the subtractions, and 30 + 20 - 40 gives 10.
void SyncCloudSave::SetCurrency(std::string_view key, int32_t value)
{
    // A currency set without being declared is entered here as one that may not go negative. Being
    // in this map also makes FinishLoad report its changes.
    auto declared = m_currencyAllowNegative.find(key);
    if (declared == m_currencyAllowNegative.end())
        declared = m_currencyAllowNegative.emplace(std::string(key), false).first;
    if (value < 0 && !declared->second)
        value = 0;
    // Taken in 64 bits, since the difference of two 32-bit values may not fit in 32.
    int64_t delta = int64_t(value) - int64_t(GetCurrency(key));
    if (delta == 0)
        return;
    // A slot of this run's own: the counters of a slot carried over from an earlier run may also
    // be carried on by a copy of this device's data, so they are never written again.
    if (m_counterSlot.empty())
        m_counterSlot = m_own.device.substr(0, 40) + "-" + NewDeviceId().substr(0, 16);
    // The first change creates the slot with zero counters, so a run that changes no currency adds
    // no slot. The slot id has at most 40 + 1 + 16 = 57 characters, under the limit of 64.
    CurrencyCounters& mine = m_own.currencies[std::string(key)][m_counterSlot];
    if (delta > 0)
        mine.additions += delta;
    else
        mine.subtractions += -delta;
}

// Has an answer only while FinishLoad raises its events. A currency that was not known when the
// load was merged counts as 0.
std::optional<int32_t> SyncCloudSave::CurrencyBeforeLoad(std::string_view key) const
{
    if (!m_inLoadEvent)
        return std::nullopt;
    auto it = m_currencyBeforeLoad.find(key);
    return it == m_currencyBeforeLoad.end() ? 0 : it->second;
}

// Has an answer only inside the events of a successful upload, where the flag belongs to that
// upload.
std::optional<bool> SyncCloudSave::UploadFoundOtherDevices() const
{
    if (!m_inSaveEvent)
        return std::nullopt;
    return m_uploadFoundOthers;
}

std::optional<bool> SyncCloudSave::LoadFoundOtherDevices() const
{
    if (!m_inLoadEvent)
        return std::nullopt;
    return m_loadFoundOthers;
}

// Falls back to Highest for a key this run has not declared, such as one that came in with another
// device's file. RunUpload uses the same fallback on its copied rules.
CloudMergeRule SyncCloudSave::IntRule(std::string_view key) const
{
    auto it = m_ints.find(key);
    return it == m_ints.end() ? CloudMergeRule::Highest : it->second->rule();
}

// Finds changes by comparing each declared value with m_own, so setters need no bookkeeping. An
// unchanged value keeps its old stamp; stamping it again would let it beat a newer write made on
// another device.
void SyncCloudSave::StampLocalChanges()
{
    for (const auto& [key, value] : m_strings)
    {
        auto it = m_own.strings.find(key);
        if (it == m_own.strings.end())
        {
            // Absent and empty mean the same; a default never written needs no entry.
            if (!value->value().empty())
                m_own.strings.emplace(key, StampedString { value->value(), m_clock.Now() });
        }
        else if (it->second.value != value->value())
            it->second = { value->value(), m_clock.Now() };
    }
    for (const auto& [key, value] : m_ints)
    {
        auto it = m_own.ints.find(key);
        if (it == m_own.ints.end())
        {
            // Zero counts as never written, as the empty string does above.
            if (value->value() != 0)
                m_own.ints.emplace(key, StampedInt { value->value(), m_clock.Now() });
        }
        else if (it->second.value != value->value())
            it->second = { value->value(), m_clock.Now() };
    }
    // The clock goes into the record so that the next start can restore it to the last stamp given
    // here.
    m_own.clockMs = m_clock.LastMs();
    m_own.clockCounter = m_clock.LastCounter();
}

// ---- the service ------------------------------------------------------------------------

void SyncCloudSave::Initialize(bool cloudSaveEnabled, bool autoSignIn, bool autoCloudLoad)
{
    m_enabled = cloudSaveEnabled;
    // Upload and Download test this flag first, so past that test they can use m_transport without
    // a null check.
    m_signedIn = cloudSaveEnabled && autoSignIn && !m_account.empty() && m_transport;
    if (m_signedIn)
        Say(LogLevel::Log, "CloudSave.Initialize() - signed in as '{0}' on {1} (device {2})", m_account, m_transport->Describe(),
            m_own.device);
    else if (!cloudSaveEnabled)
        Say(LogLevel::Log, "CloudSave.Initialize() - cloud save is switched off");
    else
        Say(m_signedOutReason.empty() ? LogLevel::Log : LogLevel::Warning, "CloudSave.Initialize() - signed out{0}{1}",
            m_signedOutReason.empty() ? "" : ": ", m_signedOutReason);
    // Raised when signed out too, and before the automatic load is queued.
    RaiseInitializeComplete();
    if (m_signedIn && autoCloudLoad)
        Download();
}

// An essential job still runs while the service is closing; transfers pass false and are dropped
// then.
void SyncCloudSave::Post(std::function<void()> job, bool essential)
{
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back({ std::move(job), essential });
    }
    m_wake.notify_all();
}

// Called from the worker and, for calls made while signed out, from the main thread. The
// completion waits for DeliverCompletions instead of running at once.
void SyncCloudSave::Complete(std::function<void()> completion)
{
    std::lock_guard lock(m_mutex);
    m_completions.push_back(std::move(completion));
    m_idle.notify_all();
}

void SyncCloudSave::WorkerLoop()
{
    for (;;)
    {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            // An empty queue after the wait means a stop. A stop with jobs left keeps looping
            // until the queue is drained.
            if (m_jobs.empty())
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
            // When stopping, only what keeps the device's state runs; transfers are dropped.
            if (m_stop && !job.essential)
                continue;
            // Set under the same lock that took the job off the queue, so WaitIdle never sees an
            // empty queue while that job is still to run.
            m_running = true;
        }
        // Run without the lock: jobs take m_mutex themselves, and the main thread must be able to
        // queue work during a transfer.
        job.run();
        {
            std::lock_guard lock(m_mutex);
            m_running = false;
        }
        m_idle.notify_all();
    }
}

// Waits for the worker only. Completions may still be queued afterwards and need
// DeliverCompletions before their events are raised; IsBusy counts those too.
void SyncCloudSave::WaitIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_running; });
}

bool SyncCloudSave::IsBusy() const
{
    std::lock_guard lock(m_mutex);
    return !m_jobs.empty() || m_running || !m_completions.empty();
}

int SyncCloudSave::UploadsStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_uploadsStarted;
}

void SyncCloudSave::DeliverCompletions()
{
    std::vector<std::function<void()>> ready;
    {
        std::lock_guard lock(m_mutex);
        // Taken out in one swap so that the completions run without the lock: a listener may call
        // Upload or Download, and what that completes waits for the next delivery.
        ready.swap(m_completions);
    }
    for (auto& completion : ready)
        completion();
}

// Calls made before the worker picks the upload up share one transfer: three calls give one upload
// with callers at 3, and FinishUpload raises three save events, so each call still gets its
// answer.
void SyncCloudSave::Upload()
{
    if (!m_signedIn)
    {
        Say(LogLevel::Log, "CloudSave.Upload() - not signed in");
        // Reported through the queue, so the caller hears of the failure after Upload has
        // returned, as with a real transfer.
        Complete([this] {
            m_lastFailure = CloudFailure::SignedOut;
            RaiseSaveComplete(false);
        });
        return;
    }
    // Comes before m_own is copied, or the copy would miss values changed since the last upload.
    StampLocalChanges();
    // The worker merges with the rules as they stand now, never reading the main thread's maps.
    std::map<std::string, CloudMergeRule, std::less<>> rules;
    for (const auto& [key, value] : m_ints)
        rules.emplace(key, value->rule());
    {
        std::lock_guard lock(m_mutex);
        if (m_pendingUpload)
        {
            // Not started yet: it writes this newer state instead, under its sequence unless a
            // transfer finished meanwhile has taken this device's sequence past it.
            if (m_own.sequence != m_pendingUpload->record.sequence)
                ++m_own.sequence;
            // With sequence 7 pending, an m_own still at 7 reuses it, while one raised to 9 by a
            // finished load goes out as 10.
            m_pendingUpload->record = m_own;
            m_pendingUpload->rules = std::move(rules);
            ++m_pendingUpload->callers;
            return;
        }
        // The rising sequence is what tells a newer upload of this device from an older one, in
        // RunLoad as in RunUpload.
        ++m_own.sequence;
        m_pendingUpload = std::make_shared<PendingUpload>(PendingUpload { m_own, std::move(rules), 1 });
        // Kept even when the service closes before the upload starts (a quit while a transfer
        // stalls): the state asked for and the mark that it still has to go up.
        m_jobs.push_back({ [this, record = m_own] {
                              std::string error;
                              if (!WriteOwnState(record, error) ||
                                  (!m_stateFolder.empty() && !WriteFile(m_stateFolder / kUploadPendingFile, std::to_string(record.sequence) + "\n", &error)))
                                  Say(LogLevel::Error, "CloudSave: cannot keep this device's cloud state: {0}", error);
                          },
                           true });
        // Pushed directly, since Post would take m_mutex a second time. Both jobs go in under one
        // lock and the worker runs them in order, so the pending mark is written before the
        // transfer that removes it.
        m_jobs.push_back({ [this] {
                              std::shared_ptr<PendingUpload> upload;
                              {
                                  // From here on a new Upload finds no pending one and queues its
                                  // own transfer, instead of changing a record already being sent.
                                  std::lock_guard taken(m_mutex);
                                  upload = std::move(m_pendingUpload);
                                  m_pendingUpload.reset();
                                  ++m_uploadsStarted;
                              }
                              auto outcome = std::make_shared<UploadOutcome>(RunUpload(std::move(upload->record), upload->rules));
                              // Asked here because LastFailure belongs to the worker thread, and
                              // before another transport call can replace it.
                              if (!outcome->ok && outcome->cause == CloudFailure::None)
                                  outcome->cause = m_transport->LastFailure();
                              Complete([this, outcome, callers = upload->callers] { FinishUpload(std::move(*outcome), callers); });
                          },
                           false });
    }
    m_wake.notify_all();
}

void SyncCloudSave::Download()
{
    if (!m_signedIn)
    {
        Say(LogLevel::Log, "CloudSave.Download() - not signed in");
        Complete([this] {
            m_lastFailure = CloudFailure::SignedOut;
            RaiseLoadComplete(false);
        });
        return;
    }
    // Loads are not combined as uploads are: each call queues a full read of its own.
    Post([this] {
        auto outcome = std::make_shared<LoadOutcome>(RunLoad());
        if (!outcome->ok && outcome->cause == CloudFailure::None)
            outcome->cause = m_transport->LastFailure();
        Complete([this, outcome] { FinishLoad(std::move(*outcome)); });
    },
         false);
}

void SyncCloudSave::PersistOwn()
{
    // The worker gets a copy, as m_own may change while the job waits.
    DeviceRecord record = m_own;
    Post([this, record = std::move(record)] {
        std::string error;
        if (!WriteOwnState(record, error))
            Say(LogLevel::Error, "CloudSave: cannot keep this device's cloud state: {0}", error);
    },
         true);
}

// ---- worker side ------------------------------------------------------------------------

bool SyncCloudSave::WriteOwnState(const DeviceRecord& record, std::string& error)
{
    // No state folder means nothing to keep, which counts as success.
    if (m_stateFolder.empty())
        return true;
    return WriteFile(m_stateFolder / kOwnFile, DeviceFile::Encode(record), &error);
}

// Does its work once, on the worker's first load, and fills the cache with the last good copies,
// so that devices whose files are gone still count. After that RunLoad keeps the cache up to date
// in memory.
void SyncCloudSave::LoadPeerCache()
{
    if (m_peerCacheLoaded)
        return;
    m_peerCacheLoaded = true;
    std::error_code ec;
    // A missing folder sets ec and the loop does not run: no peers are known yet.
    for (fs::directory_iterator it(m_stateFolder / kPeersFolder, ec), end; !ec && it != end; it.increment(ec))
    {
        auto id = DeviceFile::DeviceIdOfFileName(it->path().filename().string());
        if (!id)
            continue;
        FetchResult read = ReadBoundedFile(it->path(), DeviceFile::kMaxBytes);
        if (read.status != TransferStatus::Ok)
            continue;
        DeviceFileResult decoded = DeviceFile::Decode(read.bytes, *id);
        if (decoded.ok())
            m_peerCache[*id] = std::move(decoded.record);
        else
            Say(LogLevel::Warning, "CloudSave: the kept copy '{0}' is not readable ({1})", it->path().string(), decoded.reason);
    }
}

// Reads the device files one by one and gathers their records; nothing is merged into m_own here,
// as that belongs to the main thread. One failed fetch fails the whole load, while a damaged file
// is only skipped.
SyncCloudSave::LoadOutcome SyncCloudSave::RunLoad()
{
    LoadOutcome outcome;
    LoadPeerCache();
    std::vector<RemoteEntry> entries;
    if (!m_transport->Prepare(outcome.error) || !m_transport->List(entries, outcome.error))
        return outcome;
    // Ids whose file was read and decoded in this load; the rest of the cache is added at the end.
    std::map<std::string, bool> seen;
    for (const RemoteEntry& entry : entries)
    {
        auto id = DeviceFile::DeviceIdOfFileName(entry.name);
        if (!id)
        {
            // Sync tools' own files are expected company; anything else is worth a word.
            bool syncTool = entry.name == ".stfolder" || entry.name.find(".sync-conflict-") != std::string::npos ||
                            (entry.name.rfind(".syncthing.", 0) == 0) || entry.name.ends_with(".tmp");
            Say(syncTool ? LogLevel::Log : LogLevel::Warning, "CloudSave: '{0}' in {1} is not a device file; skipped", entry.name,
                m_transport->Describe());
            continue;
        }
        FetchResult fetched = m_transport->Fetch(entry.name, DeviceFile::kMaxBytes);
        if (fetched.status == TransferStatus::Missing)
            continue; // removed between the listing and the read
        // The transport could not deliver this file, so going on with the others would make a
        // partial load look complete.
        if (fetched.status == TransferStatus::Failed)
        {
            outcome.error = fetched.error;
            return outcome;
        }
        DeviceFileResult decoded;
        if (fetched.status == TransferStatus::TooLarge || fetched.status == TransferStatus::Incomplete)
        {
            // Both cases get a decode status, so they take the same skip path as damaged content.
            decoded.status = fetched.status == TransferStatus::TooLarge ? DeviceFileStatus::TooLarge : DeviceFileStatus::NotJson;
            decoded.reason = fetched.error;
        }
        else
            decoded = DeviceFile::Decode(fetched.bytes, *id);
        if (!decoded.ok())
        {
            auto cached = m_peerCache.find(*id);
            Say(LogLevel::Warning, "CloudSave: the device file '{0}' is skipped ({1}); {2}", entry.name, decoded.reason,
                *id == m_own.device    ? "this device's own state stands"
                : cached != m_peerCache.end() ? "the last good copy of that device is used"
                                              : "no good copy of that device is known yet");
            continue;
        }
        seen[*id] = true;
        if (*id == m_own.device)
        {
            // Not merged here, because FinishLoad compares its sequence first. The ETag tells the
            // next upload which version this device last saw.
            outcome.ownRemote = decoded.record;
            if (!fetched.etag.empty())
                m_lastEtag = fetched.etag;
            continue;
        }
        auto cached = m_peerCache.find(*id);
        // A copy older than the cached one is not written over the kept file: with 12 cached, a
        // fetched 11 leaves the disk alone, while 12 or 13 is written.
        if (cached == m_peerCache.end() || decoded.record.sequence >= cached->second.sequence)
        {
            std::string error;
            // Kept byte for byte as fetched. Decode has just accepted these bytes, so
            // LoadPeerCache can check them the same way in a later run.
            std::string_view bytes(reinterpret_cast<const char*>(fetched.bytes.data()), fetched.bytes.size());
            if (!WriteFile(m_stateFolder / kPeersFolder / DeviceFile::FileNameFor(*id), bytes, &error))
                Say(LogLevel::Warning, "CloudSave: cannot keep a copy of device {0}: {1}", *id, error);
        }
        // The older copy too: merging is idempotent, and an older copy may be all a stale replica has.
        if (cached != m_peerCache.end())
            MergeRecordInto(decoded.record, cached->second, {});
        m_peerCache[*id] = decoded.record;
        outcome.records.push_back(std::move(decoded.record));
    }
    // Devices known from before whose file is now missing or unreadable still count.
    for (const auto& [id, record] : m_peerCache)
        if (!seen.contains(id))
            outcome.records.push_back(record);
    outcome.ok = true;
    return outcome;
}

// Works on its own copy of the record; what it folds in reaches m_own through FinishUpload. Each
// round fetches this device's file, merges it if another copy wrote it, and puts the result under
// a condition taken from what was read.
SyncCloudSave::UploadOutcome SyncCloudSave::RunUpload(DeviceRecord record,
                                                     const std::map<std::string, CloudMergeRule, std::less<>>& rules)
{
    auto intRule = [&rules](std::string_view key) {
        auto it = rules.find(key);
        return it == rules.end() ? CloudMergeRule::Highest : it->second;
    };
    UploadOutcome outcome;
    // Kept on the device first: after a crash the sequence still never goes backwards.
    if (!WriteOwnState(record, outcome.error))
    {
        // Set here because the transport was not involved; left at None, it would be replaced by
        // an unrelated transport failure.
        outcome.cause = CloudFailure::Other;
        return outcome;
    }
    if (!m_transport->Prepare(outcome.error))
        return outcome;
    const std::string name = DeviceFile::FileNameFor(record.device);
    // Whether another device of the account has written: the game's first-run grant needs it.
    {
        std::vector<RemoteEntry> entries;
        // The listing only feeds othersSeen, so its error is dropped and the upload goes on.
        std::string ignored;
        if (m_transport->List(entries, ignored))
            for (const RemoteEntry& entry : entries)
                if (auto id = DeviceFile::DeviceIdOfFileName(entry.name); id && *id != record.device)
                    outcome.othersSeen = true;
    }
    for (int attempt = 0; attempt < kPutAttempts; ++attempt)
    {
        // Read this device's file first: a sequence at or above ours, or an ETag other than the
        // one this device last wrote, is another copy of this device writing.
        FetchResult current = m_transport->Fetch(name, DeviceFile::kMaxBytes);
        PutCondition condition;
        if (current.status == TransferStatus::Failed)
        {
            outcome.error = current.error;
            return outcome;
        }
        // With no file there the put has to create it, and is to fail if another copy creates one
        // in between.
        if (current.status == TransferStatus::Missing)
            condition.ifNoneMatch = true;
        else if (current.status == TransferStatus::Ok || current.status == TransferStatus::TooLarge)
        {
            // The put is then tied to the version just read, and a write by another copy in
            // between shows as a failed precondition.
            if (!current.etag.empty())
                condition.ifMatch = current.etag;
            DeviceFileResult remote = current.status == TransferStatus::Ok ? DeviceFile::Decode(current.bytes, record.device)
                                                                          : DeviceFileResult {};
            // Either ETag may be missing: a folder gives none, and m_lastEtag is empty until a
            // load or a put has set it. The sequence alone decides then.
            bool otherEtag = !m_lastEtag.empty() && !current.etag.empty() && current.etag != m_lastEtag;
            if (remote.ok() && (remote.record.sequence >= record.sequence || (otherEtag && remote.record != record)))
            {
                outcome.anotherCopy = true;
                Say(LogLevel::Warning,
                    "CloudSave: another copy of device {0} has written to the cloud (sequence {1}, this copy {2}): a restored "
                    "backup or the game running twice. Its values and counters are kept; this copy continues above them",
                    record.device, remote.record.sequence, record.sequence);
                MergeRecordInto(record, remote.record, intRule);
                // Ends above the remote sequence: ours 8 and remote 8 give 9, while ours 8 and
                // remote 5, caught by its ETag, stay at 8.
                record.sequence = std::max(record.sequence, remote.record.sequence + 1);
                // The merged record is kept on the device before it is put, so a crash after the
                // put does not bring a lower sequence back.
                if (!WriteOwnState(record, outcome.error))
                    return outcome;
            }
        }
        PutResult put = m_transport->Put(name, DeviceFile::Encode(record), condition);
        if (put.status == TransferStatus::Ok)
        {
            // The mark goes once the file is up. An upload asked for during this transfer writes
            // its own mark in a later job.
            if (!m_stateFolder.empty())
            {
                std::error_code ec;
                fs::remove(m_stateFolder / kUploadPendingFile, ec);
            }
            // Empty for a transport without ETags, which switches the ETag comparison above off.
            m_lastEtag = put.etag;
            outcome.ok = true;
            outcome.written = std::move(record);
            return outcome;
        }
        // Only a file that changed meanwhile is worth another round; other failures end the
        // upload.
        if (put.status != TransferStatus::PreconditionFailed)
        {
            outcome.error = put.error;
            return outcome;
        }
        outcome.anotherCopy = true;
        Say(LogLevel::Warning, "CloudSave: {0} (another copy of device {1} is writing); reading it again", put.error, record.device);
        // The known ETag is out of date, so the next round judges by sequence and takes its
        // condition from what it reads then.
        m_lastEtag.clear();
    }
    // Reached when each of the three puts found the file changed.
    outcome.error = "this device's file kept changing under it; another copy of this device is writing";
    outcome.cause = CloudFailure::Other;
    return outcome;
}

// ---- main side --------------------------------------------------------------------------

void SyncCloudSave::FinishUpload(UploadOutcome outcome, int callers)
{
    // RunUpload removes the pending mark only on success, so after a failure a mark on disk lets
    // the next run send the upload again.
    if (!outcome.ok)
    {
        Say(LogLevel::Warning, "CloudSave: the upload to {0} failed: {1}", m_transport->Describe(), outcome.error);
        m_lastFailure = outcome.cause;
        for (int i = 0; i < callers; ++i)
            RaiseSaveComplete(false);
        return;
    }
    // m_own may have changed since its copy was sent, so the written record is merged in and not
    // assigned.
    if (outcome.anotherCopy)
    {
        // Keep what the other copy had; never let this device's sequence or counters go back.
        MergeRecordInto(m_own, outcome.written, [this](std::string_view key) { return IntRule(key); });
        m_own.sequence = std::max(m_own.sequence, outcome.written.sequence);
        // New stamps must come out above those of the other copy, or this device's next writes
        // could lose to them.
        m_clock.Observe(HighestStamp(outcome.written));
        PersistOwn();
    }
    m_inSaveEvent = true;
    m_uploadFoundOthers = outcome.othersSeen;
    for (int i = 0; i < callers; ++i)
        RaiseSaveComplete(true);
    m_inSaveEvent = false;
}

// Merges the loaded records into m_own, copies the result into the declared values and only then
// raises the events, so a listener sees the merged state throughout.
void SyncCloudSave::FinishLoad(LoadOutcome outcome)
{
    if (!outcome.ok)
    {
        Say(LogLevel::Warning, "CloudSave: the load from {0} failed: {1}", m_transport->Describe(), outcome.error);
        m_lastFailure = outcome.cause;
        RaiseLoadComplete(false);
        return;
    }
    auto rule = [this](std::string_view key) { return IntRule(key); };
    // Kept to tell listeners what a value or currency was before the merge, and to find which
    // currencies changed.
    DeviceRecord before = m_own;
    if (outcome.ownRemote)
    {
        // Only raised to the remote number, since the next Upload adds one: with 5 here and 9 in
        // the cloud, the next file carries 10.
        if (outcome.ownRemote->sequence > m_own.sequence)
        {
            Say(LogLevel::Warning,
                "CloudSave: the cloud holds a newer upload of this device ({0}, sequence {1} above this copy's {2}): a restored "
                "backup or another copy of the game. This copy continues above it",
                m_own.device, outcome.ownRemote->sequence, m_own.sequence);
            m_own.sequence = outcome.ownRemote->sequence;
        }
        // Merged like a peer's record, which brings back values and counters that a lost or
        // damaged local state no longer has.
        outcome.records.push_back(std::move(*outcome.ownRemote));
    }
    // This device's own file may be in the list too, so ids are compared. Kept copies of devices
    // whose files are gone count as well.
    m_loadFoundOthers = std::any_of(outcome.records.begin(), outcome.records.end(),
                                    [this](const DeviceRecord& record) { return record.device != m_own.device; });
    for (const DeviceRecord& record : outcome.records)
    {
        MergeRecordInto(m_own, record, rule);
        // The value stamps and the record's own clock are both observed, so the next local write
        // is stamped above what was just read even when this wall clock is slow.
        m_clock.Observe(HighestStamp(record));
        m_clock.Observe({ record.clockMs, record.clockCounter, record.device });
    }
    m_own.clockMs = m_clock.LastMs();
    m_own.clockCounter = m_clock.LastCounter();

    std::vector<std::string> changed;
    for (const auto& [key, value] : m_strings)
    {
        auto was = before.strings.find(key);
        // The value before the merge stays available to listeners and is cleared once the events
        // are over.
        value->SetSyncedBefore(was == before.strings.end() ? std::string() : was->second.value);
        auto now = m_own.strings.find(key);
        std::string merged = now == m_own.strings.end() ? std::string() : now->second.value;
        if (merged != value->value())
        {
            // Only keys whose value really moved are listed, so a load that brings nothing new
            // raises no new-values event.
            changed.push_back(key);
            value->SetValue(std::move(merged));
        }
    }
    for (const auto& [key, value] : m_ints)
    {
        auto now = m_own.ints.find(key);
        // No device has a record of this integer, so the declared value, perhaps a default,
        // stands.
        if (now == m_own.ints.end())
            continue;
        int32_t merged = int32_t(std::clamp<int64_t>(now->second.value, INT32_MIN, INT32_MAX));
        if (merged != value->value())
        {
            changed.push_back(key);
            value->SetValue(merged);
        }
    }
    m_currencyBeforeLoad.clear();
    for (const auto& [key, allow] : m_currencyAllowNegative)
    {
        // Totals are worked out from the counters of both records, as a currency has no declared
        // object to compare with.
        m_currencyBeforeLoad[key] = CurrencyTotal(before, key);
        if (CurrencyTotal(before, key) != CurrencyTotal(m_own, key))
            changed.push_back(key);
    }
    // Queued before the events, so the state written for an Upload made by a listener comes after
    // this one and the newer state ends up on disk.
    PersistOwn();

    m_inLoadEvent = true;
    // New values are announced first, so listeners know of them when the load is reported
    // complete.
    if (!changed.empty())
        RaiseNewCloudValues(changed);
    RaiseLoadComplete(true);
    m_inLoadEvent = false;
    for (const auto& [key, value] : m_strings)
        value->SetSyncedBefore(std::nullopt);
    // The exchange clears the flag, so the retry is made once per run, and only after a successful
    // load, when m_own already holds the merged state.
    if (std::exchange(m_retryUpload, false))
    {
        Say(LogLevel::Log, "CloudSave: an upload of an earlier run did not finish; it is sent again");
        Upload();
    }
}

} // namespace Engine
