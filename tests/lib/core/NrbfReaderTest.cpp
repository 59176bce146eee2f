#include "lib/core/NrbfReader.h"
#include "lib/core/NrbfWriter.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace
{

// A file that can't be opened yields an empty vector, not an error, which is why callers assert
// that the bytes are not empty. Binary mode prevents newline translation from changing the data.
std::vector<std::uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FixtureCases()
{
    std::ifstream in(std::string(PLUME_SHARED_DIR) + "/fixtures/nrbf/index.json");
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
        const auto bytes = ReadFile(std::string(PLUME_SHARED_DIR) + "/fixtures/nrbf/" + name + ".bin");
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
