// Content damaged after the build (preview pictures that are not pictures, a text table without
// one of its source tables) is reported while the game plays on with its fallback: a picture's
// look lists its items without their pictures, a text shows as its identifier.
#include "tools/localisation/MergeTables.h"

#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using namespace PlumeTest;

// The first run plays on the source content as it is; the second gets a damaged mirror of the
// built content.
const fs::path kContent = fs::path(PLUME_SOURCE_DIR) / "content";
const fs::path kBuiltContent = fs::path(PLUME_BINARY_DIR) / "bin" / "content";

size_t Count(const std::string& text, const std::string& fragment)
{
    size_t count = 0;
    // Moves on by one character after each hit, so overlapping hits count too: "aa" is found twice
    // in "aaa".
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// Two runs of the program: the first saves a picture to a gallery folder, the second opens it on
// damaged content and has its error output searched for the expected reports.
TEST(BrokenContentAtRunTimeTest, JunkPreviewsAndAMissingTableAreReportedOnceAndThePlayGoesOn)
{
    TempFolder content { "plume-broken-content" }, data { "plume-broken-data" }, work { "plume-broken-work" };
    // Links stand in for copies of the untouched entries. The canonical path is absolute, so a
    // link works from the temporary folder, where a relative target would be looked up beside the
    // link itself.
    for (const auto& entry : fs::directory_iterator(kBuiltContent))
        if (entry.path().filename() != "generated")
            fs::create_directory_symlink(fs::canonical(entry.path()), content / entry.path().filename().string());
    // The generated pictures, every preview replaced by junk; the text table merged without common.csv.
    const fs::path generated = content / "generated";
    // A real folder, not a link: the junk written into it would otherwise land in the built
    // content.
    fs::create_directory(generated);
    for (const auto& entry : fs::directory_iterator(kBuiltContent / "generated"))
    {
        const std::string name = entry.path().filename().string();
        // A link here would bring back the complete table, and the merge below would write through
        // it into the build.
        if (name == "localisation")
            continue;
        // The file keeps its name and only its bytes are wrong, so this exercises a picture that
        // cannot be read, not one that is absent.
        if (name.starts_with("pv_") && name.ends_with(".png"))
            std::ofstream(generated / name, std::ios::binary) << "not a picture";
        else if (entry.is_directory())
            fs::create_directory_symlink(fs::canonical(entry.path()), generated / name);
        else
            fs::create_symlink(fs::canonical(entry.path()), generated / name);
    }
    // The merge takes a folder of tables, so the reduced set is gathered in a folder of its own.
    fs::create_directory(work / "localisation");
    for (const auto& entry : fs::directory_iterator(kContent / "localisation"))
        if (entry.path().extension() == ".csv" && entry.path().filename() != "common.csv")
            fs::copy_file(entry.path(), work / "localisation" / entry.path().filename());
    std::string error;
    ASSERT_TRUE(Tools::MergeLocalisation(work / "localisation", generated / "localisation" / "Localization.csv", error)) << error;

    // A player's picture of a look with a piece from the shop, saved to the gallery...
    const fs::path gallery = work / "gallery";
    fs::create_directory(gallery);
    const fs::path take = work / "take.jsonl";
    // The stream is a temporary that closes at the end of the statement, so the script is complete
    // on disk before the program starts.
    std::ofstream(take) << R"({"step": "seed", "value": 3}
{"step": "wait", "seconds": 2.0}
{"step": "tap", "on": "HouseConsent/Card/Yes"}
{"step": "wait", "seconds": 0.2}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "invoke", "object": "GameState", "operation": "BuyFromShop", "arg": 8}
{"step": "invoke", "object": "GameState", "operation": "EquipLastAcquired"}
{"step": "wait", "seconds": 0.3}
{"step": "tap", "on": "UI/SafeArea/Home/Panel/Camera"}
{"step": "wait", "seconds": 0.5}
{"step": "tap", "on": "Photo/Preview/Card/Buttons/Save"}
{"step": "wait", "seconds": 0.3}
)";
    // Each run has its own data folder, "a" here and "b" below, so the second starts as a new
    // player and is asked for consent again. The dummy audio driver lets both run without a sound
    // device.
    ProgramResult taken = RunProgram(BuiltProgram("plume"), { "--headless", "--lang", "en", "--content-dir", kContent.string(),
                                                              "--data-dir", (data / "a").string(), "--gallery-dir",
                                                              gallery.string(), "--script", take.string() },
                                     { "SDL_AUDIODRIVER=dummy" });
    ASSERT_EQ(0, taken.exitCode) << taken.err;
    fs::path picture;
    // The saved file's name is not known here, but the script saves once into a fresh folder, so
    // the .png found is that picture.
    for (const auto& entry : fs::directory_iterator(gallery))
        if (entry.path().extension() == ".png")
            picture = entry.path();
    // Stops here, as the second run would otherwise be given an empty path to open.
    ASSERT_FALSE(picture.empty());

    // ...opened by a friend whose content is damaged: the look's items show, without pictures.
    const fs::path open = work / "open.jsonl";
    std::ofstream(open) << R"({"step": "wait", "seconds": 2.0}
{"step": "tap", "on": "HouseConsent/Card/Yes"}
{"step": "wait", "seconds": 0.2}
{"step": "tap", "on": "Global/GlobalPopups/Disposable/Popup/Panel/Ok"}
{"step": "wait", "frames": 2}
{"step": "tap", "on": "Global/GlobalPopups/Disposable/Popup/Panel/Ok"}
{"step": "wait", "frames": 2}
{"step": "tap", "on": "Global/GlobalPopups/Disposable/Popup/Panel/Ok"}
{"step": "wait", "seconds": 0.5}
{"step": "expect", "object": "Look/SafeArea/Panel", "active": true}
)";
    ProgramResult run = RunProgram(BuiltProgram("plume"), { "--headless", "--lang", "en", "--content-dir", content.Path().string(),
                                                            "--data-dir", (data / "b").string(), "--open-picture",
                                                            picture.string(), "--script", open.string() },
                                   { "SDL_AUDIODRIVER=dummy" });
    EXPECT_EQ(0, run.exitCode) << run.err;
    // Only the end of the message is matched, so the test does not depend on which preview is
    // named or where it lies.
    EXPECT_NE(std::string::npos, run.err.find("' is not a readable picture); the item shows no picture.")) << run.err;
    const std::string preview = "The preview 'pv_";
    const size_t first = run.err.find(preview);
    // An assertion and not an expectation: substr below throws when given npos as its start.
    ASSERT_NE(std::string::npos, first) << run.err;
    // The search for the closing quote begins after the prefix, which already holds the opening
    // one. The result runs from "The preview" up to the end of the file name, without the closing
    // quote.
    const std::string name = run.err.substr(first, run.err.find('\'', first + preview.size()) - first);
    // The closing quote is added back so that a name which merely begins another is not counted
    // with it, as 'pv_1' would be inside 'pv_12'.
    EXPECT_EQ(1u, Count(run.err, name + "'")) << "said once: " << name;
    EXPECT_NE(std::string::npos, run.err.find("The text 'OK' has no row in the text table; it shows as its identifier."))
        << run.err;
}

} // namespace
