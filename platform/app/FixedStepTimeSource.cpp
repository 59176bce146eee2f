#include "platform/app/FixedStepTimeSource.h"

namespace Engine
{

FixedStepTimeSource::FixedStepTimeSource(double frameSeconds) : m_frameSeconds(frameSeconds)
{
    m_startTicks = SystemTimeSource().UtcTicks();
}

int64_t FixedStepTimeSource::UtcTicks() { return m_startTicks + int64_t(m_seconds * double(TicksPerSecond)); }

void FixedStepTimeSource::OnFrameBegin()
{
    // The first frame starts at 0, as a real clock would right after start-up.
    if (m_first)
        m_first = false;
    else
        m_seconds += m_frameSeconds;
}

} // namespace Engine
