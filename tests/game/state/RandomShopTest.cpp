/*
 * Checks the random shop through the static UserManager, from drawing an offer to reserving and
 * buying its slots. A typical test starts a game with a small catalogue, seeds the engine's random
 * generator, forces a draw and inspects the slots. A new draw replaces the offer and clears the
 * bought marks, while reservations carry over and are also kept in a file. Because the state is
 * shared, tests copy an offer before drawing again. Fixed seeds make the statistical checks
 * repeatable, and the number of special slots follows from the slot count times a rate, rounded
 * down.
 */
#include "game/state/UserManager.h"

#include "platform/engine/Log.h"
#include "lib/storage/EncryptPrefs.h"
#include "support/CatalogueBuilder.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace
{

using Plume::ShopRandomItem;
using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;

constexpr int DYE = UserManager::SHOP_LIST_DYE_ID;
constexpr int GIFT = UserManager::SHOP_LIST_GIFT_ID;
constexpr int EMPTY = UserManager::SHOP_LIST_EMPTY_ID;

// Pins the rate to the exact float nearest 0.12 and to its widened double. The rounded-down limits
// used below depend on it: 20 slots give 2.4 and so 2, 10 give 1.2 and so 1, and 8 give 0.96 and
// so 0.
static_assert(UserManager::SHOP_TOTAL_ETC_RATE == 0.12000000476837158f);
static_assert(double(UserManager::SHOP_TOTAL_ETC_RATE) == 0.12000000476837158);

// A body (BEGINNING, id 1) and `count` shop models with ids 100.. in catalogue order, priced
// 10 each; every third has 4 dye sets.
Plume::CharacterPartsPtr ShopCatalogue(int count)
{
    PlumeTest::CatalogueBuilder builder;
    builder.Part("_def_body", "body").Part("top").Model(1, "body", "_def_body", GT::BEGINNING);
    for (int i = 0; i < count; ++i)
        builder.Model(100 + i, "top" + std::to_string(i), "top", GT::SHOP, 10, i % 3 == 0 ? 4 : 0);
    return builder.Build();
}

// Dye, gift and empty slots use negative ids while models start at 1, so the sign is enough to
// tell them apart.
bool IsSpecial(const ShopRandomItem& item) { return item.m_iID < 0; }

class RandomShopTest : public PlumeTest::GameStateFixture
{
protected:
    const std::vector<ShopRandomItem>& Draw(int count)
    {
        // The offer is dereferenced even if the expectation fails, so this helper must only be
        // used after StartGame.
        const auto& offer = UserManager::RefreshRandomShopList(count, true);
        EXPECT_TRUE(offer.has_value());
        return *offer;
    }
};

TEST_F(RandomShopTest, NoOfferBeforeTheUserDataLoad)
{
    // No game is started here. Even a forced draw gives no offer, and the queries answer -1 and
    // false instead of failing.
    EXPECT_FALSE(UserManager::RefreshRandomShopList(10, true).has_value());
    EXPECT_EQ(-1, UserManager::IndexRandomShopID(100));
    EXPECT_FALSE(UserManager::ReserveShopItem(0));
}

TEST_F(RandomShopTest, EnoughCandidatesFillTheOfferWithAtMostESpecials)
{
    StartGame(ShopCatalogue(40));
    int specialsSeen = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed)
    {
        Engine::GetRandom().Seed(seed);
        const auto& offer = Draw(20);
        ASSERT_EQ(20u, offer.size());
        int specials = 0;
        std::set<int> models;
        for (const auto& item : offer)
        {
            // Empty slots come only from a shortfall, and 40 candidates are more than enough for
            // 20 slots.
            EXPECT_NE(EMPTY, item.m_iID);
            if (IsSpecial(item))
            {
                ++specials;
                EXPECT_EQ(0, item.m_iOption);
            }
            else
            {
                EXPECT_TRUE(models.insert(item.m_iID).second) << "no model twice";
                EXPECT_GE(item.m_iID, 100);
                // Ids 100, 103, 106 and so on have four dye sets and may carry options up to 3.
                // The other models have none, so their option must stay below 1.
                EXPECT_LT(item.m_iOption, (item.m_iID - 100) % 3 == 0 ? 4 : 1) << "the template's random dye";
            }
        }
        EXPECT_LE(specials, 2) << "E = floor(20 x 0.12) = 2";
        specialsSeen += specials;
    }
    // Without this the test would also pass if no special slot ever turned up.
    EXPECT_GT(specialsSeen, 0);
}

TEST_F(RandomShopTest, FewCandidatesAreKeptAndTheShortfallIsFilled)
{
    StartGame(ShopCatalogue(3));
    std::map<int, int> fills;
    for (uint64_t seed = 1; seed <= 300; ++seed)
    {
        Engine::GetRandom().Seed(seed);
        const auto& offer = Draw(10);
        ASSERT_EQ(10u, offer.size());
        // With three candidates for ten slots, the seven missing ones already count as specials.
        // That is above the limit of 1, so the three models stay in the first slots and only slots
        // 3 to 9 are filled.
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(IsSpecial(offer[i])) << "C starts at M = 7, above E = 1: nothing is replaced";
        for (int i = 3; i < 10; ++i)
        {
            EXPECT_TRUE(offer[i].m_iID == DYE || offer[i].m_iID == GIFT || offer[i].m_iID == EMPTY);
            ++fills[offer[i].m_iID];
        }
    }
    // 2100 fills: about 10% dye, 2% gift, the rest empty.
    EXPECT_NEAR(210, fills[DYE], 60);
    // The tolerances are wide enough for chance: 2100 fills at 2% have a standard deviation of
    // about 6.4, so 30 is more than four of them. The dye and empty bounds leave a similar margin.
    EXPECT_NEAR(42, fills[GIFT], 30);
    EXPECT_NEAR(1848, fills[EMPTY], 70);
}

TEST_F(RandomShopTest, ZeroLimitReplacesNothingAndTakesExactlyOneNumberPerKeptItem)
{
    // No dye sets: building the candidates draws nothing.
    PlumeTest::CatalogueBuilder builder;
    builder.Part("top");
    for (int i = 0; i < 40; ++i)
        builder.Model(100 + i, "top" + std::to_string(i), "top");
    StartGame(builder.Build());
    for (uint64_t seed = 1; seed <= 50; ++seed)
    {
        Engine::GetRandom().Seed(seed);
        const auto& offer = Draw(8);
        ASSERT_EQ(8u, offer.size());
        for (const auto& item : offer)
            EXPECT_FALSE(IsSpecial(item)) << "E = floor(8 x 0.12) = 0";
        // The replica starts from the same seed and skips eight numbers. If its next number equals
        // the engine's, the draw used exactly eight; one more or one fewer would put the two out
        // of step.
        Engine::Random replica(seed);
        for (int i = 0; i < 8; ++i)
            replica.NextUInt();
        EXPECT_EQ(replica.NextUInt(), Engine::GetRandom().NextUInt()) << "the lazy shuffle drew exactly 8 numbers";
    }
}

TEST_F(RandomShopTest, TheOfferLastsUntilItsTimeOrAForcedDraw)
{
    StartGame(ShopCatalogue(30));
    std::vector<std::vector<ShopRandomItem>> raised;
    UserManager::onRefreshRandomShopList += [&](std::vector<ShopRandomItem> offer) { raised.push_back(offer); };
    // Not forced, yet it draws, because there is no offer yet. The event must be raised once, with
    // the same list as the one returned.
    auto first = *UserManager::RefreshRandomShopList(10);
    EXPECT_EQ(1u, raised.size());
    EXPECT_EQ(first, raised[0]);
    EXPECT_FLOAT_EQ(Engine::GetClock().RealtimeSinceStartup() + 180.0f, UserManager::shopRefreshTime());
    // The offer lasts 180 seconds. At 179 the next call keeps it and raises nothing; two seconds
    // later, at 181, it is stale and is drawn again.
    m_time->Advance(179);
    UserManager::RefreshRandomShopList(10);
    EXPECT_EQ(1u, raised.size()) << "not stale yet";
    m_time->Advance(2);
    UserManager::RefreshRandomShopList(10);
    EXPECT_EQ(2u, raised.size());
    // No time has passed since the last draw, so only the forced flag can cause this one.
    UserManager::RefreshRandomShopList(10, true);
    EXPECT_EQ(3u, raised.size());
}

TEST_F(RandomShopTest, ASingleReservationMovesAndToggles)
{
    StartGame(ShopCatalogue(30));
    const auto offer = Draw(10);
    std::vector<int> raised;
    UserManager::onReserveRandomShopItem += [&](int id) { raised.push_back(id); };
    // Reserving slot 7 and then slot 2 moves the reservation, and reserving slot 2 again removes
    // it. Only the slot passed in raises an event, so slot 7 losing its place goes unreported and
    // the ids are those of slots 7, 2 and 2.
    EXPECT_TRUE(UserManager::ReserveShopItem(7));
    EXPECT_TRUE(UserManager::ReserveShopItem(2));
    EXPECT_FALSE(UserManager::IsReservedShopItem(7));
    EXPECT_TRUE(UserManager::IsReservedShopItem(2));
    ASSERT_EQ(1u, UserManager::dicReservedShopIDs().Count());
    EXPECT_EQ(2, UserManager::dicReservedShopIDs().begin()->first);
    EXPECT_EQ(offer[2], UserManager::dicReservedShopIDs().begin()->second);
    // Slot 2 may hold a special item, which can be reserved by slot but does not count as a
    // reserved model, so the expected answer depends on what was drawn.
    EXPECT_EQ(!IsSpecial(offer[2]), UserManager::IsReservedPartItem(offer[2].m_iID));
    EXPECT_TRUE(UserManager::ReserveShopItem(2));
    EXPECT_TRUE(UserManager::dicReservedShopIDs().Empty());
    EXPECT_EQ((std::vector<int> { offer[7].m_iID, offer[2].m_iID, offer[2].m_iID }), raised);
    // An offer of ten has slots 0 to 9; the indices just outside either end are refused.
    EXPECT_FALSE(UserManager::ReserveShopItem(-1));
    EXPECT_FALSE(UserManager::ReserveShopItem(10));
}

TEST_F(RandomShopTest, ReservedItemsComeBackAtTheirSlotAndAreNotDrawnTwice)
{
    StartGame(ShopCatalogue(30));
    for (uint64_t seed = 1; seed <= 30; ++seed)
    {
        Engine::GetRandom().Seed(seed);
        auto offer = Draw(10);
        int slot = -1;
        // Finds the first slot holding a model, because a special item may rightly appear several
        // times and would upset the count of one below.
        for (int i = 0; i < 10 && slot < 0; ++i)
            if (!IsSpecial(offer[i]))
                slot = i;
        ASSERT_GE(slot, 0);
        ASSERT_TRUE(UserManager::ReserveShopItem(slot));
        ShopRandomItem reserved = offer[slot];
        auto next = Draw(10);
        ASSERT_EQ(10u, next.size());
        EXPECT_EQ(reserved, next[slot]);
        EXPECT_EQ(1, std::count(next.begin(), next.end(), reserved)) << "the reserved model is drawn only once";
        // Reserving the slot a second time releases it, so the next seed starts without a
        // reservation.
        UserManager::ReserveShopItem(slot);
    }
}

TEST_F(RandomShopTest, AReservationPastTheOfferIsHeldBackButKept)
{
    StartGame(ShopCatalogue(3));
    Draw(10);
    ASSERT_TRUE(UserManager::ReserveShopItem(5));
    ShopRandomItem reserved = (*UserManager::listRandomShopIDs())[5];
    // A screen with 3 slots: 2 drawn, the slot-5 reservation does not fit.
    auto small = Draw(3);
    // The reservation still takes up one of the three places although its slot is past the end, so
    // 3 - 1 = 2 items are drawn. It stays held, and the next draw of ten puts it back at slot 5.
    EXPECT_EQ(2u, small.size());
    EXPECT_TRUE(UserManager::IsReservedShopItem(5));
    auto large = Draw(10);
    EXPECT_EQ(10u, large.size());
    EXPECT_EQ(reserved, large[5]);
}

TEST_F(RandomShopTest, BuyingAnOfferedModel)
{
    StartGame(ShopCatalogue(30), 100);
    auto offer = Draw(10);
    int slot = 0;
    // Ends quickly: ten slots over 30 candidates allow one special at most, so slot 0 or slot 1
    // holds a model.
    while (IsSpecial(offer[slot]))
        ++slot;
    int id = offer[slot].m_iID;
    ASSERT_TRUE(UserManager::ReserveShopItem(slot));
    std::vector<std::string> order;
    UserManager::onChangedBagItems += [&] { order.push_back("bag"); };
    UserManager::onReserveRandomShopItem += [&](int item) { order.push_back("reserve " + std::to_string(item)); };
    UserManager::onPurchasedRandomShopSlot += [&](int s) { order.push_back("slot " + std::to_string(s)); };
    EXPECT_TRUE(UserManager::PurchasePartItem(id, 2));
    // The order is fixed: the bag changes first, then the reservation is dropped, then the slot is
    // reported sold. The model is already in the bag when the later handlers run.
    EXPECT_EQ((std::vector<std::string> { "bag", "reserve " + std::to_string(id), "slot " + std::to_string(slot) }), order);
    EXPECT_TRUE(UserManager::IsInBag(id));
    EXPECT_EQ(2, UserManager::GetDyeBagItem(id));
    EXPECT_EQ(90, UserManager::userGem().Value());
    EXPECT_TRUE(UserManager::IsSlotPurchased(slot));
    EXPECT_FALSE(UserManager::IsReservedShopItem(slot));

    order.clear();
    Engine::LogCapture capture;
    // The second attempt fails before anything is paid or raised. The gem count checked further
    // down is still 100 - 10 = 90.
    EXPECT_FALSE(UserManager::PurchasePartItem(id)) << "already in the bag";
    EXPECT_TRUE(capture.Contains("already exist item"));
    EXPECT_FALSE(UserManager::PurchasePartItem(999));
    EXPECT_TRUE(capture.Contains("PurchasePartItem(999) is failed. not exist item in shop list."));
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(90, UserManager::userGem().Value());

    // A model already owned that sits in an unbought slot: the purchase fails and marks nothing.
    int other = slot + 1;
    while (other < 10 && (IsSpecial(offer[other]) || UserManager::IsInBag(offer[other].m_iID)))
        ++other;
    ASSERT_LT(other, 10);
    ASSERT_TRUE(UserManager::AddBagItem(offer[other].m_iID, -1));
    // Adding to the bag may raise the bag event, so the log is cleared here and only the failed
    // purchase could add to it.
    order.clear();
    EXPECT_FALSE(UserManager::PurchasePartItem(offer[other].m_iID));
    EXPECT_FALSE(UserManager::IsSlotPurchased(other));
    EXPECT_TRUE(order.empty());
}

TEST_F(RandomShopTest, BuyingSpecialSlots)
{
    StartGame(ShopCatalogue(3), 5);
    // 3 models then 7 fills; find a dye and a gift slot over a few seeds.
    int dyeSlot = -1, giftSlot = -1, modelSlot = 0;
    for (uint64_t seed = 1; seed < 500 && (dyeSlot < 0 || giftSlot < 0); ++seed)
    {
        Engine::GetRandom().Seed(seed);
        auto offer = Draw(10);
        // Both slots are reset for each seed so that they come from the same offer. A slot
        // remembered from an earlier draw would point at something else by now.
        dyeSlot = giftSlot = -1;
        for (int i = 0; i < 10; ++i)
        {
            if (offer[i].m_iID == DYE && dyeSlot < 0)
                dyeSlot = i;
            if (offer[i].m_iID == GIFT && giftSlot < 0)
                giftSlot = i;
        }
    }
    ASSERT_GE(dyeSlot, 0);
    ASSERT_GE(giftSlot, 0);
    std::vector<int> bought;
    UserManager::onPurchasedRandomShopSlot += [&](int s) { bought.push_back(s); };

    // The four refusals have different causes: a price of 6 against 5 gems, a model slot, a gift
    // slot with no hook set, and an index past the last slot. None of them may raise the event.
    EXPECT_FALSE(UserManager::PurchaseShopItem(dyeSlot, 6)) << "not enough gems";
    EXPECT_FALSE(UserManager::PurchaseShopItem(modelSlot, 0)) << "models are bought with PurchasePartItem";
    EXPECT_FALSE(UserManager::PurchaseShopItem(giftSlot, 0)) << "no gift box to open";
    EXPECT_FALSE(UserManager::PurchaseShopItem(10, 0));
    EXPECT_TRUE(bought.empty());

    // The balance goes from 5 to 0 rather than to -5, which sets up the free purchase on the next
    // line.
    UserManager::AddUserGem(-10); // stops at 0
    EXPECT_TRUE(UserManager::PurchaseShopItem(dyeSlot, 0)) << "price 0 succeeds with any balance";
    EXPECT_EQ(1, UserManager::userDye().Value());
    EXPECT_EQ(1, Vireo::EncryptPrefs::GetInt("cloudDye")) << "the purchase is on the device at once";
    Engine::LogCapture capture;
    // With 20 gems the price of 1 is affordable, so the refusal that follows can only be due to
    // the bought mark.
    UserManager::AddUserGem(20);
    EXPECT_FALSE(UserManager::PurchaseShopItem(dyeSlot, 1));
    EXPECT_TRUE(capture.Contains("already purchased slot."));

    int opened = 0;
    UserManager::s_openGiftBox = [&] { return ++opened > 0; };
    EXPECT_TRUE(UserManager::PurchaseShopItem(giftSlot, 4));
    EXPECT_EQ(1, opened);
    // The refused second dye purchase took nothing: 20 gems less the gift box's price of 4 leave
    // 16.
    EXPECT_EQ(16, UserManager::userGem().Value());
    EXPECT_EQ(16, Vireo::EncryptPrefs::GetInt("cloudGem")) << "the gift box's price is paid on the device too";
    EXPECT_EQ((std::vector<int> { dyeSlot, giftSlot }), bought);

    Draw(10);
    EXPECT_FALSE(UserManager::IsSlotPurchased(dyeSlot)) << "a new draw clears the marks";
}

TEST_F(RandomShopTest, KeptItemsAreAUniformSample)
{
    // 10 candidates without dye sets, 8 slots: E = 0, so the offer is exactly the first 8
    // items of the shuffle. Each candidate is in it with probability 0.8.
    PlumeTest::CatalogueBuilder builder;
    builder.Part("top");
    for (int i = 0; i < 10; ++i)
        builder.Model(100 + i, "top" + std::to_string(i), "top");
    StartGame(builder.Build());
    // Seeded once, not per draw, so the 20000 draws follow one another in a single repeatable
    // sequence.
    Engine::GetRandom().Seed(20260101);
    constexpr int kDraws = 20000;
    std::map<int, int> kept;
    std::map<int, int> atFirstSlot;
    for (int draw = 0; draw < kDraws; ++draw)
    {
        const auto& offer = Draw(8);
        ASSERT_EQ(8u, offer.size());
        for (const auto& item : offer)
            ++kept[item.m_iID];
        // Being kept equally often is not enough; this also checks that each candidate reaches the
        // first slot equally often, which a biased order would break.
        ++atFirstSlot[offer[0].m_iID];
    }
    // Binomial: mean 16000, sd ~57; 5 sd either side. First slot: mean 2000, sd ~42.
    for (int id = 100; id < 110; ++id)
    {
        EXPECT_NEAR(16000, kept[id], 285) << id;
        EXPECT_NEAR(2000, atFirstSlot[id], 210) << id;
    }
}

} // namespace

namespace
{

// An unreadable reserve file is moved aside whole, not replaced by the next reservation.
TEST_F(RandomShopTest, ADamagedReserveFileIsMovedAsideNotOverwritten)
{
    namespace fs = std::filesystem;
    // The damaged file is put in place before the game starts and before the first query, so that
    // the reservations are loaded from it.
    fs::path path = UserManager::szReserveSavePath();
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "not a reservation map";
    StartGame(ShopCatalogue(30));
    // Capturing has to begin before the next line, since asking for the reservations is what reads
    // the file and logs the warning.
    Engine::LogCapture capture;
    EXPECT_TRUE(UserManager::dicReservedShopIDs().Empty());
    EXPECT_TRUE(capture.Contains("SaveReserve.dat' cannot be read; it is kept as", Engine::LogLevel::Warning));
    std::vector<fs::path> aside;
    // The name gets a suffix that the test does not know in advance, so the folder is searched by
    // prefix. Exactly one match is expected, with its bytes unchanged.
    for (const auto& entry : fs::directory_iterator(path.parent_path()))
        if (entry.path().filename().string().starts_with("SaveReserve.dat.damaged-"))
            aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a reservation map");

    Draw(10);
    ASSERT_TRUE(UserManager::ReserveShopItem(3));
    ShopRandomItem reserved = (*UserManager::listRandomShopIDs())[3];
    // Clears what is held in memory, so the count, slot and item checked below come from the newly
    // written file. This shows that moving the damaged one aside left room for normal saving.
    UserManager::ResetClassState();
    EXPECT_EQ(UserManager::dicReservedShopIDs().Count(), 1u) << "the new file reads back";
    EXPECT_TRUE(UserManager::IsReservedShopItem(3));
    EXPECT_EQ(UserManager::dicReservedShopIDs().begin()->second, reserved);
}

} // namespace
