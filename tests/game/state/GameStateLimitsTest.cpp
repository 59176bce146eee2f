// Counts at the limits of a 32-bit int, degenerate shop requests, record edits that must not
// change a record, and the shop and slot paths the other suites leave out.
#include "game/state/UserManager.h"
#include "lib/core/IntExtensions.h"
#include "lib/storage/EncryptPrefs.h"
#include "support/CatalogueBuilder.h"
#include "support/FakeCharacterView.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using Plume::ShopRandomItem;
using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;
using Vireo::EncryptPrefs;

// Builds the catalogue for these tests: the body is owned from the start, and the shop models take
// ids 100 upwards at 10 gems each. With the default 30 models an offer of 10 has enough
// candidates; with 3, seven slots fall short and are filled with special ones, which DrawUntil
// relies on. The ghost model has id 900, so shopModels must stay at 800 or below to keep the ids
// unique.
Plume::CharacterPartsPtr Catalogue(int shopModels = 30)
{
    PlumeTest::CatalogueBuilder builder;
    builder.Part("_def_body", "body").Part("top").Model(1, "body", "_def_body", GT::BEGINNING);
    for (int i = 0; i < shopModels; ++i)
        builder.Model(100 + i, "top" + std::to_string(i), "top", GT::SHOP, 10);
    // A model whose part the catalogue does not have.
    builder.Model(900, "ghost", "no such part", GT::SHOP, 10);
    return builder.Build();
}

class GameStateLimitsTest : public PlumeTest::GameStateFixture
{
protected:
    // Forces a new draw, so the previous offer is gone afterwards. The result is dereferenced
    // unchecked, so a game must have been started first. Copy the list to compare it after a later
    // draw.
    const std::vector<ShopRandomItem>& Draw(int count) { return *UserManager::RefreshRandomShopList(count, true); }
    // The first slot of the offer holding `id` (a special identifier or a model), or -1.
    int SlotOf(int id)
    {
        const auto& offer = *UserManager::listRandomShopIDs();
        for (size_t i = 0; i < offer.size(); ++i)
            if (offer[i].m_iID == id)
                return int(i);
        return -1;
    }
    // Seeds until the offer of 10 over 3 candidates has a slot of `id`.
    int DrawUntil(int id)
    {
        // The search stops at the first matching seed and leaves that offer in place, so the
        // returned slot holds until the next draw. After 1999 seeds without a match it gives -1,
        // which callers must assert against.
        for (uint64_t seed = 1; seed < 2000; ++seed)
        {
            Engine::GetRandom().Seed(seed);
            Draw(10);
            if (int slot = SlotOf(id); slot >= 0)
                return slot;
        }
        return -1;
    }
};

TEST(SaturatingAdd, ClampsAtTheIntLimits)
{
    // The second operand is 64-bit because some sums need it: -int64_t(INT_MIN) is 2147483648, one
    // more than an int holds, and the cast has to come before the minus sign or the negation
    // itself would overflow. The 7 + -7 row shows that a sum inside the range is left alone.
    const struct
    {
        int a;
        int64_t b;
        int sum;
    } cases[] = {
        { INT_MAX, 1, INT_MAX },         { INT_MAX - 1, 1, INT_MAX },  { INT_MIN, -1, INT_MIN },
        { 5, -int64_t(INT_MIN), INT_MAX }, { -1, INT_MIN, INT_MIN },    { 7, -7, 0 },
        { 0, int64_t(INT_MAX) * 4, INT_MAX },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vireo::IntExtensions::SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST_F(GameStateLimitsTest, GemAndDyeCountsSaturateAtTheTopAndStopAtZero)
{
    StartGame(Catalogue());
    UserManager::SetUserGem(INT_MAX, false);
    UserManager::AddUserGem(1);
    EXPECT_EQ(UserManager::userGem().Value(), INT_MAX);
    UserManager::SetUserGem(INT_MIN + 1, false);
    EXPECT_EQ(UserManager::userGem().Value(), 0);
    // INT_MIN has no positive counterpart in an int, so a version that negates the amount would
    // overflow here. From 0 the count has to stay at 0, and the device copy checked below has to
    // agree.
    UserManager::AddUserGem(INT_MIN);
    EXPECT_EQ(UserManager::userGem().Value(), 0);
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem"), 0);
    UserManager::SetUserDye(INT_MAX);
    UserManager::AddUserDye(INT_MAX);
    EXPECT_EQ(UserManager::userDye().Value(), INT_MAX);

    // A negative price on a special slot would credit gems: it is refused.
    int dyeSlot = -1;
    // The game restarts with only three candidates because dye slots are far more frequent among
    // the fills than in a fully stocked offer.
    StartGame(Catalogue(3));
    dyeSlot = DrawUntil(UserManager::SHOP_LIST_DYE_ID);
    ASSERT_GE(dyeSlot, 0);
    // Both counts are set after the search, so the checks below compare against known values: a
    // refused purchase must leave 10 gems and 5 dyes.
    UserManager::SetUserGem(10, false);
    UserManager::SetUserDye(5);
    EXPECT_FALSE(UserManager::PurchaseShopItem(dyeSlot, INT_MIN));
    EXPECT_EQ(UserManager::userGem().Value(), 10);
    EXPECT_EQ(UserManager::userDye().Value(), 5);
}

TEST_F(GameStateLimitsTest, ANegativeSlotCountDrawsNothingWithoutThrowing)
{
    StartGame(Catalogue());
    Draw(10);
    // The reservation gives the negative draw something to keep. Nothing new is drawn for -3
    // slots, yet the item at slot 0 is still placed, so the offer has size 1 rather than 0, and
    // the refresh event is still raised once.
    ASSERT_TRUE(UserManager::ReserveShopItem(0));
    int raised = 0;
    UserManager::onRefreshRandomShopList += [&](std::vector<ShopRandomItem>) { ++raised; };
    std::optional<std::vector<ShopRandomItem>> offer;
    EXPECT_NO_THROW(offer = UserManager::RefreshRandomShopList(-3, true));
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->size(), 1u) << "only the reservation at slot 0";
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(UserManager::IsReservedShopItem(0));
}

TEST_F(GameStateLimitsTest, RecordEditsWithoutAnIdentifierChangeNothing)
{
    Plume::CharacterData record;
    record.m_listEquippedModelUIDs.reset(); // as a stored record without the list decodes
    // Comparing the serialised text catches a change in whatever the cloud string carries, not
    // just in the list of worn models.
    const std::string before = Plume::CustomCloudData::ToCloudString(record);
    record.SetModel(5, { 1, 2 }, "hello", false);
    EXPECT_FALSE(record.m_listEquippedModelUIDs.has_value());
    EXPECT_EQ(Plume::CustomCloudData::ToCloudString(record), before);

    // A model without a part is skipped, not mapped under an absent part.
    UserManager::SetCharacterParts(Catalogue());
    const auto& parts = UserManager::characterParts();
    Plume::CharacterData worn;
    worn.m_listEquippedModelUIDs = std::vector<int32_t> { 900, 100 };
    auto map = Plume::CharacterData::GetPartModels(&worn, parts);
    EXPECT_FALSE(map.contains(nullptr));
    // The record wears nothing on the body, yet the map has two entries, as many as the catalogue
    // has parts. Model 900 adds none.
    EXPECT_EQ(map.size(), 2u);
}

TEST_F(GameStateLimitsTest, ReservingByModelTogglesOnlyThatSlot)
{
    StartGame(Catalogue());
    const auto offer = Draw(10);
    std::vector<int> models;
    // Special slots have negative ids, so this gathers only the slots that hold models, which are
    // the ones that can be reserved by model id.
    for (int i = 0; i < 10; ++i)
        if (offer[size_t(i)].m_iID >= 0)
            models.push_back(i);
    ASSERT_GE(models.size(), 2u);
    const int first = models[0], second = models[1];
    std::vector<int> raised;
    UserManager::onReserveRandomShopItem += [&](int id) { raised.push_back(id); };
    int a = offer[size_t(first)].m_iID, b = offer[size_t(second)].m_iID;
    // Reserving by model adds to the reservations already held, unlike ReserveShopItem, which
    // moves a single reservation from slot to slot.
    EXPECT_TRUE(UserManager::ReservePartItem(a));
    EXPECT_TRUE(UserManager::ReservePartItem(b));
    EXPECT_TRUE(UserManager::IsReservedShopItem(first)) << "the other reservation stays";
    EXPECT_TRUE(UserManager::IsReservedShopItem(second));
    EXPECT_TRUE(UserManager::ReservePartItem(a));
    EXPECT_FALSE(UserManager::IsReservedShopItem(first));
    EXPECT_TRUE(UserManager::IsReservedShopItem(second));
    EXPECT_FALSE(UserManager::ReservePartItem(99999));
    // The event carries the model id both when a reservation is set and when it is taken back,
    // hence a twice. The unknown id 99999 raises nothing.
    EXPECT_EQ(raised, (std::vector<int> { a, b, a }));
    // Dropping the state in memory forces the next queries to read the reserve file, so they prove
    // what was stored.
    UserManager::ResetClassState();
    EXPECT_TRUE(UserManager::IsReservedShopItem(second)) << "written to the reserve file";
    EXPECT_FALSE(UserManager::IsReservedShopItem(first));
}

TEST_F(GameStateLimitsTest, AnEmptySlotOpensTheGiftBoxAndABoughtReservedSlotLosesItsReservation)
{
    StartGame(Catalogue(3), 50);
    int empty = DrawUntil(UserManager::SHOP_LIST_EMPTY_ID);
    ASSERT_GE(empty, 0);
    EXPECT_FALSE(UserManager::PurchaseShopItem(empty, 1)) << "no gift box to open";
    int opened = 0;
    UserManager::s_openGiftBox = [&] { return ++opened > 0; };
    // The slot is reserved before the handler is attached, so the list records only the event that
    // the purchase raises when it drops the reservation.
    ASSERT_TRUE(UserManager::ReserveShopItem(empty));
    std::vector<int> raised;
    UserManager::onReserveRandomShopItem += [&](int id) { raised.push_back(id); };
    EXPECT_TRUE(UserManager::PurchaseShopItem(empty, 1));
    EXPECT_EQ(opened, 1);
    // Of the 50 starting gems only one is gone: the earlier attempt without a gift box cost
    // nothing.
    EXPECT_EQ(UserManager::userGem().Value(), 49);
    EXPECT_FALSE(UserManager::IsReservedShopItem(empty));
    EXPECT_EQ(raised, (std::vector<int> { UserManager::SHOP_LIST_EMPTY_ID }));
    UserManager::ResetClassState();
    EXPECT_TRUE(UserManager::dicReservedShopIDs().Empty()) << "the reserve file was written";
    // The hook is static and captures the local `opened` by reference, so it must not outlive this
    // test body.
    UserManager::s_openGiftBox = nullptr;
}

TEST_F(GameStateLimitsTest, ACloudLoadNeverLowersThePopupCheckNumberNorGrantsTheStartCountsAgain)
{
    StartGame(Catalogue(), 100, 3);
    UserManager::userPopupCheckNo().Value(4);
    UserManager::SetUserGem(7, false);
    // The cloud's 9 differs from both the local 7 and the starting 100, so the result shows which
    // source won. A repeated grant would give 109 instead.
    Cloud().cloudInts["cloudGem"] = 9;
    Cloud().cloudInts["cloudDye"] = 1;
    Cloud().cloudInts["cloudPopupCheckNo"] = 0;
    Cloud().CompleteLoad(true);
    // The larger number wins: local 4 against cloud 0 stays 4, and the later load with 6 raises
    // it.
    EXPECT_EQ(UserManager::userPopupCheckNo().Value(), 4);
    EXPECT_EQ(UserManager::userGem().Value(), 9) << "the cloud's count, no second grant";
    EXPECT_EQ(UserManager::userDye().Value(), 1);
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem"), 9);

    Cloud().cloudInts["cloudPopupCheckNo"] = 6;
    Cloud().CompleteLoad(true);
    EXPECT_EQ(UserManager::userPopupCheckNo().Value(), 6) << "a higher number from the cloud is taken";
}

TEST_F(GameStateLimitsTest, DeletingSlotZeroThenLoadingItShowsTheDefaultsAndSavesNothing)
{
    StartGame(Catalogue());
    auto record = std::make_shared<Plume::CharacterData>();
    record->m_listEquippedModelUIDs = std::vector<int32_t> { 1, 100 };
    record->m_iSkinIndex = 2;
    UserManager::SaveCharacterSlot(0, record);
    UserManager::selectedSkinIndex(2);
    UserManager::RequestDeleteCharacter(0);
    // The fallback "x" tells two cases apart: an empty string means the key was overwritten with
    // nothing, while a missing key would return "x".
    EXPECT_EQ(EncryptPrefs::GetString("saveData000", "x"), "") << "deleted on the device too";
    UserManager::RequestLoadCharacter(0);
    ASSERT_NE(View()->lastRecord, nullptr);
    // Model 100 was in the deleted record, so seeing only the starting body proves that nothing of
    // that record was shown.
    EXPECT_EQ(View()->lastRecord->equippedModelList(), (std::vector<int32_t> { 1 })) << "the default character";
    EXPECT_EQ(UserManager::LoadCharacterSlot(0), nullptr) << "slot 0 stays empty";
    EXPECT_EQ(UserManager::selectedSkinIndex(), 2) << "the skin choice is unchanged";
}

TEST_F(GameStateLimitsTest, TheSkinChoiceIsReadFromTheDeviceOnceThenCached)
{
    EncryptPrefs::SetInt("PREFS_KEY_SKIN_INDEX", 4);
    StartGame(Catalogue());
    EXPECT_EQ(UserManager::selectedSkinIndex(), 4);
    // This write bypasses UserManager. The answer stays 4 because the value was cached by the
    // first read; a second read from the device would give 1.
    EncryptPrefs::SetInt("PREFS_KEY_SKIN_INDEX", 1); // behind its back
    EXPECT_EQ(UserManager::selectedSkinIndex(), 4);
}

} // namespace
