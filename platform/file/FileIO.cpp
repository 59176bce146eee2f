/*
 * Reads files under a size cap, replaces files in one step, and claims a folder for one process.
 * Reads check the file type on the open descriptor and report the outcome in a ReadResult.
 * WriteAtomic fills a temporary file beside the target, flushes it, renames it over the target and
 * flushes the folder, so a reader finds the old content or the new. Writers first pass a
 * process-wide refusal check, then queue by path. FolderLock holds an flock on a small file for as
 * long as its descriptor stays open.
 */
#include "platform/file/FileIO.h"

#include "platform/engine/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine::FileIO
{

namespace fs = std::filesystem;

namespace
{

// Returns false in each case, so callers can write "return Fail(...)". The error pointer may be
// null. With ENOSPC the text reads like "cannot write 'a.tmp': No space left on device"; a number
// of 0 leaves out the reason.
bool Fail(WriteError* error, std::string what, const fs::path& path, int number)
{
    if (error)
    {
        error->errorNumber = number;
        std::string text = std::move(what);
        text += " '";
        text += path.string();
        text += "'";
        if (number)
        {
            text += ": ";
            text += std::strerror(number);
        }
        error->text = std::move(text);
    }
    return false;
}

// Two writers of one path in this process would race on the shared temporary name.
class PathLocks
{
public:
    void Lock(const std::string& path)
    {
        std::unique_lock lock(m_mutex);
        // One set of busy names serves all paths, so a writer waits only while its own path is in
        // it.
        m_changed.wait(lock, [&] { return !m_busy.contains(path); });
        m_busy.insert(path);
    }
    void Unlock(const std::string& path)
    {
        {
            std::lock_guard lock(m_mutex);
            m_busy.erase(path);
        }
        // Wakes all waiters because they share one condition variable: notify_one might wake a
        // thread waiting for a different path, which would go back to sleep while the right one is
        // not told.
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::string> m_busy;
};

PathLocks& Locks()
{
    static PathLocks s_locks;
    return s_locks;
}

// Holds a path from construction to the end of the scope, so each early return of a write releases
// it. Copying is deleted because a copy would unlock the same path a second time.
struct PathLock
{
    explicit PathLock(std::string path) : m_path(std::move(path)) { Locks().Lock(m_path); }
    ~PathLock() { Locks().Unlock(m_path); }
    PathLock(const PathLock&) = delete;
    PathLock& operator=(const PathLock&) = delete;
    std::string m_path;
};

std::string SizeText(uint64_t bytes)
{
    // Exact multiples of 1048576 are shortened: 8388608 gives "8 MiB", while 1500000 gives
    // "1500000 bytes".
    if (bytes % (uint64_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

} // namespace

std::string UtcStamp()
{
    auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    // Flooring to whole days splits the time into a calendar date and the rest of the day. Each
    // field is padded with zeros, so 7:08:09 ends the stamp as T070809Z and names sort by time.
    auto day = std::chrono::floor<std::chrono::days>(now);
    std::chrono::year_month_day ymd(day);
    std::chrono::hh_mm_ss hms(now - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()));
    return text;
}

fs::path AsideName(const fs::path& path, std::string_view suffix)
{
    const std::string stamp = UtcStamp();
    std::error_code ec;
    fs::path target;
    for (int n = 0; n < 1000; ++n)
    {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string&&.
        target = path;
        target += suffix;
        target += stamp;
        if (n)
        {
            target += "-";
            target += std::to_string(n);
        }
        // symlink_status looks at the link itself, so a dangling symlink counts as a taken name. A
        // second file set aside within the same second gets "-1" after the stamp, the next one
        // "-2".
        if (!fs::exists(fs::symlink_status(target, ec)))
            break;
    }
    return target;
}

// The phrases carry their article so that they fit into messages such as "'x' is a FIFO".
std::string DescribeType(mode_t mode)
{
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISLNK(mode))
        return "a symbolic link";
    if (S_ISREG(mode))
        return "a regular file";
    return "not a regular file";
}

namespace
{

// Opens without blocking, then checks: a FIFO or device is never read. -1 with `result` filled
// when the file cannot be read.
int OpenRegular(const fs::path& path, ReadResult& result, struct stat& info)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
    {
        result.errorNumber = errno;
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = std::strerror(errno);
        return -1;
    }
    // The check uses the descriptor, so `info` describes the very file that will be read, even if
    // the path is replaced afterwards.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        result.status = ReadStatus::NotRegular;
        result.error = DescribeType(info.st_mode);
        ::close(fd);
        return -1;
    }
    return fd;
}

// A read that failed with errno: nothing of it is kept.
ReadResult& FailedRead(ReadResult& result, int fd)
{
    // errno is saved before anything else, since the close() below may overwrite it.
    result.errorNumber = errno;
    result.status = ReadStatus::Failed;
    result.error = std::strerror(errno);
    result.bytes.clear();
    ::close(fd);
    return result;
}

} // namespace

// A chunk of SIZE_MAX asks for the whole remainder in one read.
ReadResult ReadWhole(const fs::path& path, uint64_t maxBytes) { return ReadWhole(path, maxBytes, nullptr, SIZE_MAX); }

ReadResult ReadWhole(const fs::path& path, uint64_t maxBytes, const ReadProgress& progress, size_t chunkBytes)
{
    ReadResult result;
    // A chunk of 0 would make read() return 0, which the loop below takes for the end of the file.
    chunkBytes = std::max<size_t>(chunkBytes, 1);
    // The type is checked before opening: opening a FIFO for reading blocks until a writer comes.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
    {
        result.errorNumber = errno;
        result.status = errno == ENOENT ? ReadStatus::Missing : ReadStatus::Failed;
        result.error = std::strerror(errno);
        return result;
    }
    if (!S_ISREG(info.st_mode))
    {
        result.status = ReadStatus::NotRegular;
        result.error = DescribeType(info.st_mode);
        return result;
    }
    result.size = uint64_t(info.st_size);
    if (result.size > maxBytes)
    {
        result.status = ReadStatus::TooLarge;
        result.error = "larger than " + SizeText(maxBytes) + " (" + std::to_string(result.size) + " bytes)";
        return result;
    }
    // Non-blocking as well, in case the path was swapped for a FIFO since the check.
    int fd = OpenRegular(path, result, info);
    if (fd < 0)
        return result;
    // Measured again on the open file, which may differ from the one seen by stat() above; the
    // buffer is sized from this value.
    result.size = uint64_t(info.st_size);
    if (result.size > maxBytes)
    {
        ::close(fd);
        result.status = ReadStatus::TooLarge;
        result.error = "larger than " + SizeText(maxBytes) + " (" + std::to_string(result.size) + " bytes)";
        return result;
    }
    // The size can change while reading; never hold more than the cap (plus one byte to notice).
    result.bytes.resize(size_t(result.size));
    size_t done = 0;
    for (;;)
    {
        // Called before each read and once more before the check for growth. A 10-byte file read
        // in chunks of 4 reports 0, 4, 8 and 10. If the file grows, the first number can pass the
        // second, which stays at the size first measured.
        if (progress && !progress(done, result.size))
        {
            result.status = ReadStatus::Failed;
            result.error = "cancelled";
            result.bytes.clear();
            ::close(fd);
            return result;
        }
        if (done == result.bytes.size())
        {
            // Growth arrives in pieces of at most 4096 bytes, so the buffer passes the cap by no
            // more than one piece before the loop stops.
            if (done > maxBytes)
                break;
            // The file may have grown since the stat: look for more in a small buffer, so a file
            // read to its end keeps no spare capacity (pictures and bundles stay in memory).
            uint8_t probe[4096];
            ssize_t more = ::read(fd, probe, sizeof probe);
            if (more < 0 && errno == EINTR)
                continue;
            if (more <= 0)
            {
                if (more < 0)
                    return FailedRead(result, fd);
                break;
            }
            result.bytes.insert(result.bytes.end(), probe, probe + more);
            done += size_t(more);
            continue;
        }
        ssize_t n = ::read(fd, result.bytes.data() + done, std::min(chunkBytes, result.bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FailedRead(result, fd);
        // The file got shorter than its measured size; the resize after the loop cuts off the
        // unread tail.
        if (n == 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    if (done > maxBytes)
    {
        result.status = ReadStatus::TooLarge;
        result.error = "larger than " + SizeText(maxBytes);
        result.bytes.clear();
        return result;
    }
    result.bytes.resize(done);
    // Now the number of bytes really read, not the size from fstat.
    result.size = done;
    result.status = ReadStatus::Ok;
    return result;
}

// Reads up to `count` bytes from the start, while `size` reports the whole file: a count of 16 on
// a 5000-byte file gives 16 bytes and a size of 5000. A short file is not an error.
ReadResult ReadHead(const fs::path& path, size_t count)
{
    ReadResult result;
    struct stat info {};
    int fd = OpenRegular(path, result, info);
    if (fd < 0)
        return result;
    result.size = uint64_t(info.st_size);
    result.bytes.resize(std::min<uint64_t>(count, result.size));
    size_t done = 0;
    while (done < result.bytes.size())
    {
        ssize_t n = ::pread(fd, result.bytes.data() + done, result.bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FailedRead(result, fd);
        if (n == 0)
            break;
        done += size_t(n);
    }
    ::close(fd);
    result.bytes.resize(done);
    result.status = ReadStatus::Ok;
    return result;
}

// On failure `text` keeps its old content. The bytes are copied as they are, with no check of the
// encoding.
bool ReadText(const fs::path& path, std::string& text, std::string* error, uint64_t maxBytes)
{
    ReadResult result = ReadWhole(path, maxBytes);
    if (!result.ok())
    {
        if (error)
            *error = result.error;
        return false;
    }
    text.assign(result.bytes.begin(), result.bytes.end());
    return true;
}

fs::path TemporaryPathFor(const fs::path& path)
{
    // The temporary file sits in the target's own folder because rename() cannot cross file
    // systems. The ending is added to the full name, so "a.json" becomes "a.json.tmp".
    fs::path tmp = path;
    tmp += ".tmp";
    return tmp;
}

bool SyncFolder(const fs::path& folder, WriteError* error)
{
    // A bare file name has an empty parent path, which open() would reject; it means the current
    // folder.
    fs::path name = folder.empty() ? fs::path(".") : folder;
    int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, "cannot open folder", name, errno);
    int number = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    // Some file systems cannot flush a folder; the data themselves are on disk then.
    if (number != 0 && number != EINVAL && number != EROFS)
        return Fail(error, "cannot flush folder", name, number);
    return true;
}

namespace
{

// Holds one folder at a time: a new RefuseWritesUnder call replaces the old one. The mutex guards
// the prefix, which writers read from their own threads.
struct RefusedWriteFolder
{
    std::mutex mutex;
    std::string prefix; // normal form with a trailing separator; empty: none
};

RefusedWriteFolder& WriteRefusal()
{
    // Never destroyed: the preference store's save at exit writes after static destructors ran.
    static RefusedWriteFolder* s_writeRefusal = new RefusedWriteFolder;
    return *s_writeRefusal;
}

bool IsWriteRefused(const fs::path& path)
{
    RefusedWriteFolder& r = WriteRefusal();
    std::lock_guard lock(r.mutex);
    if (r.prefix.empty())
        return false;
    // Brought to the same form as the prefix, so "/data/save/x/../a" is compared as
    // "/data/save/a". The prefix ends in a separator, which keeps "/data/save/" from matching a
    // neighbour such as "/data/saved/a".
    std::string target = fs::absolute(path).lexically_normal().generic_string();
    return target.compare(0, r.prefix.size(), r.prefix) == 0;
}

} // namespace

void RefuseWritesUnder(const fs::path& folder)
{
    RefusedWriteFolder& r = WriteRefusal();
    std::lock_guard lock(r.mutex);
    r.prefix.clear();
    // An empty folder lifts the refusal.
    if (folder.empty())
        return;
    r.prefix = fs::absolute(folder).lexically_normal().generic_string();
    if (!r.prefix.ends_with('/'))
        r.prefix += '/';
}

bool WriteAtomic(const fs::path& path, std::span<const uint8_t> bytes, WriteError* error, const WriteOptions& options)
{
    if (IsWriteRefused(path))
        return Fail(error, "writing is refused while the stored data cannot be read, for", path, EROFS);
    fs::path folder = path.parent_path();
    if (options.createFolder && !folder.empty())
    {
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
        {
            fs::create_directories(folder, ec);
            if (ec)
                return Fail(error, "cannot create folder", folder, ec.value());
        }
    }

    // Taken before the temporary file is made and held until the function returns, so a second
    // writer of this path cannot unlink or fill the same temporary file.
    PathLock lock(path.string());
    fs::path tmp = TemporaryPathFor(path);
    // O_EXCL makes open() fail if the name exists, symlinks included, so the data go into a file
    // created by this call. The target takes on that file's mode, not the mode of the file it
    // replaces.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), flags, options.mode);
    if (fd < 0 && errno == EEXIST)
    {
        // Left by a crash, or planted: unlinking removes the name itself, never what a link
        // points to. A folder in the way cannot be unlinked and the write fails below.
        ::unlink(tmp.c_str());
        fd = ::open(tmp.c_str(), flags, options.mode);
    }
    if (fd < 0)
        return Fail(error, "cannot create", tmp, errno);

    // The error number is passed in as an argument, so it is read before close() and unlink() can
    // change errno.
    auto abandon = [&](const char* what, int number) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, what, tmp, number);
    };
    size_t done = 0;
    // write() may take less than it was given, so the loop goes on from the first unwritten byte.
    // Empty input skips it and produces an empty file.
    while (done < bytes.size())
    {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return abandon("cannot write", errno);
        }
        done += size_t(n);
    }
    // The content must be on disk before the rename. Otherwise a crash could leave the new name
    // pointing to a file whose data never arrived.
    if (::fsync(fd) != 0)
        return abandon("cannot flush", errno);
    // Does not use abandon(), which would close the descriptor a second time; by then the number
    // could belong to a file opened by another thread.
    if (::close(fd) != 0)
    {
        int number = errno;
        ::unlink(tmp.c_str());
        return Fail(error, "cannot close", tmp, number);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
    {
        int number = errno;
        ::unlink(tmp.c_str());
        return Fail(error, "cannot replace", path, number);
    }
    // The rename lasts only once the folder entry is on disk too.
    return SyncFolder(folder, error);
}

bool WriteAtomic(const fs::path& path, std::string_view text, WriteError* error, const WriteOptions& options)
{
    return WriteAtomic(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error, options);
}

FolderLock::~FolderLock() { Unlock(); }

// The source is set to -1, meaning it holds nothing; otherwise its destructor would close the
// descriptor and drop the lock that was just handed over.
FolderLock::FolderLock(FolderLock&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept
{
    if (this != &other)
    {
        // Gives up the lock held so far, whose descriptor would otherwise leak and keep its folder
        // locked.
        Unlock();
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

void FolderLock::Unlock()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
    m_fd = -1;
}

// Does not wait: if another process holds the folder it returns false at once. A lock this object
// held before is released first, even when the new attempt fails. `ownerPid` is written only when
// flock() fails, and is 0 if no number can be read.
bool FolderLock::TryLock(const fs::path& folder, std::string& error, long* ownerPid)
{
    Unlock();
    m_note.clear();
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::path path = folder / kFileName;
    // Only a plain file of one name is the lock: a symlink, FIFO, folder or a file with a
    // second name (a hard link from outside, which the PID would be written into) is set aside
    // like any damaged file, and a fresh lock is made.
    struct stat seen {};
    // lstat() sees a symlink itself rather than its target. A missing file falls through, and the
    // open below creates it.
    if (::lstat(path.c_str(), &seen) == 0 && (!S_ISREG(seen.st_mode) || seen.st_nlink > 1))
    {
        const std::string what = S_ISREG(seen.st_mode) ? std::string("a file with another name (a hard link)") : DescribeType(seen.st_mode);
        fs::path aside = AsideName(path, ".damaged-");
        fs::rename(path, aside, ec);
        if (ec)
        {
            error = Format("'{0}' is {1} and cannot be set aside: {2}", path.string(), what, ec.message());
            return false;
        }
        m_note = Format("'{0}' was {1}; it is set aside as '{2}' and a fresh lock is made", path.string(), what, aside.string());
    }
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (fd < 0)
    {
        error = "cannot open '" + path.string() + "': " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Checked again on the descriptor, because the path may have changed between lstat() and
    // open().
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink > 1)
    {
        error = Format("'{0}' is {1}", path.string(), info.st_nlink > 1 ? std::string("linked elsewhere") : DescribeType(info.st_mode));
        ::close(fd);
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        int number = errno;
        if (ownerPid)
        {
            // At most 31 bytes are read into 32 zeroed ones, so strtol() finds a terminator
            // whatever the file holds.
            char text[32] = {};
            ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            *ownerPid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
        }
        ::close(fd);
        error = number == EWOULDBLOCK ? "the folder is in use by another process"
                                      : "cannot lock '" + path.string() + "': " + std::strerror(number);
        return false;
    }
    std::string pid = std::to_string(long(::getpid())) + "\n";
    // Reached only with the lock held, so a process that loses does not overwrite the owner's
    // number. Without the truncation, "99" written over "12345" would leave "45" on a second line.
    // A failed write is ignored, since the flock and not the number claims the folder.
    if (::ftruncate(fd, 0) == 0)
    {
        ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
        (void)written;
    }
    // The descriptor stays open from here on, as closing it would release the lock.
    m_fd = fd;
    return true;
}

} // namespace Engine::FileIO
