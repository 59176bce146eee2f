// The text-table step of the content build refuses tables that leave out a text the scenes show
// (a source table missing from the folder), naming the scene, the object and the text.
#include "tools/localisation/MergeTables.h"

#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace fs = std::filesystem;

namespace
{

const fs::path kContent = fs::path(PLUME_SOURCE_DIR) / "content";

} // namespace

TEST(SceneTextCheckTest, TheShippedTablesHoldEveryTextTheScenesShow)
{
    PlumeTest::TempFolder folder("plume-scene-texts");
    std::string error;
    EXPECT_TRUE(Tools::MergeLocalisation(kContent / "localisation", folder / "Localization.csv", error, kContent / "resources"))
        << error;
}

TEST(SceneTextCheckTest, ATableLeftOutOfTheBuildStopsItNamingSceneObjectAndText)
{
    PlumeTest::TempFolder folder("plume-scene-texts");
    fs::create_directory(folder / "localisation");
    for (const auto& entry : fs::directory_iterator(kContent / "localisation"))
        if (entry.path().extension() == ".csv" && entry.path().filename() != "common.csv")
            fs::copy_file(entry.path(), folder / "localisation" / entry.path().filename());
    const fs::path table = folder / "out" / "Localization.csv";
    auto run = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-localisation"),
                                     { (folder / "localisation").string(), table.string(), (kContent / "resources").string() });
    EXPECT_EQ(1, run.exitCode) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(".scene.json: object '")) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("' has no row in the localisation tables")) << run.err;
    EXPECT_FALSE(fs::exists(table)) << "nothing is written for a refused table";
}
