// The content build refuses a catalogue the game would refuse (or could not use), naming the file
// and the entry; the shipped catalogue passes.
#include "tools/contentbuild/CatalogueCheck.h"

#include "support/RunProgram.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace fs = std::filesystem;

namespace
{

const fs::path kSourceContent = fs::path(PLUME_SOURCE_DIR) / "content";

// Parsed anew on each call; a missing or malformed file throws, which fails the calling test.
nlohmann::json ShippedCatalogue()
{
    std::ifstream in(Tools::CataloguePath(kSourceContent));
    return nlohmann::json::parse(in);
}

} // namespace

TEST(CatalogueCheckTest, TheShippedCataloguePasses)
{
    std::string error;
    EXPECT_TRUE(Tools::CheckCatalogue(kSourceContent, error)) << error;
}

// Each case changes one field of the shipped catalogue, runs the real plume-content program on it
// and looks for the expected text in its error output.
TEST(CatalogueCheckTest, TheContentBuildRefusesABrokenCatalogueNamingFileAndEntry)
{
    struct Case
    {
        // A JSON pointer whose array indices count from zero, so "/models/1/uniqueID" is the
        // second model, which the message calls models[1].
        const char* pointer;
        nlohmann::json value;
        const char* expected;
    };
    const nlohmann::json shipped = ShippedCatalogue();
    // The first case gives the second model the first one's uniqueID, and the duplicate is
    // expected to be reported at the later entry.
    const Case cases[] = {
        { "/models/1/uniqueID", shipped["models"][0]["uniqueID"], "models[1], field 'uniqueID'" },
        { "/models/3/price", -1000000, "models[3], field 'price': -1000000 is below 0" },
        { "/parts/0/defaultModel", "", "parts[0], field 'defaultModel': the base body needs a default model" },
        { "/parts/1/defaultModel", "no_such_model", "parts[1], field 'defaultModel': no model 'no_such_model'" },
        { "/models/2/template", "models/obj_missing", "models[2], field 'template': no object template" },
        { "/models/4/pirce", 5, "models[4], field 'pirce'" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pointer);
        // A new folder for each case, so no output of an earlier run can upset the check that
        // "out" does not exist.
        PlumeTest::TempFolder content("plume-catalogue-check");
        fs::create_directories(content / "resources/catalogue");
        // The templates are the shipped ones; only the catalogue is broken.
        fs::create_directory_symlink(kSourceContent / "resources/models", content / "resources/models");
        nlohmann::json broken = shipped;
        // Indexing by pointer replaces an existing value but creates a missing key, which is how
        // the misspelt "pirce" gets in beside the untouched price.
        broken[nlohmann::json::json_pointer(c.pointer)] = c.value;
        // The unnamed stream closes at the end of the statement, so the catalogue is complete on
        // disk before the program starts.
        std::ofstream(Tools::CataloguePath(content.Path())) << broken.dump(1);
        std::ofstream(content / "bundles.txt") << "bundle vireo_assetinfo stream\n";

        auto run = PlumeTest::RunProgram(fs::path(PLUME_BINARY_DIR) / "bin/plume-content",
                                         { "--content", content.Path().string(), "--out", (content / "out").string() });
        EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
        EXPECT_NE(run.err.find("CharacterParts.json"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.expected), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(content / "out")) << "nothing is written for refused content";
    }
}
