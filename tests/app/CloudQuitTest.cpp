// Quitting the real game while its cloud server is stalled (Apache held with SIGSTOP): the game
// ends at once, its state on the device, and the upload it could not finish goes up at the
// next start.
#include "support/CloudServers.h"
#include "support/FirstStartSteps.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using namespace PlumeTest;
using Clock = std::chrono::steady_clock;

const fs::path kContent = ShippedContent();

// Answers the consent card, closes the start notices, opens the wardrobe, presses Cloud save (the automatic load is already stalled before it),
// marks the moment with a screenshot, then waits far longer than any test would.
const std::string kSaveThenWait = std::string(R"({"step": "wait", "seconds": 2.0}
)") + kCloseFirstStartCards + R"({"step": "tap", "on": "UI/SafeArea/Home/Panel/Dock/Wardrobe"}
{"step": "wait", "seconds": 0.4}
{"step": "tap", "on": "UI/SafeArea/Wardrobe/Panel/Sheet/Actions/CloudSave"}
{"step": "wait", "seconds": 0.3}
{"step": "expect", "object": "Global/GlobalPopups/TopUI/Indicator", "active": true}
{"step": "screenshot", "file": "busy.png"}
)";

// Holds the game until it is told to quit: the notice never shows while the server stalls.
constexpr const char* kLongWait = R"({"step": "expect", "object": "Global/GlobalPopups/Okay/Popup", "active": true, "within": 3600}
)";

struct QuitCase
{
    const char* name;
    bool bySignal; // SIGTERM while it waits; otherwise the script ends and the game quits
};

class CloudQuitTest : public ::testing::TestWithParam<QuitCase>
{
protected:
    fs::path WriteScript(const std::string& name, const std::string& text)
    {
        fs::path path = m_work.Path() / name;
        std::ofstream(path) << text;
        return path;
    }
    std::vector<std::string> Args(const fs::path& script)
    {
        return { "--headless", "--content-dir", kContent.string(), "--data-dir", m_data.Path().string(), "--script", script.string() };
    }

    TempFolder m_work { "plume-cloud-quit" };
    TempFolder m_data { "plume-cloud-quit-data" };
};

TEST_P(CloudQuitTest, QuittingWhileTheServerStallsEndsAtOnceAndTheUploadGoesUpNextTime)
{
    DavServer server(DavServer::Kind::Apache);
    if (!server.SkipReason().empty())
        GTEST_SKIP() << server.SkipReason();
    ASSERT_TRUE(server.Start()) << server.LogText();
    std::ofstream(m_data.Path() / "cloud.json") << nlohmann::json { { "account", "solo" }, { "webdavUrl", server.Url() } }.dump();

    const bool bySignal = GetParam().bySignal;
    fs::path script = WriteScript("save.jsonl", std::string(kSaveThenWait) + (bySignal ? kLongWait : ""));
    server.Pause();
    Clock::time_point quitAt;
    double seconds = 0;
    {
        BackgroundProgram game(BuiltProgram("plume"), Args(script), { "SDL_AUDIODRIVER=dummy" }, m_work.Path());
        ASSERT_TRUE(game.Started());
        auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!fs::exists(m_work.Path() / "busy.png") && game.Running() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(fs::exists(m_work.Path() / "busy.png")) << game.Out() << game.Err();
        quitAt = Clock::now();
        if (bySignal)
            game.Signal(SIGTERM);
        // Should the game wait for the server, the server is let go after a while so the test
        // ends; the stall limit of a transfer is far longer than this.
        bool rescued = false;
        while (game.Running())
        {
            if (!rescued && Clock::now() - quitAt > std::chrono::seconds(10))
            {
                rescued = true;
                server.Resume();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        seconds = std::chrono::duration<double>(Clock::now() - quitAt).count();
        EXPECT_FALSE(rescued) << "quitting waited for the stalled server";
        EXPECT_EQ(0, game.Wait()) << game.Err();
    }
    server.Resume();
    std::printf("quit while the server stalls took %.2f s\n", seconds);

    // The state reached the device; the cloud has not seen this device yet.
    ProgramResult dump = RunProgram(BuiltProgram("plume-save"), { "dump", "--data-dir", m_data.Path().string() });
    ASSERT_EQ(0, dump.exitCode) << dump.err;
    EXPECT_TRUE(nlohmann::json::parse(dump.out, nullptr, false).contains("cloudGem")) << dump.out;
    const fs::path devices = server.Root() / "plume" / "solo" / "devices";
    std::error_code ec;
    ASSERT_TRUE(!fs::exists(devices, ec) || fs::is_empty(devices, ec));

    // The next start, with the server answering, sends the upload that did not finish.
    BackgroundProgram again(BuiltProgram("plume"), Args(WriteScript("later.jsonl", kLongWait)), { "SDL_AUDIODRIVER=dummy" },
                            m_work.Path());
    ASSERT_TRUE(again.Started());
    auto deadline = Clock::now() + std::chrono::seconds(20);
    while (again.Running() && Clock::now() < deadline && !(fs::exists(devices, ec) && !fs::is_empty(devices, ec)))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    again.Signal(SIGTERM);
    again.Wait();
    EXPECT_TRUE(fs::exists(devices, ec) && !fs::is_empty(devices, ec)) << "the unfinished upload was sent again\n"
                                                                       << again.Err() << server.LogText();
}

INSTANTIATE_TEST_SUITE_P(Quits, CloudQuitTest,
                         ::testing::Values(QuitCase { "Sigterm", true }, QuitCase { "ScriptEnds", false }),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
