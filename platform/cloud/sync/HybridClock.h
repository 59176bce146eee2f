#pragma once
// Write stamps for values shared between devices. A stamp is wall-clock milliseconds, a
// counter and the writing device's id; stamps order every write of every device totally.
// A device's clock never runs backwards and, after a load, runs past every stamp it saw, so a
// device whose wall clock is slow still stamps its newer writes above what it has read.
#include <compare>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine
{

struct CloudStamp
{
    int64_t ms { 0 };
    uint32_t counter { 0 };
    std::string device;

    auto operator<=>(const CloudStamp&) const = default;
    bool operator==(const CloudStamp&) const = default;
    bool IsZero() const { return ms == 0 && counter == 0 && device.empty(); }
};

class HybridClock
{
public:
    using WallClock = std::function<int64_t()>;

    explicit HybridClock(std::string device, WallClock wall = {});

    /// A fresh stamp above every stamp this clock gave or observed.
    CloudStamp Now();
    /// Moves the clock past `seen` (a stamp read from any device).
    void Observe(const CloudStamp& seen);

    /// The last stamp given or observed (kept in the device's file).
    int64_t LastMs() const { return m_ms; }
    uint32_t LastCounter() const { return m_counter; }
    void Restore(int64_t ms, uint32_t counter);
    const std::string& Device() const { return m_device; }
    void SetDevice(std::string device) { m_device = std::move(device); }

    /// Milliseconds since 1970 (UTC) from the system clock.
    static int64_t SystemMs();

private:
    std::string m_device;
    WallClock m_wall;
    int64_t m_ms { 0 };
    uint32_t m_counter { 0 };
};

} // namespace Engine
