/*
 * Keeps the process-wide pacing settings in atomics. A setter raises the generation only when the
 * stored value really changes, while Reset raises it regardless, so a follower can watch one
 * number instead of both settings.
 */
#include "platform/render/FramePacing.h"

#include <atomic>

namespace Engine
{

namespace
{

std::atomic<int> s_vsync { 1 };
std::atomic<int> s_rate { 0 };
std::atomic<uint64_t> s_generation { 0 };

} // namespace

int FramePacing::GetVSyncCount() { return s_vsync; }

void FramePacing::SetVSyncCount(int count)
{
    if (count < 0)
        count = 0;
    if (s_vsync.exchange(count) != count)
        ++s_generation;
}

int FramePacing::GetTargetFrameRate() { return s_rate; }

void FramePacing::SetTargetFrameRate(int rate)
{
    if (s_rate.exchange(rate) != rate)
        ++s_generation;
}

uint64_t FramePacing::GetGeneration() { return s_generation; }

void FramePacing::Reset()
{
    s_vsync = 1;
    s_rate = 0;
    ++s_generation;
}

} // namespace Engine
