/*
 * Turns equips and views into character records and reads records back through a parts catalogue,
 * checking the exact lists that come out. Most cases build a record by assigning its fields
 * directly, which lets them set up repeated, unknown or incomplete entries. They share one small
 * catalogue, whose part order and defaults decide the expected results. The last cases go through
 * slot files, so they first point the static data folder path at a temporary place and reset it
 * before they end.
 */
#include "game/state/CharacterData.h"

#include "game/state/CharSerializer.h"
#include "game/state/CharacterViewLink.h"
#include "game/state/EquipData.h"
#include "platform/system/AppFolders.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

using Plume::CharacterData;
using Plume::Message;
using Plume::Position;

// Parts in catalogue order: body (default 1), hair (default 10), object (no default).
Plume::CharacterPartsPtr Catalogue()
{
    auto parts = PlumeTest::CatalogueBuilder()
                     .Part("_def_body", "body")
                     .Part("hair", "hair_a")
                     .Part("object")
                     .Model(1, "body", "_def_body")
                     .Model(5, "hair_x", "hair")
                     .Model(7, "star", "object")
                     .Model(10, "hair_a", "hair")
                     .Build();
    parts->Initialize();
    return parts;
}

// Flattens each equip to model id, x, y and message, so that a whole list, order included,
// compares in one EXPECT_EQ. The model is dereferenced, so an entry without one must not get here.
std::vector<std::tuple<int, float, float, std::string>> Entries(const std::vector<Plume::EquipData>& list)
{
    std::vector<std::tuple<int, float, float, std::string>> out;
    for (const auto& e : list)
        out.emplace_back(e.modelData()->uniqueID(), e.modelPosition().x, e.modelPosition().y, e.message());
    return out;
}

TEST(CharacterDataTest, ResolvesRepeatedIdentifiersByOrderThenAddsDefaults)
{
    CharacterData record;
    record.m_listEquippedModelUIDs = std::vector<int32_t> { 5, 7, 7, 404 };
    // There are two copies of 7 but one position and two messages. The first copy takes (10, 20)
    // and "a"; the second finds no position left and falls back to (0, 0), yet still gets "b".
    // Positions and messages are thus counted off separately.
    record.m_lstModelPositions = std::vector<Position> { Position(7, 10, 20) };
    record.m_lstModelMessages = std::vector<Message> { Message(7, "a"), Message(7, "b") };
    auto parts = Catalogue();
    auto list = CharacterData::GetPartEquipData(&record, parts);
    using E = std::tuple<int, float, float, std::string>;
    // 404 is unknown and skipped; hair is covered by 5; body gets its default; object has none.
    EXPECT_EQ((std::vector<E> { E(5, 0, 0, ""), E(7, 10, 20, "a"), E(7, 0, 0, "b"), E(1, 0, 0, "") }), Entries(list));
    EXPECT_EQ(1u, record.modelPositions().size()) << "the record itself is not changed";

    // With no record, just the defaults come out, in catalogue order: 1 for the body, then 10 for
    // the hair.
    auto defaults = CharacterData::GetPartEquipData(nullptr, parts);
    EXPECT_EQ((std::vector<E> { E(1, 0, 0, ""), E(10, 0, 0, "") }), Entries(defaults));
    EXPECT_TRUE(CharacterData::GetPartEquipData(&record, nullptr).empty());
}

TEST(CharacterDataTest, PartModelsKeepTheLastModelOfEachPart)
{
    CharacterData record;
    // Both models belong to the hair part, so the later one, 5, replaces 10. The body is not in
    // the record and still gets an entry through its default, which makes two; the object part has
    // neither and stays out of the map.
    record.m_listEquippedModelUIDs = std::vector<int32_t> { 10, 5 };
    auto parts = Catalogue();
    auto map = CharacterData::GetPartModels(&record, parts);
    ASSERT_EQ(2u, map.size());
    // The indices into listParts follow the order of the Part calls in Catalogue: 0 is the body, 1
    // is the hair.
    EXPECT_EQ(5, map.at(parts->listParts()[1])->uniqueID());
    EXPECT_EQ(1, map.at(parts->listParts()[0])->uniqueID());
}

// A model in the record once stores only a non-zero position and a non-empty message; every
// copy of a repeated model stores both, since copies are matched to them in order.
TEST(CharacterDataTest, RecordOfAnEquipListStoresNonZeroPositionsAndNonEmptyMessagesAndAllOfARepeatedModel)
{
    auto parts = Catalogue();
    std::vector<Plume::EquipData> list {
        { parts->GetModelData(7), { 0, 0 }, "" },
        { parts->GetModelData(7), { 1.5f, -2 }, " " },
        { nullptr, { 3, 3 }, "skipped" },
        { parts->GetModelData(5), { 0, 0 }, "hello" },
    };
    auto record = CharacterData::CreateSaveData(&list);
    ASSERT_NE(nullptr, record);
    EXPECT_EQ(0, record->skinIndex());
    EXPECT_EQ((std::vector<int32_t> { 7, 7, 5 }), record->equippedModelList());
    // The (0, 0) of the first star has to be stored: without it, (1.5, -2) would be the first
    // position for 7 and go to the wrong copy on reading. Model 5 occurs once at (0, 0), so it has
    // no entry here.
    EXPECT_EQ((std::vector<Position> { Position(7, 0, 0), Position(7, 1.5f, -2) }), record->modelPositions());
    EXPECT_EQ((std::vector<Message> { Message(7, ""), Message(7, " "), Message(5, "hello") }), record->modelMessages());
    // Read back, each copy gets its own place and message.
    auto equips = CharacterData::GetPartEquipData(record.get(), parts);
    // The list also holds the hair and the default body after the two stars; the check is only
    // there to make the two indexed reads below valid.
    ASSERT_LE(2u, equips.size());
    EXPECT_EQ((Engine::Vec2 { 0, 0 }), equips[0].modelPosition());
    EXPECT_EQ((Engine::Vec2 { 1.5f, -2 }), equips[1].modelPosition());
    EXPECT_EQ(" ", equips[1].message());
    // The casts choose the overload, since a bare nullptr would fit both pointer types.
    EXPECT_EQ(nullptr, CharacterData::CreateSaveData(static_cast<const std::vector<Plume::EquipData>*>(nullptr)));
    EXPECT_EQ(nullptr, CharacterData::CreateSaveData(static_cast<const Plume::CharacterViewLink*>(nullptr)));
}

// Minimal view with a fixed skin and whatever objects the test assigns. Setting character data
// does nothing, because the test only goes from view to record.
class View : public Plume::CharacterViewLink
{
public:
    std::vector<SavedObject> objects;
    int skinIndex() const override { return 4; }
    std::vector<SavedObject> SavedObjects() const override { return objects; }
    void SetCharacterData(const std::shared_ptr<CharacterData>&, const Plume::CharacterPartsPtr&) override {}
};

TEST(CharacterDataTest, RecordOfAViewTakesItsSkinAndObjectsInOrder)
{
    auto parts = Catalogue();
    View view;
    view.objects = { { parts->GetModelData(1), true, {}, "" },
                     { parts->GetModelData(7), true, { 4, 5 }, "hi" },
                     { parts->GetModelData(7), false, {}, "" } };
    auto record = CharacterData::CreateSaveData(&view);
    EXPECT_EQ(4, record->skinIndex());
    EXPECT_EQ((std::vector<int32_t> { 1, 7, 7 }), record->equippedModelList());
    // Model 1 occurs once, without a place or message, so it appears in neither list. Model 7
    // occurs twice, so its second copy is written out too, as (0, 0) with an empty message.
    EXPECT_EQ((std::vector<Position> { Position(7, 4, 5), Position(7, 0, 0) }), record->modelPositions());
    EXPECT_EQ((std::vector<Message> { Message(7, "hi"), Message(7, "") }), record->modelMessages());
}

TEST(CharacterDataTest, SetModelUpdatesOneModelInPlace)
{
    CharacterData record;
    record.m_listEquippedModelUIDs = std::vector<int32_t> { 7 };
    const CharacterData before = record;
    record.SetModel(9, { 1, 1 }, "x", false);
    EXPECT_EQ(before, record) << "an identifier not in the record changes nothing";

    record.SetModel(7, { 2, 3 }, "first");
    record.SetModel(7, { 0, 0 }, "");
    EXPECT_EQ((std::vector<Position> { Position(7, 2, 3) }), record.modelPositions()) << "(0, 0) keeps the stored entry";
    EXPECT_EQ((std::vector<Message> { Message(7, "first") }), record.modelMessages()) << "empty keeps the stored entry";
    // A non-zero position and a non-empty message overwrite the stored entries; each list still
    // has one element afterwards, so nothing is appended for a model already there.
    record.SetModel(7, { 4, 5 }, "second");
    EXPECT_EQ((std::vector<Position> { Position(7, 4, 5) }), record.modelPositions());
    EXPECT_EQ((std::vector<Message> { Message(7, "second") }), record.modelMessages());

    // With true as the last argument, an identifier that is missing is appended to the model list,
    // and its position goes to the end of the positions.
    record.SetModel(9, { 6, 6 }, "", true);
    EXPECT_EQ((std::vector<int32_t> { 7, 9 }), record.equippedModelList());
    EXPECT_EQ(Position(9, 6, 6), record.modelPositions().back());
}

TEST(CharacterDataTest, TextFormRoundTripsFieldByField)
{
    CharacterData record;
    record.m_iSkinIndex = 3;
    // The three lists differ in length on purpose: three copies of 7 have two positions and one
    // message, and the text form must keep that as it is.
    record.m_listEquippedModelUIDs = std::vector<int32_t> { 7, 5, 7, 7 };
    // 0.1f and 3e-7f have no exact short decimal form, so the equality below fails if the text
    // rounds a float.
    record.m_lstModelPositions = std::vector<Position> { Position(7, 10.25f, -20), Position(7, 0.1f, 3e-7f) };
    record.m_lstModelMessages = std::vector<Message> { Message(7, "안녕 world"), Message(5, " ") };
    std::string text = Plume::CustomCloudData::ToCloudString(record);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(std::string::npos, text.find('\n'));
    auto back = Plume::CustomCloudData::ToCloudData<CharacterData>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(record, *back);
    EXPECT_EQ("", Plume::CustomCloudData::ToCloudString(std::optional<CharacterData> {}));
    EXPECT_FALSE(Plume::CustomCloudData::ToCloudData<CharacterData>("").has_value());
}

TEST(CharSerializerTest, SlotFilesInTheDataFolder)
{
    PlumeTest::TempFolder folder;
    Engine::AppFolders::SetPersistentDataPath(folder.Path());
    EXPECT_EQ(folder.Path().string() + "/CharSave_3.dat", Plume::CharSerializer::GetSavePath(3));
    EXPECT_EQ(nullptr, Plume::CharSerializer::LoadCharacter(3));
    CharacterData record;
    record.m_iSkinIndex = 2;
    record.m_listEquippedModelUIDs = std::vector<int32_t> { 1, 1 };
    EXPECT_TRUE(Plume::CharSerializer::SaveCharacter(3, record));
    auto back = Plume::CharSerializer::LoadCharacter(3);
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(record, *back);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadCharacter opens it. Unreadable content gives null, just as a missing file
    // does.
    std::ofstream(Plume::CharSerializer::GetSavePath(4)) << "not a record";
    EXPECT_EQ(nullptr, Plume::CharSerializer::LoadCharacter(4));
    Plume::CharSerializer::DeleteCharacter(3);
    EXPECT_FALSE(std::filesystem::exists(Plume::CharSerializer::GetSavePath(3)));
    // The path is static state, so it is reset here to keep later tests from working in this
    // test's folder.
    Engine::AppFolders::Reset();
}

TEST(CharSerializerTest, AFailedWriteIsReported)
{
    PlumeTest::TempFolder folder;
    // The data folder is a file: nothing can be written under it.
    std::ofstream(folder / "file") << "x";
    Engine::AppFolders::SetPersistentDataPath(folder / "file");
    EXPECT_FALSE(Plume::CharSerializer::SaveCharacter(1, CharacterData {}));
    Engine::AppFolders::Reset();
}

} // namespace
