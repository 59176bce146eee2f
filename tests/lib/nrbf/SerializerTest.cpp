/*
 * Round-trips small records through the serializer, by file, byte vector and stream, and pins down
 * what a caller sees when a read or write fails. Two codecs serve the tests: one stores a Note as
 * a class with two members, the other writes a map as a Note holding the map's entry count, so a
 * stored map can be read back as a Note. The fixture gives each test its own folder, and log
 * captures show which failures are reported.
 */
#include "lib/nrbf/NrbfDocument.h"
#include "lib/nrbf/Serializer.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{

// A small stored type of the test's own, through the same customisation point as the game's records.
struct Note
{
    std::int32_t number { 0 };
    std::string text;
    bool operator==(const Note&) const = default;
};

using NoteMap = Vireo::OrderedMap<std::int32_t, std::int32_t>;

} // namespace

template <>
struct Vireo::NrbfCodec<Note>
{
    static void Write(const Note& value, NrbfDocument& document)
    {
        const NrbfMemberSpec members[] = { { "number", NrbfDocument::PrimitiveType(NrbfPrimitiveType::Int32) },
                                           { "text", NrbfDocument::StringType() } };
        // Each step hands its id to the next: the library to the class, the class to the object,
        // the object to the root.
        const std::uint32_t cls = document.AddClass("Test.Note", document.AddLibrary("Tests"), members);
        const std::uint32_t root = document.AddClassObject(cls, false);
        document.SetRoot(root);
        // Values are addressed by position, in the order of `members`: 0 is the number, 1 the
        // text. Reordering that list means changing these indexes too.
        document.Values(root)[0] = NrbfValue::Int32(value.number);
        document.Values(root)[1] = NrbfValue::String(document.AddText(value.text));
    }
    static bool Read(const NrbfDocument& document, Note& value, std::string& error)
    {
        // Reading looks members up by name, so it does not depend on the order Write declared them
        // in.
        const NrbfValue* number = document.FindMember(document.Root(), "number");
        const NrbfValue* text = document.FindMember(document.Root(), "text");
        // The null tests come before the kind tests, which dereference both pointers. On failure
        // `value` is left as it was.
        if (document.ObjectClassName(document.Root()) != "Test.Note" || !number || !text || !number->IsInt32() ||
            text->kind != NrbfValue::Kind::String)
        {
            error = "not a note";
            return false;
        }
        value.number = number->AsInt32();
        value.text = std::string(document.Text(text->text));
        return true;
    }
};

template <>
struct Vireo::NrbfCodec<NoteMap>
{
    static void Write(const NoteMap& value, NrbfDocument& document)
    {
        // Keeps the count and drops the entries: { 1, 2 }, { 3, 4 } is stored as the note { 2,
        // "map" }.
        NrbfCodec<Note>::Write(Note { static_cast<std::int32_t>(value.Count()), "map" }, document);
    }
    static bool Read(const NrbfDocument&, NoteMap&, std::string&) { return true; }
};

namespace
{

class SerializerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test's name is part of the folder's name, so tests do not meet each other's files;
        // the removal clears what an interrupted run left behind.
        m_dir = std::filesystem::path(::testing::TempDir()) /
                ("serializer_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    std::filesystem::path m_dir;
};

TEST_F(SerializerTest, FileRoundTripWritesExactlyTheStream)
{
    // Korean text takes several bytes a character in UTF-8, so mixing up character and byte counts
    // would break the round trip.
    const Note note { 42, "안녕" };
    ASSERT_TRUE(Vireo::Serializer::Serialize(Path("note.dat"), note));
    std::vector<std::uint8_t> expected;
    ASSERT_TRUE(Vireo::Serializer::SerializeToBytes(note, expected));

    // Binary mode matters: newline translation on some platforms would change the bytes and spoil
    // the comparison.
    std::ifstream in(Path("note.dat"), std::ios::binary);
    const std::vector<std::uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(expected, stored);
    // Ends the test here if the file is empty, since stored[0] below needs at least one byte.
    ASSERT_FALSE(stored.empty());
    EXPECT_EQ(0x00, stored[0]) << "the first byte is the header record: no mark or prefix";
    EXPECT_FALSE(std::filesystem::exists(Path("note.dat.tmp")));

    const auto back = Vireo::Serializer::DeSerialize<Note>(Path("note.dat"));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(note, *back);

    // Writing again replaces the file whole.
    ASSERT_TRUE(Vireo::Serializer::Serialize(Path("note.dat"), Note { 1, "" }));
    EXPECT_EQ(Note({ 1, "" }), Vireo::Serializer::DeSerialize<Note>(Path("note.dat")));
}

TEST_F(SerializerTest, FailuresAreNoneWithTheirLogLine)
{
    Engine::LogCapture capture;
    EXPECT_FALSE(Vireo::Serializer::DeSerialize<Note>(Path("missing.dat")).has_value());
    EXPECT_TRUE(capture.Contains("DeSerialize Error!! \n", Engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("\nfile path = " + Path("missing.dat"), Engine::LogLevel::Error));

    // Drops the earlier entries, so the matches below can come only from the next read.
    capture.Clear();
    {
        // The block closes the file, which flushes the text before DeSerialize opens it.
        std::ofstream out(Path("foreign.dat"), std::ios::binary);
        out << "not a stream at all";
    }
    EXPECT_FALSE(Vireo::Serializer::DeSerialize<Note>(Path("foreign.dat")).has_value());
    EXPECT_TRUE(capture.Contains("does not start with a header", Engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("\nStream = " + Path("foreign.dat"), Engine::LogLevel::Error));

    capture.Clear();
    const std::vector<std::uint8_t> empty;
    // Bytes in memory have no path to report, so the log names them by their size.
    EXPECT_FALSE(Vireo::Serializer::DeSerialize<Note>(std::span<const std::uint8_t>(empty)).has_value());
    EXPECT_TRUE(capture.Contains("\nStream = byte[0]", Engine::LogLevel::Error));
}

TEST_F(SerializerTest, WriteFailures)
{
    const std::string nowhere = Path("no/such/folder/note.dat");
    Engine::LogCapture capture;
    EXPECT_FALSE(Vireo::Serializer::Serialize(nowhere, Note { 1, "x" }));
    EXPECT_EQ(0u, capture.Entries().size()) << "a failed single-object write logs nothing";
    // The same unwritable path ends differently by type: a single object returns false in silence,
    // a map throws.
    EXPECT_THROW(Vireo::Serializer::Serialize(nowhere, NoteMap { { 1, 2 } }), std::runtime_error);
    Vireo::Serializer::Serialize(Path("map.dat"), NoteMap { { 1, 2 }, { 3, 4 } });
    EXPECT_EQ(Note({ 2, "map" }), Vireo::Serializer::DeSerialize<Note>(Path("map.dat")));
}

TEST_F(SerializerTest, StreamReadsOneGraphFromItsPosition)
{
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(Vireo::Serializer::SerializeToBytes(Note { 1, "first" }, bytes));
    // The second call appends to the vector. If it cleared it, the first read below would find
    // "second".
    ASSERT_TRUE(Vireo::Serializer::SerializeToBytes(Note { 2, "second" }, bytes));
    std::stringstream stream(std::string(bytes.begin(), bytes.end()));
    // A read must stop right behind its own graph; reading ahead would swallow the start of the
    // second note.
    EXPECT_EQ(Note({ 1, "first" }), Vireo::Serializer::DeSerialize<Note>(stream));
    EXPECT_EQ(Note({ 2, "second" }), Vireo::Serializer::DeSerialize<Note>(stream));
    Engine::LogCapture capture;
    // Both graphs are used up, so a third read has nothing to start from and gives no value.
    EXPECT_FALSE(Vireo::Serializer::DeSerialize<Note>(stream).has_value());
    EXPECT_TRUE(capture.Contains("\nStream = stream", Engine::LogLevel::Error));
}

} // namespace
