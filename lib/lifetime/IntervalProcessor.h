#pragma once
// Calls its listeners at most once per interval, from its frame step.
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

#include <limits>
#include <vector>

namespace Vireo
{

class IntervalProcessor : public Engine::Component
{
public:
    float interval() const { return m_fInterval; }
    void setInterval(float seconds) { m_fInterval = seconds; }
    bool isRealtime() const { return m_bRealtime; }
    void setRealtime(bool realtime) { m_bRealtime = realtime; }

    void AddProcessor(const EventEx::On<>& action);
    void RemoveProcessor(const EventEx::On<>& action);
    void ClearProcessor() { m_eventProcessors.clear(); }

    /// Whether the interval has elapsed; when it has, the next one starts now.
    bool isUpdateTime();

    static void Describe(Engine::TypeBuilder<IntervalProcessor>& type);

protected:
    void FrameStep() override;

private:
    float currentTime() const;

    float m_fInterval { 0.5f };
    bool m_bRealtime { false };
    std::vector<EventEx::On<>> m_eventProcessors;
    float m_fNextUpdateTime { std::numeric_limits<float>::lowest() };
};

} // namespace Vireo
