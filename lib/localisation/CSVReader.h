#pragma once
// Comma-separated tables (the localisation and banned-word tables). The field split is the
// one regular expression the tables were always read with, quirks included: see SplitCsvGrid.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo
{

class CSVReader
{
public:
    /// The field pattern: an empty field before a comma or line end, a quoted field (doubled
    /// quotes inside), or a run of other characters; then one optional comma.
    static constexpr const char* kFieldPattern = R"re((((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?))re";

    /// Splits `text` into lines at each line feed (a carriage return stays on its line) and
    /// each line into the fields the pattern matches; after an empty match the search goes on
    /// one character further. Doubled quotes in a field become one. Result: [line][field].
    static std::vector<std::vector<std::string>> SplitLines(std::string_view text);
    /// The fields of one line (no line feed inside), doubled quotes left as they are.
    static std::vector<std::string> SplitFields(std::string_view line);

    /// The grid indexed [column][line]: as wide as the widest line, one row per line; a cell a
    /// line does not have is absent.
    static std::vector<std::vector<std::optional<std::string>>> SplitCsvGrid(std::string_view text);
};

class CSVData
{
public:
    CSVData() = default;
    /// Reads the file and parses it; logs "Error :{path}" on failure.
    explicit CSVData(const std::string& szTablePath);

    /// False for an empty text or a repeated header cell.
    bool ParseCSV(std::string_view szCSV);

    /// The last grid line index: readers go through lines 1 .. GetLineCount() - 1.
    int GetLineCount() const { return m_iLineCount; }
    int GetColumnCount() const { return static_cast<int>(m_szGrid.size()); }

    /// The registered index; 0 (logged) when the name is not a column.
    int GetColumnIndex(const std::string& szColName) const;
    bool TryParseColumnIndex(const std::string& szColName, int& index) const;

    std::optional<std::string> GetString(int iLineIndex, const std::string& szColName) const;
    std::optional<std::string> GetString(int iLineIndex, int iColIndex) const;

    int GetInt(int iLineIndex, const std::string& szColName, int iDefault = 0, bool bPassEmpty = true) const;
    int GetInt(int iLineIndex, int iColIndex, int iDefault = 0, bool bPassEmpty = true) const;
    float GetFloat(int iLineIndex, const std::string& szColName, float fDefault = 0, bool bPassEmpty = true) const;
    float GetFloat(int iLineIndex, int iColIndex, float fDefault = 0, bool bPassEmpty = true) const;
    long long GetLong(int iLineIndex, const std::string& szColName) const;
    double GetDouble(int iLineIndex, const std::string& szColName) const;
    bool GetBool(int iLineIndex, const std::string& szColName) const;

    const std::string& tablePath() const { return m_szTablePath; }

    std::map<std::string, int> m_dicColIndex;
    std::vector<std::vector<std::optional<std::string>>> m_szGrid;
    std::string m_szTablePath;
    int m_iLineCount { 0 };

private:
    std::string TableName() const;
};

} // namespace Vireo
