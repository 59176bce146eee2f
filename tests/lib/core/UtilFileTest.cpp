/*
 * Checks file size texts, saving and loading an object as JSON, and the packing of bytes and words
 * into larger integers. The JSON test uses one path throughout: it writes the object in both
 * layouts, then overwrites the file with broken content to see how loading reports it. Loading
 * never throws in these cases and returns none, whereas saving to a folder that does not exist
 * throws.
 */
#include "lib/core/UtilBytes.h"
#include "lib/core/UtilFile.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

struct Settings
{
    int volume { 0 };
    std::string name;
    bool operator==(const Settings&) const = default;
};
// Generates the JSON conversion functions, which the library finds by argument-dependent lookup;
// the macro therefore has to stay in the same namespace as Settings.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Settings, volume, name)

TEST(UtilFileTest, FileLengthToString)
{
    // Sizes divide by 1024 per unit, with at most two decimals and no trailing zeros: 1100 / 1024
    // is 1.074 and reads as 1.07 KB.
    const std::pair<std::int64_t, const char*> cases[] = {
        { 0, "0 Bytes" },
        { 1023, "1023 Bytes" },
        { 1024, "1 KB" },
        { 1536, "1.5 KB" },
        { 1024 * 1024 - 1, "1024 KB" }, // 1023.999 rounds up at two decimals
        { 1024 * 1024, "1 MB" },
        { 1024LL * 1024 * 1024 * 3 / 2, "1.5 GB" },
        { 1024LL * 1024 * 1024 * 1024 * 2, "2 TB" },
        { 1100, "1.07 KB" },
    };
    for (const auto& [length, text] : cases)
        EXPECT_EQ(text, Vireo::UtilFile::FileLengthToString(length)) << length;
}

TEST(UtilFileTest, JsonObjectRoundTripAndFailures)
{
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "utilfile_json";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "settings.json").string();

    Vireo::UtilFile::SaveObjectToJson(Settings { 7, "키" }, path);
    EXPECT_EQ(Settings({ 7, "키" }), Vireo::UtilFile::LoadJsonToObject<Settings>(path));
    Vireo::UtilFile::SaveObjectToJson(Settings { 8, "b" }, path, false);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::string::npos, text.find('\n')) << "compact form: " << text;

    Engine::LogCapture capture;
    EXPECT_FALSE(Vireo::UtilFile::LoadJsonToObject<Settings>((dir / "missing.json").string()).has_value());
    EXPECT_EQ(0u, capture.Entries().size()) << "a missing file is silent";
    // The last two are valid JSON but not objects, and must fail just like text that does not
    // parse.
    for (const char* bad : { "{ not json", "null", "[1, 2]" })
    {
        {
            // The scope closes the file before it is loaded, so the new content is on disk.
            std::ofstream out(path, std::ios::trunc);
            out << bad;
        }
        capture.Clear();
        EXPECT_FALSE(Vireo::UtilFile::LoadJsonToObject<Settings>(path).has_value()) << bad;
        EXPECT_TRUE(capture.Contains("UtilFile.LoadObject( " + path + " ) - failed read json data",
                                     Engine::LogLevel::Error))
            << bad;
    }
    EXPECT_THROW(Vireo::UtilFile::SaveObjectToJson(Settings {}, (dir / "no/such/dir.json").string()),
                 std::runtime_error);
    std::filesystem::remove_all(dir);
}

TEST(UtilBytesTest, WordsAndBytes)
{
    using Vireo::UtilBytes;
    // The low word comes first. It must be joined without its sign: -1 contributes only 0xFFFF, or
    // it would overwrite the high word.
    static_assert(UtilBytes::MakeLong(-1, 1) == 0x1FFFF);
    EXPECT_EQ(static_cast<std::int32_t>(0xFFFF0001u), UtilBytes::MakeLong(1, -1));
    EXPECT_EQ(static_cast<std::int16_t>(0x5678), UtilBytes::LoWord(0x12345678));
    EXPECT_EQ(static_cast<std::int16_t>(0x1234), UtilBytes::HiWord(0x12345678));
    EXPECT_EQ(-1, UtilBytes::HiWord(-1));
    EXPECT_EQ(static_cast<std::int16_t>(0xFF01), UtilBytes::MakeWord(0x01, 0xFF));
    EXPECT_EQ(0x34, UtilBytes::LoByte(0x1234));
    EXPECT_EQ(0x12, UtilBytes::HiByte(0x1234));
    EXPECT_EQ(0xFF, UtilBytes::HiByte(-1));
    // In 0x00018000 the low word is negative as a 16-bit value, which makes it the case where an
    // extended sign would spoil the high half.
    for (std::int32_t v : { 0, -1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000u), 0x00018000 })
        EXPECT_EQ(v, UtilBytes::MakeLong(UtilBytes::LoWord(v), UtilBytes::HiWord(v))) << v;
}

} // namespace
