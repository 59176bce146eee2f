// The data folder as the game and the save tool share it: one writer at a time, a copy of
// what an import replaces, and diagnostics a player can see and send.
#include "platform/engine/Format.h"
#include "platform/file/FileIO.h"
#include "platform/prefs/file/FilePrefsStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>

namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

const std::string kContent = std::string(PLUME_SOURCE_DIR) + "/content";
// Leak detection is switched off for the games started here, so that in a build with
// AddressSanitizer a leak report does not change the exit code the tests check.
const std::vector<std::string> kEnvironment { "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0" };

// Binary mode keeps every byte, since the tests compare whole stores for equality. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// Waits for the game to end, so the caller's arguments must limit the run, as --frames does. The
// test that needs a game still running uses BackgroundProgram instead.
PlumeTest::ProgramResult Game(const fs::path& data, std::vector<std::string> args)
{
    args.insert(args.end(), { "--headless", "--data-dir", data.string(), "--content-dir", kContent });
    return PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume"), args, kEnvironment);
}

PlumeTest::ProgramResult Tool(const fs::path& data, std::vector<std::string> args)
{
    args.insert(args.end(), { "--data-dir", data.string(), "--content-dir", kContent });
    return PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"), args);
}

// Waits until a game started in the background has written its first state.
bool WaitForState(PlumeTest::BackgroundProgram& game, const fs::path& data)
{
    // Gives up after 3000 rounds of 5 ms, about 15 seconds plus the time of the checks. A game
    // that has ended stops the wait at once.
    for (int i = 0; i < 3000; ++i)
    {
        // The language choice may be stored first; the player's state is what counts.
        std::error_code ec;
        if (fs::exists(data / Engine::FilePrefsStore::kFileName) &&
            fs::file_size(data / Engine::FilePrefsStore::kFileName, ec) > 256)
            return true;
        if (!game.Running())
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Looks only at the folder's direct entries, in no particular order. The folder must exist, as
// directory_iterator throws otherwise.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix)
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path());
    return found;
}

TEST(DataFolder, OneGameAtATimeAndNoImportWhileItRuns)
{
    PlumeTest::TempFolder folder;
    fs::path data = folder / "data";
    fs::path store = data / Engine::FilePrefsStore::kFileName;
    ASSERT_EQ(Game(data, { "--frames", "2" }).exitCode, 0);
    PlumeTest::TempFolder work;
    fs::path backup = work / "backup.json";
    ASSERT_EQ(Tool(data, { "export", backup.string() }).exitCode, 0);

    fs::remove(store);
    PlumeTest::BackgroundProgram game(PlumeTest::BuiltProgram("plume"),
                                      { "--headless", "--seconds", "100000", "--data-dir", data.string(), "--content-dir", kContent },
                                      kEnvironment);
    ASSERT_TRUE(WaitForState(game, data)) << game.Err();
    // The running game writes its own later entries (the first-start funnel step) after the
    // first save: wait until it has, so only a write by the refused import could change the store.
    std::string running = ReadAll(store);
    for (int quiet = 0, i = 0; quiet < 80 && i < 2000; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string now = ReadAll(store);
        quiet = now == running ? quiet + 1 : 0;
        running = std::move(now);
    }

    auto second = Game(data, { "--frames", "1" });
    EXPECT_NE(second.exitCode, 0);
    EXPECT_NE(second.err.find("another game (process " + std::to_string(game.Pid()) + ") is using the data folder"),
              std::string::npos) << second.err;

    auto refused = Tool(data, { "import", backup.string() });
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("the game is running on"), std::string::npos) << refused.err;
    EXPECT_EQ(ReadAll(store), running);
    EXPECT_TRUE(FilesStartingWith(data, "preferences.dat.before-import-").empty());

    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 0) << game.Err();
    std::string replaced = ReadAll(store);
    auto imported = Tool(data, { "import", backup.string() });
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    auto copies = FilesStartingWith(data, "preferences.dat.before-import-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadAll(copies[0]), replaced);
    EXPECT_NE(imported.err.find(copies[0].filename().string()), std::string::npos) << imported.err;
}

// A release build says what it did with a damaged store, on stderr and in the data folder's log.
TEST(DataFolder, DiagnosticsReachStderrAndTheLogFile)
{
    PlumeTest::TempFolder folder;
    fs::path data = folder / "data";
    fs::create_directories(data);
    // The content is no valid store, and the game must still start, exit with 0 and give the same
    // message on stderr and in plume.log.
    std::ofstream(data / Engine::FilePrefsStore::kFileName) << "not a store";
    auto run = Game(data, { "--frames", "2" });
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string said = "preferences.dat' is foreign";
    EXPECT_NE(run.err.find(said), std::string::npos) << run.err;
    std::string log = ReadAll(data / "plume.log");
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_NE(log.find(" error: "), std::string::npos) << log;
    // The debug lines of a release build stay silent.
    EXPECT_EQ(run.err.find("PullLocalDevice()"), std::string::npos) << run.err;
}

TEST(DataFolder, TheSaveToolReportsOutputItCouldNotWrite)
{
    PlumeTest::TempFolder folder;
    fs::path data = folder / "data";
    ASSERT_EQ(Game(data, { "--frames", "1" }).exitCode, 0);
    std::string command = Engine::Format("'{0}' dump --data-dir '{1}' --content-dir '{2}' >/dev/full 2>'{3}'",
                                         PlumeTest::BuiltProgram("plume-save").string(), data.string(), kContent,
                                         (folder / "err").string());
    int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
    EXPECT_NE(ReadAll(folder / "err").find("cannot write the output: No space left on device"), std::string::npos)
        << ReadAll(folder / "err");
}

} // namespace
