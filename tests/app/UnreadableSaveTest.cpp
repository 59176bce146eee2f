// A key setting that is damaged or not the one the stored game was written with: the game says
// so (in the log, naming the file, and to the player), plays on from defaults without saving,
// and the stored game is there again, untouched, once the setting is right.
#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

namespace
{

namespace fs = std::filesystem;
using namespace PlumeTest;

const fs::path kContent = fs::path(PLUME_SOURCE_DIR) / "content";
// The built content folder: the source tree's folders linked, the streaming assets built.
const fs::path kBuiltContent = fs::path(PLUME_BINARY_DIR) / "bin" / "content";

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// Every file of the stored game with its bytes: the data folder but its log, its lock (the
/// running game's process id) and the analytics journal.
std::map<std::string, std::string> Stored(const fs::path& data)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(data))
    {
        std::string name = fs::relative(entry.path(), data).string();
        if (entry.is_regular_file() && !name.starts_with("plume.log") && name != "plume.lock" && !name.starts_with("analytics"))
            files[name] = ReadAll(entry.path());
    }
    return files;
}

ProgramResult Play(const fs::path& content, const fs::path& data, const fs::path& script)
{
    return RunProgram(BuiltProgram("plume"), { "--headless", "--lang", "en", "--content-dir", content.string(), "--data-dir",
                                              data.string(), "--script", script.string() },
                      { "SDL_AUDIODRIVER=dummy" });
}

TEST(UnreadableSaveTest, AWrongKeySettingShowsNoFreshPlayerOverTheStoredGameAndSavesNothing)
{
    TempFolder data { "plume-unreadable" }, work { "plume-unreadable-work" };
    // A player of some minutes: the start gift and a few gems more, stored.
    const fs::path first = work.Path() / "first.jsonl";
    std::ofstream(first) << R"({"step": "wait", "seconds": 1.0}
{"step": "invoke", "object": "GameState", "operation": "GiveGems", "arg": 7}
{"step": "wait", "seconds": 0.5}
)";
    ProgramResult played = Play(kContent, data.Path(), first);
    ASSERT_EQ(0, played.exitCode) << played.err;
    const auto stored = Stored(data.Path());
    ASSERT_TRUE(stored.contains("preferences.dat"));

    const struct
    {
        const char* what;
        const char* setting;
        const char* said;
    } cases[] = {
        { "junk", "\x01\x02 not json", "has no text field" },
        { "a key text too short", R"({"keyString": "short"})", "has 5 bytes" },
        { "another key", R"({"keyString": "0123456789abcdef"})", "written with another key" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The built content with its own settings folder.
        TempFolder content { "plume-unreadable-content" };
        for (const auto& entry : fs::directory_iterator(kBuiltContent))
            if (entry.path().filename() != "settings")
                fs::create_directory_symlink(fs::canonical(entry.path()), content.Path() / entry.path().filename());
        fs::create_directory(content / "settings");
        for (const auto& entry : fs::directory_iterator(kContent / "settings"))
            fs::copy_file(entry.path(), content / "settings" / entry.path().filename());
        std::ofstream(content / "settings" / "encryption.json", std::ios::trunc) << c.setting;

        const fs::path script = work.Path() / "unreadable.jsonl";
        std::ofstream(script, std::ios::trunc) << R"({"step": "wait", "seconds": 2.0}
{"step": "expect", "text": "Global/GlobalPopups/Okay/Popup/Panel/Message", "equals": "Your saved game can't be loaded right now, so changes won't be kept.\nReinstalling the game brings it back as it was."}
{"step": "expect", "text": "UI/SafeArea/Home/Panel/Gem/Text", "equals": "0"}
{"step": "invoke", "object": "GameState", "operation": "GiveGems", "arg": 5}
{"step": "wait", "seconds": 0.5}
)";
        ProgramResult run = Play(content.Path(), data.Path(), script);
        EXPECT_EQ(0, run.exitCode) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("The stored game cannot be read")) << run.err;
        EXPECT_NE(std::string::npos, run.err.find("encryption.json")) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.said)) << run.err;
        const auto now = Stored(data.Path());
        for (const auto& [name, bytes] : now)
            EXPECT_TRUE(stored.contains(name) && stored.at(name) == bytes) << name << " is new or changed";
        EXPECT_EQ(stored.size(), now.size()) << "a stored file is gone";
    }

    // The right setting again: the stored game, as it was.
    const fs::path again = work.Path() / "again.jsonl";
    std::ofstream(again) << R"({"step": "wait", "seconds": 1.0}
{"step": "expect", "text": "UI/SafeArea/Home/Panel/Gem/Text", "equals": "107"}
)";
    ProgramResult back = Play(kContent, data.Path(), again);
    EXPECT_EQ(0, back.exitCode) << back.err;
}

} // namespace
