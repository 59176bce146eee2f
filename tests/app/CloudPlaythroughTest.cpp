// The home scene's cloud buttons played through the real game, headless, against a WebDAV
// server (Apache with mod_dav on 127.0.0.1), with the scripts of tests/playthroughs/cloud/:
// device A signed out, then A signed in uploads, then device B (its own data folder) loads.
// The server is held still while each transfer starts, so the busy indicator is on screen
// whatever the machine's speed; it answers once the busy screenshot is written.
// Screenshots land in <build>/playthroughs/cloud/.
#include "support/CloudServers.h"
#include "support/RunProgram.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using namespace PlumeTest;

const fs::path kScripts = fs::path(PLUME_SOURCE_DIR) / "tests" / "playthroughs" / "cloud";

class CloudPlaythroughTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_out = fs::path(PLUME_BINARY_DIR) / "playthroughs" / "cloud";
        fs::remove_all(m_out);
        fs::create_directories(m_out);
    }

    /// The game over `data` with one script; while `holdUntil` is named, the server stays
    /// paused until that screenshot exists.
    void Play(const std::string& data, const std::string& script, DavServer* server = nullptr, const std::string& holdUntil = {})
    {
        if (server && !holdUntil.empty())
            server->Pause();
        BackgroundProgram game(BuiltProgram("plume"),
                               { "--headless", "--content-dir", (fs::path(PLUME_SOURCE_DIR) / "content").string(), "--data-dir",
                                 (m_out / data).string(), "--script", (kScripts / script).string() },
                               { "SDL_AUDIODRIVER=dummy" }, m_out);
        ASSERT_TRUE(game.Started());
        if (server && !holdUntil.empty())
        {
            auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!fs::exists(m_out / holdUntil) && game.Running() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            server->Resume();
        }
        int code = game.Wait();
        ASSERT_EQ(0, code) << script << ":\n" << game.Out() << "\n" << game.Err();
    }
    void SignIn(const std::string& data, const DavServer& server)
    {
        fs::create_directories(m_out / data);
        nlohmann::json settings { { "account", "player" }, { "webdavUrl", server.Url() } };
        std::ofstream(m_out / data / "cloud.json") << settings.dump();
    }
    /// The working character (slot 0) as the save tool reads it from the data folder.
    nlohmann::json WorkingCharacter(const std::string& data)
    {
        ProgramResult dump = RunProgram(BuiltProgram("plume-save"), { "dump", "--data-dir", (m_out / data).string() });
        EXPECT_EQ(0, dump.exitCode) << dump.err;
        return nlohmann::json::parse(dump.out, nullptr, false).value("saveData000", nlohmann::json());
    }

    fs::path m_out;
};

TEST_F(CloudPlaythroughTest, SignedOutThenAnUploadOnOneDeviceAndALoadOnAnother)
{
    DavServer server(DavServer::Kind::Apache);
    if (!server.SkipReason().empty())
        GTEST_SKIP() << server.SkipReason();
    ASSERT_TRUE(server.Start()) << server.LogText();

    Play("a", "1_signed_out.jsonl");
    nlohmann::json dressed = WorkingCharacter("a");
    ASSERT_TRUE(dressed.is_object()) << "device A's working character is stored";

    SignIn("a", server);
    Play("a", "2_upload.jsonl", &server, "a2_busy.png");
    EXPECT_TRUE(fs::exists(server.Root() / "plume" / "player" / "devices")) << server.LogText();

    SignIn("b", server);
    Play("b", "3_load.jsonl", &server, "b_busy.png");
    EXPECT_EQ(dressed, WorkingCharacter("b")) << "device B wears what device A uploaded";
}

} // namespace
