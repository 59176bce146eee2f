/*
 * Looks up texts by identifier in the current language and masks banned words. On creation the
 * component picks its tables, takes the language from the preferences or the device, parses the
 * matching column into static maps and then calls onLanguage. A language change runs the same load
 * and is stored and announced only if the load succeeds. Lookups and filtering read the static
 * tables and need no instance, so before the first load identifiers come back unchanged and
 * nothing is masked.
 */
#include "lib/localisation/StringLocalizer.h"

#include "lib/core/DebugEmpty.h"
#include "lib/localisation/CSVReader.h"
#include "lib/localisation/TextFold.h"
#include "platform/text/LineBreaker.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UISystem.h"

#include <set>

namespace Vireo
{

// Copies the first five native names of Engine::kLanguages, so that table needs at least five
// entries and an index means the same language in both.
const std::array<std::string, 5> StringLocalizer::LANGUAGE_NAMES = [] {
    std::array<std::string, 5> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = std::string(Engine::kLanguages[i].nativeName);
    return names;
}();
// Empty when the loaded language has no option or its option has no font; LoadLocalString then
// uses FontFor.
std::optional<Engine::Language> StringLocalizer::currentDefaultFont;
EventEx::Type<StringLocalizer::LANGUAGE> StringLocalizer::onLanguage;
// Holds only texts that differ from their identifier.
std::unordered_map<std::string, std::string> StringLocalizer::s_dicLocalStrings;
// Holds the identifier of each row read, also where the text equals it, so a lookup can tell such
// a row from a missing one.
std::unordered_set<std::string> StringLocalizer::s_tableKeys;
std::vector<std::string> StringLocalizer::s_lstBannedWords;

namespace
{

// Identifiers looked up without a row, said once each.
std::set<std::string> s_missingTextsReported;

/// A text identifier as the tables write them (upper case, digits and underscores): anything
/// else handed to the lookup (a number, a typed text) shows as it is by design.
bool LooksLikeTextIdentifier(const std::string& text)
{
    // "UI_OK" passes; "42", "Hello" and a single letter do not, so they are never reported as
    // missing.
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'Z')
        return false;
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// Registered during static initialisation, before any component exists. The hook has to cover all
// the static state that changes at run time, or one world's tables would leak into the next;
// clearing the report set lets a missing text be reported again.
const bool s_StringLocalizerResetRegistered = [] {
    Engine::AddResetHook([] {
        s_missingTextsReported.clear();
        StringLocalizer::s_tableKeys.clear();
        StringLocalizer::s_dicLocalStrings.clear();
        StringLocalizer::s_lstBannedWords.clear();
        StringLocalizer::currentDefaultFont.reset();
        StringLocalizer::onLanguage.DeleteAll();
    });
    return true;
}();

void SavePrefs()
{
    // The player's choice is on disk by the end of the frame it was made in.
    Engine::Prefs::Store().Save();
}

} // namespace

// The value is used as an index into Engine::kLanguages; one outside the table gives English.
Engine::Language FontFor(StringLocalizer::LANGUAGE language)
{
    if (language < 0 || size_t(language) >= Engine::kLanguages.size())
        return Engine::Language::English;
    return Engine::kLanguages[size_t(language)].language;
}

void StringLocalizer::Option::Describe(Engine::RecordBuilder<Option>& record)
{
    record.Field("m_eLanguage", &Option::m_eLanguage).Field("m_font", &Option::m_font).Field("m_hasFont", &Option::m_hasFont);
}

void StringLocalizer::Describe(Engine::TypeBuilder<StringLocalizer>& type)
{
    type.Name("Vireo.StringLocalizer")
        .Field("m_textAsset", &StringLocalizer::m_textAsset)
        .Field("m_textBannedWord", &StringLocalizer::m_textBannedWord)
        .Field("m_lstLangOptions", &StringLocalizer::m_lstLangOptions);
}

StringLocalizer::LANGUAGE StringLocalizer::LanguageOfDevice()
{
    // The cast is direct, so LANGUAGE and Engine::Language must number their languages alike. An
    // unknown device language becomes English.
    return static_cast<LANGUAGE>(Engine::DeviceLanguage().value_or(Engine::Language::English));
}

// Reading can write: while nothing is stored, the device's language is saved as the choice, and
// later changes of the device's language no longer matter. A stored number is not range-checked
// here; ColName and FontFor fall back to English for one outside the table.
StringLocalizer::LANGUAGE StringLocalizer::currentLanguage()
{
    auto& prefs = Engine::Prefs::Store();
    int stored = prefs.GetInt(PREFS_KEY_LANGUAGE, NONE);
    if (stored == NONE)
    {
        LANGUAGE derived = LanguageOfDevice();
        prefs.SetInt(PREFS_KEY_LANGUAGE, derived);
        SavePrefs();
        return derived;
    }
    return static_cast<LANGUAGE>(stored);
}

void StringLocalizer::currentLanguage(LANGUAGE value)
{
    int stored = Engine::Prefs::Store().GetInt(PREFS_KEY_LANGUAGE, NONE);
    // Without an instance there is nothing to load into, and the check keeps Instance() below from
    // making one. The raw preference is compared, since the getter could store a value as a side
    // effect.
    if (value == stored || !IsInstantiated())
        return;
    StringLocalizer* self = Instance();
    if (!self || !self->LoadLocalString(value))
        return;
    // The order matters: a failed load has already returned, so the old choice stays stored, and
    // listeners are called last, when the new texts and the new preference are both in place.
    Engine::Prefs::Store().SetInt(PREFS_KEY_LANGUAGE, value);
    SavePrefs();
    onLanguage.Call(value);
}

// A miss returns the identifier itself. That serves numbers and typed text, and also rows whose
// text equals the identifier, which ParseRows does not store.
std::string StringLocalizer::GetLocalizedString(const std::string& szTextID)
{
    auto it = s_dicLocalStrings.find(szTextID);
    if (it != s_dicLocalStrings.end())
        return it->second;
    // A table without the row (a source table left out of the build) shows the identifier, and
    // says so once; before any table is loaded there is nothing to say yet.
    if (!s_tableKeys.empty() && !s_tableKeys.contains(szTextID) && LooksLikeTextIdentifier(szTextID) &&
        s_missingTextsReported.insert(szTextID).second)
        Engine::Log::Report(Engine::LogLevel::Warning,
                            "The text '" + szTextID + "' has no row in the text table; it shows as its identifier.");
    return szTextID;
}

std::string StringLocalizer::GetLanguageName(int eLanguage)
{
    if (eLanguage < 0 || eLanguage >= static_cast<int>(LANGUAGE_NAMES.size()))
        return {};
    return LANGUAGE_NAMES[static_cast<size_t>(eLanguage)];
}

std::string StringLocalizer::ColName(int eLang)
{
    // A language outside the table reads the English column.
    if (eLang < 0 || size_t(eLang) >= Engine::kLanguages.size())
        return ENGLISH_COL_NAME;
    return std::string(Engine::kLanguages[size_t(eLang)].column);
}

bool StringLocalizer::ParseTable(const std::string& szCSV, LANGUAGE eLang)
{
    return ParseRows(szCSV, s_dicLocalStrings, ColName(eLang), &s_tableKeys);
}

bool StringLocalizer::ParseTable(const std::string& szTableData, std::unordered_map<std::string, std::string>& outdata,
                                 const std::string& szColName)
{
    // Passes no key set, so parsing into a caller's own map leaves the record of known identifiers
    // alone.
    return ParseRows(szTableData, outdata, szColName, nullptr);
}

bool StringLocalizer::ParseRows(const std::string& szTableData, std::unordered_map<std::string, std::string>& outdata,
                                const std::string& szColName, std::unordered_set<std::string>* keys)
{
    // Old contents go before the parse, so a table that fails to parse leaves the outputs empty.
    outdata = {};
    if (keys)
        keys->clear();
    CSVData table;
    if (!table.ParseCSV(szTableData))
        return false;
    int column = table.GetColumnIndex(szColName);
    for (int line = 1; line < table.GetLineCount(); ++line)
    {
        // The try block sits inside the loop, so a row that throws is logged and the rest are
        // still read.
        try
        {
            std::string key = table.GetString(line, KEY_COL_NAME).value_or(std::string());
            // The first stored text of a repeated key wins. A first row whose text equals its key
            // stores nothing, so a later row with that key can still supply the text.
            if (key.empty() || outdata.contains(key))
                continue;
            // A row whose text is its identifier is not kept as a text, but it is a row.
            if (keys)
                keys->insert(key);
            std::string text = ParseEscape(table.GetString(line, column).value_or(std::string()));
            // An empty cell falls back to the key. For key "OK" the text becomes "OK" and is not
            // stored, and the lookup returns "OK" anyway; a key with an escaped line break differs
            // once unescaped and is stored.
            if (text.empty())
                text = ParseEscape(key);
            if (text != key)
                outdata.emplace(std::move(key), std::move(text));
        }
        catch (const std::exception& exception)
        {
            DebugEmpty::LogErrorFormat("load row failed. table = [{0}], row = [{1}]\nerror = {2}", szTableData, line,
                                       exception.what());
        }
    }
    return true;
}

// Only a backslash followed by n is replaced, by one line feed. Other backslashes stay as they
// are, including one at the end of the text.
std::string StringLocalizer::ParseEscape(const std::string& szText)
{
    std::string out;
    out.reserve(szText.size());
    for (size_t i = 0; i < szText.size(); ++i)
    {
        if (szText[i] == '\\' && i + 1 < szText.size() && szText[i + 1] == 'n')
        {
            out.push_back('\n');
            ++i;
        }
        else
        {
            out.push_back(szText[i]);
        }
    }
    return out;
}

bool StringLocalizer::ParseBannedWord(const std::string& szCSV, LANGUAGE eLang)
{
    return ParseBannedWord(szCSV, s_lstBannedWords, ColName(eLang));
}

bool StringLocalizer::ParseBannedWord(const std::string& szTableData, std::vector<std::string>& outdata,
                                      const std::string& szColName)
{
    // The list is replaced, not extended. It keeps the table's order and its repeated words, and a
    // failed parse leaves it empty.
    outdata = {};
    CSVData table;
    if (!table.ParseCSV(szTableData))
        return false;
    int column = table.GetColumnIndex(szColName);
    for (int line = 1; line < table.GetLineCount(); ++line)
    {
        try
        {
            std::string word = ParseEscape(table.GetString(line, column).value_or(std::string()));
            // A word made only of the mask character would match its own mask for ever.
            if (word.empty() || word.find_first_not_of(SUBSTITION_CHAR) == std::string::npos)
                continue;
            outdata.push_back(std::move(word));
        }
        catch (const std::exception& exception)
        {
            DebugEmpty::LogErrorFormat("load row failed. table = [{0}], row = [{1}]\nerror = {2}", szTableData, line,
                                       exception.what());
        }
    }
    return true;
}

// A negative length gives an empty string instead of a huge size.
std::string StringLocalizer::GetReplaceWord(int iLength) { return std::string(std::max(iLength, 0), SUBSTITION_CHAR); }

std::string StringLocalizer::FilterBannedWord(const std::string& szText)
{
    // Works on code points, so a word gets one mask character per character, not per byte: with
    // "bad" banned, "a bad day" becomes "a *** day".
    std::u32string text = Engine::DecodeUtf8(szText);
    for (const std::string& banned : s_lstBannedWords)
    {
        std::u32string word = TextFold::Fold(Engine::DecodeUtf8(banned));
        if (word.empty())
            continue;
        std::u32string mask(word.size(), U'*');
        while (true)
        {
            // The position is found in the folded text but used in the unfolded one, so Fold must
            // return exactly one code point for each it is given. The text is folded again after
            // each replacement because it has changed.
            size_t at = TextFold::Fold(text).find(word);
            if (at == std::u32string::npos)
                break;
            text.replace(at, word.size(), mask);
        }
    }
    return Engine::EncodeUtf8(text);
}

bool StringLocalizer::LoadLocalString(LANGUAGE newLanguage)
{
    // Nothing after this line runs without texts, so a failed load leaves the font and the banned
    // words as they were.
    if (!m_textAsset || !ParseTable(m_textAsset->GetText(), newLanguage))
        return false;
    const Option* option = GetOption(newLanguage);
    currentDefaultFont = option && option->m_hasFont ? std::optional(option->m_font) : std::nullopt;
    // The regional glyph forms: the face of the option, else the language's own.
    if (Engine::UISystem* ui = Engine::UISystem::Get(); ui && ui->GetFonts())
        ui->GetFonts()->SetLanguage(currentDefaultFont.value_or(FontFor(newLanguage)));
    // The banned words are optional: without a table the former list stays, and a failed parse
    // does not change the result.
    if (m_textBannedWord)
        ParseBannedWord(m_textBannedWord->GetText(), newLanguage);
    return true;
}

// The first option for the language wins. The pointer leads into m_lstLangOptions, so it holds
// only while that list is unchanged.
const StringLocalizer::Option* StringLocalizer::GetOption(LANGUAGE eLanguage) const
{
    for (const Option& option : m_lstLangOptions)
        if (option.m_eLanguage == eLanguage)
            return &option;
    return nullptr;
}

void StringLocalizer::OnCreated()
{
    // Made on demand (asked for before the scene's own exists): the shipped tables.
    if (!m_textAsset && Engine::GetAssets().HasSources())
    {
        m_textAsset = Engine::GetAssets().Load<Engine::TextAsset>(kTableAsset);
        if (!m_textAsset)
            Engine::Log::Report(Engine::LogLevel::Warning, std::string("The text table '") + kTableAsset +
                                                               "' cannot be loaded; every text shows as its identifier.");
    }
    if (!m_textBannedWord && Engine::GetAssets().HasSources())
        m_textBannedWord = Engine::GetAssets().Load<Engine::TextAsset>(kBannedWordAsset);
    // The getter uses only the preferences and the device language, so it is fine to call while
    // the instance is still being made. Listeners hear of the language only if its texts were
    // loaded.
    LANGUAGE language = currentLanguage();
    if (LoadLocalString(language))
        onLanguage.Call(language);
}

} // namespace Vireo
