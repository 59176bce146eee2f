/*
 * Passes diagnostic messages to a replaceable sink, a watcher and an append-only log file. The
 * sink and watcher share one mutex and the file state has another; Report and Debug finish with
 * the first before AppendToFile takes the second, so the two are not held together. File lines are
 * dropped until OpenFile has succeeded, and again after CloseFile or a failed reopening.
 * LogCapture installs itself as the sink and puts the earlier one back when it goes.
 */
#include "platform/engine/Log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace
{
std::mutex s_sinkMutex;
Log::Sink s_sink;
Log::Sink s_watcher;
// True while a sink or a watcher is installed; being atomic, it lets IsEnabled answer without
// taking s_sinkMutex.
std::atomic<bool> s_hasSink { false };

// The log file of reports; guarded by its own mutex so a sink may itself report.
std::mutex s_fileMutex;
// -1 means no file is open, which AppendToFile takes as "drop the line".
int s_fileFd = -1;
std::string s_filePath;
size_t s_fileSize = 0;
size_t s_fileMax = Log::kLogFileMaxBytes;

// Cuts the time to whole seconds, then to whole days; the difference is the time of day. 90061
// seconds after the epoch gives 1970-01-02T01:01:01Z.
std::string UtcNow()
{
    auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    auto day = std::chrono::floor<std::chrono::days>(now);
    std::chrono::year_month_day ymd(day);
    std::chrono::hh_mm_ss hms(now - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()), int(hms.seconds().count()));
    return text;
}

int OpenAppend(const std::string& path)
{
    // O_NOFOLLOW makes the open fail when the last path element is a symlink, and O_NONBLOCK keeps
    // it from waiting for a reader when the path is a FIFO.
    constexpr int kFlags = O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    int fd = ::open(path.c_str(), kFlags, 0600);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink <= 1)
        return fd;
    // A log with a second name (a hard link from outside the data folder) would append to a
    // file that is not the game's: it is set aside and a fresh one begun.
    ::close(fd);
    // Strips the separators for use in a file name: 2024-05-06T07:08:09Z becomes 20240506T070809Z.
    std::string stamp;
    for (char c : UtcNow())
        if (c != ':' && c != '-')
            stamp.push_back(c);
    std::string aside = path + ".linked-" + stamp;
    if (::rename(path.c_str(), aside.c_str()) != 0)
        return -1;
    // O_EXCL demands a newly created file, so the open fails if something has taken the path since
    // the rename.
    fd = ::open(path.c_str(), kFlags | O_EXCL, 0600);
    if (fd >= 0)
    {
        std::string line = UtcNow() + " warning: '" + path + "' had another name (a hard link); it was set aside as '" + aside + "'\n";
        ssize_t written = ::write(fd, line.data(), line.size());
        (void)written;
    }
    return fd;
}

void AppendToFile(const char* level, std::string_view text)
{
    std::lock_guard lock(s_fileMutex);
    if (s_fileFd < 0)
        return;
    std::string line = UtcNow();
    line += ' ';
    line += level;
    line += ": ";
    line += text;
    line += '\n';
    // With a limit of 100, a size of 90 and a line of 20, 110 is over and the file rotates first.
    // An empty file takes even an oversized line, since rotating it would gain nothing.
    if (s_fileSize + line.size() > s_fileMax && s_fileSize > 0)
    {
        // Rotate: one older file is kept, so the log never grows without bound.
        ::close(s_fileFd);
        std::string older = s_filePath + ".1";
        ::rename(s_filePath.c_str(), older.c_str());
        s_fileFd = OpenAppend(s_filePath);
        s_fileSize = 0;
        // The descriptor is now negative, so this line and later ones are dropped until OpenFile
        // is called again.
        if (s_fileFd < 0)
            return;
    }
    ssize_t written = ::write(s_fileFd, line.data(), line.size());
    if (written > 0)
        s_fileSize += size_t(written);
}

#ifdef PLUME_DEBUG
void DefaultStderr(LogLevel level, std::string_view text)
{
    // A string_view need not end in a null character, so the length is passed explicitly.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
}
#endif
} // namespace

const char* ToString(LogLevel level)
{
    switch (level)
    {
    case LogLevel::Log: return "log";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    case LogLevel::Exception: return "exception";
    case LogLevel::Assert: return "assert";
    }
    return "log";
}

bool Log::IsEnabled()
{
#ifdef PLUME_DEBUG
    return true;
#else
    return s_hasSink.load(std::memory_order_acquire);
#endif
}

// Goes to the watcher first, then to the sink or, in debug builds without one, to stderr; the log
// file is not touched. The callbacks run under the mutex, so messages from several threads reach
// them one at a time.
void Log::Write(LogLevel level, std::string_view text)
{
    std::lock_guard lock(s_sinkMutex);
    if (s_watcher)
        s_watcher(level, text);
    if (s_sink)
    {
        s_sink(level, text);
        return;
    }
#ifdef PLUME_DEBUG
    DefaultStderr(level, text);
#endif
}

Log::Sink Log::SetSink(Sink sink)
{
    std::lock_guard lock(s_sinkMutex);
    Sink previous = std::move(s_sink);
    s_sink = std::move(sink);
    // Worked out from both callbacks, so removing the sink leaves logging enabled while a watcher
    // remains.
    s_hasSink.store(s_sink || s_watcher, std::memory_order_release);
    return previous;
}

Log::Sink Log::SetWatcher(Sink watcher)
{
    std::lock_guard lock(s_sinkMutex);
    Sink previous = std::move(s_watcher);
    s_watcher = std::move(watcher);
    s_hasSink.store(s_sink || s_watcher, std::memory_order_release);
    return previous;
}

void Log::Report(LogLevel level, std::string_view text)
{
    {
        std::lock_guard lock(s_sinkMutex);
        if (s_watcher)
            s_watcher(level, text);
        if (s_sink)
            s_sink(level, text);
        else
            std::fprintf(stderr, "plume: %s: %.*s\n", ToString(level), int(text.size()), text.data());
    }
    AppendToFile(ToString(level), text);
}

void Log::Debug(std::string_view text)
{
    {
        std::lock_guard lock(s_sinkMutex);
        if (s_sink)
            s_sink(LogLevel::Log, text);
    }
    AppendToFile("debug", text);
}

bool Log::OpenFile(const std::string& path, size_t maxBytes)
{
    std::lock_guard lock(s_fileMutex);
    // The earlier file is closed before the new one is tried, so a failed call leaves no file
    // open.
    if (s_fileFd >= 0)
        ::close(s_fileFd);
    s_filePath = path;
    s_fileMax = maxBytes;
    s_fileFd = OpenAppend(path);
    s_fileSize = 0;
    struct stat info {};
    if (s_fileFd >= 0 && ::fstat(s_fileFd, &info) == 0)
    {
        // OpenAppend hands back devices and the like unchanged; they are refused here because size
        // and rotation only make sense for a regular file.
        if (!S_ISREG(info.st_mode))
        {
            ::close(s_fileFd);
            s_fileFd = -1;
            return false;
        }
        // Counting what earlier runs left in the file makes the limit apply to its whole length.
        s_fileSize = size_t(info.st_size);
    }
    return s_fileFd >= 0;
}

void Log::CloseFile()
{
    std::lock_guard lock(s_fileMutex);
    if (s_fileFd >= 0)
        ::close(s_fileFd);
    s_fileFd = -1;
}

LogCapture::LogCapture()
{
    // The sink holds `this`, so the capture must stay at one address. Nested captures must end in
    // reverse order, as each restores the sink it displaced.
    m_previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({ level, std::string(text) });
    });
}

// SetSink waits for the sink mutex, so no other thread is still inside the lambda when the members
// are destroyed.
LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

std::vector<LogEntry> LogCapture::Entries() const
{
    // Returns a copy made under the lock, which the caller can walk while other threads go on
    // logging.
    std::lock_guard lock(m_mutex);
    return m_entries;
}

bool LogCapture::Contains(std::string_view fragment, LogLevel level) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_entries)
        if (entry.level == level && entry.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Contains(std::string_view fragment) const
{
    std::lock_guard lock(m_mutex);
    for (const auto& entry : m_entries)
        if (entry.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

size_t LogCapture::Count(LogLevel level) const
{
    std::lock_guard lock(m_mutex);
    size_t n = 0;
    for (const auto& entry : m_entries)
        n += entry.level == level;
    return n;
}

void LogCapture::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

} // namespace Engine
