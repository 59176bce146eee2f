#pragma once
// Runs one routine at a time on a component and calls a finish callback exactly once per start.
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

#include <memory>

namespace Vireo
{

class ManagedRoutine
{
public:
    ManagedRoutine();

    /// Starts `routine` on `behaviour`, stepping it once per frame. Gives the engine handle, or
    /// an invalid one when there is no component, a routine is already running (logged), or
    /// the routine ended in its first step (the finish callback has then already run).
    Engine::RoutineHandle StartRoutine(Engine::Component* behaviour, Engine::Routine routine,
                                       EventEx::On<> onFinished = {});
    /// Stops the running routine and calls the finish callback once.
    void StopRoutine(Engine::Component* behaviour);
    bool isRunning() const { return m_state->m_isRunning; }

    /// A routine that ends once `seconds` of game time have passed (at once for 0 or less).
    static Engine::Routine CoWaitForSeconds(float seconds);

private:
    // Shared with the wrapper routine, so a ManagedRoutine may go away while it runs.
    struct State
    {
        Engine::RoutineHandle m_routine;
        bool m_isRunning { false };
        EventEx::On<> m_onFinished;
    };
    static Engine::Routine CoWrapper(std::shared_ptr<State> state, Engine::Routine routine, EventEx::On<> onFinished);

    std::shared_ptr<State> m_state;
};

} // namespace Vireo
