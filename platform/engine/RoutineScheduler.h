#pragma once
// The routine scheduler, inside the engine only: every running routine with its owner, resumed
// in the frame's two routine passes once its wait is over. Main thread only. A routine that
// throws is logged against its owner and ends; the frame goes on.
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{

class RoutineScheduler
{
public:
    /// Starts `routine` for `owner` and runs it to its first wait. None when the routine is
    /// empty, ended at once, or the owner is not active in the world (logged).
    RoutineHandle Start(Component& owner, Routine routine);
    /// Ends the routine at its next pass; its frame is freed by `Collect`.
    void Stop(const Component& owner, RoutineHandle handle);
    void StopAllOf(const Component& owner);
    bool IsRunning(const Component& owner, RoutineHandle handle) const;

    /// One pass over the routines started before it: resumes each whose wait is over. The
    /// end-of-frame pass resumes only those waiting for the end of the frame. Routines of an
    /// owner gone or inactive end.
    void RunPass(bool endOfFrame, const Clock& clock);
    /// Frees the frames of the routines that ended, never while one of them runs.
    void Collect();
    /// Drops every routine (the world's shutdown).
    void Clear() { m_routines.clear(); }

private:
    struct Entry
    {
        uint64_t id { 0 };
        Weak<Component> owner;
        Routine routine;
        bool dead { false };
        bool running { false };
    };

    static bool IsWaitOver(Detail::WaitState& wait, bool endOfFrame, const Clock& clock);
    void Resume(Entry& entry);

    std::vector<std::unique_ptr<Entry>> m_routines;
    uint64_t m_nextId { 1 };
    bool m_dirty { false };
};

} // namespace Engine
