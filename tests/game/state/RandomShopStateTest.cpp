// The shop's reservations and bought marks on a fresh shop, and their file.
#include "game/state/RandomShop.h"
#include "game/state/ReserveFile.h"
#include "platform/system/AppFolders.h"
#include "platform/file/FileIO.h"
#include "support/CatalogueBuilder.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace
{

using GT = Plume::PartModelData::GET_TYPE;

// Tests RandomShop directly, without UserManager, so candidates, catalogue and time are passed in
// by hand. Its reserve file lives in a temporary folder.
class RandomShopStateTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // The path must be set before a shop touches its reservations, since they are read from
        // and written below this folder.
        Engine::AppFolders::SetPersistentDataPath(m_folder.Path());
        m_parts = PlumeTest::CatalogueBuilder().Part("hair");
        for (int id = 1; id <= 6; ++id)
            m_parts.Model(id, "hair_" + std::to_string(id), "hair", GT::SHOP, 1, 2);
        m_catalogue = m_parts.Build();
        m_catalogue->Initialize();
    }
    // Reads the file anew on each call. An unreadable file and one that does not decode both give
    // nullopt.
    std::optional<Plume::ShopReservations> OnDisk() const
    {
        auto read = Engine::FileIO::ReadWhole(Plume::RandomShop::ReservePath());
        return read.ok() ? Plume::ReserveFile::Decode(read.bytes) : std::nullopt;
    }

    PlumeTest::TempFolder m_folder { "plume-shop-state" };
    PlumeTest::CatalogueBuilder m_parts;
    Plume::CharacterPartsPtr m_catalogue;
};

TEST_F(RandomShopStateTest, ReservationsToggleAndReachTheirFile)
{
    Plume::RandomShop shop;
    EXPECT_EQ(shop.IndexOf(1), -1) << "no offer before the first draw";
    EXPECT_FALSE(shop.ToggleReservation(0, true)) << "no offer, nothing to reserve";
    shop.candidates() = { 1, 2, 3, 4, 5, 6 };
    const auto& offer = shop.Draw(4, *m_catalogue, 10.0f);
    ASSERT_EQ(offer.size(), 4u);
    EXPECT_FLOAT_EQ(shop.refreshTime(), 10.0f + Plume::RandomShop::kRefreshTime);
    EXPECT_FALSE(shop.IsDue(11.0f, false));
    EXPECT_TRUE(shop.IsDue(11.0f, true));

    // The flag picks the rule: true reserves by slot and clears the others, false reserves by
    // model and adds. So the reserved slots go from {2} to {2, 3}, and the next call by slot
    // leaves {1}.
    ASSERT_TRUE(shop.ToggleReservation(2, true));
    ASSERT_TRUE(shop.ToggleReservation(3, false));
    EXPECT_TRUE(shop.IsReservedSlot(2) && shop.IsReservedSlot(3)) << "a reservation by model keeps the others";
    ASSERT_TRUE(shop.ToggleReservation(1, true));
    EXPECT_EQ(shop.reservations().Count(), 1u) << "a reservation by slot keeps only itself";
    EXPECT_TRUE(shop.IsReservedModel(offer[1].m_iID));
    ASSERT_TRUE(OnDisk());
    EXPECT_EQ(OnDisk()->Count(), 1u);

    // A new run reads them back; a bought slot drops its reservation.
    Plume::RandomShop again;
    // This shop has no candidates and has drawn nothing, so the answer can only come from the
    // file.
    EXPECT_TRUE(again.IsReservedSlot(1));
    EXPECT_TRUE(again.DropReservation(1));
    EXPECT_FALSE(again.DropReservation(1));
    // Dropping the last reservation leaves a file that still decodes, with no entries, rather than
    // no file.
    EXPECT_EQ(OnDisk()->Count(), 0u);
}

TEST_F(RandomShopStateTest, ADrawClearsTheBoughtMarksAndLeavesReservedModelsOut)
{
    Plume::RandomShop shop;
    shop.candidates() = { 1, 2, 3, 4, 5, 6 };
    // A copy is needed, because this offer is compared with those of later draws.
    const std::vector<Plume::ShopRandomItem> first = shop.Draw(3, *m_catalogue, 0.0f);
    shop.MarkBought(0);
    EXPECT_TRUE(shop.IsBought(0));
    ASSERT_TRUE(shop.ToggleReservation(2, true));
    // A draw is random, so one round could pass by luck. Five other candidates compete for the two
    // free slots, and twenty rounds give a duplicate ample chance to show.
    for (int round = 0; round < 20; ++round)
    {
        const auto& offer = shop.Draw(3, *m_catalogue, 0.0f);
        EXPECT_FALSE(shop.IsBought(0));
        ASSERT_EQ(offer.size(), 3u);
        EXPECT_EQ(offer[2], first[2]) << "the reserved item stays at its slot";
        EXPECT_EQ(shop.IndexOf(first[2].m_iID), 2) << "and is never drawn a second time";
    }
}

} // namespace
