#pragma once
// The content build's text-table step: the game has one localisation table, written in several
// source files (content/localisation/*.csv, one per area) so that authors do not collide. This
// merges them, in file-name order, into the one table the game reads.
#include <filesystem>
#include <string>
#include <vector>

namespace Tools
{

/// The header every source file starts with.
inline const std::vector<std::string> kTableHeader { "KEY_TEXT", "TEXT_KOR", "TEXT_ENG",
                                                     "TEXT_CHI_CAN", "TEXT_CHI_BUN", "TEXT_JAP" };

struct TableRow
{
    std::vector<std::string> cells;
    std::string file;
    int line { 0 };
};

/// Reads one source file's rows (header checked, blank lines skipped). False with
/// "file:line: reason" for a wrong header, a row of the wrong width or a field with a carriage return.
bool ReadSourceTable(const std::string& text, const std::string& fileName, std::vector<TableRow>& rows,
                     std::string& error);

/// The table text the game reads: header and rows, every field quoted where it needs it and
/// every line, the last one included, ended with CR LF.
std::string WriteTable(const std::vector<TableRow>& rows);

/// Merges every *.csv of `sourceDir` into `output` (written only when its text changes).
/// Fails on a key that two rows share, naming both places. With `resourcesDir`, also fails
/// (writing nothing) on a text identifier a scene or template file shows with no row
/// (CheckSceneTexts): a source table left out would otherwise show bare identifiers.
bool MergeLocalisation(const std::filesystem::path& sourceDir, const std::filesystem::path& output, std::string& error,
                       const std::filesystem::path& resourcesDir = {});

/// Every identifier a localised text of the *.scene.json and *.template.json files below
/// `resourcesDir` shows (its identifier field, else its text's own, and its format) has a row in
/// `keys`; false with "file: object 'name': the text 'ID' has no row" otherwise.
bool CheckSceneTexts(const std::filesystem::path& resourcesDir, const std::vector<std::string>& keys, std::string& error);

} // namespace Tools
