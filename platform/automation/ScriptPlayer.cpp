#include "platform/automation/ScriptPlayer.h"

#include "platform/automation/SceneTree.h"
#include "platform/automation/SyntheticInput.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/text/LineBreaker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>

namespace Engine
{

std::vector<std::string> HangulCompositionStages(char32_t syllable)
{
    if (syllable < 0xAC00 || syllable > 0xD7A3)
        return {};
    // Compatibility jamo of the 19 initial consonants, as an IME shows a lone first key.
    static constexpr char32_t kInitials[19] = { 0x3131, 0x3132, 0x3134, 0x3137, 0x3138, 0x3139, 0x3141,
                                                0x3142, 0x3143, 0x3145, 0x3146, 0x3147, 0x3148, 0x3149,
                                                0x314A, 0x314B, 0x314C, 0x314D, 0x314E };
    char32_t index = syllable - 0xAC00;
    char32_t initial = index / 588;
    char32_t vowel = (index % 588) / 28;
    char32_t final = index % 28;
    std::vector<std::string> stages;
    stages.push_back(EncodeUtf8(std::u32string(1, kInitials[initial])));
    char32_t open = 0xAC00 + initial * 588 + vowel * 28;
    stages.push_back(EncodeUtf8(std::u32string(1, open)));
    if (final != 0)
        stages.push_back(EncodeUtf8(std::u32string(1, syllable)));
    return stages;
}


void ScriptPlayer::Play(Script script)
{
    m_script = std::move(script);
    m_failure.clear();
    m_finished = false;
    m_routine = StartRoutine(CoPlay());
}

std::string ScriptPlayer::GetFailure() const
{
    if (m_failure.empty() && !m_finished && !IsRoutineRunning(m_routine))
        return m_script.name + ": a step threw, so the script stopped";
    return m_failure;
}

bool ScriptPlayer::IsFinished() const
{
    // A step that threw ended the routine early: the script is over, as a failure.
    return m_finished || !IsRoutineRunning(m_routine);
}

void ScriptPlayer::FailAfterRun(const std::string& reason)
{
    if (!m_failure.empty())
        return;
    m_failure = m_script.name + ": " + reason;
    if (Log::IsEnabled())
        Log::Write(LogLevel::Error, "ScriptPlayer: " + m_failure);
}

void ScriptPlayer::Fail(const ScriptStep& step, std::string reason)
{
    if (!m_failure.empty())
        return;
    // Steps made from the command line have no line.
    m_failure = step.line > 0 ? Format("{0}:{1}: {2}", m_script.name, step.line, reason) : m_script.name + ": " + reason;
    if (Log::IsEnabled())
        Log::Write(LogLevel::Error, "ScriptPlayer: " + m_failure);
}

bool ScriptPlayer::Locate(const ScriptStep& step, const ScriptTarget& target, Vec2& out)
{
    // A player can only touch what shows in the window: a step aimed elsewhere has found a
    // fault (a control slid off-screen, clipped or covered), so it is refused rather than played.
    const float width = float(Screen::GetWidth()), height = float(Screen::GetHeight());
    if (target.objectPath.empty())
    {
        if (!(target.x >= 0 && target.y >= 0 && target.x < width && target.y < height))
        {
            Fail(step, Format("the point ({0}, {1}) is outside the {2} x {3} window, so a player cannot touch it",
                              target.x, target.y, int(width), int(height)));
            return false;
        }
        out = { target.x, target.y };
        return true;
    }
    SceneObject* object = FindObjectByScriptPath(target.objectPath);
    if (!object)
    {
        Fail(step, "no object '" + target.objectPath + "'");
        return false;
    }
    if (!object->IsActiveInHierarchy())
    {
        Fail(step, "'" + target.objectPath + "' is not active, so it cannot be touched");
        return false;
    }
    std::optional<Rect> bounds = ScreenRectOf(*object);
    if (!bounds)
    {
        Fail(step, "'" + target.objectPath + "' has no UI rectangle to touch");
        return false;
    }
    Rect visible = VisibleRectOf(*object);
    if (visible.IsEmpty())
    {
        Fail(step, Format("'{0}' does not show in the window (its rectangle [{1}, {2}, {3} x {4}] is off-screen or "
                          "clipped away), so a player cannot touch it",
                          target.objectPath, bounds->x, bounds->y, bounds->width, bounds->height));
        return false;
    }
    // A control must be reachable where it shows; a piece that only forwards drags (a character's
    // object, whose touches go to whatever lies under it) is touched where it shows.
    if (InputKindsOf(*object) & (kInputButton | kInputToggle | kInputTextField))
    {
        std::optional<Vec2> point = ReachablePoint(*object);
        if (!point)
        {
            Fail(step, "'" + target.objectPath + "' shows but something else covers it, so a tap there does not reach it");
            return false;
        }
        out = *point;
        return true;
    }
    out = { visible.x + visible.width * 0.5f, visible.y + visible.height * 0.5f };
    return true;
}

std::string ScriptPlayer::CheckExpectation(const ScriptStep& step)
{
    SceneObject* object = FindObjectByScriptPath(step.objectPath);
    if (step.kind == ScriptStep::Kind::ExpectActive)
    {
        const char* wanted = step.active ? "active" : "inactive";
        if (!object)
            return "expected '" + step.objectPath + "' to be " + wanted + ", there is no such object";
        if (object->IsActiveInHierarchy() != step.active)
            return "expected '" + step.objectPath + "' to be " + wanted + ", it is " + (step.active ? "inactive" : "active");
        return {};
    }
    UIText* text = object ? object->GetComponent<UIText>() : nullptr;
    if (!text)
        return "expected '" + step.objectPath + "' to read \"" + step.text + "\", it has no text";
    if (text->GetText() != step.text)
        return "expected '" + step.objectPath + "' to read \"" + step.text + "\", it reads \"" + text->GetText() + "\"";
    return {};
}

Routine ScriptPlayer::CoPlay()
{
    // One whole frame first: the scene's components start and the UI lays out (after this
    // point in a frame) before the first step reads where things are.
    co_await WaitFrame {};
    co_await WaitFrame {};
    for (const ScriptStep& step : m_script.steps)
    {
        if (!m_failure.empty())
            break;
        UISystem* ui = UISystem::Get();
        switch (step.kind)
        {
        case ScriptStep::Kind::Tap:
        {
            Vec2 at;
            if (!ui)
            {
                Fail(step, "there is no UI to tap");
                break;
            }
            if (!Locate(step, step.from, at))
                break;
            ui->GetPointer().InjectDown(at);
            co_await WaitFrame {};
            if ((ui = UISystem::Get()))
                ui->GetPointer().InjectUp(at);
            co_await WaitFrame {};
            break;
        }
        case ScriptStep::Kind::Drag:
        {
            Vec2 from, to;
            if (!ui)
            {
                Fail(step, "there is no UI to drag on");
                break;
            }
            if (!Locate(step, step.from, from) || !Locate(step, step.to, to))
                break;
            ui->GetPointer().InjectDown(from);
            co_await WaitFrame {};
            // One move per frame of the drag's duration (at least two, so a drag always moves).
            float frameSeconds = std::max(GetClock().DeltaTime(), 1.0f / 240.0f);
            int moves = std::max(2, int(std::lround(step.seconds / frameSeconds)));
            for (int i = 1; i <= moves; ++i)
            {
                float t = float(i) / float(moves);
                if ((ui = UISystem::Get()))
                    ui->GetPointer().InjectMove({ from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t });
                co_await WaitFrame {};
            }
            if ((ui = UISystem::Get()))
                ui->GetPointer().InjectUp(to);
            co_await WaitFrame {};
            break;
        }
        case ScriptStep::Kind::Back:
            // Keys and text go through SDL's event queue, the way a real keyboard's do.
            PushKeyPress(SDLK_ESCAPE);
            // Polled in the next frame, seen as "went down" from the frame after.
            co_await WaitFrame {};
            co_await WaitFrame {};
            break;
        case ScriptStep::Kind::Key:
        {
            Uint16 mod = KMOD_NONE;
            std::string rest = step.text;
            for (auto [prefix, flag] : { std::pair<const char*, Uint16> { "ctrl+", KMOD_CTRL },
                                         { "shift+", KMOD_SHIFT }, { "alt+", KMOD_ALT } })
                for (size_t at; (at = rest.find(prefix)) == 0;)
                {
                    mod = Uint16(mod | flag);
                    rest.erase(0, std::string_view(prefix).size());
                }
            SDL_Keycode key = SDL_GetKeyFromName(rest.c_str());
            if (key == SDLK_UNKNOWN)
            {
                Fail(step, "no key is called '" + rest + "'");
                break;
            }
            PushKeyPress(key, mod);
            co_await WaitFrame {};
            co_await WaitFrame {};
            break;
        }
        case ScriptStep::Kind::Type:
        {
            if (!TouchKeyboard::GetActive())
            {
                Fail(step, "no keyboard is open to type into (tap a text field first)");
                break;
            }
            // One character per frame; with the IME each Hangul syllable is composed jamo by
            // jamo first, as a Korean keyboard sends it.
            for (char32_t c : DecodeUtf8(step.text))
            {
                if (step.ime)
                    for (const std::string& stage : HangulCompositionStages(c))
                    {
                        PushTextEvent(SDL_TEXTEDITING, stage);
                        co_await WaitFrame {};
                    }
                PushTextEvent(SDL_TEXTINPUT, EncodeUtf8(std::u32string(1, c)));
                co_await WaitFrame {};
            }
            if (step.confirm)
            {
                // Ctrl+Enter confirms a multi-line keyboard too (a plain Enter adds a line there).
                PushKeyPress(SDLK_RETURN, KMOD_CTRL);
                co_await WaitFrame {};
            }
            break;
        }
        case ScriptStep::Kind::Wait:
            if (step.frames > 0 || step.seconds <= 0)
            {
                for (int i = 0; i < step.frames; ++i)
                    co_await WaitFrame {};
            }
            else
                co_await WaitSeconds { float(step.seconds) };
            break;
        case ScriptStep::Kind::Screenshot:
        {
            if (!ui || !ui->GetRenderer())
            {
                Fail(step, "there is no renderer to take a screenshot from");
                break;
            }
            auto done = std::make_shared<int>(-1);
            ui->RequestScreenshot(step.file.string(), [done](bool ok) { *done = ok ? 1 : 0; });
            // The request is served when the next frame draws.
            for (int i = 0; i < 4 && *done < 0; ++i)
                co_await WaitFrame {};
            if (*done != 1)
                Fail(step, "the screenshot '" + step.file.string() + "' could not be written");
            break;
        }
        case ScriptStep::Kind::Dump:
        {
            // After this frame's layout and drawing, so the rectangles are the ones shown.
            co_await WaitEndOfFrame {};
            std::string error;
            if (!WriteSceneTree(step.file, error))
                Fail(step, error);
            break;
        }
        case ScriptStep::Kind::Monkey:
        {
            if (m_monkey)
            {
                m_monkeyActions += m_monkey->GetActionCount();
                m_monkeyFrames += m_monkey->GetFrameCount();
            }
            MonkeySettings settings;
            settings.seconds = step.seconds;
            settings.seed = step.seed;
            settings.logFile = step.file;
            settings.memoryGrowthMB = step.memoryMB;
            m_monkey = std::make_unique<Monkey>(settings);
            co_await m_monkey->CoPlay();
            if (!m_monkey->GetFailure().empty())
                Fail(step, "the random player (seed " + std::to_string(step.seed) + ") found a fault at " +
                               m_monkey->GetFailure());
            break;
        }
        case ScriptStep::Kind::Invoke:
        {
            SceneObject* object = FindObject(step.objectPath);
            if (!object)
            {
                Fail(step, "no object '" + step.objectPath + "'");
                break;
            }
            OperationArg arg;
            if (const int* number = std::get_if<int>(&step.argument))
                arg = *number;
            else if (const std::string* text = std::get_if<std::string>(&step.argument))
                arg = *text;
            if (Invoke(*object, step.operation, arg) == 0)
            {
                Fail(step, "no component of '" + step.objectPath + "' has the operation '" + step.operation + "'");
                break;
            }
            if (!step.mark.empty())
            {
                // The frame's end writes what changed; the mark is printed once that is on disk.
                const uint64_t changes = Prefs::Store().ChangeCount();
                do
                    co_await WaitFrame {};
                while (Prefs::Store().DurableChangeCount() < changes);
                std::printf("mark %s\n", step.mark.c_str());
                std::fflush(stdout);
            }
            break;
        }
        case ScriptStep::Kind::Seed:
            GetRandom().Seed(step.seed);
            break;
        case ScriptStep::Kind::Resize:
        {
            Renderer* renderer = UISystem::Get() ? UISystem::Get()->GetRenderer() : nullptr;
            if (!renderer || !renderer->SetOutputSize(step.width, step.height))
            {
                Fail(step, "the window cannot take that size");
                break;
            }
            // The new size is seen when the next frame draws; the layout follows in the frame after.
            co_await WaitFrame {};
            co_await WaitFrame {};
            break;
        }
        case ScriptStep::Kind::Clock:
            GetClock().AddUtcOffsetSeconds(step.seconds);
            break;
        case ScriptStep::Kind::ExpectActive:
        case ScriptStep::Kind::ExpectText:
        {
            // With "within", frames go on until it holds or the real time is up.
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(step.within);
            std::string failure;
            while (!(failure = CheckExpectation(step)).empty() && std::chrono::steady_clock::now() < deadline)
                co_await WaitFrame {};
            if (!failure.empty())
                Fail(step, step.within > 0 ? failure + Format(" (after waiting {0} s)", step.within) : failure);
            break;
        }
        }
    }
    m_finished = true;
    RequestQuit();
}

} // namespace Engine
