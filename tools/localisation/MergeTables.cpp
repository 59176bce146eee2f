/*
 * Merges the source text tables of one folder into a single CSV table. MergeLocalisation drives
 * the work: it reads the files in sorted order through ReadSourceTable into one shared row list,
 * refuses empty and repeated keys, and can have CheckSceneTexts look up the texts of scene and
 * template files among those keys. WriteTable then turns the rows back into text. The output is
 * touched last, after every check has passed, and each row carries its file and line so that a
 * late check can still name its source.
 */
#include "tools/localisation/MergeTables.h"

#include "lib/localisation/CSVReader.h"
#include "platform/file/FileIO.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace Tools
{

namespace fs = std::filesystem;

namespace
{

// Doubles each quote inside a quoted field: say "hi", you becomes "say ""hi"", you". An empty
// field is written as nothing at all, so the cells K, empty, x give K,,x.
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

// Appends to rows without clearing it, so one list can gather several files. Rows read before a
// bad line stay in the list when this returns false.
bool ReadSourceTable(const std::string& text, const std::string& fileName, std::vector<TableRow>& rows,
                     std::string& error)
{
    std::string body = text;
    // A UTF-8 byte order mark would otherwise become part of the first header name and make the
    // header test fail.
    if (body.starts_with("\xEF\xBB\xBF"))
        body = body.substr(3);
    int lineNumber = 0;
    size_t begin = 0;
    bool headerSeen = false;
    // The bound is <= so that a final line without a line feed is read, and the last pass sets
    // begin to size + 1 to stop. For "a\nb", size 3, begin goes 0, 2, 4. A text ending in a line
    // feed gives one more empty line, which is skipped as blank.
    while (begin <= body.size())
    {
        size_t end = body.find('\n', begin);
        std::string line = body.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        begin = end == std::string::npos ? body.size() + 1 : end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines are skipped after the count has gone up, so reported line numbers match what
        // an editor shows.
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        auto where = [&] { return fileName + ":" + std::to_string(lineNumber) + ": "; };
        // The carriage return of a CR LF ending is already gone, so one found here lies within the
        // row. Lines are cut at each line feed before fields are split, so a quoted field cannot
        // span two lines either.
        if (line.find('\r') != std::string::npos)
        {
            error = where() + "a carriage return inside a line (write a line break as \\n)";
            return false;
        }
        // For K,a,b,c,d, the split may yield five fields; the final comma shows that a sixth,
        // empty one was meant, and it is put back below so the row passes the width test.
        auto fields = Vireo::CSVReader::SplitLines(line).front();
        // A trailing empty field leaves no trace in the expression's split.
        if (!line.empty() && line.back() == ',' && fields.size() + 1 == kTableHeader.size())
            fields.emplace_back();
        if (!headerSeen)
        {
            // Names and order must both match, since later code finds a column by position alone,
            // with the key in cell 0.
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

// Writes one header however many source files the rows came from; with no rows the result is the
// header line alone.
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

namespace
{

// Walks a scene or template document: objects carry "name", "components" and "children".
bool CheckObject(const nlohmann::json& object, const std::set<std::string>& keys, const std::string& file,
                 std::string& error)
{
    if (!object.is_object())
        return true;
    if (auto components = object.find("components"); components != object.end() && components->is_array())
    {
        // Both components are gathered before any text is checked, because the Engine.UIText may
        // come before or after the localised one in the array. If a type occurs twice, the later
        // one counts.
        const nlohmann::json* localised = nullptr;
        std::string shown;
        for (const auto& component : *components)
        {
            if (!component.is_object())
                continue;
            const std::string type = component.value("type", std::string());
            const nlohmann::json fields = component.value("fields", nlohmann::json::object());
            if (type == "Vireo.UILocalizedText")
                localised = &component;
            else if (type == "Engine.UIText" && fields.is_object())
                shown = fields.value("m_text", std::string());
        }
        if (localised)
        {
            const nlohmann::json fields = localised->value("fields", nlohmann::json::object());
            std::vector<std::string> ids;
            std::string id = fields.is_object() ? fields.value("m_textID", std::string()) : std::string();
            // The component's own identifier wins. With an empty m_textID and an m_text of
            // SHOP_TITLE, the key looked up is SHOP_TITLE.
            ids.push_back(id.empty() ? shown : id);
            if (fields.is_object())
                ids.push_back(fields.value("m_szFormat", std::string()));
            // Empty entries are passed over, so an object with neither an identifier nor a format
            // is accepted.
            for (const auto& text : ids)
                if (!text.empty() && !keys.contains(text))
                {
                    error = file + ": object '" + object.value("name", std::string("?")) + "': the text '" + text +
                            "' has no row in the localisation tables";
                    return false;
                }
        }
    }
    // One walk serves the document's top level and nested objects alike, by trying all three list
    // names on each. It goes depth first and stops at the first text without a row, leaving that
    // message in error.
    for (const char* list : { "children", "objects", "roots" })
        if (auto children = object.find(list); children != object.end() && children->is_array())
            for (const auto& child : *children)
                if (!CheckObject(child, keys, file, error))
                    return false;
    return true;
}

} // namespace

bool CheckSceneTexts(const fs::path& resourcesDir, const std::vector<std::string>& keyList, std::string& error)
{
    const std::set<std::string> keys(keyList.begin(), keyList.end());
    std::error_code ec;
    std::vector<fs::path> files;
    // The error_code overloads report a missing or unreadable folder through ec instead of
    // throwing. The loop also ends on such an error, so ec is tested after it to tell failure from
    // a finished walk.
    for (auto it = fs::recursive_directory_iterator(resourcesDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
    {
        const std::string name = it->path().filename().string();
        // Compares the end of the file name because path::extension() would give just ".json" for
        // both kinds.
        if (it->is_regular_file(ec) && (name.ends_with(".scene.json") || name.ends_with(".template.json")))
            files.push_back(it->path());
    }
    if (ec)
    {
        error = resourcesDir.string() + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the same file be reported first on every run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
    {
        std::string text;
        if (!Engine::FileIO::ReadText(file, text))
            continue; // unreadable: the scene loader names it
        // With exceptions turned off, a syntax error yields a discarded value, tested on the next
        // line.
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded())
            continue; // the scene loader names files that do not parse
        if (!CheckObject(json, keys, fs::relative(file, resourcesDir).generic_string(), error))
            return false;
    }
    return true;
}

bool MergeLocalisation(const fs::path& sourceDir, const fs::path& output, std::string& error, const fs::path& resourcesDir)
{
    std::error_code ec;
    std::vector<fs::path> files;
    // Looks at this folder alone, not at folders below it.
    for (const auto& entry : fs::directory_iterator(sourceDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".csv")
            files.push_back(entry.path());
    if (ec)
    {
        error = sourceDir.string() + ": " + ec.message();
        return false;
    }
    // This order decides the order of rows in the merged table, so the same sources give the same
    // text on any machine.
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
    // Runs after all files are read because seen keeps pointers into rows, and a push_back that
    // reallocates would leave them dangling. Cell 0 exists in each row, as ReadSourceTable accepts
    // only full-width rows.
    for (const auto& row : rows)
    {
        const std::string& key = row.cells[0];
        if (key.empty())
        {
            error = row.file + ":" + std::to_string(row.line) + ": a row without a key";
            return false;
        }
        // emplace leaves an existing entry in place, so for a repeated key it->second is the
        // earlier row and the message can name both places.
        auto [it, added] = seen.emplace(key, &row);
        if (!added)
        {
            error = row.file + ":" + std::to_string(row.line) + ": the key '" + key + "' is already in " +
                    it->second->file + ":" + std::to_string(it->second->line);
            return false;
        }
    }
    if (!resourcesDir.empty())
    {
        std::vector<std::string> keys;
        for (const auto& row : rows)
            keys.push_back(row.cells[0]);
        if (!CheckSceneTexts(resourcesDir, keys, error))
            return false;
    }
    std::string table = WriteTable(rows);
    std::string old;
    // An unchanged table is left alone, so its modification time does not move. If the old file
    // cannot be read, for instance on a first run, the table is written.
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
