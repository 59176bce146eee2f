#pragma once
// How fast frames come: a vertical-sync count (0 = off) or, with vsync off, a target frame
// rate (0 or less = as fast as the display allows). Changeable at run time; the game loop
// and the renderer follow the change on the next frame.
#include <cstdint>

namespace Engine
{

class FramePacing
{
public:
    static int GetVSyncCount();
    static void SetVSyncCount(int count);
    static int GetTargetFrameRate();
    static void SetTargetFrameRate(int rate);
    /// Grows on every change, so a follower can tell it must apply the settings again.
    static uint64_t GetGeneration();
    /// Back to the start: vsync 1, no target rate.
    static void Reset();
};

} // namespace Engine
