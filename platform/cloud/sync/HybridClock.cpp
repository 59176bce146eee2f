/*
 * Hands out strictly rising stamps: Now follows the wall clock while it leads and otherwise counts
 * up from the last position.
 */
#include "platform/cloud/sync/HybridClock.h"

#include <chrono>
#include <limits>

namespace Engine
{

HybridClock::HybridClock(std::string device, WallClock wall) : m_device(std::move(device)), m_wall(std::move(wall))
{
    if (!m_wall)
        m_wall = &HybridClock::SystemMs;
}

int64_t HybridClock::SystemMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

CloudStamp HybridClock::Now()
{
    int64_t wall = m_wall();
    // With the last stamp at (1005, 3), a wall clock of 1000 gives (1005, 4) and one of 1010 gives
    // (1010, 0).
    if (wall > m_ms)
    {
        m_ms = wall;
        m_counter = 0;
    }
    else if (m_counter == std::numeric_limits<uint32_t>::max())
    {
        // The counter is spent: borrow the next millisecond rather than wrap.
        ++m_ms;
        m_counter = 0;
    }
    else
        ++m_counter;
    return { m_ms, m_counter, m_device };
}

void HybridClock::Observe(const CloudStamp& seen)
{
    if (seen.ms > m_ms || (seen.ms == m_ms && seen.counter > m_counter))
    {
        m_ms = seen.ms;
        m_counter = seen.counter;
    }
}

void HybridClock::Restore(int64_t ms, uint32_t counter)
{
    // Unlike Observe, this can move the clock back, so it belongs before the first stamp.
    m_ms = ms;
    m_counter = counter;
}

} // namespace Engine
