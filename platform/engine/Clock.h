#pragma once
// The one clock of the engine. Game code reads time only through it, so tests replace its
// source with a scripted one and never sleep.
#include <cstdint>
#include <memory>

namespace Engine
{

/// Where the clock gets time from.
class TimeSource
{
public:
    virtual ~TimeSource() = default;
    /// Monotonic seconds since the source was made.
    virtual double RealSeconds() = 0;
    /// UTC date-time in 100-nanosecond ticks since 0001-01-01.
    virtual int64_t UtcTicks() = 0;
    /// Called at the start of every frame, before the clock samples the source.
    virtual void OnFrameBegin() {}
};

/// The operating system's clocks.
class SystemTimeSource final : public TimeSource
{
public:
    SystemTimeSource();
    double RealSeconds() override;
    int64_t UtcTicks() override;

private:
    int64_t m_startNanoseconds { 0 };
};

/// A clock for tests: time moves only when told. With a frame length set, each frame
/// advances it by that much before the frame samples it.
class ScriptedTimeSource final : public TimeSource
{
public:
    explicit ScriptedTimeSource(double frameSeconds = 0.0, int64_t utcTicks = 638000000000000000);
    double RealSeconds() override { return m_realSeconds; }
    int64_t UtcTicks() override { return m_utcTicks; }
    void OnFrameBegin() override;

    /// Moves real time and UTC time forward by `seconds` now.
    void Advance(double seconds);
    void SetFrameSeconds(double seconds) { m_frameSeconds = seconds; }
    void SetUtcTicks(int64_t ticks) { m_utcTicks = ticks; }

private:
    double m_frameSeconds { 0.0 };
    double m_realSeconds { 0.0 };
    int64_t m_utcTicks { 0 };
};

constexpr int64_t TicksPerSecond = 10'000'000;
/// .NET ticks of 1970-01-01T00:00:00Z.
constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

class Clock
{
public:
    Clock();

    /// Real seconds since start-up, read live from the source.
    float RealtimeSinceStartup() const;
    /// Game time (scaled, clamped per frame) at the start of this frame.
    float Time() const { return float(m_time); }
    double TimePrecise() const { return m_time; }
    /// Game seconds the last frame took.
    float DeltaTime() const { return float(m_deltaTime); }
    float UnscaledDeltaTime() const { return float(m_unscaledDeltaTime); }
    float TimeScale() const { return m_timeScale; }
    void SetTimeScale(float scale) { m_timeScale = scale < 0 ? 0 : scale; }
    float FixedDeltaTime() const { return m_fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds) { m_fixedDeltaTime = seconds > 0.0001f ? seconds : 0.0001f; }
    /// The longest game step one frame may take; longer stalls are cut to it.
    float MaximumDeltaTime() const { return m_maximumDeltaTime; }
    /// UTC now, in 100-nanosecond ticks since 0001-01-01 (the source's time plus the offset).
    int64_t UtcNowTicks() const;
    /// Moves the UTC clock by `seconds` from the source's time (a test or a player moving the
    /// device clock); real and game time are not touched.
    void SetUtcOffsetSeconds(double seconds);
    void AddUtcOffsetSeconds(double seconds) { SetUtcOffsetSeconds(UtcOffsetSeconds() + seconds); }
    double UtcOffsetSeconds() const { return double(m_utcOffsetTicks) / double(TicksPerSecond); }
    /// Frames begun so far.
    int FrameCount() const { return m_frameCount; }

    /// Replaces the source (tests pass a ScriptedTimeSource) and restarts the clock at 0.
    void SetSource(std::unique_ptr<TimeSource> source);
    TimeSource& Source() const { return *m_source; }

    /// Samples the source for a new frame (the frame loop calls this).
    void BeginFrame();
    /// Fixed-step bookkeeping for the frame loop: whether another fixed step is due.
    bool NextFixedStep();

private:
    std::unique_ptr<TimeSource> m_source;
    double m_lastReal { 0.0 };
    double m_time { 0.0 };
    double m_fixedTime { 0.0 };
    double m_deltaTime { 0.0 };
    double m_unscaledDeltaTime { 0.0 };
    float m_timeScale { 1.0f };
    float m_fixedDeltaTime { 0.02f };
    float m_maximumDeltaTime { 1.0f / 3.0f };
    int m_frameCount { 0 };
    int64_t m_utcOffsetTicks { 0 };
};

} // namespace Engine
