/*
 * Hands EncValue the fresh keys for each write and passes on the changes it finds on a read, first
 * to the error log, then to one process-wide hook.
 */
#include "lib/storage/EncValue.h"

#include "lib/core/DebugEmpty.h"

#include <atomic>
#include <mutex>
#include <random>

namespace Vireo
{

namespace
{
std::mutex s_hookMutex;
EncDetection::Hook s_hook;
} // namespace

EncDetection::Hook EncDetection::SetHook(Hook hook)
{
    std::lock_guard lock(s_hookMutex);
    Hook previous = std::move(s_hook);
    s_hook = std::move(hook);
    return previous;
}

void EncDetection::Report(std::string_view typeName)
{
    DebugEmpty::LogErrorFormat("{0}: the stored value was changed from outside; it was restored.", typeName);
    Hook hook;
    {
        // The hook is copied under the lock and called after its release, so it may itself call
        // SetHook without a deadlock.
        std::lock_guard lock(s_hookMutex);
        hook = s_hook;
    }
    if (hook)
        hook(typeName);
}

uint64_t EncDetection::NextKey()
{
    static std::atomic<uint64_t> s_counter { 0 };
    // The counter gives threads different seeds even if the random device repeats itself.
    thread_local uint64_t state = [] {
        std::random_device device;
        return (uint64_t(device()) << 32) ^ device() ^ s_counter.fetch_add(0x632BE59BD9B4E019ull);
    }();
    state += 0x9E3779B97F4A7C15ull;
    return Mix(state);
}

} // namespace Vireo
