// A player without a sound card: the game starts, says once that it runs muted, and the sound
// library's own error lines stay off the terminal.
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{

int CountLines(const std::string& text, const std::string& needle)
{
    int count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.find(needle) != std::string::npos)
            ++count;
    return count;
}

TEST(MutedAudioTest, NoSoundDeviceStartsMutedSaysItOnceAndKeepsTheDriversQuiet)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> environment;
    };
    // ALSA with a card that does not exist fails on every machine, sound card or not; so does a
    // driver SDL does not know.
    const Case cases[] = {
        { "ALSA without the card", { "SDL_AUDIODRIVER=alsa", "AUDIODEV=hw:99" } },
        { "an unknown driver", { "SDL_AUDIODRIVER=no-such-driver" } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlumeTest::TempFolder folder { "plume-muted" };
        PlumeTest::ProgramResult run = PlumeTest::RunProgram(
            PlumeTest::BuiltProgram("plume"),
            { "--headless", "--scene", "home", "--frames", "3", "--data-dir", (folder / "data").string(),
              "--content-dir", std::string(PLUME_SOURCE_DIR) + "/content" },
            c.environment);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(CountLines(run.err, "runs muted"), 1) << run.err;
        EXPECT_EQ(CountLines(run.err, "ALSA lib"), 0) << run.err;
    }
}

} // namespace
