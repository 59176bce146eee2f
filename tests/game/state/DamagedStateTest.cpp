// Stored entries that cannot be read are copied raw to damaged/ before anything can
// overwrite them, and never overwritten while the copy cannot be made.
#include "game/state/DamagedEntries.h"
#include "game/state/UserManager.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/Log.h"
#include "support/CatalogueBuilder.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

namespace fs = std::filesystem;
using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;
using Vireo::EncryptPrefs;

Plume::CharacterPartsPtr Catalogue()
{
    return PlumeTest::CatalogueBuilder()
        .Part("_def_body", "body")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(2, "coat", "_def_body", GT::SHOP, 30)
        .Build();
}

std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

class DamagedStateTest : public PlumeTest::GameStateFixture
{
protected:
    // A returning player: some gems, a slot, a bag, notices seen.
    void PlayOnce()
    {
        StartGame(Catalogue(), 100, 3);
        UserManager::userPopupCheckNo().Value(2);
        UserManager::SetUserGem(40, false);
        auto record = std::make_shared<Plume::CharacterData>();
        record->m_listEquippedModelUIDs = std::vector<int32_t> { 1 };
        UserManager::SaveCharacterSlot(4, record);
        Engine::Shutdown();
    }
    std::string StoreKey(const std::string& key) { return *EncryptPrefs::EncryptKey(key); }
    void Damage(const std::string& key, const std::string& raw) { Store().SetString(StoreKey(key), raw); }
    std::string Raw(const std::string& key) { return Store().GetString(StoreKey(key)); }
    std::vector<std::string> KeptTexts()
    {
        std::vector<std::string> texts;
        for (const auto& file : Plume::DamagedEntries::List(DataFolder().Path()))
            texts.push_back(ReadAll(file));
        return texts;
    }
};

TEST_F(DamagedStateTest, EveryKindOfUnreadableEntryIsKeptRawBeforeItIsOverwritten)
{
    // 32 bytes that are Base64 and the right tag, but not a value under the game's key.
    std::string foreign = Engine::Base64::Encode(std::string(32, '\x5A'));
    const struct
    {
        const char* key;
        std::string raw;
    } cases[] = {
        { "cloudGem", "%%% not base64 %%%!I" },
        { "cloudGem", foreign + "!I" },
        { "cloudDye", "no type tag at all" },
        { "userData", foreign + "!S" },
        { "userData", "***!S" },
        { "saveData004", foreign + "!S" },
        { "saveData004", "AAAA!S" },
        { "cloudPopupCheckNo", foreign + "!I" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.key) + " = " + c.raw);
        fs::remove_all(DataFolder() / "damaged");
        Store().DeleteAll();
        UserManager::ResetClassState();
        Engine::Reset();
        PlayOnce();
        Damage(c.key, c.raw);

        Engine::LogCapture capture;
        Restart(Catalogue(), 100, 3);
        Engine::Shutdown(); // the quit save writes every key again
        EXPECT_EQ(KeptTexts(), std::vector<std::string> { c.raw });
        EXPECT_TRUE(capture.Contains(std::string("'") + c.key + "' cannot be read", Engine::LogLevel::Warning));
        EXPECT_NE(Raw(c.key), c.raw) << "overwritten once the copy exists";
        // A damaged popup-check number is not a first run: no second grant of the start gems.
        EXPECT_EQ(EncryptPrefs::GetInt("cloudGem", -1), std::string(c.key) == "cloudGem" ? 0 : 40);
    }
}

TEST_F(DamagedStateTest, AnEntryWhoseCopyCannotBeMadeIsNotSavedOverUntilItCanBe)
{
    PlayOnce();
    std::string raw = "%%% damaged slot %%%!S";
    Damage("saveData004", raw);
    // A file where the folder should be: the copy cannot be written.
    std::ofstream(DataFolder() / "damaged") << "in the way";

    Engine::LogCapture capture;
    Restart(Catalogue(), 100, 3);
    EXPECT_TRUE(EncryptPrefs::IsGuarded("saveData004"));
    EXPECT_TRUE(capture.Contains("'saveData004' cannot be read", Engine::LogLevel::Error));
    UserManager::SetUserGem(41, false); // a device save of every key
    UserManager::SaveCharacterSlot(4, std::make_shared<Plume::CharacterData>());
    EXPECT_EQ(Raw("saveData004"), raw);
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem"), 41) << "the other keys are saved";

    fs::remove(DataFolder() / "damaged");
    UserManager::SetUserGem(42, false);
    EXPECT_FALSE(EncryptPrefs::IsGuarded("saveData004"));
    EXPECT_EQ(KeptTexts(), std::vector<std::string> { raw });
    EXPECT_NE(Raw("saveData004"), raw);
}

} // namespace
