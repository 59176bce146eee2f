#include "platform/engine/Log.h"

#include <atomic>
#include <cstdio>

namespace Engine
{

namespace
{
std::mutex s_sinkMutex;
Log::Sink s_sink;
std::atomic<bool> s_hasSink { false };

#ifdef PLUME_DEBUG
void DefaultStderr(LogLevel level, std::string_view text)
{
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

void Log::Write(LogLevel level, std::string_view text)
{
    std::lock_guard lock(s_sinkMutex);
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
    s_hasSink.store(bool(s_sink), std::memory_order_release);
    return previous;
}

LogCapture::LogCapture()
{
    m_previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back({ level, std::string(text) });
    });
}

LogCapture::~LogCapture() { Log::SetSink(std::move(m_previous)); }

std::vector<LogEntry> LogCapture::Entries() const
{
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
