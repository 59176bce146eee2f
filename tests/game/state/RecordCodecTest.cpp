/*
 * Checks that saved records survive every form they are stored in: a binary stream, the Base64
 * text of that stream, and JSON. Fixture files give the same case as .bin, .json and .b64, so
 * decoder and encoder can each be held against values that neither of them produced. Other tests
 * build awkward records in memory and send them through the text and JSON forms and back. The rest
 * feed in wrong types, edited streams and misshapen JSON, and expect no record plus a reason,
 * either in the captured log or in the error string.
 */
#include "game/state/CharacterData.h"
#include "game/state/RecordJson.h"
#include "game/state/ShopRandomItem.h"
#include "game/state/UserSaveData.h"
#include "lib/nrbf/Serializer.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>
#include <iterator>
#include <limits>

namespace
{

using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

std::string FixturePath(const std::string& name)
{
    return std::string(PLUME_FIXTURES_DIR) + "/nrbf/" + name;
}

// A file that can't be opened gives an empty vector rather than an error, so CheckFixture asserts
// that the bytes are not empty before it compares anything.
Bytes ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadText(const std::string& path)
{
    // Binary mode keeps the text exactly as stored on every platform; only line ends at the tail
    // are dropped below.
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The callers compare this text for equality with ToCloudString's output, so a final newline
    // left by an editor would fail the test.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Json::parse throws on empty or malformed text, so a missing fixture stops the test here instead
// of yielding a null value.
Json ReadJson(const std::string& path)
{
    std::ifstream in(path);
    return Json::parse(in);
}

// Floats compared by their bits, so -0.0 and NaN payloads count.
bool SameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

void ExpectSame(const Plume::CharacterData& expected, const Plume::CharacterData& actual)
{
    EXPECT_EQ(expected.m_iSkinIndex, actual.m_iSkinIndex);
    EXPECT_EQ(expected.m_listEquippedModelUIDs, actual.m_listEquippedModelUIDs);
    EXPECT_EQ(expected.m_lstModelMessages, actual.m_lstModelMessages);
    // Absent and empty are different values here, so presence has to match before either list is
    // dereferenced.
    ASSERT_EQ(expected.m_lstModelPositions.has_value(), actual.m_lstModelPositions.has_value());
    if (!expected.m_lstModelPositions)
        return;
    // Equal sizes are required before the loop, which indexes both lists by the expected one's
    // length.
    ASSERT_EQ(expected.m_lstModelPositions->size(), actual.m_lstModelPositions->size());
    for (std::size_t i = 0; i < expected.m_lstModelPositions->size(); ++i)
    {
        const Plume::Position& e = (*expected.m_lstModelPositions)[i];
        const Plume::Position& a = (*actual.m_lstModelPositions)[i];
        EXPECT_EQ(e.m_uID, a.m_uID) << "position " << i;
        EXPECT_TRUE(SameBits(e.m_fX, a.m_fX)) << "position " << i << " x " << e.m_fX << " vs " << a.m_fX;
        EXPECT_TRUE(SameBits(e.m_fY, a.m_fY)) << "position " << i << " y " << e.m_fY << " vs " << a.m_fY;
    }
}

void ExpectSame(const Plume::UserSaveData& expected, const Plume::UserSaveData& actual)
{
    EXPECT_EQ(expected, actual);
}

void ExpectSame(const Plume::ShopReservations& expected, const Plume::ShopReservations& actual)
{
    EXPECT_EQ(expected, actual);
}

// Decodes the stream to the JSON's values, and encodes those values to the stream's bytes.
template <typename T>
void CheckFixture(const std::string& name)
{
    const Bytes bytes = ReadBytes(FixturePath(name + ".bin"));
    const Json fixture = ReadJson(FixturePath(name + ".json"));
    ASSERT_FALSE(bytes.empty());

    // The expected values come from the JSON file, not from the decoder, so a decoder and encoder
    // that share the same mistake still fail against the fixture.
    T expected {};
    std::string error;
    ASSERT_TRUE(Plume::RecordJson::FromJson(fixture.at("value"), expected, error)) << error;

    const std::optional<T> decoded = Vireo::Serializer::DeSerialize<T>(std::span<const std::uint8_t>(bytes));
    ASSERT_TRUE(decoded.has_value());
    ExpectSame(expected, *decoded);

    Bytes encoded;
    // Encodes the JSON's values rather than the decoded record, which tests the encoder even on
    // details the decoder might drop. The result must match byte for byte, not merely decode to
    // equal values.
    ASSERT_TRUE(Vireo::Serializer::SerializeToBytes(expected, encoded));
    EXPECT_EQ(bytes, encoded);

    // The JSON form round-trips too.
    T again {};
    ASSERT_TRUE(Plume::RecordJson::FromJson(Plume::RecordJson::ToJson(*decoded), again, error)) << error;
    ExpectSame(*decoded, again);
}

TEST(RecordCodecTest, EveryFixtureDecodesToItsValuesAndEncodesToItsBytes)
{
    const Json index = ReadJson(FixturePath("index.json"));
    // With an empty index the loop would run no case and the test would pass without checking
    // anything.
    ASSERT_FALSE(index.at("cases").empty());
    for (const Json& entry : index.at("cases"))
    {
        const std::string name = entry.at("case").get<std::string>();
        const std::string root = entry.at("rootType").get<std::string>();
        SCOPED_TRACE(name);
        // The first two roots are matched whole, the dictionary by prefix, so its name may carry
        // more text after the closing bracket. A root that matches none is a failure, so a new
        // kind of fixture can't be skipped silently.
        if (root == "Plume.CharacterData")
            CheckFixture<Plume::CharacterData>(name);
        else if (root == "Plume.UserSaveData")
            CheckFixture<Plume::UserSaveData>(name);
        else if (root.starts_with("Dictionary<int,Plume.ShopRandomItem>"))
            CheckFixture<Plume::ShopReservations>(name);
        else
            ADD_FAILURE() << "unknown root type " << root;
    }
}

// Starts from stored text, decodes it and encodes it again; equality shows that the whole text is
// reproduced, including for null lists.
TEST(RecordCodecTest, TextFormIsBase64OfTheStream)
{
    for (const std::string name : { "char_typical", "char_null_lists", "char_messages_edge" })
    {
        SCOPED_TRACE(name);
        const std::string text = ReadText(FixturePath(name + ".b64"));
        const auto record = Plume::CustomCloudData::ToCloudData<Plume::CharacterData>(text);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(text, Plume::CustomCloudData::ToCloudString(*record));
    }
    const std::string user = ReadText(FixturePath("user_typical.b64"));
    const auto record = Plume::CustomCloudData::ToCloudData<Plume::UserSaveData>(user);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(user, Plume::CustomCloudData::ToCloudString(*record));
}

// An absent record and an empty text stand for each other, in both directions. Text that isn't
// Base64 also gives no record, but must log an error.
TEST(RecordCodecTest, AbsentRecordsAndEmptyTexts)
{
    EXPECT_EQ("", Plume::CustomCloudData::ToCloudString(std::optional<Plume::CharacterData>()));
    EXPECT_FALSE(Plume::CustomCloudData::ToCloudData<Plume::CharacterData>("").has_value());
    Engine::LogCapture capture;
    EXPECT_FALSE(Plume::CustomCloudData::ToCloudData<Plume::CharacterData>("not base64!").has_value());
    EXPECT_TRUE(capture.Contains("not Base64", Engine::LogLevel::Error));
}

// Covers values the fixtures may not: each record goes to text and back, then to JSON and back.
TEST(RecordCodecTest, RecordsRoundTripThroughTheTextForm)
{
    Plume::CharacterData dups;
    dups.m_iSkinIndex = -1;
    dups.m_listEquippedModelUIDs = { 5, 7, 7, 7, 9 };
    // Id 7 appears twice on purpose, so a codec that keyed positions by id would lose one. -0.0f
    // differs from 0 only in its sign bit, and 1e-45f rounds to the smallest positive float, which
    // is lost if denormals are flushed to zero.
    dups.m_lstModelPositions = std::vector<Plume::Position> { { 7, 10, 20 }, { 7, -0.0f, 3.5f }, { 9, 1e-45f, 0 } };
    // Equal strings under one id must stay two messages, and a space, an empty string and a null
    // must stay three different values.
    dups.m_lstModelMessages = std::vector<Plume::Message> { { 7, std::string("같은 말") }, { 7, std::string("같은 말") },
                                                            { 9, std::string(" ") }, { 9, std::string() },
                                                            { 5, std::nullopt } };

    Plume::CharacterData absent;
    absent.m_listEquippedModelUIDs.reset();
    absent.m_lstModelMessages.reset();
    absent.m_lstModelPositions = std::vector<Plume::Position>(17, Plume::Position(1, 2, 3)); // past one doubling

    Plume::CharacterData nonFinite;
    nonFinite.m_lstModelPositions = std::vector<Plume::Position> {
        { 1, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity() },
        { 2, std::numeric_limits<float>::quiet_NaN(), 0 },
    };
    // The length is given because the string holds a NUL: 4 bytes of emoji, then space, a, NUL and
    // b make 8. Without it the string would end after 6 bytes.
    nonFinite.m_lstModelMessages = std::vector<Plume::Message> { { 1, std::string("😀 a\0b", 8) } };

    for (const Plume::CharacterData& record : { dups, absent, nonFinite, Plume::CharacterData {} })
    {
        const std::string text = Plume::CustomCloudData::ToCloudString(record);
        const auto back = Plume::CustomCloudData::ToCloudData<Plume::CharacterData>(text);
        ASSERT_TRUE(back.has_value());
        ExpectSame(record, *back);
        // And the JSON form keeps the same values, non-finite floats included.
        Plume::CharacterData fromJson;
        std::string error;
        ASSERT_TRUE(Plume::RecordJson::FromJson(Plume::RecordJson::ToJson(record), fromJson, error)) << error;
        // Compares encoded text instead of members, so one check covers every stored value, NaN
        // bits included.
        EXPECT_EQ(text, Plume::CustomCloudData::ToCloudString(fromJson));
    }

    Plume::UserSaveData user;
    user.m_listUserBagItemIDs = { 3, 3, 1 };
    // Keys run down from 1000 to 961 with values 0 to 3, so order of insertion is the reverse of
    // numeric order and values repeat.
    for (int i = 0; i < 40; ++i) // past several hash sizes
        user.m_dicUserDyeIDs->Set(1000 - i, i % 4);
    Plume::UserSaveData userAbsent;
    userAbsent.m_dicUserDyeIDs.reset();
    for (const Plume::UserSaveData& record : { user, userAbsent, Plume::UserSaveData {} })
    {
        const auto back =
            Plume::CustomCloudData::ToCloudData<Plume::UserSaveData>(Plume::CustomCloudData::ToCloudString(record));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(record, *back);
    }
}

// Each stream is valid for its own type; only the type asked for is wrong. The result must be no
// record, not one filled with defaults.
TEST(RecordCodecTest, ARecordOfAnotherTypeIsNone)
{
    const Bytes user = ReadBytes(FixturePath("user_typical.bin"));
    const Bytes character = ReadBytes(FixturePath("char_typical.bin"));
    const Bytes reserve = ReadBytes(FixturePath("reserve_one.bin"));
    struct Case
    {
        const char* what;
        bool decoded;
    };
    // Must exist before the array below, because the decoding happens while the array's entries
    // are initialised.
    Engine::LogCapture capture;
    const Case cases[] = {
        { "user as character", Vireo::Serializer::DeSerialize<Plume::CharacterData>(std::span(user)).has_value() },
        { "character as user", Vireo::Serializer::DeSerialize<Plume::UserSaveData>(std::span(character)).has_value() },
        { "character as reservations",
          Vireo::Serializer::DeSerialize<Plume::ShopReservations>(std::span(character)).has_value() },
        { "reservations as user", Vireo::Serializer::DeSerialize<Plume::UserSaveData>(std::span(reserve)).has_value() },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(c.decoded) << c.what;
    // Exactly one error per refused stream: four cases, four log entries.
    EXPECT_EQ(std::size(cases), capture.Count(Engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("DeSerialize Error!! \nThe root is Plume.UserSaveData, not Plume.CharacterData.",
                                 Engine::LogLevel::Error));
}

// Streams that read as graphs but not as records: each fault is one edit of a fixture.
TEST(RecordCodecTest, MalformedRecordsAreNoneWithTheirReason)
{
    // The replacement overwrites bytes at the offset and inserts none, so the stream keeps its
    // length and everything after the edit stays where it was.
    struct Case
    {
        const char* what;
        const char* fixture;
        std::size_t offset;
        std::vector<std::uint8_t> replacement;
        const char* reason;
    };
    // Integers are little-endian: 17, 0, 0, 0 is 17, four 0xFF bytes are -1, and 0xE8, 0x03, 0, 0
    // is 1000, the key named in the reason. The offsets belong to these exact fixture bytes, so
    // regenerating a fixture means finding them again.
    const Case cases[] = {
        { "list size past its capacity", "char_typical", 0x301, { 17, 0, 0, 0 }, "size is outside its items array" },
        { "negative list size", "char_typical", 0x301, { 0xFF, 0xFF, 0xFF, 0xFF }, "size is outside its items array" },
        { "element of another class", "char_typical", 0x4fd, { 'Q' }, "not a Plume.Position" },
        { "repeated dye key", "user_typical", 0x909, { 0xE8, 0x03, 0, 0 }, "holds key 1000 twice" },
        { "repeated reservation slot", "reserve_several", 0x5fa, { 0, 0, 0, 0 }, "holds slot 0 twice" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes bytes = ReadBytes(FixturePath(std::string(c.fixture) + ".bin"));
        // Keeps the copy inside the buffer, and also stops the case if the fixture could not be
        // read.
        ASSERT_LE(c.offset + c.replacement.size(), bytes.size());
        std::copy(c.replacement.begin(), c.replacement.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        // A fresh capture for each case, so an error logged by an earlier case can't satisfy this
        // one.
        Engine::LogCapture capture;
        bool decoded = false;
        const std::string fixture = c.fixture;
        // The fixture's name picks the type: names starting with "char" or "user" select theirs
        // and everything else is decoded as reservations.
        if (fixture.starts_with("char"))
            decoded = Vireo::Serializer::DeSerialize<Plume::CharacterData>(std::span(bytes)).has_value();
        else if (fixture.starts_with("user"))
            decoded = Vireo::Serializer::DeSerialize<Plume::UserSaveData>(std::span(bytes)).has_value();
        else
            decoded = Vireo::Serializer::DeSerialize<Plume::ShopReservations>(std::span(bytes)).has_value();
        EXPECT_FALSE(decoded);
        EXPECT_TRUE(capture.Contains(c.reason, Engine::LogLevel::Error));
        EXPECT_TRUE(capture.Contains("DeSerialize Error!! \n", Engine::LogLevel::Error));
    }
}

TEST(RecordCodecTest, JsonOfAnotherShapeIsRefusedNamingTheMember)
{
    // The starting document that each case copies and changes in one place, so the reported reason
    // can only come from that change.
    const Json character = Json::parse(R"({"m_iSkinIndex": 1, "m_listEquippedModelUIDs": [1],
        "m_lstModelPositions": [{"m_uID": 1, "m_fX": 0.5, "m_fY": "Infinity"}],
        "m_lstModelMessages": [{"m_uID": 1, "m_szMesssage": null}]})");
    struct Case
    {
        const char* what;
        const char* pointer; // the member to replace
        Json value;
        const char* reason;
    };
    // 2147483648 is one more than the largest signed 32-bit value. A bad list element is reported
    // under the list's name, since the element has none of its own.
    const Case cases[] = {
        { "skin as text", "/m_iSkinIndex", "1", "m_iSkinIndex is not a 32-bit integer" },
        { "skin past 32 bits", "/m_iSkinIndex", 2147483648LL, "m_iSkinIndex is not a 32-bit integer" },
        { "fractional id", "/m_listEquippedModelUIDs/0", 1.5, "m_listEquippedModelUIDs is not a 32-bit integer" },
        { "list as object", "/m_listEquippedModelUIDs", Json::object(), "m_listEquippedModelUIDs is not an array" },
        { "float as word", "/m_lstModelPositions/0/m_fX", "big", "m_fX is not a number" },
        { "bad float bits", "/m_lstModelPositions/0/m_fX_bits", "0xZZ", "m_fX_bits is not a hexadecimal" },
        { "message as number", "/m_lstModelMessages/0/m_szMesssage", 3, "m_szMesssage is not a string" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Json json = character;
        // Indexing by pointer creates a member that isn't there, which the m_fX_bits case relies
        // on: the starting document has only m_fX.
        json[Json::json_pointer(c.pointer)] = c.value;
        Plume::CharacterData record;
        std::string error;
        EXPECT_FALSE(Plume::RecordJson::FromJson(json, record, error));
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }
    // Leaving a member out is tested apart from giving it a wrong value; the error must say that
    // it is missing.
    Json missing = character;
    missing.erase("m_lstModelMessages");
    Plume::CharacterData record;
    std::string error;
    EXPECT_FALSE(Plume::RecordJson::FromJson(missing, record, error));
    EXPECT_NE(std::string::npos, error.find("m_lstModelMessages is missing")) << error;

    // From here the error string is reused, and each check looks for a different phrase, so text
    // left from an earlier call can't make a later one pass.
    Plume::UserSaveData user;
    EXPECT_FALSE(Plume::RecordJson::FromJson(
        Json::parse(R"({"m_listUserBagItemIDs": [], "m_dicUserDyeIDs": [[1, 2], [1, 3]]})"), user, error));
    EXPECT_NE(std::string::npos, error.find("holds key 1 twice")) << error;
    Plume::ShopReservations reservations;
    // The dictionary is an array of pairs. Here slot 2 has an item with an id but no option; the
    // next input, [[2]], has a key with no value at all.
    EXPECT_FALSE(Plume::RecordJson::FromJson(Json::parse(R"([[2, {"m_iID": 5}]])"), reservations, error));
    EXPECT_NE(std::string::npos, error.find("m_iOption is missing")) << error;
    EXPECT_FALSE(Plume::RecordJson::FromJson(Json::parse(R"([[2]])"), reservations, error));
    EXPECT_NE(std::string::npos, error.find("not a [key, value] pair")) << error;
}

} // namespace
