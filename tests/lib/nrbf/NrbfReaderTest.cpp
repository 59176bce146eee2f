#include "lib/nrbf/NrbfReader.h"
#include "lib/nrbf/NrbfWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace
{

std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FixtureCases()
{
    std::ifstream in(std::string(PLUME_FIXTURES_DIR) + "/nrbf/index.json");
    const nlohmann::json index = nlohmann::json::parse(in);
    std::vector<std::string> cases;
    for (const auto& entry : index.at("cases"))
        cases.push_back(entry.at("case").get<std::string>());
    return cases;
}

TEST(NrbfReaderTest, EveryFixtureDecodesAndItsDocumentWritesBackTheSameBytes)
{
    const auto cases = FixtureCases();
    ASSERT_FALSE(cases.empty());
    for (const std::string& name : cases)
    {
        SCOPED_TRACE(name);
        const auto bytes = ReadFile(std::string(PLUME_FIXTURES_DIR) + "/nrbf/" + name + ".bin");
        ASSERT_FALSE(bytes.empty());
        Vireo::NrbfDecodeResult result = Vireo::NrbfReader::Decode(bytes);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(bytes.size(), result.consumed);
        std::vector<std::uint8_t> again;
        std::string error;
        ASSERT_TRUE(Vireo::NrbfWriter::Encode(*result.document, again, &error)) << error;
        EXPECT_EQ(bytes, again);
    }
}

} // namespace

namespace
{

// Hand-made streams: just enough to state one fault each.
struct Stream
{
    std::vector<std::uint8_t> bytes;

    Stream& U8(std::uint8_t v)
    {
        bytes.push_back(v);
        return *this;
    }
    Stream& I32(std::int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& Str(std::string_view s)
    {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80)
        {
            bytes.push_back(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        bytes.push_back(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    Stream& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // A system class with one member of type Object: the member's record follows.
    Stream& Holder(std::int32_t id) { return U8(4).I32(id).Str("Holder").I32(1).Str("item").U8(2); }
    Stream& End() { return U8(11); }
};

std::string DecodeError(const std::vector<std::uint8_t>& bytes)
{
    Vireo::NrbfDecodeResult result = Vireo::NrbfReader::Decode(bytes);
    EXPECT_FALSE(result) << "decoded what should not decode";
    return result.error;
}

TEST(NrbfReaderTest, EveryTruncationOfAStreamFailsCleanly)
{
    const auto bytes = ReadFile(std::string(PLUME_FIXTURES_DIR) + "/nrbf/char_messages_edge.bin");
    ASSERT_FALSE(bytes.empty());
    for (std::size_t length = 0; length < bytes.size(); ++length)
    {
        const std::vector<std::uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        Vireo::NrbfDecodeResult result = Vireo::NrbfReader::Decode(prefix);
        ASSERT_FALSE(result) << "length " << length;
        const bool named = result.error.find("ends early") != std::string::npos ||
                           result.error.find("larger than the input") != std::string::npos;
        ASSERT_TRUE(named) << length << ": " << result.error;
    }
}

TEST(NrbfReaderTest, BadStreamsAreRefusedWithTheirReason)
{
    struct Case
    {
        const char* what;
        Stream stream;
        const char* reason;
    };
    const Case cases[] = {
        { "no header", Stream().U8(12).I32(1).Str("x").End(), "does not start with a header" },
        { "other version", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), "Unsupported format version 2.0" },
        { "unknown record type", Stream().Header().U8(0x63), "unexpected record type 99" },
        { "untyped class record", Stream().Header().U8(3).I32(1).Str("C").I32(0).I32(2), "unexpected record type 3" },
        { "method call record", Stream().Header().U8(21), "unexpected record type 21" },
        { "unknown member type", Stream().Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(9),
          "unknown member type 9" },
        { "unknown primitive type", Stream().Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(0).U8(4),
          "unknown primitive type 4" },
        { "reference to an undefined id", Stream().Header().Holder(1).U8(9).I32(77).End(),
          "undefined object id 77" },
        { "undefined root", Stream().Header(5).Holder(1).U8(10).End(), "root object id 5 is not defined" },
        { "root is a string", Stream().Header().U8(6).I32(1).Str("text").End(), "root is a string" },
        { "undefined class metadata", Stream().Header().U8(1).I32(1).I32(42).End(), "undefined class metadata 42" },
        { "undefined library", Stream().Header().U8(5).I32(1).Str("C").I32(0).I32(3).End(), "undefined library id 3" },
        { "id defined twice", Stream().Header().Holder(1).U8(10).Holder(1).U8(10).End(), "defined twice" },
        { "cycle through itself", Stream().Header().Holder(1).U8(9).I32(1).End(), "reference cycle" },
        { "cycle through two objects", Stream().Header().Holder(1).U8(9).I32(2).Holder(2).U8(9).I32(1).End(),
          "reference cycle" },
        { "huge primitive array", Stream().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8), "larger than the input" },
        { "huge object array", Stream().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF),
          "larger than the input" },
        { "huge binary array", Stream().Header().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2),
          "larger than the input" },
        { "huge member count", Stream().Header().U8(4).I32(1).Str("C").I32(0x7FFFFFFF), "larger than the input" },
        { "negative length", Stream().Header().U8(15).I32(1).I32(-1).U8(8), "negative array length" },
        { "huge string length", Stream().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07),
          "ends early" },
        { "overlong string length", Stream().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F),
          "bad string length" },
        { "null run past its array", Stream().Header().U8(16).I32(1).I32(3).U8(13).U8(4).End(), "overruns" },
        { "null run as a member", Stream().Header().Holder(1).U8(13).U8(2).End(), "unexpected record type 13" },
        { "no message end", Stream().Header().Holder(1).U8(10), "ends early" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string error = DecodeError(c.stream.bytes);
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
    }
}

TEST(NrbfReaderTest, DeepNestingIsRefusedInlineAndByReference)
{
    // Objects nested inline, one inside the member of the next.
    Stream inlineNest;
    inlineNest.Header();
    for (int i = 0; i < 200; ++i)
        inlineNest.Holder(i + 1);
    inlineNest.U8(10).End();
    EXPECT_NE(std::string::npos, DecodeError(inlineNest.bytes).find("nested deeper"));

    // A chain of top-level objects, each referring to the next.
    Stream chain;
    chain.Header();
    for (int i = 1; i <= 200; ++i)
        chain.Holder(i).U8(9).I32(i + 1);
    chain.Holder(201).U8(10).End();
    EXPECT_NE(std::string::npos, DecodeError(chain.bytes).find("nested deeper"));

    // The same chain within the limit reads.
    Stream shortChain;
    shortChain.Header();
    for (int i = 1; i <= 10; ++i)
        shortChain.Holder(i).U8(9).I32(i + 1);
    shortChain.Holder(11).U8(10).End();
    EXPECT_TRUE(Vireo::NrbfReader::Decode(shortChain.bytes));
}

TEST(NrbfReaderTest, SharedObjectsAndStringsResolve)
{
    // Two members refer to one object defined later, and to one string defined once.
    Stream stream;
    stream.Header()
        .U8(4).I32(1).Str("Pair").I32(4).Str("a").Str("b").Str("s").Str("t").U8(2).U8(2).U8(1).U8(1)
        .U8(9).I32(2).U8(9).I32(2).U8(6).I32(3).Str("caf\xC3\xA9").U8(9).I32(3)
        .Holder(2).U8(10)
        .End();
    Vireo::NrbfDecodeResult result = Vireo::NrbfReader::Decode(stream.bytes);
    ASSERT_TRUE(result) << result.error;
    const Vireo::NrbfDocument& doc = *result.document;
    const auto values = doc.Values(doc.Root());
    ASSERT_EQ(4u, values.size());
    EXPECT_EQ(Vireo::NrbfValue::Kind::Object, values[0].kind);
    EXPECT_EQ(values[0].object, values[1].object);
    EXPECT_EQ("Holder", doc.ObjectClassName(values[0].object));
    EXPECT_EQ("café", doc.Text(values[2].text));
    EXPECT_EQ("café", doc.Text(values[3].text));

    // Written back, the shared object and string stay shared.
    std::vector<std::uint8_t> again;
    ASSERT_TRUE(Vireo::NrbfWriter::Encode(doc, again));
    EXPECT_EQ(stream.bytes, again);
}

TEST(NrbfReaderTest, InvalidUtf8ReadsAsReplacementCharacters)
{
    Stream stream;
    stream.Header().U8(6).I32(2).Str("ok").Holder(1).U8(6).I32(3).Str("a\xFF\xC3(b\xE2\x82").End();
    // The root here is the holder; the string "ok" stands alone as a top-level record.
    stream.bytes[1] = 1;
    Vireo::NrbfDecodeResult result = Vireo::NrbfReader::Decode(stream.bytes);
    ASSERT_TRUE(result) << result.error;
    const auto values = result.document->Values(result.document->Root());
    EXPECT_EQ("a\xEF\xBF\xBD\xEF\xBF\xBD(b\xEF\xBF\xBD", result.document->Text(values[0].text));
}

} // namespace
