// A --script that is not a readable file of reasonable size is refused at once, with a message
// and status 2: a device, a FIFO (never opened, so nothing blocks) and a folder.
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include <sys/stat.h>

namespace
{

namespace fs = std::filesystem;
using namespace PlumeTest;

TEST(ScriptFileTest, AScriptThatIsNotAFileIsRefusedWithAMessage)
{
    TempFolder work { "plume-script-file" };
    const fs::path fifo = work.Path() / "script.fifo";
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    fs::create_directories(work.Path() / "a-folder");
    const struct
    {
        const char* name;
        fs::path script;
    } cases[] = {
        { "a device", "/dev/zero" },
        { "a FIFO", fifo },
        { "a folder", work.Path() / "a-folder" },
        { "nothing", work.Path() / "missing.jsonl" },
    };
    for (const auto& c : cases)
    {
        BackgroundProgram game(BuiltProgram("plume"),
                               { "--headless", "--data-dir", (work.Path() / "data").string(), "--script", c.script.string() },
                               { "SDL_AUDIODRIVER=dummy" });
        ASSERT_TRUE(game.Started());
        // Should it block or read for ever, it is ended after a while so the test goes on.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (game.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        bool hung = game.Running();
        if (hung)
            game.Signal(SIGKILL);
        int code = game.Wait();
        EXPECT_FALSE(hung) << c.name << ": the game did not end";
        EXPECT_EQ(2, code) << c.name << "\n" << game.Err();
        EXPECT_NE(std::string::npos, game.Err().find(c.script.string())) << c.name << ": the message names the script\n" << game.Err();
    }
}

} // namespace
