/*
 * Time comes in two layers: a source gives raw real seconds and UTC ticks, and the clock turns
 * them into game time, one frame at a time. BeginFrame fixes the game time for a frame, then
 * NextFixedStep is called until it returns false, so fixed time catches up.
 */
#include "platform/engine/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Engine
{

namespace
{
int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

SystemTimeSource::SystemTimeSource() : m_startNanoseconds(SteadyNanoseconds()) {}

double SystemTimeSource::RealSeconds() { return double(SteadyNanoseconds() - m_startNanoseconds) * 1e-9; }

int64_t SystemTimeSource::UtcTicks()
{
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return UnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
}

ScriptedTimeSource::ScriptedTimeSource(double frameSeconds, int64_t utcTicks)
    : m_frameSeconds(frameSeconds), m_utcTicks(utcTicks)
{
}

void ScriptedTimeSource::OnFrameBegin()
{
    if (m_frameSeconds > 0)
        Advance(m_frameSeconds);
}

void ScriptedTimeSource::Advance(double seconds)
{
    if (seconds <= 0)
        return;
    m_realSeconds += seconds;
    // Adding 0.5 before truncation rounds to the nearest tick, which works because seconds is
    // positive here: 1.6 ticks become 2.1 and are stored as 2.
    m_utcTicks += int64_t(seconds * double(TicksPerSecond) + 0.5);
}

Clock::Clock() : m_source(std::make_unique<SystemTimeSource>()) {}

float Clock::RealtimeSinceStartup() const { return float(m_source->RealSeconds()); }

int64_t Clock::UtcNowTicks() const { return m_source->UtcTicks() + m_utcOffsetTicks; }

void Clock::SetUtcOffsetSeconds(double seconds)
{
    // Beyond a few thousand years the tick count would leave the calendar; such an offset is a typo.
    constexpr double limit = 100.0 * 365.25 * 86400.0 * 100.0;
    seconds = std::clamp(seconds, -limit, limit);
    m_utcOffsetTicks = int64_t(std::llround(seconds * double(TicksPerSecond)));
}

void Clock::SetSource(std::unique_ptr<TimeSource> source)
{
    m_source = source ? std::move(source) : std::make_unique<SystemTimeSource>();
    // Sampled from the new source, so the first frame is measured from the swap and not from the
    // old source's reading.
    m_lastReal = m_source->RealSeconds();
    m_time = 0;
    m_fixedTime = 0;
    m_deltaTime = 0;
    m_unscaledDeltaTime = 0;
    m_frameCount = 0;
}

void Clock::BeginFrame()
{
    m_source->OnFrameBegin();
    double real = m_source->RealSeconds();
    double unscaled = std::max(0.0, real - m_lastReal);
    m_lastReal = real;
    m_unscaledDeltaTime = unscaled;
    // A stall (a breakpoint, a slow load) must not turn into a burst of game time.
    m_deltaTime = std::min(unscaled, double(m_maximumDeltaTime)) * m_timeScale;
    m_time += m_deltaTime;
    ++m_frameCount;
}

bool Clock::NextFixedStep()
{
    // With steps of 0.02 and game time 0.05, two calls return true and the third stops at 0.06;
    // the 0.01 left over counts towards the next frame. The 1e-9 absorbs rounding when both times
    // should be equal.
    if (m_fixedTime + m_fixedDeltaTime > m_time + 1e-9)
        return false;
    m_fixedTime += m_fixedDeltaTime;
    return true;
}

} // namespace Engine
