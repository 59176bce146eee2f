#pragma once
// The preference store kept in one file, replaced durably on every save.
#include "platform/file/FileIO.h"
#include "platform/prefs/MapPrefsStore.h"
#include "platform/prefs/file/PrefsFileFormat.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace Engine
{

class FilePrefsStore final : public MapPrefsStore
{
public:
    /// The store file's name inside the persistent data folder.
    static constexpr const char* kFileName = "preferences.dat";
    /// After a failed write the writer tries again after this, doubling up to the longest.
    static constexpr std::chrono::milliseconds kFirstRetryDelay { 250 };
    static constexpr std::chrono::milliseconds kLongestRetryDelay { 30000 };
    /// A store file larger than this is set aside unread.
    static constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;

    enum class LoadResult
    {
        Loaded,     // the file was read
        Missing,    // no file yet: an empty store
        SetAside,   // damaged or foreign: renamed aside, the store starts empty
        Unreadable, // could not be read nor moved aside: the store starts empty and refuses
                    // to save, so the file is never overwritten
        Rejected,   // read-only: the file is damaged, foreign or unreadable and was left as it is
    };

    enum class Access
    {
        ReadWrite,
        ReadOnly, // tools that only look: nothing is moved or written, Save() refuses
    };

    /// Opens the store in `path`, reading it at once.
    explicit FilePrefsStore(std::filesystem::path path, Access access = Access::ReadWrite);

    ~FilePrefsStore() override;

    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    /// Writes the contents now, on the calling thread (after any write in progress).
    bool Save() override;
    /// Hands the entries changed since the last hand-over to the writer thread, which keeps a
    /// copy of all of them, encodes and writes it, and waits at most `budget` for them to be
    /// lasting (0: the frame goes on at once).
    void SaveChanges(std::chrono::microseconds budget) override;
    bool Flush() override;
    /// Unsaved changes, a write still going on, or a last write that failed.
    bool IsDirty() const override;
    uint64_t DurableChangeCount() const override;

    struct SaveStats
    {
        uint64_t frameSaves { 0 };   // end-of-frame saves handed to the writer
        uint64_t spilledSaves { 0 }; // of them, writes that outlasted the frame's budget
        double lastFrameSaveSeconds { 0 }; // main-thread time of the last end-of-frame save
        double lastWriteSeconds { 0 };     // the last write itself (temporary, fsync, rename)
    };
    SaveStats GetSaveStats() const;

    LoadResult GetLoadResult() const { return m_loadResult; }
    /// Why the file was not loaded (empty when it was, or when there was none).
    const std::string& GetLoadError() const { return m_loadError; }
    /// Where a damaged or foreign file was moved to (empty unless SetAside).
    const std::filesystem::path& GetSetAsidePath() const { return m_setAsidePath; }
    const std::filesystem::path& GetPath() const { return m_path; }

    /// The file image Save() would write (the CPU part of a save; benchmarks time it apart).
    void Serialize(std::vector<uint8_t>& out) const;
    /// Writes a file image made by Serialize() durably (the I/O part of a save).
    bool WriteImage(std::span<const uint8_t> image);
    /// Why the last write failed (empty text after a success).
    FileIO::WriteError GetLastWriteError() const;

private:
    /// Changed entries by key; none for a removed one.
    using Changes = std::map<std::string, std::optional<std::string>, std::less<>>;

    struct Job
    {
        std::vector<uint8_t> image;
        // Every entry as it was at the hand-over, or (`changed`) what changed since the hand-over
        // before; the writer brings its copy up to date and encodes it into `image`.
        std::optional<Entries> entries;
        uint64_t changes { 0 };
        std::optional<Changes> changed;
    };

    void Load();
    void SetAside(const std::string& reason);
    bool Refused(std::string& reason) const;
    /// Writes one snapshot and records the outcome; any thread, one at a time.
    bool WriteJob(Job& job);
    /// The hand-over of this frame's changes (every entry when the writer's copy is not current).
    Job TakeChanges();
    /// Folds `newer` into `older`, a job the writer has not taken yet.
    static void Merge(Job& older, Job&& newer);
    void WriterLoop();
    void WaitIdle();

    std::filesystem::path m_path;
    Access m_access { Access::ReadWrite };
    std::string m_loadError;
    LoadResult m_loadResult { LoadResult::Missing };
    std::filesystem::path m_setAsidePath;

    // Main thread: keys changed since the last hand-over, and whether the next one carries every
    // entry (the writer has no copy yet, the entries were cleared, or a save bypassed it).
    std::set<std::string, std::less<>> m_touched;
    bool m_handOverAll { true };
    // The writer's copy of the entries, touched only inside a write of a handed-over job.
    Entries m_written;

    // Shared with the writer thread, under m_writeMutex.
    mutable std::mutex m_writeMutex;
    std::condition_variable m_writeChanged;
    std::thread m_thread;
    std::optional<Job> m_pending;
    bool m_writing { false };
    bool m_stop { false };
    bool m_failed { false };
    bool m_failureReported { false };
    uint64_t m_durableChanges { 0 };
    uint64_t m_settledChanges { 0 }; // written or failed
    uint64_t m_frameSaves { 0 };
    uint64_t m_spilledSaves { 0 };
    double m_lastFrameSaveSeconds { 0 };
    double m_lastWriteSeconds { 0 };
    FileIO::WriteError m_lastWriteError;
};

} // namespace Engine
