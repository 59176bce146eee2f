#include "tools/localisation/MergeTables.h"

#include "lib/localisation/CSVReader.h"
#include "platform/file/FileIO.h"

#include <algorithm>
#include <map>

namespace Tools
{

namespace fs = std::filesystem;

namespace
{

std::string Quote(const std::string& field)
{
    // Quoted only when it must be: the reader's expression takes a bare field up to a comma,
    // and a field beginning with a quote or holding one reads back right only when quoted.
    bool needs = field.find_first_of(",\"") != std::string::npos || field.empty();
    if (!needs)
        return field;
    if (field.empty())
        return {};
    std::string out = "\"";
    for (char c : field)
    {
        out.push_back(c);
        if (c == '"')
            out.push_back('"');
    }
    out.push_back('"');
    return out;
}

} // namespace

bool ReadSourceTable(const std::string& text, const std::string& fileName, std::vector<TableRow>& rows,
                     std::string& error)
{
    std::string body = text;
    if (body.starts_with("\xEF\xBB\xBF"))
        body = body.substr(3);
    int lineNumber = 0;
    size_t begin = 0;
    bool headerSeen = false;
    while (begin <= body.size())
    {
        size_t end = body.find('\n', begin);
        std::string line = body.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        begin = end == std::string::npos ? body.size() + 1 : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        auto where = [&] { return fileName + ":" + std::to_string(lineNumber) + ": "; };
        if (line.find('\r') != std::string::npos)
        {
            error = where() + "a carriage return inside a line (write a line break as \\n)";
            return false;
        }
        auto fields = Vireo::CSVReader::SplitLines(line).front();
        // A trailing empty field leaves no trace in the expression's split.
        if (!line.empty() && line.back() == ',' && fields.size() + 1 == kTableHeader.size())
            fields.emplace_back();
        if (!headerSeen)
        {
            if (fields != kTableHeader)
            {
                error = where() + "the header must be KEY_TEXT,TEXT_KOR,TEXT_ENG,TEXT_CHI_CAN,TEXT_CHI_BUN,TEXT_JAP";
                return false;
            }
            headerSeen = true;
            continue;
        }
        if (fields.size() != kTableHeader.size())
        {
            error = where() + "a row has " + std::to_string(fields.size()) + " fields, not " +
                    std::to_string(kTableHeader.size()) + " (quote a field that holds a comma)";
            return false;
        }
        rows.push_back({ std::move(fields), fileName, lineNumber });
    }
    if (!headerSeen)
    {
        error = fileName + ": no header";
        return false;
    }
    return true;
}

std::string WriteTable(const std::vector<TableRow>& rows)
{
    std::string out;
    auto writeLine = [&out](const std::vector<std::string>& cells) {
        for (size_t i = 0; i < cells.size(); ++i)
        {
            if (i)
                out.push_back(',');
            out += Quote(cells[i]);
        }
        // Every line ends in CR LF: the reader's last, unregistered column is the CR's empty field.
        out += "\r\n";
    };
    writeLine(kTableHeader);
    for (const auto& row : rows)
        writeLine(row.cells);
    return out;
}

bool MergeLocalisation(const fs::path& sourceDir, const fs::path& output, std::string& error)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(sourceDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".csv")
            files.push_back(entry.path());
    if (ec)
    {
        error = sourceDir.string() + ": " + ec.message();
        return false;
    }
    std::sort(files.begin(), files.end());
    std::vector<TableRow> rows;
    std::map<std::string, const TableRow*> seen;
    for (const auto& file : files)
    {
        std::string text, why;
        if (!Engine::FileIO::ReadText(file, text, &why))
        {
            error = file.string() + ": cannot be read (" + why + ")";
            return false;
        }
        if (!ReadSourceTable(text, file.filename().string(), rows, error))
            return false;
    }
    for (const auto& row : rows)
    {
        const std::string& key = row.cells[0];
        if (key.empty())
        {
            error = row.file + ":" + std::to_string(row.line) + ": a row without a key";
            return false;
        }
        auto [it, added] = seen.emplace(key, &row);
        if (!added)
        {
            error = row.file + ":" + std::to_string(row.line) + ": the key '" + key + "' is already in " +
                    it->second->file + ":" + std::to_string(it->second->line);
            return false;
        }
    }
    std::string table = WriteTable(rows);
    std::string old;
    if (Engine::FileIO::ReadText(output, old) && old == table)
        return true;
    Engine::FileIO::WriteError written;
    if (!Engine::FileIO::WriteAtomic(output, table, &written))
    {
        error = written.text;
        return false;
    }
    return true;
}

} // namespace Tools
