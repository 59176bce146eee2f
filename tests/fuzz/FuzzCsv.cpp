// The table reader: any bytes split without a crash, and the split keeps its promises: the
// grid is as wide as the widest line, has one row per line feed plus one, and a parse that
// succeeds registers distinct headers below the last column.
#include "lib/localisation/CSVReader.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto lines = Vireo::CSVReader::SplitLines(text);
    if (lines.size() != size_t(std::count(text.begin(), text.end(), '\n')) + 1)
        std::abort();
    size_t width = 0;
    for (const auto& line : lines)
        width = std::max(width, line.size());
    auto grid = Vireo::CSVReader::SplitCsvGrid(text);
    if (grid.size() != width)
        std::abort();
    for (const auto& column : grid)
        if (column.size() != lines.size())
            std::abort();
    Vireo::CSVData table;
    if (table.ParseCSV(text))
    {
        if (table.m_dicColIndex.size() + 1 != std::max<size_t>(grid.size(), 1))
            std::abort();
        for (int line = 0; line <= table.GetLineCount() + 1; ++line)
            (void)table.GetInt(line, "KEY_TEXT"), (void)table.GetString(line, 0);
    }
    return 0;
}
