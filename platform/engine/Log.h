#pragma once
// The engine's diagnostic sink. Debug builds write to stderr; release builds drop
// everything unless a sink is installed (tests install one to check what was said).
// Report() is the exception: warnings and errors a player or maintainer must see (stored
// state set aside, a save that failed) go to stderr and to the log file in every build.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

enum class LogLevel
{
    Log,
    Warning,
    Error,
    Exception,
    Assert,
};

const char* ToString(LogLevel level);

struct LogEntry
{
    LogLevel level { LogLevel::Log };
    std::string text;
};

class Log
{
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// Whether a message would go anywhere; callers skip formatting when not.
    static bool IsEnabled();
    /// Writes one message to the current sink (thread-safe).
    static void Write(LogLevel level, std::string_view text);
    /// Replaces the sink; an empty sink restores the build's default. Returns the previous one.
    static Sink SetSink(Sink sink);
    /// A second listener that sees every message, whichever sink is installed (the test programs
    /// watch for exception-level entries with it). An empty one removes it. Returns the previous one.
    static Sink SetWatcher(Sink watcher);

    /// A warning or error for every build: to the installed sink (or else stderr) and to the
    /// log file when one is open. Thread-safe.
    static void Report(LogLevel level, std::string_view text);
    /// A maintainer's detail (start-up stage times and the like): to the log file only, marked
    /// "debug", and to an installed sink as a plain message. Thread-safe.
    static void Debug(std::string_view text);
    /// Appends reports to `path` from now on (created 0600, never through a symlink). When it
    /// grows past `maxBytes` it is renamed to "<path>.1" (replacing the older one) and begun
    /// anew. False when it cannot be opened (reports still reach stderr).
    static bool OpenFile(const std::string& path, size_t maxBytes = kLogFileMaxBytes);
    static void CloseFile();
    static constexpr size_t kLogFileMaxBytes = 1 << 20;
};

/// Collects every message while alive and restores the previous sink on destruction.
/// Tests use it to check that a diagnostic was, or was not, written.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    /// Whether some message at `level` contains `fragment`.
    bool Contains(std::string_view fragment, LogLevel level) const;
    /// Whether some message at any level contains `fragment`.
    bool Contains(std::string_view fragment) const;
    size_t Count(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex m_mutex;
    std::vector<LogEntry> m_entries;
    Log::Sink m_previous;
};

} // namespace Engine
