#include "platform/prefs/file/FilePrefsStore.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace fs = std::filesystem;

namespace
{

void PrefsLog(LogLevel level, const std::string& text)
{
    if (Log::IsEnabled())
        Log::Write(level, text);
}

} // namespace

FilePrefsStore::FilePrefsStore(fs::path path, Access access)
    : m_path(std::move(path))
    , m_access(access)
{
    Load();
}

void FilePrefsStore::Load()
{
    std::error_code ec;
    // symlink_status does not follow links, so a link with a missing target counts as present and
    // goes on to the read instead of passing for a new store.
    if (!fs::exists(fs::symlink_status(m_path, ec)))
    {
        m_loadResult = LoadResult::Missing;
        return;
    }
    FileIO::ReadResult read = FileIO::ReadWhole(m_path, kMaxFileBytes);
    if (read.status == FileIO::ReadStatus::TooLarge)
    {
        // Never ours: reading it would take twice its size in memory.
        SetAside(Format("is {0}, unread", read.error));
        return;
    }
    if (!read.ok())
    {
        // A folder, FIFO or device in its place, a permission problem, an I/O error: try to
        // move it out of the way; if even that fails, refuse to save so it is never overwritten.
        SetAside(Format("cannot be read ({0})", read.error));
        return;
    }
    PrefsFile::DecodeResult result = PrefsFile::Decode(read.bytes);
    if (result.status != PrefsFile::DecodeStatus::Ok)
    {
        SetAside(Format("is {0}: {1}", result.status == PrefsFile::DecodeStatus::Foreign ? "foreign" : "damaged",
                        result.reason));
        return;
    }
    // Entries are taken over only after a complete decode, so a damaged file contributes none of
    // its contents.
    m_entries = std::move(result.entries);
    m_loadResult = LoadResult::Loaded;
}

void FilePrefsStore::SetAside(const std::string& reason)
{
    m_loadError = Format("'{0}' {1}", m_path.string(), reason);
    // A read-only store keeps the reason for GetLoadError() but neither renames the file nor logs.
    if (m_access == Access::ReadOnly)
    {
        m_loadResult = LoadResult::Rejected;
        return;
    }
    std::error_code ec;
    fs::path target = FileIO::AsideName(m_path, ".damaged-");
    fs::rename(m_path, target, ec);
    if (ec)
    {
        // This result makes Refused() turn down every later write, which keeps the file that could
        // not be moved.
        m_loadResult = LoadResult::Unreadable;
        Log::Report(LogLevel::Error, Format("FilePrefsStore: '{0}' {1}; it cannot be moved aside ({2}), so the store "
                                      "starts empty and will not be saved over it.",
                                      m_path.string(), reason, ec.message()));
        return;
    }
    m_loadResult = LoadResult::SetAside;
    m_setAsidePath = target;
    Log::Report(LogLevel::Error, Format("FilePrefsStore: '{0}' {1}; kept as '{2}', the store starts empty.",
                                  m_path.string(), reason, target.string()));
}

void FilePrefsStore::Serialize(std::vector<uint8_t>& out) const { PrefsFile::Encode(m_entries, out); }

void FilePrefsStore::SetString(std::string_view key, std::string_view value)
{
    MapPrefsStore::SetString(key, value);
    if (!m_handOverAll)
        m_touched.emplace(key);
}

void FilePrefsStore::DeleteKey(std::string_view key)
{
    MapPrefsStore::DeleteKey(key);
    if (!m_handOverAll)
        m_touched.emplace(key);
}

void FilePrefsStore::DeleteAll()
{
    MapPrefsStore::DeleteAll();
    m_touched.clear();
    m_handOverAll = true;
}

FilePrefsStore::Job FilePrefsStore::TakeChanges()
{
    Job job;
    job.changes = m_changes;
    if (m_handOverAll)
        job.entries = m_entries;
    else
    {
        // A frame changes a few entries of a store of hundreds of kilobytes: only those are copied.
        Changes changed;
        for (const auto& key : m_touched)
        {
            auto it = m_entries.find(key);
            changed.emplace(key, it == m_entries.end() ? std::nullopt : std::optional<std::string>(it->second));
        }
        job.changed = std::move(changed);
    }
    m_touched.clear();
    m_handOverAll = false;
    return job;
}

namespace
{

// Moves the changed values into `entries` and removes the removed ones.
template <typename Changes>
void ApplyChangedEntries(PrefsFile::Entries& entries, Changes& changed)
{
    for (auto& [key, value] : changed)
    {
        if (value)
            entries.insert_or_assign(key, std::move(*value));
        else
            entries.erase(key);
    }
}

} // namespace

void FilePrefsStore::Merge(Job& older, Job&& newer)
{
    older.changes = newer.changes;
    if (newer.entries)
    {
        older.entries = std::move(newer.entries);
        older.changed.reset();
        return;
    }
    Changes& changed = *newer.changed;
    if (older.entries)
    {
        ApplyChangedEntries(*older.entries, changed);
        return;
    }
    if (!older.changed)
    {
        // A retried write: its changes are in the writer's copy already.
        older.changed = std::move(changed);
        return;
    }
    for (auto& [key, value] : changed)
        older.changed->insert_or_assign(key, std::move(value));
}

FilePrefsStore::~FilePrefsStore()
{
    {
        // Setting the flag under the mutex keeps the writer from missing the wake-up between
        // testing its condition and going to sleep. Only a job already handed over is written
        // here; changes not yet handed over need a Flush() before destruction.
        std::lock_guard lock(m_writeMutex);
        m_stop = true;
    }
    m_writeChanged.notify_all();
    // The thread writes what is pending before it ends.
    if (m_thread.joinable())
        m_thread.join();
}

// Runs without the lock, also on the writer thread. That works because the path, the access and
// the load result are settled in the constructor, before the thread starts.
bool FilePrefsStore::Refused(std::string& reason) const
{
    if (m_access == Access::ReadOnly)
    {
        reason = Format("'{0}' is open read-only", m_path.string());
        return true;
    }
    if (m_loadResult == LoadResult::Unreadable)
    {
        reason = Format("'{0}' could not be read at start and is kept as it is", m_path.string());
        return true;
    }
    return false;
}

bool FilePrefsStore::WriteJob(Job& job)
{
    auto started = std::chrono::steady_clock::now();
    if (job.entries || job.changed)
    {
        if (job.entries)
            m_written = std::move(*job.entries);
        else
            ApplyChangedEntries(m_written, *job.changed);
        job.entries.reset();
        job.changed.reset();
        job.image.clear();
        PrefsFile::Encode(m_written, job.image);
    }
    FileIO::WriteError error;
    std::string refusal;
    bool ok = !Refused(refusal) && FileIO::WriteAtomic(m_path, job.image, &error, { .mode = 0600 });
    if (!refusal.empty())
        error.text = refusal;
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    bool reportFailure = false;
    bool reportRecovery = false;
    {
        std::lock_guard lock(m_writeMutex);
        m_lastWriteSeconds = seconds;
        m_settledChanges = std::max(m_settledChanges, job.changes);
        if (ok)
        {
            m_durableChanges = std::max(m_durableChanges, job.changes);
            reportRecovery = m_failed && m_failureReported;
            m_failed = false;
            m_failureReported = false;
            m_lastWriteError = {};
        }
        else
        {
            // Reported once per run of failures, with the reason; the next change tries again.
            reportFailure = !m_failureReported;
            m_failed = true;
            m_failureReported = true;
            m_lastWriteError = error;
        }
    }
    // Report before waking the frame that waits on this write, so the reason is in the log by the
    // time the frame sees its save settled.
    if (reportFailure)
        Log::Report(LogLevel::Error, Format("FilePrefsStore.Save() is failed. {0}. The game's state stays in memory; "
                                            "the next change tries again.", error.text));
    else if (!ok)
        PrefsLog(LogLevel::Log, Format("FilePrefsStore.Save() is failed again. {0}", error.text));
    if (reportRecovery)
        Log::Report(LogLevel::Warning, Format("FilePrefsStore: '{0}' is saved again.", m_path.string()));
    m_writeChanged.notify_all();
    return ok;
}

void FilePrefsStore::WriterLoop()
{
    std::unique_lock lock(m_writeMutex);
    // A write that failed (a full disk) is tried again on a timer, waiting longer each time,
    // so the state is lasting soon after space returns even when the player changes nothing.
    std::optional<Job> retry;
    auto backoff = kFirstRetryDelay;
    for (;;)
    {
        if (retry)
        {
            // Nothing newer came meanwhile (a save on the main thread settles newer changes).
            if (!m_writeChanged.wait_for(lock, backoff, [&] { return m_stop || m_pending; }))
            {
                m_writeChanged.wait(lock, [&] { return !m_writing; });
                if (!m_pending && retry->changes >= m_settledChanges)
                    m_pending = std::move(retry);
                backoff = std::min(backoff * 2, kLongestRetryDelay);
            }
            retry.reset();
        }
        else
            m_writeChanged.wait(lock, [&] { return m_stop || m_pending; });
        if (!m_pending)
            return; // stopping with nothing left to write
        Job job = std::move(*m_pending);
        m_pending.reset();
        m_writing = true;
        lock.unlock();
        bool ok = WriteJob(job);
        lock.lock();
        m_writing = false;
        std::string refusal;
        if (!ok && !m_pending && !m_stop && !Refused(refusal))
            retry = std::move(job);
        if (ok)
            backoff = kFirstRetryDelay;
        m_writeChanged.notify_all();
    }
}

void FilePrefsStore::WaitIdle()
{
    std::unique_lock lock(m_writeMutex);
    m_writeChanged.wait(lock, [&] { return !m_writing && !m_pending; });
}

bool FilePrefsStore::Save()
{
    Job job;
    Serialize(job.image);
    job.changes = m_changes;
    // The changes waiting for the writer are dropped with its job: the next hand-over has all.
    m_touched.clear();
    m_handOverAll = true;
    {
        // An older snapshot waiting for the writer is superseded by this one.
        std::unique_lock lock(m_writeMutex);
        m_pending.reset();
        m_writeChanged.wait(lock, [&] { return !m_writing; });
        m_writing = true; // the writer's retry waits for this one
    }
    bool ok = WriteJob(job);
    {
        std::lock_guard lock(m_writeMutex);
        m_writing = false;
    }
    m_writeChanged.notify_all();
    m_dirty = !ok;
    return ok;
}

void FilePrefsStore::SaveChanges(std::chrono::microseconds budget)
{
    if (!m_dirty)
        return;
    auto started = std::chrono::steady_clock::now();
    // The main thread only copies what changed; the writer encodes.
    Job job = TakeChanges();
    m_dirty = false;
    std::unique_lock lock(m_writeMutex);
    if (m_pending)
        Merge(*m_pending, std::move(job));
    else
        m_pending = std::move(job);
    if (!m_thread.joinable())
        m_thread = std::thread([this] { WriterLoop(); });
    m_writeChanged.notify_all();
    uint64_t wanted = m_changes;
    bool settled = m_writeChanged.wait_until(lock, started + budget, [&] { return m_settledChanges >= wanted; });
    ++m_frameSaves;
    if (!settled)
        ++m_spilledSaves;
    m_lastFrameSaveSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

bool FilePrefsStore::Flush()
{
    WaitIdle();
    bool failed = false;
    {
        // A failed background write leaves m_dirty false, so the flag has to be checked as well
        // for the data to get another try.
        std::lock_guard lock(m_writeMutex);
        failed = m_failed;
    }
    if (!m_dirty && !failed)
        return true;
    return Save();
}

bool FilePrefsStore::IsDirty() const
{
    if (m_dirty)
        return true;
    std::lock_guard lock(m_writeMutex);
    // A write whose result is already settled for every change counts as done, even while the
    // writer has not yet marked itself idle.
    return m_failed || m_pending || (m_writing && m_settledChanges < m_changes);
}

uint64_t FilePrefsStore::DurableChangeCount() const
{
    std::lock_guard lock(m_writeMutex);
    return m_durableChanges;
}

FilePrefsStore::SaveStats FilePrefsStore::GetSaveStats() const
{
    // One lock for all four values, though the last frame save and the last write may concern
    // different snapshots.
    std::lock_guard lock(m_writeMutex);
    return { m_frameSaves, m_spilledSaves, m_lastFrameSaveSeconds, m_lastWriteSeconds };
}

FileIO::WriteError FilePrefsStore::GetLastWriteError() const
{
    std::lock_guard lock(m_writeMutex);
    return m_lastWriteError;
}

bool FilePrefsStore::WriteImage(std::span<const uint8_t> image)
{
    Job job { std::vector<uint8_t>(image.begin(), image.end()), std::nullopt, m_changes, std::nullopt };
    WaitIdle();
    bool ok = WriteJob(job);
    if (ok)
        m_dirty = false;
    return ok;
}

} // namespace Engine
