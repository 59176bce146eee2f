// A data folder that cannot be written (mounted read-only) does not stop the game: it starts
// from what is stored, says once that nothing can be saved, and plays on.
#include "support/FirstStartSteps.h"
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using namespace PlumeTest;

const fs::path kContent = ShippedContent();

// The same data folder serves two runs. The first is an ordinary writable one that leaves
// something stored, and the second finds the folder read-only.
TEST(ReadOnlyDataTest, TheGameStartsSaysOnceThatNothingIsSavedAndPlaysOn)
{
    // The folder is mounted read-only inside a mount namespace of the game's own.
    if (RunProgram("/usr/bin/unshare", { "-m", "--propagation", "private", "true" }).exitCode != 0)
        GTEST_SKIP() << "no mount namespace here";
    TempFolder data { "plume-read-only" }, work { "plume-read-only-work" };
    // This short run has to come first: it creates preferences.dat, whose write time is compared
    // at the end.
    ProgramResult first = RunProgram(BuiltProgram("plume"), { "--headless", "--content-dir", kContent.string(), "--data-dir",
                                                              data.Path().string(), "--frames", "20" },
                                     { "SDL_AUDIODRIVER=dummy" });
    ASSERT_EQ(0, first.exitCode) << first.err;
    ASSERT_TRUE(fs::exists(data.Path() / "preferences.dat"));
    const fs::path script = work.Path() / "play.jsonl";
    // Inside the raw string the \n of the message stays a backslash and an n, which JSON then
    // reads as a line break. The message is expected before the first-start cards are closed, and
    // its Ok is tapped after them.
    std::ofstream(script) << R"({"step": "wait", "seconds": 2.0}
{"step": "expect", "text": "Global/GlobalPopups/Okay/Popup/Panel/Message", "equals": "Nothing can be saved on this device right now.\nYou can keep playing, but changes won't be kept."}
)" << kCloseFirstStartCards << R"({"step": "tap", "on": "Global/GlobalPopups/Okay/Popup/Panel/Ok"}
{"step": "wait", "seconds": 0.5}
{"step": "invoke", "object": "GameState", "operation": "GiveGems", "arg": 5}
{"step": "wait", "seconds": 0.5}
)";
    auto before = fs::last_write_time(data.Path() / "preferences.dat");
    // The arguments after the command string become $0 (data folder), $1 (game), $2 (content) and
    // $3 (script). Binding the folder onto itself makes it a mount of its own, so only it turns
    // read-only. exec puts the game in the shell's place, so the exit code below is the game's.
    ProgramResult run = RunProgram("/usr/bin/unshare", { "-m", "--propagation", "private", "/bin/sh", "-c",
                                                "mount --bind \"$0\" \"$0\" && mount -o remount,bind,ro \"$0\" && exec \"$1\" --headless "
                                                "--lang en --content-dir \"$2\" --data-dir \"$0\" --script \"$3\"",
                                                data.Path().string(), BuiltProgram("plume").string(), kContent.string(), script.string() },
                                   { "SDL_AUDIODRIVER=dummy" });
    // The earlier probe only shows that a namespace can be made; the bind or the remount may still
    // be refused. This check must come before the exit code, or such a machine would fail the
    // test.
    if (run.err.find("mount:") != std::string::npos)
        GTEST_SKIP() << "cannot mount here: " << run.err;
    EXPECT_EQ(0, run.exitCode) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("cannot be written")) << run.err;
    EXPECT_EQ(before, fs::last_write_time(data.Path() / "preferences.dat"));
}

} // namespace
