// The game's window opens where the player left it: its size is kept in the data folder when
// the game ends and used by the next run; --size still wins.
#include "platform/render/Image.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace
{

// Runs the built game as a separate process under a virtual X display and judges it by what it
// leaves in a temporary folder. Every run of one test shares the same data folder, so the size
// written by the first run is what the second can pick up. The runs must therefore stay in order:
// resize, plain start, then start with an explicit size.
class WindowPlacementTest : public ::testing::Test
{
protected:
    PlumeTest::ProgramResult Play(const std::vector<std::string>& extra)
    {
        // The virtual screen is larger than each size tested, so 1000x700 and 540x960 both fit on
        // it.
        std::vector<std::string> args = { "-a", "-s", "-screen 0 1600x1200x24", PlumeTest::BuiltProgram("plume").string(),
                                          "--scene", "home", "--data-dir", (m_folder / "data").string(), "--content-dir",
                                          std::string(PLUME_SOURCE_DIR) + "/content" };
        args.insert(args.end(), extra.begin(), extra.end());
        return PlumeTest::RunProgram("/usr/bin/xvfb-run", args, { "SDL_AUDIODRIVER=dummy" });
    }
    Engine::Image Shot(const std::string& name) { return Engine::Image::LoadFile((m_folder / name).string()).value_or(Engine::Image()); }

    PlumeTest::TempFolder m_folder { "plume-window" };
};

TEST_F(WindowPlacementTest, TheNextRunOpensTheWindowAtTheSizeItWasLeft)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the window cannot be checked";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before the game reads it.
    std::ofstream(m_folder / "resize.jsonl") << R"({"step": "resize", "size": [1000, 700]})" "\n"
                                                R"({"step": "wait", "frames": 3})" "\n";
    auto first = Play({ "--script", (m_folder / "resize.jsonl").string() });
    ASSERT_EQ(first.exitCode, 0) << first.err;
    std::ifstream kept(m_folder / "data" / "window.json");
    // With exceptions off, a missing or malformed file gives a discarded value, which the next
    // check turns into a test failure.
    nlohmann::json placement = nlohmann::json::parse(kept, nullptr, false);
    ASSERT_TRUE(placement.is_object());
    EXPECT_EQ(placement.value("width", 0), 1000);
    EXPECT_EQ(placement.value("height", 0), 700);
    // The fallback is the opposite of the expected value, so a missing key fails too.
    EXPECT_EQ(placement.value("fullscreen", true), false);

    // No size is passed here, so 1000x700 has to come from the data folder.
    auto second = Play({ "--frames", "3", "--screenshot", (m_folder / "second.png").string() });
    ASSERT_EQ(second.exitCode, 0) << second.err;
    Engine::Image shot = Shot("second.png");
    EXPECT_EQ(shot.GetWidth(), 1000);
    EXPECT_EQ(shot.GetHeight(), 700);

    auto sized = Play({ "--frames", "3", "--size", "540x960", "--screenshot", (m_folder / "sized.png").string() });
    ASSERT_EQ(sized.exitCode, 0) << sized.err;
    EXPECT_EQ(Shot("sized.png").GetWidth(), 540);
}

} // namespace
