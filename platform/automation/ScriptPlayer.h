#pragma once
// Plays an input script in the running game, frame by frame, as a player would: taps and drags
// go to the pointer dispatcher, keys and text to the keyboard, screenshots to the UI's capture.
// It lives on an object kept across scene loads, so a scene change does not end the script.
#include "platform/engine/Component.h"
#include "platform/render/Math2D.h"
#include "platform/automation/Monkey.h"
#include "platform/automation/Script.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{

/// What an IME shows while composing one Hangul syllable: the first jamo, the open syllable,
/// then (with a final consonant) the whole syllable. Empty for anything else.
std::vector<std::string> HangulCompositionStages(char32_t syllable);

class ScriptPlayer final : public Component
{
public:
    /// Starts playing `script`; quits the application when it ends (or at the first failure).
    void Play(Script script);

    /// Whether the script has ended: every step ran, or a step failed or threw.
    bool IsFinished() const;
    /// 0 when every step ran and every expectation held; 1 after a failure.
    int GetExitCode() const { return GetFailure().empty() ? 0 : 1; }
    /// "script.jsonl:7: expected 'Canvas/Panel' to be inactive, it is active"; empty when none.
    std::string GetFailure() const;
    /// Fails the run after its last frame (the check of the store); nothing after a failure.
    void FailAfterRun(const std::string& reason);

    /// Whether a random-player step ran (the store is checked after the run then).
    bool RanMonkey() const { return m_monkeyActions > 0 || m_monkey != nullptr; }
    /// Actions and frames of every random-player step so far.
    int GetMonkeyActions() const { return m_monkeyActions + (m_monkey ? m_monkey->GetActionCount() : 0); }
    int GetMonkeyFrames() const { return m_monkeyFrames + (m_monkey ? m_monkey->GetFrameCount() : 0); }
    /// The random player that plays now or played last (null before the first).
    const Monkey* GetMonkey() const { return m_monkey.get(); }

private:
    Routine CoPlay();
    /// Where a step's point or object is on the screen; false (failing the run) when not found.
    bool Locate(const ScriptStep& step, const ScriptTarget& target, Vec2& out);
    /// Empty when the expect step holds now; else what is wrong.
    std::string CheckExpectation(const ScriptStep& step);
    void Fail(const ScriptStep& step, std::string reason);

    Script m_script;
    RoutineHandle m_routine;
    std::unique_ptr<Monkey> m_monkey;
    int m_monkeyActions { 0 };
    int m_monkeyFrames { 0 };
    std::string m_failure;
    bool m_finished { false };
};

} // namespace Engine
