/*
 * Drives the game with seeded random input and stops at the first broken check. CoPlay loops: it
 * types into an open keyboard, goes back, waits, or picks a weighted target to tap or drag,
 * recording each action before performing it. The input coroutines advance through CoFrames, which
 * runs Check after each frame; a failure sets m_failure, which ends the loops. Choices draw from
 * m_random, so adding, removing or reordering a draw changes what a seed plays.
 */
#include "platform/automation/Monkey.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/automation/RunChecks.h"
#include "platform/automation/SceneTree.h"
#include "platform/automation/ScriptPlayer.h"
#include "platform/automation/SyntheticInput.h"
#include "platform/scene/EventList.h"
#include "platform/text/LineBreaker.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace Engine
{

// One candidate for the next action. The kinds are already masked to the interactable bits, and
// the weight counts relative to the other candidates rather than being a probability.
struct Monkey::Target
{
    Weak<SceneObject> object;
    unsigned kinds { 0 };
    double weight { 0 };
};

// Shared between the player and the log sink, which holds its own reference, so this state lasts
// as long as either needs it. The mutex guards the exceptions list: the sink appends to it and
// Check drains it.
struct Monkey::LogWatch
{
    std::mutex mutex;
    std::vector<std::string> exceptions;
    Log::Sink previous;
    bool installed { false };
};

namespace
{

std::string LowerAscii(std::string_view text)
{
    std::string lower;
    // The cast is needed because std::tolower is undefined for negative values, which bytes of
    // non-ASCII text become where char is signed.
    for (char c : text)
        lower.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    return lower;
}

// Matches substrings in any ASCII case, so an operation named "QuitGame" or "OnExit" counts. A
// target component counts by its type name too, whatever operation is called on it.
bool CallsQuit(const EventList& list)
{
    for (const EventCall& call : list.GetCalls())
    {
        std::string operation = LowerAscii(call.operation);
        if (operation.find("quit") != std::string::npos || operation.find("exit") != std::string::npos)
            return true;
        if (Component* target = call.target.Get(); target && LowerAscii(target->GetType().Name()).find("quit") != std::string::npos)
            return true;
    }
    return false;
}

std::string PointText(Vec2 p)
{
    std::ostringstream out;
    out << "(" << std::lround(p.x) << ", " << std::lround(p.y) << ")";
    return out.str();
}

double Megabytes(size_t bytes) { return double(bytes) / (1024.0 * 1024.0); }

// Short texts as players type them, in the game's five languages.
constexpr const char* kTexts[5][6] = {
    { "안녕", "고양이", "리본 달기", "하늘색", "봄옷", "좋아요" },
    { "hello", "Plume", "blue coat", "ok!", "Hi there", "tea time" },
    { "你好", "裙子", "蓝色外套", "好看", "帽子", "今天" },
    { "你好", "裙擺", "藍色外套", "好看", "帽子", "今天" },
    { "こんにちは", "リボン", "ねこ", "空色", "かわいい", "春服" },
};

} // namespace

// The seed is read from m_settings because the parameter has been moved from by then; this relies
// on m_settings being declared before m_random.
Monkey::Monkey(MonkeySettings settings) : m_settings(std::move(settings)), m_random(m_settings.seed)
{
    if (m_settings.memoryGrowthMB <= 0)
        m_settings.memoryGrowthMB = DefaultMemoryGrowthMB();
}

// Covers a run dropped before CoPlay reached its end. A finished run has cleared the installed
// flag, so the sink is not put back twice.
Monkey::~Monkey()
{
    if (m_watch && m_watch->installed)
        Log::SetSink(m_watch->previous);
}

double Monkey::DefaultMemoryGrowthMB()
{
#if defined(__SANITIZE_ADDRESS__)
    // Freed memory waits in the sanitizer's quarantine (256 MB by default) before reuse.
    return 384;
#else
    return 96;
#endif
}

bool Monkey::IsQuitControl(const SceneObject& object)
{
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
    {
        Component* component = object.GetComponentAt(i);
        if (!component || component->IsDestroyed())
            continue;
        if (LowerAscii(component->GetType().Name()).find("quit") != std::string::npos)
            return true;
        if (auto* button = dynamic_cast<Button*>(component); button && CallsQuit(button->m_onClick))
            return true;
        if (auto* toggle = dynamic_cast<Toggle*>(component); toggle && CallsQuit(toggle->m_onValueChanged))
            return true;
    }
    return false;
}

double Monkey::Uniform() { return double(m_random.NextUInt()) / 4294967296.0; }

// The upper bound is excluded: Between(6, 90) gives 6 to 89. An empty range returns min without
// using up a draw.
int Monkey::Between(int min, int max) { return max <= min ? min : min + int(m_random.NextUInt() % uint32_t(max - min)); }

void Monkey::Record(const std::string& action)
{
    std::string line = Format("f{0} #{1} {2}", GetClock().FrameCount(), m_actions, action);
    // Flushed line by line, so the file already names the current action if the process dies
    // during it.
    if (m_logFile.is_open())
        m_logFile << line << '\n' << std::flush;
    m_log.push_back(std::move(line));
}

// Only the first reason is kept; later calls return at once.
void Monkey::Fail(const std::string& reason)
{
    if (!m_failure.empty())
        return;
    // Built before the FAILED line is recorded, so that m_log.back() is still the action that led
    // here.
    m_failure = Format("frame {0}: {1} (last action: {2})", GetClock().FrameCount(), reason,
                       m_log.empty() ? std::string("none") : m_log.back());
    Record("FAILED: " + reason);
    // The actions that led here, so the run can be replayed and read.
    size_t from = 0;
    if (m_logFile.is_open())
    {
        std::fprintf(stderr, "plume: the random player's actions are in '%s'; the last ones:\n",
                     m_settings.logFile.string().c_str());
        // The file holds the whole run, so its last 40 lines are enough: with 100 lines printing
        // starts at index 60. Without a file the entire log is printed.
        from = m_log.size() > 40 ? m_log.size() - 40 : 0;
    }
    else
        std::fprintf(stderr, "plume: the random player's actions:\n");
    for (size_t i = from; i < m_log.size(); ++i)
        std::fprintf(stderr, "  %s\n", m_log[i].c_str());
    std::fflush(stderr);
}

// Needs m_watch, which CoPlay creates before the first frame is awaited. Once a run has failed it
// returns false without checking anything again.
bool Monkey::Check()
{
    if (!m_failure.empty())
        return false;
    {
        // Fail runs while this lock is held and prints to stderr instead of logging. A " threw: "
        // exception line logged from here would re-enter the sink and try to lock the same mutex
        // again.
        std::lock_guard lock(m_watch->mutex);
        if (!m_watch->exceptions.empty())
        {
            std::string what = m_watch->exceptions.front();
            m_watch->exceptions.clear();
            Fail("an exception escaped a frame: " + what);
            return false;
        }
    }
    if (std::string problem = RunStateChecks(); !problem.empty())
    {
        Fail(problem);
        return false;
    }
    // Memory is sampled on every 30th frame, and a reading of 0 is skipped.
    if (m_frames % 30 == 0)
        if (size_t resident = ResidentBytes(); resident > 0)
        {
            if (GetClock().TimePrecise() < m_warmupEnd)
                m_warmupPeak = std::max(m_warmupPeak, resident);
            else
            {
                m_memoryPeak = std::max(m_memoryPeak, resident);
                // The warm-up peak stays fixed after the warm-up, so slow growth adds up instead
                // of moving the baseline. With a peak of 300 MB and a bound of 96 MB, 396 MB
                // passes and 397 MB fails.
                if (Megabytes(resident) > Megabytes(m_warmupPeak) + m_settings.memoryGrowthMB)
                {
                    Fail(Format("resident memory grew to {0} MB, more than {1} MB past the warm-up peak of {2} MB",
                                std::lround(Megabytes(resident)), std::lround(m_settings.memoryGrowthMB),
                                std::lround(Megabytes(m_warmupPeak))));
                    return false;
                }
            }
        }
    return true;
}

// Input pushed before this call gets a frame to act before Check looks at the result. Check's
// return value can be ignored because the loop condition reads m_failure; after a failure no
// further frame is awaited.
Routine Monkey::CoFrames(int frames)
{
    for (int i = 0; i < frames && m_failure.empty(); ++i)
    {
        co_await WaitFrame {};
        ++m_frames;
        Check();
    }
}

// Press and release are separated by a frame. The UI system is looked up again after the wait,
// since the press may have changed what exists.
Routine Monkey::CoTap(Vec2 at)
{
    if (UISystem* ui = UISystem::Get())
        ui->GetPointer().InjectDown(at, true);
    co_await CoFrames(1);
    if (UISystem* ui = UISystem::Get())
        ui->GetPointer().InjectUp(at, true);
    co_await CoFrames(1);
}

Routine Monkey::CoDrag(Vec2 from, Vec2 to, int moves)
{
    if (UISystem* ui = UISystem::Get())
        ui->GetPointer().InjectDown(from, true);
    co_await CoFrames(1);
    // Starts at 1 because the press already happened at the start point, and the last step has t =
    // 1, landing on the end point. Four moves from x 0 to 100 visit 25, 50, 75 and 100.
    for (int i = 1; i <= moves && m_failure.empty(); ++i)
    {
        float t = float(i) / float(moves);
        if (UISystem* ui = UISystem::Get())
            ui->GetPointer().InjectMove({ from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t }, true);
        co_await CoFrames(1);
    }
    // Sent even when a check failed during the moves, so the pointer is not left pressed.
    if (UISystem* ui = UISystem::Get())
        ui->GetPointer().InjectUp(to, true);
    co_await CoFrames(1);
}

Routine Monkey::CoBack()
{
    PushKeyPress(SDLK_ESCAPE);
    co_await CoFrames(2);
}

// The text is taken by value so the coroutine owns it across its waits. Each character is
// committed as one text-input event with a frame of its own; with ime, its composition stages go
// out first as editing events, one per frame.
Routine Monkey::CoType(std::string text, bool ime, bool confirm)
{
    for (char32_t c : DecodeUtf8(text))
    {
        if (ime)
            for (const std::string& stage : HangulCompositionStages(c))
            {
                PushTextEvent(SDL_TEXTEDITING, stage);
                co_await CoFrames(1);
            }
        PushTextEvent(SDL_TEXTINPUT, EncodeUtf8(std::u32string(1, c)));
        co_await CoFrames(1);
    }
    if (confirm)
    {
        PushKeyPress(SDLK_RETURN, KMOD_CTRL);
        co_await CoFrames(1);
    }
}

std::vector<Monkey::Target> Monkey::Targets() const
{
    std::vector<Target> targets;
    std::vector<SceneObject*> pending;
    for (SceneObject* root : GetRootObjects())
        pending.push_back(root);
    // Depth first in hierarchy order, so the same scene gives the same list.
    std::reverse(pending.begin(), pending.end());
    while (!pending.empty())
    {
        SceneObject* object = pending.back();
        pending.pop_back();
        // Leaves out the whole subtree, as the children have not been pushed yet.
        if (!object || object->IsDestroyed() || !object->IsActiveInHierarchy())
            continue;
        std::vector<SceneObject*> children = object->GetChildren();
        // Pushed last to first, so the first child is popped next.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            pending.push_back(*it);
        unsigned kinds = InputKindsOf(*object) & kInputInteractable;
        // The children are already on the stack here, so a plain container is left out while its
        // contents are still visited.
        if (!kinds || IsQuitControl(*object) || VisibleRectOf(*object).IsEmpty())
            continue;
        // The first matching kind decides: a button that also takes drags weighs 6. Among one
        // button, one text field and one drag handle, the button is picked 6 times in 11.
        double weight = 0;
        if (kinds & (kInputButton | kInputToggle))
            weight = 6;
        else if (kinds & kInputTextField)
            weight = 3;
        else if (kinds & (kInputPointer | kInputDrag))
            weight = 2;
        else
            weight = 1;
        targets.push_back({ Weak<SceneObject>(object), kinds, weight });
    }
    return targets;
}

// A random point can be covered by another object, so it is tested first and ReachablePoint is the
// fallback. On false, the output is left unchanged.
bool Monkey::PickPoint(const SceneObject& object, Vec2& out)
{
    Rect visible = VisibleRectOf(object);
    if (visible.IsEmpty())
        return false;
    // Stays within the middle 80% of the visible part: x 100 with width 50 gives 105 to 145.
    // Braces evaluate left to right, so x takes the first draw and y the second; plain function
    // arguments would leave that order to the compiler and could break replays.
    Vec2 point { visible.x + visible.width * float(0.1 + 0.8 * Uniform()),
                 visible.y + visible.height * float(0.1 + 0.8 * Uniform()) };
    if (TapReaches(object, point))
    {
        out = point;
        return true;
    }
    if (auto reachable = ReachablePoint(object))
    {
        out = *reachable;
        return true;
    }
    return false;
}

// Walks up from the graphic that was hit, because a label or icon inside a button belongs to the
// button's tap.
bool Monkey::NearQuitControl(Vec2 point)
{
    UISystem* ui = UISystem::Get();
    Graphic* hit = ui ? ui->Raycast(point) : nullptr;
    for (const SceneObject* at = hit ? hit->GetSceneObject() : nullptr; at; at = at->GetParent())
        if (IsQuitControl(*at))
            return true;
    return false;
}

Vec2 Monkey::RandomScreenPoint()
{
    // Inside the window, never on its edge.
    float w = float(Screen::GetWidth()), h = float(Screen::GetHeight());
    return { 1 + float(Uniform()) * (w - 2), 1 + float(Uniform()) * (h - 2) };
}

std::string Monkey::RandomText(bool& korean)
{
    int language = Between(0, 5);
    korean = language == 0;
    std::string text = kTexts[language][Between(0, 6)];
    // One text in four gets a second phrase. Rows 0 and 1 are joined with a space, as in "hello
    // ok!", and the other rows without one.
    if (Uniform() < 0.25)
        text += std::string(language == 1 || language == 0 ? " " : "") + kTexts[language][Between(0, 6)];
    return text;
}

Routine Monkey::CoPlay()
{
    if (!m_settings.logFile.empty())
    {
        // Each run starts with an emptied file. A path that cannot be opened fails the run before
        // the log sink is replaced.
        m_logFile.open(m_settings.logFile, std::ios::binary | std::ios::trunc);
        if (!m_logFile)
        {
            Fail("the action log '" + m_settings.logFile.string() + "' cannot be written");
            co_return;
        }
    }
    // Exceptions the engine caught in a hook or a routine reach the log; watch for them.
    m_watch = std::make_shared<LogWatch>();
    std::shared_ptr<LogWatch> watch = m_watch;
    watch->previous = Log::SetSink([watch](LogLevel level, std::string_view text) {
        // Only exception lines containing " threw: " fail the run, so changing that wording in the
        // engine's log would blind this check. Lines of every level are still passed on to the
        // previous sink.
        if (level == LogLevel::Exception && text.find(" threw: ") != std::string_view::npos)
        {
            std::lock_guard lock(watch->mutex);
            watch->exceptions.emplace_back(text);
        }
        if (watch->previous)
            watch->previous(level, text);
#ifndef NDEBUG
        else
            std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
#endif
    });
    watch->installed = true;

    m_startTime = GetClock().TimePrecise();
    double end = m_startTime + m_settings.seconds;
    // The warm-up is a quarter of the run, at most 10 seconds: 5 for a 20-second run, 10 for a
    // 60-second one.
    m_warmupEnd = m_startTime + std::min(10.0, m_settings.seconds / 4);
    // The game's own draws (the shop) repeat with the seed too.
    GetRandom().Seed(m_settings.seed);
    Record(Format("start: seed {0}, {1} s of game time, scene '{2}', screen {3}x{4}", m_settings.seed,
                  m_settings.seconds, CurrentSceneName(), Screen::GetWidth(), Screen::GetHeight()));
    // Runs at frame 0, before any input, which also takes the first memory reading.
    Check();

    // The time is tested between actions, so an action under way is finished even if it runs past
    // the end.
    while (m_failure.empty() && GetClock().TimePrecise() < end)
    {
        if (IsQuitRequested())
        {
            Fail("the game is quitting; the random player should never reach a control that quits");
            break;
        }
        std::shared_ptr<TouchKeyboard> keyboard = TouchKeyboard::GetActive();
        // The draw happens only while a keyboard is open. In the other 55% of cases the usual
        // actions follow, so the keyboard can also be dismissed or tapped around.
        if (keyboard && !keyboard->IsDone() && Uniform() < 0.45)
        {
            bool korean = false;
            std::string text = RandomText(korean);
            bool ime = korean && Uniform() < 0.5;
            bool confirm = Uniform() < 0.5;
            ++m_actions;
            Record(Format("type \"{0}\"{1}{2}", text, ime ? " (composed)" : "", confirm ? " and confirm" : ""));
            co_await CoType(text, ime, confirm);
            continue;
        }
        // One draw covers both tests: below 0.05 goes back, 0.05 to 0.12 waits, and the remaining
        // 88% touches something.
        double roll = Uniform();
        if (roll < 0.05)
        {
            ++m_actions;
            Record("back");
            co_await CoBack();
            continue;
        }
        if (roll < 0.12)
        {
            int frames = Between(6, 90);
            ++m_actions;
            Record(Format("wait {0} frames", frames));
            co_await CoFrames(frames);
            continue;
        }
        std::vector<Target> targets = Targets();
        SceneObject* object = nullptr;
        unsigned kinds = 0;
        Vec2 at;
        // Up to six picks. A candidate that is gone or cannot be reached is removed, and the total
        // is summed again over the rest.
        for (int attempt = 0; attempt < 6 && !object && !targets.empty(); ++attempt)
        {
            double total = 0;
            for (const Target& t : targets)
                total += t.weight;
            double pick = Uniform() * total;
            size_t index = 0;
            // Walks the weights until the pick falls inside one: with 6, 3 and 1, a pick of 7
            // passes the first, leaving 1, and stops at the second. The index bound keeps rounding
            // from running past the last candidate.
            while (index + 1 < targets.size() && pick >= targets[index].weight)
                pick -= targets[index++].weight;
            SceneObject* candidate = targets[index].object.Get();
            if (candidate && PickPoint(*candidate, at))
            {
                object = candidate;
                kinds = targets[index].kinds;
            }
            else
                targets.erase(targets.begin() + long(index));
        }
        if (!object)
        {
            // Nothing to touch: the scene is between states (or empty); tap anywhere or wait.
            ++m_actions;
            Vec2 anywhere = RandomScreenPoint();
            // A stray tap that would land on a quitting control turns into a wait.
            if (Uniform() < 0.3 && !NearQuitControl(anywhere))
            {
                Record("tap nothing at " + PointText(anywhere));
                co_await CoTap(anywhere);
            }
            else
            {
                Record("wait 10 frames (nothing to touch)");
                co_await CoFrames(10);
            }
            continue;
        }
        // Objects with none of the tap kinds are dragged 80% of the time, others 12%.
        bool dragOnly = !(kinds & (kInputButton | kInputToggle | kInputTextField | kInputPointer));
        bool drag = Uniform() < (dragOnly ? 0.8 : 0.12);
        // Taken before any frame is awaited: the raw object pointer may not outlive the action, so
        // it is not used after this.
        std::string path = ScriptPathOf(*object);
        ++m_actions;
        if (drag)
        {
            Vec2 to = RandomScreenPoint();
            int moves = Between(4, 30);
            Record(Format("drag '{0}' from {1} to {2} in {3} moves", path, PointText(at), PointText(to), moves));
            co_await CoDrag(at, to, moves);
        }
        else
        {
            Record(Format("tap '{0}' at {1}", path, PointText(at)));
            co_await CoTap(at);
        }
    }
    if (m_failure.empty())
        Record(Format("end: {0} actions in {1} frames", m_actions, m_frames));
    // Clearing the flag keeps the destructor from restoring the old sink later, over one installed
    // in the meantime.
    if (watch->installed)
    {
        Log::SetSink(watch->previous);
        watch->installed = false;
    }
}

} // namespace Engine
