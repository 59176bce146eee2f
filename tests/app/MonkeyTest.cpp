// The random player on the demo scene: it replays from its seed, stays inside the window and
// away from quitting, and fails the run when a check breaks, naming the frame and the action.
#include "support/DemoAppFixture.h"
#include "support/ExceptionLogs.h"

#include "game/state/UserManager.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/automation/Monkey.h"
#include "platform/automation/RunChecks.h"
#include "platform/automation/ScriptPlayer.h"
#include "platform/scene/EventList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <stdexcept>

namespace
{

// Most tests here give the demo a one-step monkey script, let RunToEnd play it, and judge the run
// by its exit code, its failure text and the player's action log. Start launches the demo first
// and runs the test's own setup second, so listeners and checks are in place before RunToEnd
// begins. Tests that play more than once call Restart in between, because the app, the engine's
// state and the data folder would otherwise carry over. Two small components supply faults on
// purpose: an exception and growing memory. The last test plays no script and steps the frames
// itself.
bool Digits(const std::string& text, size_t& at)
{
    size_t begin = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        ++at;
    // False means no digit stood at `at`, which is then unmoved; otherwise `at` is one past the
    // last digit.
    return at > begin;
}

/// "f<frame> #<action> <what>": every line of the random player's log.
bool IsActionLine(const std::string& line)
{
    // For "f12 #3 tap", `at` goes from 1 to 3 over the frame, to 5 past " #", and to 6 over the
    // action number, where the space must be.
    size_t at = 1;
    // The order matters: the empty test guards line[0], and Digits must move `at` before the
    // compare reads from it.
    if (line.empty() || line[0] != 'f' || !Digits(line, at) || line.compare(at, 2, " #") != 0)
        return false;
    at += 2;
    // The size test comes before line[at] and also demands at least one character after the space.
    return Digits(line, at) && at + 1 < line.size() && line[at] == ' ';
}

struct Point
{
    int x, y;
};

/// Every "(x, y)" of a log line.
std::vector<Point> PointsIn(const std::string& line)
{
    std::vector<Point> points;
    for (size_t open = line.find('('); open != std::string::npos; open = line.find('(', open + 1))
    {
        int x = 0, y = 0, used = 0;
        // %n is not counted in the result and is stored only once the closing bracket has matched,
        // so "(12, 34" converts two numbers but leaves `used` at 0 and is skipped. Negative
        // numbers are read too, so a point off the left or top edge is not lost.
        if (std::sscanf(line.c_str() + open, "(%d, %d)%n", &x, &y, &used) == 2 && used > 0)
            points.push_back({ x, y });
    }
    return points;
}

/// Throws from its frame step once armed (a fault in some game component).
class Thrower final : public Engine::Component
{
public:
    bool armed { false };

protected:
    void FrameStep() override
    {
        if (armed)
            throw std::runtime_error("the wardrobe fell over");
    }
};

/// Keeps memory it touches, a little every frame once the warm-up is over (a leak).
class Leaker final : public Engine::Component
{
public:
    double fromSeconds { 1.0 };
    // Holding the blocks here keeps them allocated for as long as the component lives.
    std::vector<std::unique_ptr<char[]>> kept;

protected:
    void FrameStep() override
    {
        if (Engine::GetClock().TimePrecise() < fromSeconds)
            return;
        // One MiB a frame: 24 frames past the start time hold 24 MiB.
        constexpr size_t kBytes = 1 << 20;
        kept.emplace_back(new char[kBytes]);
        // Writing to the block makes its pages resident; memory that is only allocated may not
        // show up in the resident size.
        std::memset(kept.back().get(), 1, kBytes);
    }
};

class MonkeyTest : public PlumeTest::DemoAppFixture
{
protected:
    void SetUp() override
    {
        DemoAppFixture::SetUp();
        m_configure = [](Engine::RunOptions& options) {
            options.saveTool = std::filesystem::path(PLUME_BINARY_DIR) / "bin" / "plume-save";
        };
    }
    void TearDown() override
    {
        // An empty function replaces whatever check a test registered under this name, even when
        // an assertion ended that test early.
        Engine::SetStateCheck("test", {});
        DemoAppFixture::TearDown();
    }

    static std::string MonkeyStep(double seconds, int seed, const std::string& extra = "")
    {
        // `extra` is pasted in before the closing brace, so it must begin with its own comma.
        return "{\"step\": \"monkey\", \"seconds\": " + std::to_string(seconds) + ", \"seed\": " + std::to_string(seed) +
               extra + "}\n";
    }
    /// Starts the demo with the random player; `prepare` runs once the scene is there. The
    /// store comparison is left out unless `checkStore` (the frame-end save is another test's).
    bool Start(const std::string& script, const std::function<void()>& prepare = {}, bool checkStore = false)
    {
        if (!StartDemo(script))
            return false;
        // This comes before `prepare`, so a check that `prepare` sets is not wiped out again.
        if (!checkStore)
            Engine::SetStoredStateCheck({});
        if (prepare)
            prepare();
        return true;
    }
    std::vector<std::string> Log() const
    {
        // The log is returned by value, so a test can keep it after Restart has destroyed the
        // player. Without a player it is empty.
        const Engine::Monkey* monkey = m_app->GetScriptPlayer()->GetMonkey();
        return monkey ? monkey->GetLog() : std::vector<std::string> {};
    }
    void Restart()
    {
        // The app is stopped and destroyed before the engine is reset, and the data goes last, so
        // the next run starts from an empty store as the first one did.
        m_app->Stop();
        m_app.reset();
        Engine::Reset();
        std::filesystem::remove_all(m_folder / "data");
    }
};

TEST_F(MonkeyTest, TheSameSeedPlaysTheSameActionsInsideTheWindow)
{
    ASSERT_TRUE(Start(MonkeyStep(4, 11)));
    ASSERT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
    std::vector<std::string> first = Log();
    int actions = m_app->GetScriptPlayer()->GetMonkeyActions();
    EXPECT_GT(actions, 40) << "about one action every few frames";
    Restart();

    ASSERT_TRUE(Start(MonkeyStep(4, 11)));
    ASSERT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
    EXPECT_EQ(first, Log());
    Restart();

    ASSERT_TRUE(Start(MonkeyStep(4, 12)));
    ASSERT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
    // Another seed must give another log; otherwise the equality above would also hold for a
    // player that ignores its seed.
    EXPECT_NE(first, Log());

    // Every line names its frame; every point is inside the 720 x 1280 window; taps, drags
    // and typing all happen.
    std::set<std::string> kinds;
    for (const std::string& entry : first)
    {
        EXPECT_TRUE(IsActionLine(entry)) << entry;
        for (Point p : PointsIn(entry))
            EXPECT_TRUE(p.x >= 0 && p.x <= 720 && p.y >= 0 && p.y <= 1280) << entry;
        // The opening quote is part of each pattern, so it matches the action and not the same
        // word inside a label.
        for (const char* kind : { " tap '", " drag '", " type \"" })
            if (entry.find(kind) != std::string::npos)
                kinds.insert(kind);
    }
    EXPECT_EQ(3u, kinds.size());
}

TEST_F(MonkeyTest, NeverPressesAControlThatQuits)
{
    int presses = 0;
    ASSERT_TRUE(Start(MonkeyStep(5, 3), [&] {
        // A big button over the middle of the screen whose call quits, beside the demo's own.
        Engine::SceneObject* quit = Engine::SceneObject::Create("Leave", Engine::FindObject("Canvas"));
        auto* rect = quit->AddComponent<Engine::UIRect>();
        rect->m_sizeDelta = { 600, 300 };
        quit->AddComponent<Engine::UIImage>();
        auto* button = quit->AddComponent<Engine::Button>();
        button->m_onClick.AddCall(*button, "QuitApplication");
        button->m_onClick.AddListener([&presses] { ++presses; });
        // Without this, zero presses could just mean that the button was not recognised. A failure
        // here leaves only the lambda, and the test goes on.
        ASSERT_TRUE(Engine::Monkey::IsQuitControl(*quit));
    }));
    EXPECT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
    EXPECT_EQ(0, presses);
    for (const std::string& entry : Log())
        EXPECT_EQ(std::string::npos, entry.find("Leave")) << entry;
}

TEST_F(MonkeyTest, ABrokenStateCheckFailsTheRunAtTheSameFrameAgain)
{
    auto large = [] {
        Engine::SceneObject* object = Engine::FindObject("Canvas/List/Large");
        // An empty string means the check passes, which is also the answer while the toggle does
        // not exist.
        return object && object->GetComponent<Engine::Toggle>()->IsOn() ? std::string("Large is on") : std::string();
    };
    ASSERT_TRUE(Start(MonkeyStep(20, 5), [&] { Engine::SetStateCheck("test", large); }));
    EXPECT_EQ(1, m_app->RunToEnd());
    std::string failure = m_app->GetFailure();
    EXPECT_NE(std::string::npos, failure.find("test: Large is on")) << failure;
    EXPECT_NE(std::string::npos, failure.find("seed 5")) << failure;
    auto frame = failure.find("at frame ");
    ASSERT_NE(std::string::npos, frame) << failure;
    // "at frame " is 9 characters long, so the number starts at frame + 9; at least one digit must
    // stand there, followed by a colon.
    auto digits = failure.find_first_not_of("0123456789", frame + 9);
    ASSERT_TRUE(digits != std::string::npos && digits > frame + 9 && failure[digits] == ':') << failure;
    EXPECT_NE(std::string::npos, failure.find("last action: f")) << failure;
    EXPECT_NE(std::string::npos, Log().back().find("FAILED: test: Large is on"));
    Restart();

    ASSERT_TRUE(Start(MonkeyStep(20, 5), [&] { Engine::SetStateCheck("test", large); }));
    EXPECT_EQ(1, m_app->RunToEnd());
    // The whole text is compared, so the frame number and the last action must repeat as well.
    EXPECT_EQ(failure, m_app->GetFailure());
}

TEST_F(MonkeyTest, AnExceptionCaughtInAFrameFailsTheRun)
{
    PlumeTest::ExpectExceptionLog("the wardrobe fell over");
    ASSERT_TRUE(Start(MonkeyStep(20, 9), [] {
        auto* thrower = Engine::FindObject("Canvas/List")->AddComponent<Thrower>();
        // It breaks once the player touches a toggle.
        for (const char* name : { "Small", "Medium", "Large" })
            Engine::FindObject(std::string("Canvas/List/") + name)->GetComponent<Engine::Toggle>()->AddListener(
                [weak = Engine::Weak<Thrower>(thrower)](bool) {
                    if (Thrower* t = weak.Get())
                        t->armed = true;
                });
    }));
    EXPECT_EQ(1, m_app->RunToEnd());
    std::string failure = m_app->GetFailure();
    EXPECT_NE(std::string::npos, failure.find("an exception escaped a frame")) << failure;
    EXPECT_NE(std::string::npos, failure.find("the wardrobe fell over")) << failure;
}

TEST_F(MonkeyTest, MemoryThatKeepsGrowingAfterTheWarmUpFailsTheRun)
{
    ASSERT_TRUE(Start(MonkeyStep(6, 2, ", \"memory_mb\": 24"),
                      [] { Engine::FindObject("Canvas")->AddComponent<Leaker>()->fromSeconds = 2.0; }));
    EXPECT_EQ(1, m_app->RunToEnd());
    EXPECT_NE(std::string::npos, m_app->GetFailure().find("resident memory grew to")) << m_app->GetFailure();
}

TEST_F(MonkeyTest, ItsActionsGoToTheLogFileAsTheyHappen)
{
    std::string file = (m_folder / "actions.txt").string();
    ASSERT_TRUE(Start(MonkeyStep(2, 4, ", \"log\": \"" + file + "\"")));
    ASSERT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string text; std::getline(in, text);)
        lines.push_back(text);
    // Same lines in the same order as the log in memory.
    EXPECT_EQ(Log(), lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(std::string::npos, lines.front().find("start: seed 4")) << lines.front();
    EXPECT_NE(std::string::npos, lines.back().find("end: ")) << lines.back();
}

TEST_F(MonkeyTest, TheStoreOnDiskIsComparedWithTheGamesState)
{
    using Plume::UserManager;
    const std::filesystem::path tool = std::filesystem::path(PLUME_BINARY_DIR) / "bin" / "plume-save";
    ASSERT_TRUE(StartDemo());
    for (int i = 0; i < 5; ++i)
        m_app->Frame();
    ASSERT_TRUE(UserManager::isCloudLoaded());
    // The tool reads the store on disk, so the state has to be written before the first
    // comparison.
    ASSERT_TRUE(Engine::Prefs::Store().Save());
    EXPECT_EQ("", Engine::CheckStoredState(tool));

    // A change the store has not seen yet.
    int gems = UserManager::userGem().Value();
    // Only the value in memory changes: with 100 gems saved, the game holds 105 and the store
    // still 100.
    UserManager::userGem().Value(gems + 5);
    std::string difference = Engine::CheckStoredState(tool);
    EXPECT_NE(std::string::npos,
              difference.find("cloudGem: the game holds " + std::to_string(gems + 5) + ", the store " + std::to_string(gems)))
        << difference;

    // Saved, with a skin choice too: they match again.
    UserManager::SetUserGem(gems + 5, false);
    UserManager::selectedSkinIndex(2);
    ASSERT_TRUE(Engine::Prefs::Store().Save());
    EXPECT_EQ("", Engine::CheckStoredState(tool));

    // A store that does not load fails the comparison.
    EXPECT_NE(std::string::npos, Engine::CheckStoredState(m_folder / "no-such-tool").find("does not load with plume-save"));
}

} // namespace
