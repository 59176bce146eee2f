/*
 * Checks the CSV reader from single fields up to typed table reads. Text is split into lines,
 * lines into fields, and the result is turned into a grid addressed by column first. CSVData then
 * registers the header names and reads cells by line and column. Several expectations record
 * quirks that depend on the line endings, since a carriage return counts as an extra empty field
 * and the table drops its last column and last line.
 */
#include "lib/localisation/CSVReader.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

using Vireo::CSVData;
using Vireo::CSVReader;

namespace
{

struct SplitCase
{
    const char* name;
    std::string line;
    std::vector<std::string> fields;
};

// What the field expression gives for one line, doubled quotes already made single.
std::vector<std::string> Fields(const std::string& line)
{
    // Only the first line is returned, so the cases must not contain line feeds.
    auto lines = CSVReader::SplitLines(line);
    return lines.empty() ? std::vector<std::string> {} : lines[0];
}

} // namespace

TEST(CSVReaderTest, FieldSplitMatchesTheTableExpression)
{
    // A quoted section protects commas and carriage returns, but only if it is closed. Doubled
    // quotes become one everywhere, which is why an empty quoted field comes out as a single quote
    // character instead of an empty string.
    const std::vector<SplitCase> cases {
        { "plain", "a,b,c", { "a", "b", "c" } },
        { "empty line", "", {} },
        { "empty fields between", "a,,b", { "a", "", "b" } },
        { "leading empty field", ",a", { "", "a" } },
        { "only commas", ",,", { "", "" } },
        { "trailing comma adds nothing", "a,b,", { "a", "b" } },
        { "quoted comma", "\"a,b\",c", { "a,b", "c" } },
        { "doubled quote inside quotes", "\"say \"\"hi\"\"\",x", { "say \"hi\"", "x" } },
        { "doubled quote unquoted", "a\"\"b", { "a\"b" } },
        { "empty quoted field", "\"\",x", { "\"", "x" } },
        { "a field that is only a quote", "\",x", { "\"", "x" } },
        { "CR at the end adds an empty field", "a,b\r", { "a", "b", "" } },
        { "CR after trailing comma", "a,\r", { "a", "" } },
        { "CR alone", "\r", { "" } },
        { "CR inside a line splits there", "a\rb", { "a", "", "b" } },
        { "quoted CR stays", "\"a\rb\",c", { "a\rb", "c" } },
        { "unterminated quote is plain text", "\"abc,d", { "\"abc", "d" } },
        { "spaces are kept", " a , b ", { " a ", " b " } },
        { "text after closing quote", "\"a\"b,c", { "a", "b", "c" } },
        { "multi-byte text", "한국어,日本語", { "한국어", "日本語" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Fields(c.line), c.fields) << c.name;
}

TEST(CSVReaderTest, LinesSplitAtLineFeedsOnly)
{
    // The final line feed opens a third line with no fields, and each carriage return adds one
    // empty field to its line.
    auto lines = CSVReader::SplitLines("k,v\r\na,1\r\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (std::vector<std::string> { "k", "v", "" }));
    EXPECT_EQ(lines[1], (std::vector<std::string> { "a", "1", "" }));
    EXPECT_TRUE(lines[2].empty());
}

TEST(CSVReaderTest, GridIsWidestLineByLinesWithMissingCellsAbsent)
{
    // The first index is the column and the second the line, so "d" is at [0][1]. The third line
    // is the empty one after the last line feed; cells there hold no value, as opposed to an empty
    // string.
    auto grid = CSVReader::SplitCsvGrid("a,b,c\nd\n");
    ASSERT_EQ(grid.size(), 3u);
    ASSERT_EQ(grid[0].size(), 3u);
    EXPECT_EQ(grid[0][1], "d");
    EXPECT_FALSE(grid[1][1].has_value());
    EXPECT_FALSE(grid[0][2].has_value());
}

TEST(CSVReaderTest, CrLfTableIsReadWhole)
{
    CSVData table;
    ASSERT_TRUE(table.ParseCSV("KEY_TEXT,TEXT_ENG\r\nA,Apple\r\nB,Banana\r\n"));
    // Columns: the two headers; the carriage return's empty column is not registered.
    EXPECT_EQ(table.m_dicColIndex.size(), 2u);
    // The text splits into four lines, the last one empty, and the count is one less. Data lines
    // are therefore 1 and 2.
    EXPECT_EQ(table.GetLineCount(), 3);
    EXPECT_EQ(table.GetString(2, "TEXT_ENG"), "Banana");
}

TEST(CSVReaderTest, LineFeedOnlyTableLosesLastColumnAndUnterminatedLastRow)
{
    CSVData table;
    ASSERT_TRUE(table.ParseCSV("KEY_TEXT,TEXT_ENG\nA,Apple\nB,Banana"));
    // The last column is left unregistered whatever it holds. Without carriage returns there is no
    // empty column to give up, so TEXT_ENG is the one lost.
    EXPECT_EQ(table.m_dicColIndex.size(), 1u);
    EXPECT_TRUE(table.m_dicColIndex.contains("KEY_TEXT"));
    // Readers go through lines 1 .. count-1: "B" is never read.
    EXPECT_EQ(table.GetLineCount(), 2);
}

TEST(CSVReaderTest, ParseFailures)
{
    CSVData table;
    EXPECT_FALSE(table.ParseCSV(""));
    // The repeated header A makes the parse fail. The trailing comma and carriage return add one
    // empty last column, so the second A is not the column that gets dropped.
    EXPECT_FALSE(table.ParseCSV("A,B,A,\r\n"));
}

TEST(CSVReaderTest, TypedReadsAndTheirDefaults)
{
    Engine::LogCapture log;
    CSVData table;
    ASSERT_TRUE(table.ParseCSV("N,F,B,S\r\n12,2.5,TRUE,x\r\n,,false,\r\nzz,q,maybe,\r\n"));
    EXPECT_EQ(table.GetInt(1, "N"), 12);
    EXPECT_FLOAT_EQ(table.GetFloat(1, "F"), 2.5f);
    EXPECT_TRUE(table.GetBool(1, "B"));
    EXPECT_FALSE(table.GetBool(2, "B"));
    EXPECT_EQ(table.GetInt(2, "N", 7), 7);           // empty passes to the default
    EXPECT_EQ(table.GetInt(2, "N", 7, false), 7);    // empty not passed: a failed parse, logged
    EXPECT_EQ(table.GetInt(3, "N", 9), 9);
    EXPECT_EQ(table.GetLong(3, "N"), 0);
    EXPECT_FALSE(table.GetBool(3, "B"));
    // The table name is empty because the data came from a string and not from a file. The line
    // index counts the header as 0.
    EXPECT_TRUE(log.Contains("CSVData GetInt failed. table = [], ColIndex = [0], LineIndex = [2]"));
    EXPECT_TRUE(log.Contains("CSVData GetBool failed."));
    // An unknown column reads column 0, with the column message.
    EXPECT_EQ(table.GetColumnIndex("NOPE"), 0);
    EXPECT_TRUE(log.Contains("CSVData GetColumnIndex failed. table = [], ColName = [NOPE]"));
    // A column index past the end gives no value, unlike an unknown name, which falls back to
    // column 0.
    EXPECT_FALSE(table.GetString(1, 40).has_value());
}

TEST(CSVReaderTest, FileConstructorNamesThePathOnFailure)
{
    Engine::LogCapture log;
    // The constructor does not throw on a missing file; the failure shows in the empty path and
    // the log line.
    CSVData missing("/nonexistent/table.csv");
    EXPECT_TRUE(missing.tablePath().empty());
    EXPECT_TRUE(log.Contains("Error :/nonexistent/table.csv"));
}
