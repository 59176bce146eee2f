#pragma once
// A random player. Frame after frame it picks a visible object that takes pointer input
// (buttons and toggles most often), taps it, sometimes drags from it to a random point of
// the screen, types a short text in one of the five languages into an open keyboard, presses
// the back key or waits a little. It never leaves the screen and never touches anything that
// quits the game. Every action is logged with its frame and target; the same seed on the same
// scene and a fresh data folder plays the same actions again.
//
// After every frame it checks: no exception escaped a frame (the engine's guarded hooks log
// them), the game's registered state checks hold (RunChecks.h), and resident memory has not
// grown past a bound since the warm-up. The first broken check ends the run as a failure.
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/render/Math2D.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Engine
{

class SceneObject;

struct MonkeySettings
{
    /// Game seconds to play (a headless frame is 1/60 s of game time).
    double seconds { 60 };
    uint64_t seed { 1 };
    /// Every action is appended here as it happens (empty: kept in memory only).
    std::filesystem::path logFile;
    /// How far resident memory may grow past its warm-up peak, in MB (0: the default).
    double memoryGrowthMB { 0 };
};

class Monkey
{
public:
    explicit Monkey(MonkeySettings settings);
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    /// Plays until its seconds of game time have passed or a check fails.
    Routine CoPlay();

    /// "" while every check held; else what broke, with the frame and the last action.
    const std::string& GetFailure() const { return m_failure; }
    const std::vector<std::string>& GetLog() const { return m_log; }
    int GetActionCount() const { return m_actions; }
    int GetFrameCount() const { return m_frames; }
    /// The resident-memory peak of the warm-up and the highest reading since, in bytes.
    size_t GetWarmupPeak() const { return m_warmupPeak; }
    size_t GetMemoryPeak() const { return m_memoryPeak; }

    /// The default growth bound for resident memory after warm-up, in MB.
    static double DefaultMemoryGrowthMB();
    /// Whether the random player keeps away from `object`: it, or a call its button makes,
    /// quits the game.
    static bool IsQuitControl(const SceneObject& object);

private:
    struct Target;
    Routine CoFrames(int frames);
    Routine CoTap(Vec2 at);
    Routine CoDrag(Vec2 from, Vec2 to, int moves);
    Routine CoBack();
    Routine CoType(std::string text, bool ime, bool confirm);
    std::vector<Target> Targets() const;
    /// A point where a tap reaches `object`, tried at random inside it first.
    bool PickPoint(const SceneObject& object, Vec2& out);
    Vec2 RandomScreenPoint();
    /// Whether a tap at `point` would land on (or inside) a control that quits.
    static bool NearQuitControl(Vec2 point);
    std::string RandomText(bool& korean);
    void Record(const std::string& action);
    /// Runs every check; false (with m_failure set) when one broke.
    bool Check();
    void Fail(const std::string& reason);
    /// Uniform in [0, 1).
    double Uniform();
    /// Uniform in [min, max).
    int Between(int min, int max);

    MonkeySettings m_settings;
    Random m_random;
    std::vector<std::string> m_log;
    std::ofstream m_logFile;
    std::string m_failure;
    int m_actions { 0 };
    int m_frames { 0 };
    double m_startTime { 0 };
    double m_warmupEnd { 0 };
    size_t m_warmupPeak { 0 };
    size_t m_memoryPeak { 0 };
    // Exceptions the engine caught, seen through the log.
    struct LogWatch;
    std::shared_ptr<LogWatch> m_watch;
};

} // namespace Engine
