// A scripted session of the game's requests, then plume-save dump over the same data folder:
// what the game wrote is what the tool shows.
#include "game/state/UserManager.h"
#include "lib/storage/AesEncryptor.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/file/FilePrefsStore.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using Json = nlohmann::ordered_json;
using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;

const std::string kContent = std::string(PLUME_SOURCE_DIR) + "/content";

// The requests run in this process and the tool in another. What passes between them is the
// preferences file in the data folder, so a request's result can be checked here only once it has
// reached that file.
class PlumeSaveSessionTest : public PlumeTest::GameStateFixture
{
protected:
    void SetUp() override
    {
        GameStateFixture::SetUp();
        // The shipped key settings, as the game and the tool use them.
        Engine::AppFolders::SetContentPath(kContent);
        Vireo::AesEncryptor::SetKeyString("");
        Vireo::EncryptPrefs::SetVector(std::nullopt);
        // Replaces the store in use with one backed by a real file under the name the tool looks
        // for. The store that SetStore returns is kept in m_memory, so it lives as long as the
        // fixture.
        m_memory = Engine::Prefs::SetStore(
            std::make_unique<Engine::FilePrefsStore>(DataFolder() / Engine::FilePrefsStore::kFileName));
    }

    // Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value.
    // After a failed run the parse still goes ahead, and output that is not JSON then throws,
    // which also fails the test.
    Json Dump()
    {
        auto result = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"),
                                            { "dump", "--data-dir", DataFolder().Path().string(), "--content-dir", kContent });
        EXPECT_EQ(0, result.exitCode) << result.err;
        return Json::parse(result.out);
    }

private:
    std::unique_ptr<Engine::PrefsStore> m_memory;
};

TEST_F(PlumeSaveSessionTest, DumpShowsWhatTheRequestsWrote)
{
    auto parts = PlumeTest::CatalogueBuilder()
                     .Part("_def_body", "body")
                     .Part("object")
                     .Model(1, "body", "_def_body", GT::BEGINNING)
                     .Model(20, "star", "object", GT::SHOP, 50, 2, { 5, 6 })
                     .Model(21, "moon", "object", GT::SHOP, 30)
                     .Build();
    StartGame(parts, 200, 2);
    UserManager::onEquippedModel += [&](Plume::EquipData equip) { View()->Show(equip); };
    UserManager::userPopupCheckNo().Value(1);
    ASSERT_TRUE(UserManager::AddBagItem(20, 1));
    ASSERT_TRUE(UserManager::DyeBagItem(20, 0));
    UserManager::RequestEquipParts("star", nullptr);
    UserManager::selectedSkinIndex(2);
    UserManager::RequestSaveCharacter(4);
    Engine::Shutdown(); // the quit save
    // A slot the game could not read at its next start: kept aside, then overwritten.
    Vireo::EncryptPrefs::SetString("saveData007", "garbled!");
    // The garbled text goes in after the quit save and before this restart, so the new start is
    // the first to read it. SaveLocalDevice then writes the slots again.
    Restart(parts, 200, 2);
    UserManager::SaveLocalDevice();
    Engine::Shutdown();
    // The tool reads the file and not this process's memory, so the store has to be written out
    // before Dump runs.
    ASSERT_TRUE(Engine::Prefs::Store().Save());

    Json dump = Dump();
    // 200 gems at the start less the star's price of 50 leave 150.
    EXPECT_EQ(150, dump["cloudGem"]);
    // Two dyes at the start, one spent by DyeBagItem.
    EXPECT_EQ(1, dump["cloudDye"]);
    EXPECT_EQ(1, dump["cloudPopupCheckNo"]);
    EXPECT_EQ(2, dump["PREFS_KEY_SKIN_INDEX"]);
    // Model 1 is in the bag without a request because it is a BEGINNING model; 20 was bought, and
    // 21 was never asked for.
    EXPECT_EQ(Json::array({ 1, 20 }), dump["userData"]["m_listUserBagItemIDs"]) << dump["userData"].dump();
    EXPECT_EQ(Json::array({ 20 }), dump["saveData000"]["m_listEquippedModelUIDs"]) << dump["saveData000"].dump();
    // RequestSaveCharacter(4) wrote the same character to slot 4 that slot 0 holds.
    EXPECT_EQ(dump["saveData000"], dump["saveData004"]);
    EXPECT_TRUE(dump["saveData007"].is_null()) << "overwritten as empty";
    ASSERT_TRUE(dump.contains("(kept aside)"));
    ASSERT_EQ(1u, dump["(kept aside)"].size());
    EXPECT_EQ("garbled!", dump["(kept aside)"][0]["text"]);
    EXPECT_TRUE(dump["(kept aside)"][0]["file"].get<std::string>().starts_with("saveData007_"));
}

} // namespace

namespace
{

TEST(PlumeHeadlessRunTest, TheStartUpSceneLoadsAndWritesThePlayersState)
{
    PlumeTest::TempFolder folder { "plume-headless-state" };
    const std::string data = folder.Path().string();
    // Two frames are enough for the scene to load and save. The dummy driver lets SDL run without
    // a sound device.
    auto run = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume"),
                                     { "--headless", "--frames", "2", "--data-dir", data, "--content-dir", kContent },
                                     // The GL driver's own allocations outlive the process's leak check.
                                     { "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0" });
    ASSERT_EQ(0, run.exitCode) << run.err;
    auto dump = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"),
                                      { "dump", "--data-dir", data, "--content-dir", kContent });
    ASSERT_EQ(0, dump.exitCode) << dump.err;
    Json state = Json::parse(dump.out);
    // The scene's first-run grant, and the catalogue's beginning models in the bag.
    EXPECT_EQ(100, state["cloudGem"]);
    EXPECT_EQ(3, state["cloudDye"]);
    EXPECT_EQ(0, state["cloudPopupCheckNo"]);
    ASSERT_TRUE(state["userData"].is_object()) << dump.out;
    // Pins just the first entry, so the shipped catalogue can gain later beginning models without
    // breaking this.
    EXPECT_EQ(1000, state["userData"]["m_listUserBagItemIDs"][0]);
    EXPECT_TRUE(state.contains("saveData098"));
}

} // namespace
