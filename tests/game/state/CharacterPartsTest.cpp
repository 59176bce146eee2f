/*
 * Checks the character catalogue in two stages: the lookups over parts, models and skins that a
 * builder puts together in code, then the JSON loader that makes the same kind of object from a
 * data asset. The model tests build a catalogue, call Initialize() and then look models up by
 * identifier, guid or part. The loader tests start from one good JSON document, which is either
 * read whole or changed in one place to see which error comes back. The last test loads the
 * catalogue under content/resources through an asset registry, and it sets up and later clears
 * process-wide engine state to do so.
 */
#include "support/CatalogueBuilder.h"
#include "support/PictureFreeSprites.h"
#include "platform/ui/UiComponents.h"
#include "game/state/CharacterParts.h"
#include "game/state/CharacterPartsLoader.h"
#include "game/GameTypes.h"
#include "game/state/SceneMain.h"
#include "platform/system/AppFolders.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/AssetSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Template.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>

using Plume::PartModelData;
using GT = Plume::PartModelData::GET_TYPE;

namespace
{

// The first model to claim identifier 1 keeps it, and the later one is dropped as a whole: its
// guid "b" finds nothing and the part's list holds 1 once. The order of the Model() calls
// therefore decides the result.
TEST(CharacterPartsTest, DuplicateIdFirstWinsEverywhere)
{
    auto parts = PlumeTest::CatalogueBuilder()
                     .Part("hair")
                     .Model(1, "a", "hair")
                     .Model(1, "b", "hair")
                     .Model(2, "c", "hair")
                     .Build();
    // Has to exist before Initialize(), since the duplicate is reported while the models are being
    // entered.
    Engine::LogCapture capture;
    parts->Initialize();
    EXPECT_TRUE(capture.Contains("CharacterParts.Initialize() - ID '1' is already exist."));
    EXPECT_EQ("a", parts->GetModelData(1)->guid());
    EXPECT_EQ(nullptr, parts->GetModelData("b"));
    // Identifier 2 comes after the duplicate and is still listed, so a duplicate skips one entry
    // and does not end the pass.
    EXPECT_EQ((std::vector<int> { 1, 2 }), PlumeTest::ModelIds(parts->GetPartModels(parts->listParts()[0].get())));
}

// A repeated guid drops nothing, unlike a repeated identifier. Both models stay reachable by
// number, and the guid leads to the one entered last, here 2.
TEST(CharacterPartsTest, RepeatedGuidLaterWinsByGuidBothByIdentifier)
{
    auto parts = PlumeTest::CatalogueBuilder().Part("hair").Model(1, "same", "hair").Model(2, "same", "hair").Build();
    parts->Initialize();
    EXPECT_EQ(1, parts->GetModelData(1)->uniqueID());
    EXPECT_EQ(2, parts->GetModelData(2)->uniqueID());
    EXPECT_EQ(2, parts->GetModelData("same")->uniqueID());
}

TEST(CharacterPartsTest, MissesLogExceptEmptyGuid)
{
    auto parts = PlumeTest::CatalogueBuilder().Part("hair").Model(1, "a", "hair").Build();
    parts->Initialize();
    // Started after Initialize(), so the count of zero below covers the lookups alone.
    Engine::LogCapture capture;
    EXPECT_EQ(nullptr, parts->GetModelData(""));
    // Checked before the other misses, because the capture keeps collecting and their messages
    // would be counted too.
    EXPECT_EQ(0u, capture.Entries().size());
    EXPECT_EQ(nullptr, parts->GetModelData(12345));
    EXPECT_TRUE(capture.Contains("CharacterParts.GetModelData('12345') is not exist!"));
    EXPECT_EQ(nullptr, parts->GetModelData("nope"));
    EXPECT_TRUE(capture.Contains("CharacterParts.GetModelData('nope') is not exist!"));
}

// An empty part name does not make a model invalid: it is found by identifier and guid, but no
// part lists it. A known part without models gives an empty list, while a null part gives null, so
// callers must tell the two answers apart.
TEST(CharacterPartsTest, ModelWithoutPartIsFoundButInNoList)
{
    auto parts = PlumeTest::CatalogueBuilder().Part("hair").Model(1, "loose", "").Build();
    parts->Initialize();
    EXPECT_NE(nullptr, parts->GetModelData(1));
    EXPECT_NE(nullptr, parts->GetModelData("loose"));
    EXPECT_TRUE(parts->GetPartModels(parts->listParts()[0].get())->empty());
    EXPECT_EQ(nullptr, parts->GetPartModels(nullptr));
}

// The second call has to start from empty tables. If it added to the old ones, the part's list
// would read 1, 1.
TEST(CharacterPartsTest, InitializeTwiceRebuildsWithoutDoubling)
{
    auto parts = PlumeTest::CatalogueBuilder().Part("hair").Model(1, "a", "hair").Build();
    parts->Initialize();
    parts->Initialize();
    EXPECT_EQ((std::vector<int> { 1 }), PlumeTest::ModelIds(parts->GetPartModels(parts->listParts()[0].get())));
}

// Skins are found without Initialize(). A miss still returns an entry that can be read, so callers
// need no null check: a bad index gives a clear colour and an empty name, an unknown name gives
// SkinData::none.
TEST(CharacterPartsTest, SkinLookups)
{
    auto parts = PlumeTest::CatalogueBuilder().Skin("light", { 1, 0.9f, 0.8f, 1 }).Skin("dark", { 0.4f, 0.3f, 0.2f, 1 }).Build();
    EXPECT_EQ("dark", parts->GetSkinData(1).name());
    // With two skins the valid indexes are 0 and 1, so these are the nearest values outside each
    // end.
    for (int index : { -1, 2 })
    {
        const auto& skin = parts->GetSkinData(index);
        EXPECT_EQ(Engine::Color::Clear(), skin.color()) << index;
        EXPECT_TRUE(skin.name().empty());
    }
    EXPECT_EQ("light", parts->GetSkinData("light").name());
    EXPECT_EQ(Plume::SkinData::none, parts->GetSkinData("none-such"));
}

TEST(CharacterPartsTest, PartAndModelFacts)
{
    // The second argument of Part() is the guid of the default model. "body0" matches model 1,
    // which makes that one the default, and "hair" is given none.
    auto parts = PlumeTest::CatalogueBuilder().Part("_def_body", "body0").Part("hair").Model(1, "body0", "_def_body").Model(2, "h", "hair").Build();
    parts->Initialize();
    EXPECT_TRUE(Plume::PartDataExtension::IsBaseBody(parts->listParts()[0].get()));
    EXPECT_FALSE(Plume::PartDataExtension::IsBaseBody(parts->listParts()[1].get()));
    EXPECT_FALSE(Plume::PartDataExtension::IsBaseBody(nullptr));
    EXPECT_TRUE(parts->listParts()[0]->isExistDefaulModel());
    EXPECT_FALSE(parts->listParts()[1]->isExistDefaulModel());
    EXPECT_TRUE(parts->GetModelData(1)->isDefaultModel());
    EXPECT_FALSE(parts->GetModelData(2)->isDefaultModel());
    // Neither a display name nor a layer was given to the builder, so the text shows the asset
    // name twice and layer 0.
    EXPECT_EQ("PartData(_def_body) : PartName = _def_body, Layer = 0", parts->listParts()[0]->ToString());
    EXPECT_NE(nullptr, parts->GetModelData(2)->templatePart());
}

// ---- the JSON data asset ----------------------------------------------------------------

nlohmann::json GoodCatalogue()
{
    // The fields left out count as much as those given. The body part has no "reversible", the bob
    // model no "getType" and the colour no fourth number, and the first loader test reads their
    // defaults: true, SHOP and 1. Other tests address entries by index, so models[1] must stay the
    // hair model and parts[1] the hair part.
    return nlohmann::json::parse(R"({
      "parts": [ { "asset": "_def_body", "partName": "Body", "layer": 1, "defaultModel": "body_basic" },
                 { "asset": "hair", "partName": "Hair", "layer": 5, "uiOrder": 2, "reversible": false } ],
      "models": [ { "uniqueID": 10, "guid": "body_basic", "name": "Body", "part": "_def_body", "getType": "BEGINNING",
                    "template": "obj_body" },
                  { "uniqueID": 20, "guid": "hair_bob", "name": "Bob", "part": "hair", "price": 30, "preview": "pv_bob" } ],
      "skins": [ { "name": "light", "color": [1, 0.9, 0.8] } ]
    })");
}

TEST(CharacterPartsLoaderTest, ReadsPartsModelsSkinsAndTemplates)
{
    auto tmpl = std::make_shared<Engine::Template>("obj_body");
    // Collects the template names the loader asks for. The expected single entry shows that a
    // model without a "template" field causes no request, and that Initialize() does not ask
    // again.
    std::vector<std::string> asked;
    auto parts = Plume::CharacterPartsLoader::LoadJson(GoodCatalogue(), "test.json", [&](const std::string& name) {
        asked.push_back(name);
        return name == "obj_body" ? tmpl : nullptr;
    });
    ASSERT_NE(nullptr, parts);
    parts->Initialize();
    EXPECT_EQ((std::vector<std::string> { "obj_body" }), asked);
    ASSERT_EQ(2u, parts->listParts().size());
    EXPECT_EQ(5, parts->listParts()[1]->Layer());
    EXPECT_FALSE(parts->listParts()[1]->isReversible());
    EXPECT_TRUE(parts->listParts()[0]->isReversible());
    auto bob = parts->GetModelData("hair_bob");
    ASSERT_NE(nullptr, bob);
    EXPECT_EQ(GT::SHOP, bob->getType());
    EXPECT_EQ(30, bob->price());
    EXPECT_EQ("pv_bob", bob->previewSprite());
    // Compares the pointers: the model refers to the very part object in the list, not to an equal
    // copy.
    EXPECT_EQ(parts->listParts()[1], bob->partData());
    EXPECT_EQ(tmpl, parts->GetModelData(10)->objectTemplate());
    EXPECT_EQ(GT::BEGINNING, parts->GetModelData(10)->getType());
    EXPECT_EQ((Engine::Color { 1, 0.9f, 0.8f, 1 }), parts->GetSkinData(0).color());
}

// One bad value refuses the whole catalogue, even a duplicate identifier, which Initialize()
// merely logs. The same message must reach both the caller's error string and the log at error
// level.
TEST(CharacterPartsLoaderTest, BadEntriesNameFileEntryAndFieldAndLoadNothing)
{
    struct Case
    {
        const char* pointer; // where to change the good catalogue
        nlohmann::json value;
        const char* expected;
    };
    // The number 4294967296 is 2 to the power 32. It is a proper integer in JSON, so it passes the
    // type check and has to be caught by the range check; cut down to 32 bits it would turn into
    // 0.
    const Case cases[] = {
        { "/models/1/uniqueID", "twenty", "'test.json' models[1], field 'uniqueID': expected an integer" },
        { "/models/1/part", "hat", "'test.json' models[1], field 'part': no part 'hat'" },
        { "/models/0/getType", "GIFT", "'test.json' models[0], field 'getType'" },
        { "/models/0/template", "obj_missing", "'test.json' models[0], field 'template': no object template" },
        { "/models/1/prize", 3, "'test.json' models[1], field 'prize': is not a catalogue field" },
        { "/parts/1/asset", "_def_body", "'test.json' parts[1], field 'asset': '_def_body' is defined twice" },
        { "/skins/0/color", "red", "'test.json' skins[0], field 'color'" },
        { "/models/1/uniqueID", 4294967296LL, "field 'uniqueID': is out of the 32-bit range" },
        { "/skins", nlohmann::json::object(), "'test.json' catalogue, field 'skins': expected an array" },
        { "/models/1/uniqueID", 10, "'test.json' models[1], field 'uniqueID': 10 is also the identifier of models[0]" },
        { "/models/1/price", -1000000, "'test.json' models[1], field 'price': -1000000 is below 0" },
        { "/parts/0/defaultModel", "", "'test.json' parts[0], field 'defaultModel': the base body needs a default model" },
    };
    auto tmpl = std::make_shared<Engine::Template>("obj_body");
    // Knows one name only, so "obj_missing" comes back null and gives the "no object template"
    // case.
    auto resolver = [&](const std::string& name) { return name == "obj_body" ? tmpl : nullptr; };
    for (const Case& c : cases)
    {
        // A fresh copy for each case, so that one change cannot cause the next case's error.
        nlohmann::json json = GoodCatalogue();
        // Indexing by pointer also creates a key that is not there yet, which is how the unknown
        // field "prize" gets in.
        json[nlohmann::json::json_pointer(c.pointer)] = c.value;
        Engine::LogCapture capture;
        std::string error;
        auto parts = Plume::CharacterPartsLoader::LoadJson(json, "test.json", resolver, &error);
        EXPECT_EQ(nullptr, parts) << c.pointer;
        EXPECT_NE(std::string::npos, error.find(c.expected)) << c.pointer << ": " << error;
        EXPECT_TRUE(capture.Contains(c.expected, Engine::LogLevel::Error)) << c.pointer;
    }
    // A missing field cannot be written as a pointer and a new value, so it is tested apart from
    // the table.
    nlohmann::json missingGuid = GoodCatalogue();
    missingGuid["models"][0].erase("guid");
    std::string error;
    EXPECT_EQ(nullptr, Plume::CharacterPartsLoader::LoadJson(missingGuid, "test.json", nullptr, &error));
    EXPECT_NE(std::string::npos, error.find("models[0], field 'guid': is missing")) << error;
}

TEST(CharacterPartsLoaderTest, MissingOrBrokenFile)
{
    std::string error;
    EXPECT_EQ(nullptr, Plume::CharacterPartsLoader::LoadFile("/nonexistent/CharacterParts.json", nullptr, &error));
    EXPECT_NE(std::string::npos, error.find("cannot be opened"));
    auto path = std::filesystem::path(PLUME_BINARY_DIR) / "broken_catalogue.json";
    {
        // The temporary stream closes at the end of this statement, so the cut-off text is on disk
        // before LoadFile() opens it.
        std::ofstream(path) << "{ \"parts\": [ ";
    }
    EXPECT_EQ(nullptr, Plume::CharacterPartsLoader::LoadFile(path, nullptr, &error));
    EXPECT_NE(std::string::npos, error.find("is not valid JSON"));
    std::filesystem::remove(path);
}

TEST(CharacterPartsLoaderTest, ShippedCatalogueLoadsAsAnAssetWithItsTemplates)
{
    // Two registries are at work: this local one loads the catalogue, while the sprites are
    // installed in the one from Engine::GetAssets().
    Engine::AssetRegistry assets;
    assets.AddSource(std::make_shared<Engine::FolderSource>(std::filesystem::path(PLUME_SOURCE_DIR) / "content/resources"));
    Plume::RegisterGameTypes();
    Plume::SceneMain::RegisterCatalogueLoader(assets);
    // The templates' sprites come from the application's registry: the built art.
    Engine::AppFolders::SetContentPath(std::filesystem::path(PLUME_SOURCE_DIR) / "content");
    Engine::UseBuiltInResources();
    Engine::RegisterUiComponents();
    PlumeTest::InstallPictureFreeSprites(Engine::GetAssets());
    Engine::LogCapture capture;
    auto parts = assets.Load<Plume::CharacterParts>("catalogue/CharacterParts");
    // The lambda joins the captured log into the failure message; it runs only when the load gave
    // null.
    ASSERT_NE(nullptr, parts) << [&] { std::string all; for (const auto& e : capture.Entries()) all += e.text + "\n"; return all; }();
    parts->Initialize();
    EXPECT_FALSE(capture.Contains("is already exist"));
    std::set<std::string> guids;
    for (const auto& model : parts->listModels())
    {
        // insert() reports false in its second member when the guid was already in the set, so a
        // repeated guid fails here by name.
        EXPECT_TRUE(guids.insert(model->guid()).second) << model->guid();
        EXPECT_NE(nullptr, model->templatePart()) << model->guid();
    }
    for (const auto& part : parts->listParts())
    {
        // A part may go without a default model, but one that is named must exist.
        if (part->isExistDefaulModel())
        {
            EXPECT_NE(nullptr, parts->GetModelData(part->defaultModel())) << part->assetName();
        }
    }
    // The application's registry and the content path outlive this test, so they are put back for
    // whatever runs next in the process.
    Engine::GetAssets().UnloadAll();
    Engine::GetAssets().ClearSources();
    Engine::AppFolders::Reset();
}

} // namespace
