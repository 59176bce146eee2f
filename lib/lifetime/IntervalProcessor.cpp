/*
 * Invokes a list of listeners from the frame step whenever the interval has passed on the chosen
 * clock, game time or real time.
 */
#include "lib/lifetime/IntervalProcessor.h"

#include "platform/engine/Engine.h"

#include <algorithm>

namespace Vireo
{

void IntervalProcessor::Describe(Engine::TypeBuilder<IntervalProcessor>& type)
{
    type.Name("Vireo.IntervalProcessor")
        .Field("m_fInterval", &IntervalProcessor::m_fInterval)
        .Field("m_bRealtime", &IntervalProcessor::m_bRealtime);
}

void IntervalProcessor::AddProcessor(const EventEx::On<>& action)
{
    if (!action.IsEmpty())
        m_eventProcessors.push_back(action);
}

void IntervalProcessor::RemoveProcessor(const EventEx::On<>& action)
{
    auto it = std::find(m_eventProcessors.begin(), m_eventProcessors.end(), action);
    if (it != m_eventProcessors.end())
        m_eventProcessors.erase(it);
}

float IntervalProcessor::currentTime() const
{
    return m_bRealtime ? Engine::GetClock().RealtimeSinceStartup() : Engine::GetClock().Time();
}

bool IntervalProcessor::isUpdateTime()
{
    float now = currentTime();
    if (m_fNextUpdateTime > now)
        return false;
    // Counted from now, so late frames are not made up: with an interval of 0.5, a check due at
    // 1.0 but made at 1.2 sets the next to 1.7.
    m_fNextUpdateTime = now + m_fInterval;
    return true;
}

void IntervalProcessor::FrameStep()
{
    // The empty test comes first so that the interval is not used up while nobody listens.
    if (m_eventProcessors.empty() || !isUpdateTime())
        return;
    auto listeners = m_eventProcessors; // a listener may remove itself
    for (const auto& listener : listeners)
        listener.Invoke();
}

} // namespace Vireo
