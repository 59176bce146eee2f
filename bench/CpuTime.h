#pragma once
// CPU time of the whole process (every thread: the GL driver's rasteriser threads included) and
// of the calling thread, so frame benchmarks can report both per frame.
#include <ctime>

namespace PlumeBench
{

inline double CpuSeconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// Measures from construction; Add() puts per-iteration milliseconds into the counters.
class CpuClock
{
public:
    CpuClock() : m_process(CpuSeconds(CLOCK_PROCESS_CPUTIME_ID)), m_thread(CpuSeconds(CLOCK_THREAD_CPUTIME_ID)) {}
    template <typename State>
    void Add(State& state) const
    {
        const double frames = double(state.iterations());
        if (frames <= 0)
            return;
        state.counters["process_cpu_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - m_process) / frames * 1e3;
        state.counters["main_thread_cpu_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - m_thread) / frames * 1e3;
    }

private:
    double m_process;
    double m_thread;
};

} // namespace PlumeBench
