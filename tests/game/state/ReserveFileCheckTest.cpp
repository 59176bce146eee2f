// The reservations file carries a check: a damaged file that would still decode is set aside,
// never taken; a file written before the check existed is read as it always was.
#include "game/state/ReserveFile.h"
#include "game/state/UserManager.h"

#include "lib/nrbf/Serializer.h"
#include "platform/file/FileIO.h"
#include "support/CatalogueBuilder.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

namespace
{

using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;
namespace fs = std::filesystem;

Plume::CharacterPartsPtr Catalogue()
{
    PlumeTest::CatalogueBuilder builder;
    builder.Part("_def_body", "body").Part("top").Model(1, "body", "_def_body", GT::BEGINNING);
    for (int i = 0; i < 20; ++i)
        builder.Model(100 + i, "top" + std::to_string(i), "top", GT::SHOP, 10);
    return builder.Build();
}

class ReserveFileCheckTest : public PlumeTest::GameStateFixture
{
protected:
    /// A reservation of slot 3, written by the game; its stored bytes.
    std::vector<uint8_t> ReserveAndRead()
    {
        StartGame(Catalogue());
        UserManager::RefreshRandomShopList(10, true);
        EXPECT_TRUE(UserManager::ReserveShopItem(3));
        m_reserved = UserManager::dicReservedShopIDs().begin()->second;
        return Engine::FileIO::ReadWhole(UserManager::szReserveSavePath()).bytes;
    }
    void Write(const std::vector<uint8_t>& bytes) { ASSERT_TRUE(Engine::FileIO::WriteAtomic(UserManager::szReserveSavePath(), bytes)); }
    int Aside()
    {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(DataFolder().Path()))
            count += entry.path().filename().string().rfind("SaveReserve.dat.damaged-", 0) == 0;
        return count;
    }
    Plume::ShopRandomItem m_reserved;
};

TEST_F(ReserveFileCheckTest, ACheckedFileReadsBack)
{
    auto stored = ReserveAndRead();
    auto record = Plume::ReserveFile::Record(stored);
    ASSERT_TRUE(record);
    EXPECT_EQ(stored.size(), record->size() + 8) << "the record, then the check";
    UserManager::ResetClassState();
    ASSERT_EQ(1u, UserManager::dicReservedShopIDs().Count());
    EXPECT_EQ(m_reserved, UserManager::dicReservedShopIDs().begin()->second);
    EXPECT_EQ(0, Aside());
}

TEST_F(ReserveFileCheckTest, AFileWithoutTheCheckIsReadAsBefore)
{
    auto stored = ReserveAndRead();
    auto record = Plume::ReserveFile::Record(stored);
    ASSERT_TRUE(record);
    Write(std::vector<uint8_t>(record->begin(), record->end()));
    UserManager::ResetClassState();
    ASSERT_EQ(1u, UserManager::dicReservedShopIDs().Count());
    EXPECT_EQ(m_reserved, UserManager::dicReservedShopIDs().begin()->second);
    EXPECT_EQ(0, Aside());
}

TEST_F(ReserveFileCheckTest, AFlippedBitThatStillDecodesIsSetAsideNotTaken)
{
    auto stored = ReserveAndRead();
    auto record = Plume::ReserveFile::Record(stored);
    ASSERT_TRUE(record);
    // The last int of the record before its end marker: the reserved item's option, or its id.
    size_t at = record->size() - 2;
    std::vector<uint8_t> flipped = stored;
    flipped[at] ^= 0x01;
    ASSERT_TRUE(Vireo::Serializer::DeSerialize<Plume::ShopReservations>(std::span(flipped).first(record->size())))
        << "the flipped record still decodes";
    Write(flipped);
    UserManager::ResetClassState();
    EXPECT_TRUE(UserManager::dicReservedShopIDs().Empty());
    EXPECT_EQ(1, Aside());
}

} // namespace
