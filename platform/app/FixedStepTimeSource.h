#pragma once
// Time for headless runs: every frame is exactly one step long, so a run of N seconds is the
// same frames on a fast or a slow machine. UTC time starts at the real date and moves with it.
#include "platform/engine/Clock.h"

namespace Engine
{

class FixedStepTimeSource final : public TimeSource
{
public:
    explicit FixedStepTimeSource(double frameSeconds);
    double RealSeconds() override { return m_seconds; }
    int64_t UtcTicks() override;
    void OnFrameBegin() override;

private:
    double m_frameSeconds;
    double m_seconds { 0 };
    int64_t m_startTicks { 0 };
    bool m_first { true };
};

} // namespace Engine
