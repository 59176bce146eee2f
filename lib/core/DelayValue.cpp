/*
 * Starts a timed count and computes its value at a given moment. SetDelayValue stamps the start
 * and the end of the tint, and later per-frame updates pass that start to LerpValue. Both times
 * must come from the same clock, so the unscaled flag should stay put during a count.
 */
#include "lib/core/DelayValue.h"

#include "platform/engine/Engine.h"

#include <cmath>

namespace Vireo
{

void DelayValue::SetDelayValue(int64_t iStartValue, int64_t iDestValue, Engine::Color colValue)
{
    float now = Now();
    m_fStartTime = now;
    m_iStartValue = iStartValue;
    m_iDestValue = iDestValue;
    m_colorDelay = colValue;
    m_fColorEndTime = now + m_fDuration + 0.2f;
}

int64_t DelayValue::LerpValue(int64_t iCurValue, int64_t iDestValue, float fStartTime, float fDuration,
                              float currentTime)
{
    // The negated test also catches a NaN duration.
    if (iCurValue == iDestValue || !(fDuration > 0))
        return iDestValue;
    float t = (currentTime - fStartTime) / fDuration;
    if (t <= 0)
        return iCurValue;
    if (t >= 1)
        return iDestValue;
    // The step is taken in double and truncated toward zero, so it never passes the target.
    double step = std::trunc((double(iDestValue) - double(iCurValue)) * double(t));
    return iCurValue + int64_t(step);
}

float DelayValue::Now() const
{
    Engine::Clock& clock = Engine::GetClock();
    return m_bUnscaledTime ? clock.RealtimeSinceStartup() : clock.Time();
}

} // namespace Vireo
