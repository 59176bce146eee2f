// The character a picture carries: the working character's record with the catalogue edition,
// read back against another player's catalogue and bag. What comes from a picture is outside
// input: unknown models are dropped and named, everything is bounded, and buying from the look
// goes through the state's purchase (never below zero gems).
#include "game/state/PictureLook.h"
#include "game/state/UserManager.h"

#include "platform/capture/PngText.h"
#include "platform/render/Image.h"
#include "support/CatalogueBuilder.h"
#include "support/GameStateFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

#include <sys/stat.h>

namespace
{

using Plume::CharacterData;
using Plume::PictureLook;
using Plume::UserManager;
using GT = Plume::PartModelData::GET_TYPE;
using Status = PictureLook::STATUS;

// The catalogue the looks are read against. The two shop prices lie on either side of the
// fixture's 50 gems: the blouse at 30 can be bought, the lamp at 80 cannot. Only the blouse has
// dye sets, three of them, so a dye given for the lamp has nothing to apply to.
Plume::CharacterPartsPtr Catalogue()
{
    PlumeTest::CatalogueBuilder builder;
    builder.Part("_def_body", "body").Part("top", "tee").Part("object")
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(100, "tee", "top", GT::BEGINNING)
        .Model(101, "blouse", "top", GT::SHOP, 30, 3)
        .Model(102, "lamp", "object", GT::SHOP, 80)
        .Skin("light", Engine::Color::White())
        .Skin("dark", Engine::Color::Black());
    auto parts = builder.Build();
    parts->m_iVersion = 3;
    return parts;
}

// A record that touches each part of the round trip: a skin other than the first, a model worn
// twice, a position on one model and a message on another. The message mixes one-byte and
// multi-byte UTF-8 characters. The record keeps the lamp's duplicate, while the list from Models
// names it once.
CharacterData Look()
{
    CharacterData record;
    record.m_iSkinIndex = 1;
    *record.m_listEquippedModelUIDs = { 1, 101, 102, 102 };
    *record.m_lstModelPositions = { Plume::Position(102, 10.5f, -20.0f) };
    *record.m_lstModelMessages = { Plume::Message(101, std::string("hi 안녕 ✨")) };
    return record;
}

std::string TextOf(const CharacterData& record, const std::map<int, int>& dyes = {})
{
    return PictureLook::ToPictureText(record, 3, dyes);
}

// Turns models into ids in the same order, so a comparison checks the order as well as the
// content.
std::vector<int> Ids(const std::vector<Plume::PartModelPtr>& models)
{
    std::vector<int> ids;
    for (const auto& model : models)
        ids.push_back(model->uniqueID());
    return ids;
}

class PictureLookTest : public PlumeTest::GameStateFixture
{
protected:
    // The base fixture is set up first, then the game starts with 50 gems. The same catalogue is
    // kept in m_parts because the looks must be read against the one the state sells from.
    void SetUp() override
    {
        GameStateFixture::SetUp();
        m_parts = Catalogue();
        StartGame(m_parts, 50);
    }
    Plume::CharacterPartsPtr m_parts;
};

TEST_F(PictureLookTest, TheLookComesBackWithWhatToBuyAndCanBeBoughtAndKept)
{
    // The blouse in its third set; the lamp has no sets, 999 is not in the look.
    PictureLook look = PictureLook::FromPictureText(TextOf(Look(), { { 101, 2 }, { 102, 1 }, { 999, 1 } }), m_parts);
    // This must be an ASSERT: a look that is not OK has no record, and the next line dereferences
    // it.
    ASSERT_EQ(look.status, Status::OK) << look.error;
    EXPECT_EQ(*look.record, Look());
    EXPECT_EQ(look.dyes, (std::map<int, int> { { 101, 2 } }));
    EXPECT_EQ(look.catalogueVersion, 3);
    EXPECT_TRUE(look.unknownModelIDs.empty());
    EXPECT_EQ(Ids(look.Models(m_parts)), (std::vector<int> { 1, 101, 102 }));
    EXPECT_EQ(Ids(look.ModelsToBuy(m_parts)), (std::vector<int> { 101, 102 }));

    // What the player can wear now: the owned body; the rest shows the part defaults.
    auto wearable = look.WearableRecord();
    // Positions and messages follow their models. The position belongs to lamp 102 and the message
    // to blouse 101, neither owned yet, so both lists end up empty while the skin stays.
    EXPECT_EQ(*wearable->m_listEquippedModelUIDs, (std::vector<int32_t> { 1 }));
    EXPECT_TRUE(wearable->m_lstModelPositions->empty());
    EXPECT_TRUE(wearable->m_lstModelMessages->empty());
    EXPECT_EQ(wearable->skinIndex(), 1);

    // 80 gems are more than 50: refused, nothing paid, nothing in the bag.
    EXPECT_FALSE(UserManager::PurchaseLookItem(102));
    EXPECT_EQ(UserManager::userGem().Value(), 50);
    EXPECT_FALSE(UserManager::IsInBag(102));
    // DyeOf gives 2, the zero-based index of the third set, and the price brings 50 gems down to
    // 20.
    EXPECT_TRUE(UserManager::PurchaseLookItem(101, look.DyeOf(101)));
    EXPECT_EQ(UserManager::userGem().Value(), 20);
    EXPECT_TRUE(UserManager::IsInBag(101));
    EXPECT_EQ(UserManager::GetDyeBagItem(101), 2) << "bought in the look's dye";
    EXPECT_FALSE(UserManager::PurchaseLookItem(101)) << "owned already";
    EXPECT_FALSE(UserManager::PurchaseLookItem(555)) << "not in the catalogue";
    EXPECT_EQ(UserManager::userGem().Value(), 20);
    // The list is worked out against the bag at the time of the call, so the same look now asks
    // only for the lamp.
    EXPECT_EQ(Ids(look.ModelsToBuy(m_parts)), (std::vector<int> { 102 }));

    // The earlier wearable record does not follow the purchase; it has to be asked for again. Now
    // the blouse is in it, and its message returns with it.
    wearable = look.WearableRecord();
    EXPECT_EQ(*wearable->m_listEquippedModelUIDs, (std::vector<int32_t> { 1, 101 }));
    EXPECT_EQ(wearable->m_lstModelMessages->size(), 1u);

    // Kept in the first free slots, as copies.
    EXPECT_EQ(UserManager::KeepCharacterInFreeSlot(wearable), 1);
    // The first call answered 1 and this one 2, so each keep takes the next slot even when the
    // record is the same. Slot 0 is not used.
    EXPECT_EQ(UserManager::KeepCharacterInFreeSlot(wearable), 2);
    ASSERT_TRUE(UserManager::LoadCharacterSlot(1));
    EXPECT_EQ(*UserManager::LoadCharacterSlot(1), *wearable);
    // The slot holds an equal record at another address, so later edits to `wearable` cannot reach
    // the wardrobe.
    EXPECT_NE(UserManager::LoadCharacterSlot(1), wearable);
    for (int slot = 3; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
        UserManager::SaveCharacterSlot(slot, wearable);
    EXPECT_EQ(UserManager::KeepCharacterInFreeSlot(wearable), -1) << "the wardrobe is full";
}

TEST_F(PictureLookTest, AnOfferedModelIsBoughtThroughItsShopSlot)
{
    // The catalogue has just two shop models, and two slots allow floor(2 x 0.12) = 0 special
    // replacements, so the blouse is certain to be offered.
    UserManager::RefreshRandomShopList(2, true);
    int slot = UserManager::IndexRandomShopID(101);
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(UserManager::PurchaseLookItem(101));
    EXPECT_TRUE(UserManager::IsSlotPurchased(slot)) << "the shop shows it sold";
}

TEST_F(PictureLookTest, UnknownModelsAreNamedAndTheRestIsBounded)
{
    CharacterData record;
    record.m_iSkinIndex = 99; // no such skin
    *record.m_listEquippedModelUIDs = { 1, 555, 101, 555, 777 };
    *record.m_lstModelPositions = { Plume::Position(555, 1, 1), Plume::Position(101, NAN, 4),
                                    Plume::Position(101, 5, 6), Plume::Position(1, 1e9f, 0) };
    std::string longMessage;
    // The character takes three bytes in UTF-8. The loop runs until the text is at least ten bytes
    // past the limit, so it has to be cut.
    while (longMessage.size() < PictureLook::MAX_MESSAGE + 10)
        longMessage += "말";
    *record.m_lstModelMessages = { Plume::Message(777, std::string("x")), Plume::Message(101, longMessage) };

    PictureLook look = PictureLook::FromPictureText(TextOf(record), m_parts);
    ASSERT_EQ(look.status, Status::OK) << look.error;
    // Model 555 is worn twice but named once, and the ids come in the order they first appear.
    EXPECT_EQ(look.unknownModelIDs, (std::vector<int> { 555, 777 }));
    EXPECT_EQ(*look.record->m_listEquippedModelUIDs, (std::vector<int32_t> { 1, 101 }));
    // Three of the four positions are dropped: one for an unknown model, one with NaN and one far
    // out of range. The bad entry for 101 does not block the good one after it.
    EXPECT_EQ(*look.record->m_lstModelPositions, (std::vector<Plume::Position> { Plume::Position(101, 5, 6) }));
    // The catalogue has two skins, so index 99 falls back to 0.
    EXPECT_EQ(look.record->skinIndex(), 0);
    ASSERT_EQ(look.record->m_lstModelMessages->size(), 1u);
    const std::string& cut = *(*look.record->m_lstModelMessages)[0].m_szMesssage;
    EXPECT_LE(cut.size(), PictureLook::MAX_MESSAGE);
    // With three bytes to a character, a remainder would mean that the cut had split one and left
    // invalid UTF-8.
    EXPECT_EQ(cut.size() % 3, 0u) << "cut between characters";

    CharacterData many;
    many.m_listEquippedModelUIDs->assign(1000, 101);
    look = PictureLook::FromPictureText(TextOf(many), m_parts);
    // Repeats count towards the limit: a thousand copies of one known model are cut to MAX_MODELS,
    // not merged into one.
    EXPECT_EQ(look.record->m_listEquippedModelUIDs->size(), PictureLook::MAX_MODELS);
}

TEST_F(PictureLookTest, HostileTextsAndFilesGiveNoLook)
{
    const std::string good = TextOf(Look());
    struct Case
    {
        const char* name;
        std::string text;
    };
    // The last case puts spaces before a good text. JSON allows leading whitespace, so only the
    // length check can reject it. The order matters too: the bad picture below takes its text by
    // index, texts[4].
    const Case texts[] = {
        { "not JSON", "{{{" },
        { "no character", R"({"catalogue": 1})" },
        { "a character that is not text", R"({"catalogue": 1, "character": 12})" },
        { "not Base64", R"({"catalogue": 1, "character": "%%%"})" },
        { "Base64 of something else", R"({"catalogue": 1, "character": "aGVsbG8gd29ybGQ="})" },
        { "larger than the bound", std::string(PictureLook::MAX_TEXT + 1, ' ') + good },
    };
    for (const Case& c : texts)
    {
        PictureLook look = PictureLook::FromPictureText(c.text, m_parts);
        EXPECT_EQ(look.status, Status::DAMAGED) << c.name;
        EXPECT_FALSE(look.record) << c.name;
    }

    const auto folder = DataFolder().Path() / "pictures";
    std::filesystem::create_directories(folder);
    auto png = Engine::Image(4, 4, Engine::Color::White()).EncodePng();
    // The stream is a temporary that closes at the end of its statement, so the file is complete
    // on disk before the path is returned.
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return folder / name;
    };
    auto withText = [&](const std::string& text) { return Engine::PngText::Insert(png, { { PictureLook::KEYWORD, text } }); };
    std::string notes = "just notes";
    ::mkfifo((folder / "fifo.png").c_str(), 0600);
    std::filesystem::create_directories(folder / "folder.png");
    struct File
    {
        const char* name;
        std::filesystem::path path;
        Status expected;
    };
    // The files are written while this table is built. Opening a FIFO for reading normally waits
    // for a writer, and none exists here, so a reader that did not check the file type first would
    // hang the test instead of failing it.
    const File files[] = {
        { "a good picture", write("good.png", withText(good)), Status::OK },
        { "a picture without a character", write("plain.png", png), Status::NO_CHARACTER },
        { "text named .png", write("notes.png", std::vector<uint8_t>(notes.begin(), notes.end())), Status::NOT_PICTURE },
        { "a huge chunk", write("huge.png", withText(std::string(PictureLook::MAX_TEXT * 4, 'a'))), Status::DAMAGED },
        { "a bad record", write("bad.png", withText(texts[4].text)), Status::DAMAGED },
        { "a FIFO (never opened blocking)", folder / "fifo.png", Status::NOT_PICTURE },
        { "a folder", folder / "folder.png", Status::NOT_PICTURE },
        { "nothing there", folder / "missing.png", Status::NOT_PICTURE },
    };
    for (const File& f : files)
    {
        PictureLook look = PictureLook::FromPictureFile(f.path, m_parts);
        EXPECT_EQ(look.status, f.expected) << f.name << ": " << look.error;
        // A record exists exactly when the status is OK, so callers may test either one.
        EXPECT_EQ(bool(look.record), f.expected == Status::OK) << f.name;
    }
}

} // namespace
