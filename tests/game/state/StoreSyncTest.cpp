// A change writes only the entries it changed: the other slots keep their stored bytes, and an
// edit in place of a record shared by two slots reaches both.
#include "game/state/CharacterViewLink.h"
#include "game/state/UserManager.h"

#include "lib/storage/EncryptPrefs.h"
#include "support/CatalogueBuilder.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using Plume::UserManager;
using Vireo::EncryptPrefs;
using GT = Plume::PartModelData::GET_TYPE;

Plume::CharacterPartsPtr Catalogue()
{
    return PlumeTest::CatalogueBuilder()
        .Part("hair", "hair_a")
        .Model(10, "hair_a", "hair", GT::BEGINNING)
        .Model(11, "hair_b", "hair", GT::SHOP, 1)
        .Skin("light", Engine::Color::White())
        .Build();
}

// The argument becomes the x position of the one model, so records made with different numbers
// also differ in their stored text and can be told apart after reading.
Plume::CharacterDataPtr Record(int x)
{
    auto record = std::make_shared<Plume::CharacterData>();
    record->SetModel(10, Engine::Vec2 { float(x), 1 }, "", true);
    return record;
}

// A view link with fixed answers: RequestChangeParts reads the model and the position from it, so
// the test decides what the edit will contain without a real view.
struct Part : Plume::PartViewLink
{
    Plume::PartModelPtr model;
    Engine::Vec2 position;
    Plume::PartModelPtr CurrentModel() const override { return model; }
    bool HasCurrentObject() const override { return true; }
    Engine::Vec2 CurrentPosition() const override { return position; }
    std::string CurrentMessage() const override { return "hi"; }
};

class StoreSyncTest : public PlumeTest::GameStateFixture
{
protected:
    // The stored (encrypted) form of every record entry.
    std::map<std::string, std::string> Records()
    {
        // Reads the raw store under the encrypted key and leaves the values encrypted, so a
        // comparison sees the stored bytes themselves.
        std::map<std::string, std::string> raw;
        for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
        {
            std::string key = UserManager::GetCharSaveKey(slot);
            raw[key] = Store().GetString(*EncryptPrefs::EncryptKey(key));
        }
        raw["userData"] = Store().GetString(*EncryptPrefs::EncryptKey("userData"));
        return raw;
    }
    // Walks the keys of the first map, and at() throws if the second lacks one, so both maps
    // should come from Records(). The result is in key order because std::map is sorted, which is
    // why the expected lists name saveData000 before saveData005.
    static std::vector<std::string> Differ(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b)
    {
        std::vector<std::string> keys;
        for (const auto& [key, value] : a)
            if (b.at(key) != value)
                keys.push_back(key);
        return keys;
    }
};

TEST_F(StoreSyncTest, AChangeRewritesOnlyItsOwnEntries)
{
    StartGame(Catalogue(), 5);
    for (int slot = 1; slot <= 3; ++slot)
        UserManager::SaveCharacterSlot(slot, Record(slot));
    // The snapshot is taken after the three saves, so the differences below come from the later
    // change alone.
    auto before = Records();
    EXPECT_EQ(before.size(), 100u) << "every slot key is written, the empty ones too";

    // Slot 2 goes from x = 2 to x = 20. Slots 1 and 3 also hold records, and rewriting them with
    // other bytes would show up here.
    UserManager::SaveCharacterSlot(2, Record(20));
    auto after = Records();
    EXPECT_EQ(Differ(before, after), std::vector<std::string> { "saveData002" });
    EXPECT_EQ(UserManager::LoadCharacterSlot(2)->modelPositions().front().m_fX, 20.0f);

    // A gem change writes the counts, no record.
    UserManager::AddUserGem(3);
    EXPECT_TRUE(Differ(after, Records()).empty());
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem"), 8);

    // A purchase writes the bag.
    before = Records();
    ASSERT_TRUE(UserManager::AddBagItem(11, -1));
    EXPECT_EQ(Differ(before, Records()), std::vector<std::string> { "userData" });
}

TEST_F(StoreSyncTest, AnEditInPlaceReachesEverySlotHoldingTheRecord)
{
    StartGame(Catalogue());
    UserManager::SaveCharacterSlot(5, Record(5));
    UserManager::RequestLoadCharacter(5); // slot 0 holds slot 5's record now
    // This compares the pointers, not the contents: both slots must hold the same record object,
    // or the edit below would reach only one of them.
    ASSERT_EQ(UserManager::LoadCharacterSlot(0), UserManager::LoadCharacterSlot(5));
    auto before = Records();

    Part part;
    part.model = UserManager::characterParts()->GetModelData(10);
    part.position = { 7, 8 };
    // The request names slot 0, yet it changes the shared object, so slot 5 sees x go from 5 to 7
    // as well. The bytes in the store stay as they were until SaveLocalDevice writes both entries.
    UserManager::RequestChangeParts(0, &part);
    EXPECT_EQ(Records(), before) << "an edit in place is in memory only";
    UserManager::SaveLocalDevice();
    EXPECT_EQ(Differ(before, Records()), (std::vector<std::string> { "saveData000", "saveData005" }));

    // What is stored reads back as the edited record.
    Restart(Catalogue());
    ASSERT_NE(UserManager::LoadCharacterSlot(5), nullptr);
    EXPECT_EQ(UserManager::LoadCharacterSlot(5)->modelPositions().front().m_fX, 7.0f);
    EXPECT_EQ(UserManager::LoadCharacterSlot(0)->modelPositions().front().m_fX, 7.0f);
}

} // namespace
