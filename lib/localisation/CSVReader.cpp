/*
 * Turns comma-separated text into a grid of cells and reads typed values out of it by line and
 * column. CSVReader cuts the text at line feeds, runs one compiled regular expression over each
 * line, reduces doubled quotes and turns the rows into columns. CSVData keeps that grid with a map
 * from header name to column index, so a parse has to come before the getters. The compiled
 * pattern is shared between threads, while the match context and its JIT stack belong to one
 * thread. The numeric and boolean getters log text they cannot read and return a fallback value.
 */
#include "lib/localisation/CSVReader.h"

#include "lib/core/DebugEmpty.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace Vireo
{

namespace
{

// Owns the compiled pattern and the numbers of its groups named x. Matching only reads it, so
// threads can share one object; it must not be copied, because the destructor frees the code.
struct CompiledPattern
{
    pcre2_code* code { nullptr };
    uint32_t groupX { 0 };
    std::vector<uint32_t> xGroups;

    CompiledPattern()
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // Same-named groups, explicit capture (only named groups capture), UTF-8 code points;
        // malformed UTF-8 is matched around rather than rejected.
        uint32_t options = PCRE2_DUPNAMES | PCRE2_NO_AUTO_CAPTURE | PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(CSVReader::kFieldPattern), PCRE2_ZERO_TERMINATED, options,
                             &error, &offset, nullptr);
        if (!code)
            throw std::logic_error("CSV field pattern does not compile");
        // The result can be ignored: where no JIT code was made, pcre2_match runs the interpreter.
        pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
        // The numbers of the groups named x.
        PCRE2_SPTR first = nullptr;
        PCRE2_SPTR last = nullptr;
        int entrySize = pcre2_substring_nametable_scan(code, reinterpret_cast<PCRE2_SPTR>("x"), &first, &last);
        if (entrySize < 0)
            throw std::logic_error("CSV field pattern has no group x");
        // An entry of the 8-bit name table starts with the group number in two bytes, high byte
        // first, so bytes 0 and 2 mean group 2. The last pointer is itself an entry, hence the
        // inclusive bound.
        for (PCRE2_SPTR entry = first; entry <= last; entry += entrySize)
            xGroups.push_back((uint32_t(entry[0]) << 8) | entry[1]);
    }
    ~CompiledPattern() { pcre2_code_free(code); }
};

const CompiledPattern& Pattern()
{
    // Built on the first call, and once only even if threads arrive together. If the constructor
    // throws, the next call tries again.
    static const CompiledPattern s_pattern;
    return s_pattern;
}

// A quoted field costs the JIT about 24 bytes of its stack per character, so the default
// 32 KiB ends a match at about 1,360 characters. Each thread gets a stack that grows up to
// 64 MiB (a field of some 2.5 million characters); past that the interpreter, whose frames are
// on the heap, takes the line.
struct MatchSetup
{
    pcre2_jit_stack* stack { pcre2_jit_stack_create(32 * 1024, 64 * 1024 * 1024, nullptr) };
    pcre2_match_context* context { pcre2_match_context_create(nullptr) };
    MatchSetup()
    {
        // If either allocation failed, nothing is assigned and matching goes on with the default
        // JIT stack; pcre2_match accepts a null context too.
        if (context && stack)
            pcre2_jit_stack_assign(context, nullptr, stack);
    }
    ~MatchSetup()
    {
        pcre2_match_context_free(context);
        pcre2_jit_stack_free(stack);
    }
};

MatchSetup& ThreadMatchSetup()
{
    // A JIT stack must not serve two matches at the same time, so every thread keeps its own and
    // reuses it from line to line.
    thread_local MatchSetup setup;
    return setup;
}

// Pairs are taken from left to right, so a run of four quotes becomes two and a run of three also
// becomes two. A single quote stays.
std::string UnDoubleQuotes(std::string text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        out.push_back(text[i]);
        if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"')
            ++i;
    }
    return out;
}

/// Length of the UTF-8 sequence starting at `c` (1 for a stray byte).
size_t CodePointLength(unsigned char c)
{
    if (c >= 0xF0 && c < 0xF8)
        return 4;
    // The four-byte leads are already handled, so this range holds 0xE0 to 0xEF (three bytes) and
    // 0xF8 to 0xFF, which start no sequence and count as one.
    if (c >= 0xE0)
        return c < 0xF0 ? 3 : 1;
    if (c >= 0xC0)
        return 2;
    return 1;
}

std::string Trim(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

// Accepts a number only if it fills the whole trimmed text: for an int, " 12 " gives 12, while
// "12a" and "3.5" fail. Out-of-range values fail as well. After a failure `out` may already hold
// the leading digits, so callers must not use it.
template <typename T>
bool ParseNumber(const std::string& text, T& out)
{
    std::string trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    const char* begin = trimmed.data();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over. A
    // lone plus leaves nothing to parse and fails.
    if (*begin == '+')
        ++begin;
    auto result = std::from_chars(begin, trimmed.data() + trimmed.size(), out);
    if (result.ec != std::errc() || result.ptr != trimmed.data() + trimmed.size())
        return false;
    // std::from_chars also reads "inf" and "nan"; those do not count as numbers here.
    if constexpr (std::is_floating_point_v<T>)
        return std::isfinite(out);
    return true;
}

} // namespace

std::vector<std::string> CSVReader::SplitFields(std::string_view line)
{
    const CompiledPattern& pattern = Pattern();
    std::vector<std::string> fields;
    // Sized from the pattern, so there is room for every group and a successful match returns the
    // highest matched group number plus one, never 0. The group test below relies on that.
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(pattern.code, nullptr), &pcre2_match_data_free);
    auto subject = reinterpret_cast<PCRE2_SPTR>(line.data());
    pcre2_match_context* context = ThreadMatchSetup().context;
    PCRE2_SIZE start = 0;
    // For "a,b" and a carriage return, the matches are "a,", then "b", then an empty one before
    // the carriage return: three fields. An empty line matches nothing and gives no fields, and a
    // comma at the very end of the line adds no empty field.
    while (start <= line.size())
    {
        int rc = pcre2_match(pattern.code, subject, line.size(), start, 0, match.get(), context);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
            rc = pcre2_match(pattern.code, subject, line.size(), start, PCRE2_NO_JIT, match.get(), context);
        // No match is the normal end of a line. Other errors are reported, and the fields found so
        // far are still returned.
        if (rc < 0)
        {
            if (rc != PCRE2_ERROR_NOMATCH)
            {
                PCRE2_UCHAR why[128] = {};
                pcre2_get_error_message(rc, why, sizeof why);
                Engine::Log::Report(Engine::LogLevel::Error,
                                    Engine::Format("CSVReader: a line of {0} bytes cannot be split after {1} fields ({2}); it begins '{3}'",
                                                   line.size(), fields.size(), reinterpret_cast<const char*>(why),
                                                   std::string(line.substr(0, 40))));
            }
            break;
        }
        PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.get());
        // Only one of the three alternatives takes part in a match; its group x is the field.
        std::string field;
        // Groups numbered rc or higher took no part in the match, and lower ones that took no part
        // are marked PCRE2_UNSET. If the third alternative matches, rc is 4 and groups 1 and 2 are
        // unset.
        for (uint32_t group : pattern.xGroups)
            if (int(group) < rc && ovector[2 * group] != PCRE2_UNSET)
            {
                field.assign(line.data() + ovector[2 * group], ovector[2 * group + 1] - ovector[2 * group]);
                break;
            }
        fields.push_back(std::move(field));
        // The whole match includes the optional comma, which the field does not: in "a,b" the
        // first match covers offsets 0 to 2 and its field 0 to 1.
        PCRE2_SIZE end = ovector[1];
        if (end == ovector[0])
        {
            // An empty match: go on one character further.
            if (end >= line.size())
                break;
            // Without this step the same empty match would be found again for ever. It covers a
            // whole code point, so the next search does not start inside one, and is cut to what
            // is left of the line.
            end += std::min(CodePointLength(static_cast<unsigned char>(line[end])), line.size() - end);
        }
        start = end;
    }
    return fields;
}

std::vector<std::vector<std::string>> CSVReader::SplitLines(std::string_view text)
{
    std::vector<std::vector<std::string>> lines;
    size_t begin = 0;
    while (true)
    {
        size_t end = text.find('\n', begin);
        std::string_view line = text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        auto fields = SplitFields(line);
        for (auto& field : fields)
            field = UnDoubleQuotes(std::move(field));
        lines.push_back(std::move(fields));
        // The check comes after the line is stored, so the text behind the last line feed counts
        // as a line even when empty: "a\nb\n" gives three lines. CSVData's line count builds on
        // this.
        if (end == std::string_view::npos)
            break;
        begin = end + 1;
    }
    return lines;
}

std::vector<std::vector<std::optional<std::string>>> CSVReader::SplitCsvGrid(std::string_view text)
{
    auto lines = SplitLines(text);
    size_t width = 0;
    for (const auto& line : lines)
        width = std::max(width, line.size());
    // Cells start out absent, and only those a line really has are filled. Lines "a,b" and "c"
    // give two columns, with grid[1][1] absent, which differs from a present but empty cell.
    std::vector<std::vector<std::optional<std::string>>> grid(width,
                                                              std::vector<std::optional<std::string>>(lines.size()));
    for (size_t y = 0; y < lines.size(); ++y)
        for (size_t x = 0; x < lines[y].size(); ++x)
            grid[x][y] = std::move(lines[y][x]);
    return grid;
}

CSVData::CSVData(const std::string& szTablePath)
{
    try
    {
        std::string text;
        if (!Engine::FileIO::ReadText(szTablePath, text) || !ParseCSV(text))
        {
            DebugEmpty::LogErrorFormat("Error :{0}", szTablePath);
            return;
        }
        // Stored only after a successful parse, so the path stays empty for a failed file and for
        // text handed straight to ParseCSV; log messages then show an empty table name.
        m_szTablePath = szTablePath;
    }
    catch (const std::exception& exception)
    {
        DebugEmpty::LogErrorFormat("Error :{0}, {1}", szTablePath, exception.what());
    }
}

bool CSVData::ParseCSV(std::string_view szCSV)
{
    // Everything from an earlier parse goes first, so the object can be reused.
    m_dicColIndex.clear();
    m_szGrid.clear();
    m_iLineCount = 0;
    if (szCSV.empty())
        return false;
    m_szGrid = CSVReader::SplitCsvGrid(szCSV);
    // The grid's last column is not registered (the tables end every line in a carriage
    // return, whose empty field is that column).
    for (int x = 0; x + 1 < static_cast<int>(m_szGrid.size()); ++x)
    {
        // A header line shorter than the widest line lacks some cells, and those count as empty
        // names. Two of them among the registered columns are a repeated header and fail the
        // table.
        std::string header = m_szGrid[x][0].value_or(std::string());
        if (!m_dicColIndex.emplace(header, x).second)
        {
            // No name lookup may work on a half-filled map. The line count is still 0, so loops
            // over the rows do not run, though the grid itself stays filled.
            m_dicColIndex.clear();
            return false;
        }
    }
    m_iLineCount = m_szGrid.empty() ? 0 : static_cast<int>(m_szGrid[0].size()) - 1;
    return true;
}

std::string CSVData::TableName() const { return m_szTablePath; }

int CSVData::GetColumnIndex(const std::string& szColName) const
{
    // The success flag is dropped here; a caller that must tell a missing name from column 0 uses
    // TryParseColumnIndex.
    int index = 0;
    TryParseColumnIndex(szColName, index);
    return index;
}

bool CSVData::TryParseColumnIndex(const std::string& szColName, int& index) const
{
    auto it = m_dicColIndex.find(szColName);
    if (it == m_dicColIndex.end())
    {
        DebugEmpty::LogErrorFormat("CSVData GetColumnIndex failed. table = [{0}], ColName = [{1}]", TableName(),
                                   szColName);
        index = 0;
        return false;
    }
    index = it->second;
    return true;
}

std::optional<std::string> CSVData::GetString(int iLineIndex, const std::string& szColName) const
{
    return GetString(iLineIndex, GetColumnIndex(szColName));
}

std::optional<std::string> CSVData::GetString(int iLineIndex, int iColIndex) const
{
    // The column is checked before its size is read for the line check. An index outside the grid
    // and a cell its line does not have both give nullopt.
    if (iColIndex < 0 || iColIndex >= static_cast<int>(m_szGrid.size()) || iLineIndex < 0 ||
        iLineIndex >= static_cast<int>(m_szGrid[iColIndex].size()))
        return std::nullopt;
    return m_szGrid[iColIndex][iLineIndex];
}

int CSVData::GetInt(int iLineIndex, const std::string& szColName, int iDefault, bool bPassEmpty) const
{
    return GetInt(iLineIndex, GetColumnIndex(szColName), iDefault, bPassEmpty);
}

int CSVData::GetInt(int iLineIndex, int iColIndex, int iDefault, bool bPassEmpty) const
{
    auto cell = GetString(iLineIndex, iColIndex);
    // An absent or empty cell gives the default without a log entry when bPassEmpty is set. A cell
    // of blanks is not empty: it goes to ParseNumber, fails there and is logged.
    if (bPassEmpty && (!cell || cell->empty()))
        return iDefault;
    int value = 0;
    if (cell && ParseNumber(*cell, value))
        return value;
    DebugEmpty::LogErrorFormat("CSVData GetInt failed. table = [{0}], ColIndex = [{1}], LineIndex = [{2}]",
                               TableName(), iColIndex, iLineIndex);
    return iDefault;
}

float CSVData::GetFloat(int iLineIndex, const std::string& szColName, float fDefault, bool bPassEmpty) const
{
    return GetFloat(iLineIndex, GetColumnIndex(szColName), fDefault, bPassEmpty);
}

// Follows the same steps as the int getter; "nan" and "inf" are logged and give the default.
float CSVData::GetFloat(int iLineIndex, int iColIndex, float fDefault, bool bPassEmpty) const
{
    auto cell = GetString(iLineIndex, iColIndex);
    if (bPassEmpty && (!cell || cell->empty()))
        return fDefault;
    float value = 0;
    if (cell && ParseNumber(*cell, value))
        return value;
    DebugEmpty::LogErrorFormat("CSVData GetFloat failed. table = [{0}], ColIndex = [{1}], LineIndex = [{2}]",
                               TableName(), iColIndex, iLineIndex);
    return fDefault;
}

// Has no quiet default: an empty cell is logged and gives 0, just like text that is no number.
long long CSVData::GetLong(int iLineIndex, const std::string& szColName) const
{
    auto cell = GetString(iLineIndex, szColName);
    long long value = 0;
    if (cell && ParseNumber(*cell, value))
        return value;
    DebugEmpty::LogErrorFormat("CSVData GetLong failed. table = [{0}], ColName = [{1}], LineIndex = [{2}]", TableName(),
                               szColName, iLineIndex);
    return 0;
}

double CSVData::GetDouble(int iLineIndex, const std::string& szColName) const
{
    auto cell = GetString(iLineIndex, szColName);
    double value = 0;
    if (cell && ParseNumber(*cell, value))
        return value;
    DebugEmpty::LogErrorFormat("CSVData GetDouble failed. table = [{0}], ColName = [{1}], LineIndex = [{2}]",
                               TableName(), szColName, iLineIndex);
    return 0;
}

bool CSVData::GetBool(int iLineIndex, const std::string& szColName) const
{
    auto cell = GetString(iLineIndex, szColName);
    if (cell)
    {
        // Blanks around the word and its case do not matter, so " TRUE " is true. Other texts, "1"
        // among them, are logged and read as false.
        std::string lower = Trim(*cell);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        if (lower == "true")
            return true;
        if (lower == "false")
            return false;
    }
    DebugEmpty::LogErrorFormat("CSVData GetBool failed. table = [{0}], ColName = [{1}], LineIndex = [{2}]", TableName(),
                               szColName, iLineIndex);
    return false;
}

} // namespace Vireo
