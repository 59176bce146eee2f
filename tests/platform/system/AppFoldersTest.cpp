/*
 * Checks where AppFolders places its data, content and gallery folders, given explicit choices,
 * command-line options, environment variables and defaults. AppFolders is used through static
 * calls, so a folder set in one test would reach the next; the fixture resets it before and after
 * each one. ScopedEnv does the same for environment variables, which also belong to the whole
 * process. Most tests compare paths that need not exist, while the resource tests use real files.
 */
#include "platform/system/AppFolders.h"

#include "platform/engine/Log.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using Engine::AppFolders;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv
{
public:
    // A null value removes the variable for the scope. The name is kept as a pointer, so it must
    // outlive the object; the tests pass literals.
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        // The old text is copied before the variable changes, because getenv's pointer may not
        // survive setenv.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        // An empty optional means the variable was absent, which is restored by removing it; one
        // that was set but empty is put back as empty.
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class AppFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override { AppFolders::Reset(); }
    void TearDown() override { AppFolders::Reset(); }
};

TEST_F(AppFoldersTest, PersistentDataFollowsXdgThenHome)
{
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(AppFolders::PersistentDataPath(), fs::path("/xdg/data/plume"));
    }
    {
        // Relative XDG values are ignored, as the XDG rules say.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/data");
        ScopedEnv home("HOME", "/home/player");
        // The answer changes with the environment without a Reset in between, so a path worked out
        // from the variables is not held on to.
        EXPECT_EQ(AppFolders::PersistentDataPath(), fs::path("/home/player/.local/share/plume"));
    }
    ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
    AppFolders::SetPersistentDataPath("/chosen");
    EXPECT_EQ(AppFolders::PersistentDataPath(), fs::path("/chosen"));
}

TEST_F(AppFoldersTest, CommandLineOptionsSetTheFolders)
{
    const char* args[] = { "plume", "--data-dir", "/d", "--content-dir", "/c", "--other", "--gallery-dir" };
    char** argv = const_cast<char**>(args);
    int argc = 7;
    std::string error;
    int i = 1;
    EXPECT_TRUE(AppFolders::ConsumeOption(i, argc, argv, error));
    // ConsumeOption leaves i on the option's value, and the caller's ++i steps to the next option:
    // 1 becomes 2, then 3. For the unknown "--other" it returns false and i stays at 5.
    EXPECT_EQ(i, 2);
    ++i;
    EXPECT_TRUE(AppFolders::ConsumeOption(i, argc, argv, error));
    ++i;
    EXPECT_FALSE(AppFolders::ConsumeOption(i, argc, argv, error));
    ++i;
    // True means the option was recognised, not that it worked: "--gallery-dir" is the last
    // argument and has no value, so a caller must look at the error text too.
    EXPECT_TRUE(AppFolders::ConsumeOption(i, argc, argv, error));
    EXPECT_EQ(error, "option '--gallery-dir' needs a folder");
    EXPECT_EQ(AppFolders::PersistentDataPath(), fs::path("/d"));
    EXPECT_EQ(AppFolders::ContentPath(), fs::path("/c"));
    EXPECT_EQ(AppFolders::BuiltInResourcesPath(), fs::path("/c/resources"));
    EXPECT_EQ(AppFolders::SettingsPath(), fs::path("/c/settings"));
    EXPECT_EQ(AppFolders::StreamingAssetsPath(), fs::path("/c/streaming"));
}

TEST_F(AppFoldersTest, ContentDefaultsToAFolderThatShipsTheResources)
{
    // The test program has no content beside it, so the source tree's folder is used.
    EXPECT_TRUE(fs::exists(AppFolders::BuiltInResourcesPath() / "encryptprefs")) << AppFolders::ContentPath();

    PlumeTest::TempFolder folder;
    ScopedEnv env("PLUME_CONTENT_DIR", folder.Path().c_str());
    // Drops any folder settled by the checks above, so that the variable is looked at afresh.
    AppFolders::Reset();
    EXPECT_EQ(AppFolders::ContentPath(), folder.Path());
}

TEST_F(AppFoldersTest, LoadsBuiltInResourcesAsRawBytes)
{
    PlumeTest::TempFolder folder;
    fs::create_directories(folder / "resources");
    {
        std::ofstream out(folder / "resources" / "blob", std::ios::binary);
        // The length is given because the first byte is zero, which would end a plain string at
        // once.
        out.write("\0\x01\xFF", 3);
    }
    AppFolders::SetContentPath(folder.Path());
    auto bytes = AppFolders::LoadBuiltInResource("blob");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<uint8_t> { 0, 1, 0xFF }));

    Engine::LogCapture capture;
    EXPECT_FALSE(AppFolders::LoadBuiltInResource("missing"));
    EXPECT_TRUE(capture.Contains("missing' cannot be read", Engine::LogLevel::Warning));
    fs::create_directories(folder / "resources" / "folder");
    // The name exists but is a directory, so it gives an empty result just like a missing file.
    EXPECT_FALSE(AppFolders::LoadBuiltInResource("folder"));
}

TEST_F(AppFoldersTest, GalleryFollowsXdgPictures)
{
    ScopedEnv pictures("XDG_PICTURES_DIR", "/pics");
    // Plume is added below the pictures folder, but a path given to SetGalleryPath is used as it
    // stands.
    EXPECT_EQ(AppFolders::GalleryPath(), fs::path("/pics/Plume"));
    AppFolders::SetGalleryPath("/g");
    EXPECT_EQ(AppFolders::GalleryPath(), fs::path("/g"));
}

} // namespace
