#pragma once
// The library's logging facade. Every operation is silent in shipped builds unless a
// sink is installed (see Engine::Log); messages never reach the player.
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <exception>
#include <string_view>

namespace Vireo
{

class DebugEmpty
{
public:
    static void Log(std::string_view message) { Write(Engine::LogLevel::Log, message); }
    static void LogWarning(std::string_view message) { Write(Engine::LogLevel::Warning, message); }
    static void LogError(std::string_view message) { Write(Engine::LogLevel::Error, message); }
    static void LogException(const std::exception& exception) { Write(Engine::LogLevel::Exception, exception.what()); }
    static void LogException(std::string_view message) { Write(Engine::LogLevel::Exception, message); }
    /// Logs `message` at assert level when `condition` is false.
    static void Assert(bool condition, std::string_view message = "Assertion failed")
    {
        if (!condition)
            Write(Engine::LogLevel::Assert, message);
    }

    template <typename... Args>
    static void LogFormat(std::string_view pattern, const Args&... args)
    {
        WriteFormat(Engine::LogLevel::Log, pattern, args...);
    }
    template <typename... Args>
    static void LogWarningFormat(std::string_view pattern, const Args&... args)
    {
        WriteFormat(Engine::LogLevel::Warning, pattern, args...);
    }
    template <typename... Args>
    static void LogErrorFormat(std::string_view pattern, const Args&... args)
    {
        WriteFormat(Engine::LogLevel::Error, pattern, args...);
    }
    template <typename... Args>
    static void AssertFormat(bool condition, std::string_view pattern, const Args&... args)
    {
        if (!condition)
            WriteFormat(Engine::LogLevel::Assert, pattern, args...);
    }

private:
    static void Write(Engine::LogLevel level, std::string_view message)
    {
        if (Engine::Log::IsEnabled())
            Engine::Log::Write(level, message);
    }
    template <typename... Args>
    static void WriteFormat(Engine::LogLevel level, std::string_view pattern, const Args&... args)
    {
        // Format only when someone listens: release builds pay nothing.
        if (Engine::Log::IsEnabled())
            Engine::Log::Write(level, Engine::Format(pattern, args...));
    }
};

} // namespace Vireo
