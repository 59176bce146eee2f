#pragma once
// Whole-file reads and writes for everything the game keeps on disk. Reads are bounded and
// refuse anything that is not a regular file (a FIFO or device never blocks the game).
// Writes are atomic and durable: a temporary beside the target, flushed, renamed over it and
// the folder flushed, so a crash or power loss leaves the old or the new file, never a torn one.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace Engine::FileIO
{

/// The default largest file a read accepts.
constexpr uint64_t kDefaultReadCap = uint64_t(64) << 20;

enum class ReadStatus
{
    Ok,
    Missing,    // nothing at the path
    NotRegular, // a folder, FIFO, socket or device: left unopened or unread
    TooLarge,   // larger than the cap: left unread
    Failed,     // open or read failed (permissions, I/O error)
};

struct ReadResult
{
    ReadStatus status { ReadStatus::Missing };
    std::vector<uint8_t> bytes;
    /// Why it failed, for a diagnostic ("a FIFO", "Permission denied", "larger than 64 MiB").
    std::string error;
    /// The file's size when known (also for TooLarge).
    uint64_t size { 0 };
    /// The errno of a failed open or read (0 otherwise).
    int errorNumber { 0 };

    bool ok() const { return status == ReadStatus::Ok; }
};

/// Reads the whole regular file at `path` (symlinks followed), at most `maxBytes`.
ReadResult ReadWhole(const std::filesystem::path& path, uint64_t maxBytes = kDefaultReadCap);
/// Told the bytes read so far and the file's size as a read goes on; false stops it (the
/// result is then Failed, "cancelled").
using ReadProgress = std::function<bool(uint64_t done, uint64_t total)>;
/// ReadWhole in pieces of at most `chunkBytes`, telling `progress` before the first and after
/// each (a worker thread reading a large file shows its progress and can be stopped).
ReadResult ReadWhole(const std::filesystem::path& path, uint64_t maxBytes, const ReadProgress& progress,
                     size_t chunkBytes = size_t(256) << 10);
/// The first `count` bytes of the regular file at `path` (fewer when it is shorter): a header
/// read without loading the rest.
ReadResult ReadHead(const std::filesystem::path& path, size_t count);
/// The same as text; false (with `error`) unless the read succeeded.
bool ReadText(const std::filesystem::path& path, std::string& text, std::string* error = nullptr,
              uint64_t maxBytes = kDefaultReadCap);

struct WriteOptions
{
    /// Permissions of a new file.
    mode_t mode { 0644 };
    /// Create the folder (and its parents) when missing.
    bool createFolder { true };
};

struct WriteError
{
    /// One line: what failed, on which path, and the system's reason.
    std::string text;
    /// The errno behind it (ENOSPC, EROFS, EACCES, ...); 0 when there is none.
    int errorNumber { 0 };
};

/// Replaces `path` with `bytes` atomically and durably. The temporary is created with
/// O_EXCL | O_NOFOLLOW, so a file or symlink planted at its name is never written through (a
/// stale one is unlinked, not followed). On failure the old file is untouched, the temporary
/// is removed and `error` says why. Writes to one path are serialised within the process.
bool WriteAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes, WriteError* error = nullptr,
                 const WriteOptions& options = {});
bool WriteAtomic(const std::filesystem::path& path, std::string_view text, WriteError* error = nullptr,
                 const WriteOptions& options = {});

/// While set, WriteAtomic refuses every path under `folder` (EROFS), so stored files the game
/// cannot read now are kept as they are; an empty path lifts it.
void RefuseWritesUnder(const std::filesystem::path& folder);

/// The temporary name WriteAtomic uses for `path`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

/// Flushes a folder's entries (after a rename or a new file in it).
bool SyncFolder(const std::filesystem::path& folder, WriteError* error = nullptr);

/// An advisory lock on a folder: one writer of the folder's state at a time. Held by the
/// game for its whole run and by tools that replace the state. The lock file ("plume.lock")
/// holds the owner's process id for messages.
class FolderLock
{
public:
    static constexpr const char* kFileName = "plume.lock";

    FolderLock() = default;
    ~FolderLock();
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    /// Takes the lock without waiting (creates the folder when missing). False when another
    /// process holds it (`ownerPid` set when known) or it cannot be taken (`error`).
    bool TryLock(const std::filesystem::path& folder, std::string& error, long* ownerPid = nullptr);
    bool IsLocked() const { return m_fd >= 0; }
    void Unlock();
    /// After TryLock: what it had to set aside (a lock file that was not a plain file of one
    /// name), for the log; empty when nothing.
    const std::string& Note() const { return m_note; }

private:
    int m_fd { -1 };
    std::string m_note;
};

/// The current UTC time for file names: "20261223T141500Z".
std::string UtcStamp();

/// A free name for setting `path` aside: "<path><suffix><stamp>", with "-n" added when taken.
std::filesystem::path AsideName(const std::filesystem::path& path, std::string_view suffix);

/// A readable name of a file type for diagnostics ("a FIFO", "a folder", ...).
std::string DescribeType(mode_t mode);

} // namespace Engine::FileIO
