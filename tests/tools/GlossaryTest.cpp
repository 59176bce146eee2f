// The text tables keep to content/localisation/GLOSSARY.md: where the glossary has chosen a word
// for a thing, no text of that language uses one of the words it rejects, every chosen word is in
// use, and the spelling and tone checks hold. The glossary's tables are the test's data.
#include "tools/localisation/MergeTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace
{

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Trim(std::string text)
{
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), space));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), space).base(), text.end());
    return text;
}

std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        if (std::string trimmed = Trim(part); !trimmed.empty())
            parts.push_back(trimmed);
    return parts;
}

/// The rows of the markdown table under `heading` (header and separator left out).
std::vector<std::vector<std::string>> MarkdownTable(const std::string& page, const std::string& heading)
{
    std::vector<std::vector<std::string>> rows;
    size_t at = page.find("\n" + heading + "\n");
    if (at == std::string::npos)
        return rows;
    std::stringstream in(page.substr(at + heading.size() + 2));
    bool header = true;
    for (std::string line; std::getline(in, line);)
    {
        if (line.starts_with("#"))
            break;
        if (!line.starts_with("|"))
            continue;
        std::vector<std::string> cells;
        std::stringstream cellsIn(line.substr(1));
        for (std::string cell; std::getline(cellsIn, cell, '|');)
            cells.push_back(Trim(cell));
        if (header || (cells.size() > 0 && cells[0].starts_with("---")))
        {
            header = false;
            continue;
        }
        rows.push_back(cells);
    }
    return rows;
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

/// English words are matched whole and without case; the other languages have no spaces between
/// words, so a word is any occurrence.
bool Contains(const std::string& text, const std::string& word, bool english)
{
    if (!english)
        return text.find(word) != std::string::npos;
    std::string haystack = Lower(text), needle = Lower(word);
    for (size_t at = haystack.find(needle); at != std::string::npos; at = haystack.find(needle, at + 1))
    {
        bool startOk = at == 0 || !std::isalpha(static_cast<unsigned char>(haystack[at - 1]));
        size_t end = at + needle.size();
        // "gem" is a word in "gems", "dye" in "dyes": a plural s still counts as the word.
        if (end < haystack.size() && haystack[end] == 's')
            ++end;
        bool endOk = end >= haystack.size() || !std::isalpha(static_cast<unsigned char>(haystack[end]));
        if (startOk && endOk)
            return true;
    }
    return false;
}

const std::map<std::string, size_t> kColumn { { "KOR", 1 }, { "ENG", 2 }, { "CHS", 3 }, { "CHT", 4 }, { "JAP", 5 } };

class GlossaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::path folder = fs::path(PLUME_SOURCE_DIR) / "content/localisation";
        m_glossary = ReadText(folder / "GLOSSARY.md");
        ASSERT_FALSE(m_glossary.empty());
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".csv")
            {
                std::string error;
                ASSERT_TRUE(Tools::ReadSourceTable(ReadText(entry.path()), entry.path().filename().string(), m_rows, error))
                    << error;
            }
        ASSERT_FALSE(m_rows.empty());
    }

    /// Fails for every text of `lang` that uses one of `never` (a table's rows name the key).
    void ExpectNone(const std::string& lang, const std::vector<std::string>& never, const std::string& why)
    {
        size_t column = kColumn.at(lang);
        for (const auto& row : m_rows)
            for (const auto& word : never)
                EXPECT_FALSE(Contains(row.cells[column], word, lang == "ENG"))
                    << row.file << ":" << row.line << " " << row.cells[0] << " (" << lang << ") uses '" << word
                    << "': " << why << ": " << row.cells[column];
    }

    std::string m_glossary;
    std::vector<Tools::TableRow> m_rows;
};

TEST_F(GlossaryTest, EachTermHasOneWordPerLanguage)
{
    auto terms = MarkdownTable(m_glossary, "## Terms");
    ASSERT_GE(terms.size(), 12u * 5u) << "the glossary's term table is missing or short";
    std::map<std::string, std::set<std::string>> languagesOf;
    for (const auto& term : terms)
    {
        ASSERT_EQ(term.size(), 4u) << "a term row has four cells: " << term[0];
        const std::string& lang = term[1];
        ASSERT_TRUE(kColumn.contains(lang)) << "unknown language " << lang;
        languagesOf[term[0]].insert(lang);
        ExpectNone(lang, Split(term[3], ','), "the glossary's word for " + term[0] + " is '" + term[2] + "'");
        bool used = std::any_of(m_rows.begin(), m_rows.end(), [&](const Tools::TableRow& row) {
            return Contains(row.cells[kColumn.at(lang)], term[2], lang == "ENG");
        });
        EXPECT_TRUE(used) << "the glossary's word '" << term[2] << "' for " << term[0] << " (" << lang
                          << ") is used by no text";
    }
    for (const char* term : { "gems", "dye items", "bag", "wardrobe", "shop", "slot", "props", "speech bubble", "save",
                              "load", "refresh", "keep" })
        EXPECT_EQ(languagesOf[term].size(), 5u) << "the glossary has no word in every language for " << term;
}

TEST_F(GlossaryTest, SpellingAndToneChecksHold)
{
    auto checks = MarkdownTable(m_glossary, "## Spelling and tone checks");
    ASSERT_GE(checks.size(), 5u);
    for (const auto& check : checks)
    {
        ASSERT_EQ(check.size(), 3u);
        ASSERT_TRUE(kColumn.contains(check[0])) << "unknown language " << check[0];
        ExpectNone(check[0], Split(check[1], ','), check[2]);
    }
}

// The check itself: a rejected word is found whole in English and anywhere in the other languages,
// so a table that slips is caught.
TEST(GlossaryMatchTest, FindsWordsAsTheLanguageSpellsThem)
{
    struct Case
    {
        const char* text;
        const char* word;
        bool english;
        bool found;
    };
    const Case cases[] {
        { "Drop it on the bin.", "bin", true, true },
        { "Combine two items", "bin", true, false },
        { "Not enough Gems!", "gem", true, true },
        { "Gemstone", "gem", true, false },
        { "要删除这个栏位的角色吗？", "栏位", false, true },
        { "クラウド読込", "読込", false, true },
        { "クラウドから読み込む", "読込", false, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Contains(c.text, c.word, c.english), c.found) << c.text << " / " << c.word;
}

} // namespace
