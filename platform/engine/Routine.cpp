// Routines: the frame and clocks they wait on, the report of one that throws, one step.
#include "platform/engine/World.h"

namespace Engine
{

namespace Detail
{
int CurrentFrame() { return World::Get().m_clock.FrameCount(); }
double CurrentGameTime() { return World::Get().m_clock.TimePrecise(); }
double CurrentRealTime() { return World::Get().m_clock.Source().RealSeconds(); }
void ReportRoutineException()
{
    std::string what = "unknown exception";
    try
    {
        // Rethrows the exception in flight to get at its type, so this function may only run
        // inside a handler, as it does when called from unhandled_exception().
        throw;
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {
    }
    if (Log::IsEnabled())
        Log::Write(LogLevel::Exception, Format("A routine threw: {0}", what));
}
} // namespace Detail

bool Routine::Step()
{
    if (!m_handle || m_handle.done())
        return false;
    if (!m_run)
    {
        m_run = std::make_unique<Detail::RoutineRun>();
        m_handle.promise().run = m_run.get();
        m_run->resumePoint = m_handle;
    }
    if (m_run->done)
        return false;
    // The handle is copied and the wait cleared before resuming, because the next co_await writes
    // a new resume point and wait into the run during resume(); clearing afterwards would erase
    // that wait.
    std::coroutine_handle<> point = m_run->resumePoint;
    m_run->wait = {};
    point.resume();
    return !m_run->done;
}

} // namespace Engine
