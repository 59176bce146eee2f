// The game executable signs in to the cloud from its options or its data folder's settings,
// and its automatic load after sign-in reaches the shared folder.
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>

namespace
{

namespace fs = std::filesystem;

class CloudOptionsTest : public ::testing::Test
{
protected:
    // Runs the game for 20 frames and returns its exit code, or -1 if it did not exit normally,
    // for example through a signal. Each run overwrites err.txt, so the file holds only the last
    // run's messages.
    int Run(const std::string& args)
    {
        std::string command = "SDL_AUDIODRIVER=dummy '" PLUME_BINARY_DIR "/bin/plume' --headless --frames 20 --content-dir '" +
                              std::string(PLUME_SOURCE_DIR) + "/content' --data-dir '" + Data().string() + "' " + args +
                              " >/dev/null 2>'" + (m_folder / "err.txt").string() + "' </dev/null";
        int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path Data() const { return m_folder / "data"; }
    fs::path Shared() const { return m_folder / "shared"; }

    PlumeTest::TempFolder m_folder { "plume-cloud-exe" };
};

TEST_F(CloudOptionsTest, TheAccountOptionSignsInAndTheFirstLoadMakesTheAccountsFolder)
{
    fs::create_directories(Shared());
    ASSERT_EQ(0, Run("--cloud-account player --cloud-dir '" + Shared().string() + "'"));
    // The first folder is the account's place in the shared folder, the second file this device's
    // own identity in the data folder.
    EXPECT_TRUE(fs::is_directory(Shared() / "plume" / "player" / "devices"));
    EXPECT_TRUE(fs::exists(Data() / "cloud" / "player" / "device-id"));
}

// Both runs use one data folder. Opening cloud.json again replaces the good settings with the bad
// ones.
TEST_F(CloudOptionsTest, TheSettingsFileSignsInWithoutOptionsAndABadOneRunsSignedOut)
{
    fs::create_directories(Data());
    fs::create_directories(Shared());
    std::ofstream(Data() / "cloud.json") << "{\"account\": \"from-settings\", \"folder\": \"" << Shared().string() << "\"}";
    ASSERT_EQ(0, Run(""));
    EXPECT_TRUE(fs::is_directory(Shared() / "plume" / "from-settings" / "devices"));

    // The account is a number here, not a string. The game must still exit with 0 and only report
    // that it runs signed out.
    std::ofstream(Data() / "cloud.json") << "{\"account\": 12}";
    ASSERT_EQ(0, Run(""));
    std::ifstream err(m_folder / "err.txt");
    EXPECT_NE(std::string::npos, std::string(std::istreambuf_iterator<char>(err), {}).find("signed out"));
}

} // namespace
