/*
 * Tests the tool that merges the localisation CSV files into one table, and then checks the game's
 * own texts against their rows. The merge tests write small sources to a temporary folder and read
 * the merged table back through the localiser, so writer and reader are tested together. The
 * shipped-content tests read the repository's tables, collect text identifiers from scenes,
 * templates and C++ sources, and demand a row for each. They depend on the source tree being
 * present at PLUME_SOURCE_DIR when the tests run.
 */
#include "lib/localisation/StringLocalizer.h"
#include "tools/localisation/MergeTables.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <set>

namespace fs = std::filesystem;

namespace
{

// Binary mode keeps the line endings exactly as given, which matters because the sources here mix
// plain and carriage-return endings on purpose.
void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Also reads in binary, so the check for "\r\n" at the end of the merged table sees the real
// bytes. A file that can't be opened reads as empty text.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Six columns, the key and five languages. The merge insists on this header, and each row must
// have the same number of fields.
const char* kHeader = "KEY_TEXT,TEXT_KOR,TEXT_ENG,TEXT_CHI_CAN,TEXT_CHI_BUN,TEXT_JAP\n";

} // namespace

TEST(LocalisationMergeTest, MergedTableReadsBackEveryCellAsWritten)
{
    PlumeTest::TempFolder folder;
    // The cells cover the quoting rules: a comma inside quotes, a cell that starts and ends with a
    // quote, doubled quotes in a cell that isn't quoted, and a cell holding a single quote mark,
    // written as four.
    WriteText(folder / "src/a.csv", std::string(kHeader) +
                                        "A,가,\"Hello, world\",甲,甲,あ\n"
                                        "Q,\"\"\"인용\"\"\",Say \"\"hi\"\",乙,乙,\"\"\"\"\n");
    // The cell holds a backslash and an n, two characters that the localiser turns into a real
    // line break. The blank line at the end must not count as a short row.
    WriteText(folder / "src/b.csv", std::string(kHeader) + "B,나,Line\\nbreak,丙,丙,い\r\n\r\n");
    std::string error;
    ASSERT_TRUE(Tools::MergeLocalisation(folder / "src", folder / "out/table.csv", error)) << error;
    std::string table = ReadText(folder / "out/table.csv");
    EXPECT_TRUE(table.ends_with("\r\n"));

    std::unordered_map<std::string, std::string> texts;
    ASSERT_TRUE(Vireo::StringLocalizer::ParseTable(table, texts, "TEXT_ENG"));
    EXPECT_EQ(texts["A"], "Hello, world");
    EXPECT_EQ(texts["Q"], "Say \"hi\"");
    EXPECT_EQ(texts["B"], "Line\nbreak");
    // The map is reused from the English pass, so the Korean text of Q must replace the value
    // already stored there.
    ASSERT_TRUE(Vireo::StringLocalizer::ParseTable(table, texts, "TEXT_KOR"));
    EXPECT_EQ(texts["Q"], "\"인용\"");
    ASSERT_TRUE(Vireo::StringLocalizer::ParseTable(table, texts, "TEXT_JAP"));
    EXPECT_EQ(texts["Q"], "\"");
}

TEST(LocalisationMergeTest, RefusesBrokenSources)
{
    struct Case
    {
        const char* name;
        std::string a;
        std::string b;
        const char* message;
    };
    const std::vector<Case> cases {
        { "repeated key", std::string(kHeader) + "A,1,2,3,4,5\n", std::string(kHeader) + "B,1,2,3,4,5\nA,1,2,3,4,5\n",
          "b.csv:3: the key 'A' is already in a.csv:2" },
        { "wrong header", "KEY_TEXT,TEXT_ENG\nA,x\n", std::string(kHeader), "a.csv:1: the header must be" },
        { "unquoted comma", std::string(kHeader) + "A,1,2,3,4,5,6\n", std::string(kHeader), "a.csv:2: a row has 7 fields" },
        { "missing field", std::string(kHeader) + "A,1,2,3\n", std::string(kHeader), "a.csv:2: a row has 4 fields" },
    };
    for (const auto& c : cases)
    {
        PlumeTest::TempFolder folder;
        WriteText(folder / "src/a.csv", c.a);
        WriteText(folder / "src/b.csv", c.b);
        std::string error;
        EXPECT_FALSE(Tools::MergeLocalisation(folder / "src", folder / "out.csv", error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        // A refused merge must leave no table behind, so that a partial one can't be mistaken for
        // a good one.
        EXPECT_FALSE(fs::exists(folder / "out.csv")) << c.name;
    }
}

// The shipped content: every row complete, and every identifier the game shows has a row.
class ShippedLocalisationTest : public ::testing::Test
{
protected:
    static fs::path Source() { return fs::path(PLUME_SOURCE_DIR); }

    static std::vector<Tools::TableRow> Rows()
    {
        // Rows of all tables are gathered in one vector. The check below is an EXPECT because an
        // ASSERT can't be used in a function that returns a value, so the remaining files are
        // still read after a bad one.
        std::vector<Tools::TableRow> rows;
        for (const auto& entry : fs::directory_iterator(Source() / "content/localisation"))
            if (entry.path().extension() == ".csv")
            {
                std::string error;
                EXPECT_TRUE(Tools::ReadSourceTable(ReadText(entry.path()), entry.path().filename().string(), rows, error))
                    << error;
            }
        return rows;
    }

    /// Identifiers that scenes and templates show: the localised texts' ids and formats, or
    /// the design-time text of their widget.
    static void CollectFromJson(const nlohmann::json& node, const std::string& file, std::map<std::string, std::string>& ids)
    {
        // Walks the whole document, treating any object with a "components" array as a scene
        // object and then descending into every member. Nested children are therefore found at any
        // depth, and plain values end the descent.
        if (node.is_object())
        {
            if (auto components = node.find("components"); components != node.end() && components->is_array())
            {
                // These three belong to one object and are judged only after all its components
                // are read, because the text widget may stand before or after the localising
                // component.
                std::string widgetText;
                bool localised = false;
                std::string id;
                for (const auto& component : *components)
                {
                    std::string type = component.value("type", "");
                    const auto fields = component.value("fields", nlohmann::json::object());
                    if (type.ends_with("UIText"))
                        widgetText = fields.value("m_text", "");
                    if (type.ends_with("UILocalizedText"))
                    {
                        localised = true;
                        id = fields.value("m_textID", "");
                        // A format is an identifier of its own, so it is recorded besides the text
                        // id. Since emplace keeps the first entry, each identifier is reported
                        // with the first file that showed it.
                        if (std::string format = fields.value("m_szFormat", ""); !format.empty())
                            ids.emplace(format, file);
                    }
                }
                // With an id, the id is recorded. Without one, the widget's own text serves as the
                // identifier: an empty id beside the text "OK" records "OK". If both are empty
                // there is nothing to look up.
                if (localised && (id.empty() ? !widgetText.empty() : true))
                    ids.emplace(id.empty() ? widgetText : id, file);
            }
            for (const auto& [key, value] : node.items())
                CollectFromJson(value, file, ids);
        }
        else if (node.is_array())
        {
            for (const auto& value : node)
                CollectFromJson(value, file, ids);
        }
    }

    /// Identifiers passed as literals to the calls that show a text by identifier. Text
    /// identifiers are upper-case words (plus the two the popups use by default).
    static void CollectFromCode(const fs::path& file, std::map<std::string, std::string>& ids)
    {
        // The second group runs to the last closing bracket before the next semicolon, across line
        // breaks, so nested calls are included: ShowPopup(Make("OK"), 1); yields Make("OK"), 1. A
        // new function that shows text by identifier has to be added to this list to be scanned.
        static const std::regex call(
            R"((SetLocalizedText\w*|SetTextID|GetLocalizedString|ShowPopup|OpenPopup|InitUIHandle|InitPopupSingle|OpenOkPopUp|CreatePopup|SetRewardText)\s*\(([^;]*)\))");
        static const std::regex literal("\"([^\"\\\\]*)\"");
        // Keeps "OK" and "BAG_FULL" but drops ordinary words such as "Title", which are object
        // names or plain text among the arguments.
        static const std::regex identifier("^[A-Z][A-Z0-9_]*$|^Notice$");
        std::string text = ReadText(file);
        for (auto it = std::sregex_iterator(text.begin(), text.end(), call); it != std::sregex_iterator(); ++it)
        {
            // Copied to a named string because the inner iterator points into it and needs it to
            // live through the loop, as the outer one does with the file's text.
            std::string args = (*it)[2];
            for (auto lit = std::sregex_iterator(args.begin(), args.end(), literal); lit != std::sregex_iterator(); ++lit)
            {
                std::string value = (*lit)[1];
                if (std::regex_match(value, identifier))
                    ids.emplace(value, file.lexically_relative(Source()).string());
            }
        }
    }
};

TEST_F(ShippedLocalisationTest, EveryRowHasEveryLanguage)
{
    auto rows = Rows();
    // Without this check an empty list of rows would pass, since the loop below would have nothing
    // to test.
    ASSERT_FALSE(rows.empty());
    for (const auto& row : rows)
        for (size_t i = 0; i < row.cells.size(); ++i)
            EXPECT_FALSE(row.cells[i].empty()) << row.file << ":" << row.line << ": the cell " << Tools::kTableHeader[i]
                                               << " of '" << row.cells[0] << "' is empty";
}

TEST_F(ShippedLocalisationTest, EveryIdentifierTheGameShowsHasARow)
{
    // Only the first cell, the key, matters here; the test above looks at the translations.
    std::set<std::string> keys;
    for (const auto& row : Rows())
        keys.insert(row.cells[0]);

    std::map<std::string, std::string> used; // identifier -> where
    // Scenes and templates are searched in all subfolders and recognised by their double endings,
    // so other JSON files in the content are left out.
    for (const auto& entry : fs::recursive_directory_iterator(Source() / "content"))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && (name.ends_with(".scene.json") || name.ends_with(".template.json")))
        {
            auto json = nlohmann::json::parse(ReadText(entry.path()), nullptr, false);
            CollectFromJson(json, entry.path().lexically_relative(Source()).string(), used);
        }
    }
    // Headers are scanned along with the sources, as inline functions and default arguments may
    // hold identifiers too.
    for (const char* folder : { "game", "lib" })
        for (const auto& entry : fs::recursive_directory_iterator(Source() / folder))
            if (entry.is_regular_file() && (entry.path().extension() == ".cpp" || entry.path().extension() == ".h"))
                CollectFromCode(entry.path(), used);
    // The popups' own labels must be among them: the scan must not come back empty.
    EXPECT_TRUE(used.contains("OK"));
    EXPECT_TRUE(used.contains("CANCEL"));
    // Every missing identifier is reported with the place it was found, so one run lists all the
    // rows still to be added.
    for (const auto& [id, where] : used)
        EXPECT_TRUE(keys.contains(id)) << where << " shows '" << id << "', which has no row in content/localisation";
}
