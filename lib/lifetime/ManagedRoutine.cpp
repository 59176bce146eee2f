/*
 * Wraps a routine in a second one that steps it frame by frame and reports its end. Starting,
 * stopping and the wrapper all work on one shared state: the wrapper raises the running flag, and
 * the handle and callback are stored only once the first step has left the routine running.
 */
#include "lib/lifetime/ManagedRoutine.h"

#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"

namespace Vireo
{

ManagedRoutine::ManagedRoutine() : m_state(std::make_shared<State>()) {}

Engine::Routine ManagedRoutine::CoWrapper(std::shared_ptr<State> state, Engine::Routine routine,
                                          EventEx::On<> onFinished)
{
    state->m_isRunning = true;
    while (routine.Step())
        co_await Engine::WaitFrame {};
    state->m_isRunning = false;
    state->m_routine = {};
    // Only the start that is still current reports; a stop already reported and cleared it.
    if (!onFinished.IsEmpty() && (state->m_onFinished.IsEmpty() || state->m_onFinished == onFinished))
    {
        state->m_onFinished = {};
        onFinished.Invoke();
    }
}

Engine::RoutineHandle ManagedRoutine::StartRoutine(Engine::Component* behaviour, Engine::Routine routine,
                                                   EventEx::On<> onFinished)
{
    if (!behaviour)
        return {};
    if (m_state->m_isRunning)
    {
        DebugEmpty::LogErrorFormat("ManagedRoutine.StartRoutine() is failed. '{0}' already runs routine {1}; "
                                   "the new routine is refused.",
                                   behaviour->GetName(), m_state->m_routine.id);
        return {};
    }
    // Emptied so that a routine ending in its first step, before its callback is stored below,
    // still passes the wrapper's test and reports.
    m_state->m_onFinished = {};
    Engine::RoutineHandle handle = behaviour->StartRoutine(CoWrapper(m_state, std::move(routine), onFinished));
    if (!handle.IsValid() || !m_state->m_isRunning)
        return {};
    m_state->m_routine = handle;
    m_state->m_onFinished = onFinished;
    return handle;
}

void ManagedRoutine::StopRoutine(Engine::Component* behaviour)
{
    if (!behaviour || !m_state->m_routine.IsValid())
        return;
    behaviour->StopRoutine(m_state->m_routine);
    // A stopped wrapper does not reach its closing lines, so the state is cleared here, before the
    // callback can look at it.
    m_state->m_isRunning = false;
    m_state->m_routine = {};
    if (!m_state->m_onFinished.IsEmpty())
    {
        EventEx::On<> finished = m_state->m_onFinished;
        m_state->m_onFinished = {};
        finished.Invoke();
    }
}

Engine::Routine ManagedRoutine::CoWaitForSeconds(float seconds)
{
    if (seconds <= 0)
        co_return;
    // The wait ends on the first frame at or past this time, so it can run over by part of a
    // frame.
    double end = Engine::GetClock().TimePrecise() + seconds;
    while (end > Engine::GetClock().TimePrecise())
        co_await Engine::WaitFrame {};
}

} // namespace Vireo
