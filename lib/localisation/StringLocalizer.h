#pragma once
// The current language and its texts: every text the player reads is a text identifier looked
// up here (an identifier without a row shows as it is). The language follows the device until
// the player picks one; the choice is kept under "PREFS_KEY_LANGUAGE".
#include "lib/core/EventEx.h"
#include "lib/lifetime/SingletonComponent.h"
#include "platform/system/Language.h"
#include "platform/assets/AssetTypes.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/text/FontLibrary.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vireo
{

class StringLocalizer : public SingletonComponent<StringLocalizer>
{
public:
    enum LANGUAGE : int
    {
        NONE = -1,
        KOREAN = 0,
        ENGLISH = 1,
        CHINESE_SIMPLIFIED = 2,
        CHINESE_TRADITIONAL = 3,
        JAPANESE = 4,
    };

    // The columns, the names and the faces come from the one language table (Engine::kLanguages).
    static constexpr const char* KOREAN_COL_NAME = Engine::kLanguages[KOREAN].column.data();
    static constexpr const char* ENGLISH_COL_NAME = Engine::kLanguages[ENGLISH].column.data();
    static constexpr const char* CHINESE_SIMPLIFIED_COL_NAME = Engine::kLanguages[CHINESE_SIMPLIFIED].column.data();
    static constexpr const char* CHINESE_TRADITIONAL_COL_NAME = Engine::kLanguages[CHINESE_TRADITIONAL].column.data();
    static constexpr const char* JAPANESE_COL_NAME = Engine::kLanguages[JAPANESE].column.data();
    static constexpr const char* KEY_COL_NAME = "KEY_TEXT";
    static constexpr const char* PREFS_KEY_LANGUAGE = "PREFS_KEY_LANGUAGE";
    static constexpr char SUBSTITION_CHAR = '*';
    /// The shipped tables, taken when the scene sets none (the merged table of the content build).
    static constexpr const char* kTableAsset = "localisation/Localization";
    static constexpr const char* kBannedWordAsset = "localisation/BannedWords";
    static const std::array<std::string, 5> LANGUAGE_NAMES;

    /// One language's look: the font face drawn for it (the regional glyph forms).
    struct Option
    {
        LANGUAGE m_eLanguage { NONE };
        Engine::Language m_font { Engine::Language::English };
        bool m_hasFont { false };
        LANGUAGE language() const { return m_eLanguage; }
        static void Describe(Engine::RecordBuilder<Option>& record);
    };

    static void Describe(Engine::TypeBuilder<StringLocalizer>& type);

    std::shared_ptr<Engine::TextAsset> m_textAsset;
    std::shared_ptr<Engine::TextAsset> m_textBannedWord;
    std::vector<Option> m_lstLangOptions;

    /// The face of the current language's option, if it names one.
    static std::optional<Engine::Language> currentDefaultFont;
    static EventEx::Type<LANGUAGE> onLanguage;
    static std::unordered_map<std::string, std::string> s_dicLocalStrings;
    /// Every identifier of the loaded table, those whose text is the identifier itself included.
    static std::unordered_set<std::string> s_tableKeys;
    static std::vector<std::string> s_lstBannedWords;

    /// The stored choice; on the first read the device's language, stored at once.
    static LANGUAGE currentLanguage();
    /// Loads `value`'s texts and stores the choice when it differs from the stored one.
    static void currentLanguage(LANGUAGE value);
    /// The language the device's system language gives (English for anything else).
    static LANGUAGE LanguageOfDevice();

    static std::string GetLocalizedString(const std::string& szTextID);
    static std::string GetLanguageName(int eLanguage);
    static std::string ColName(int eLang);
    static bool ParseTable(const std::string& szCSV, LANGUAGE eLang);
    static bool ParseTable(const std::string& szTableData, std::unordered_map<std::string, std::string>& outdata,
                           const std::string& szColName);
    static std::string ParseEscape(const std::string& szText);
    static bool ParseBannedWord(const std::string& szCSV, LANGUAGE eLang);
    static bool ParseBannedWord(const std::string& szTableData, std::vector<std::string>& outdata,
                                const std::string& szColName);
    static std::string GetReplaceWord(int iLength);
    static std::string FilterBannedWord(const std::string& szText);

    bool LoadLocalString(LANGUAGE newLanguage);

private:
    static bool ParseRows(const std::string& szTableData, std::unordered_map<std::string, std::string>& outdata,
                          const std::string& szColName, std::unordered_set<std::string>* keys);

public:
    const Option* GetOption(LANGUAGE eLanguage) const;

protected:
    void OnCreated() override;
};

/// The language of the table that LANGUAGE value stands for (English outside 0..4): the face that
/// draws its texts in its market's glyph forms.
Engine::Language FontFor(StringLocalizer::LANGUAGE language);

// LANGUAGE values are the table's order.
static_assert(int(Engine::Language::Korean) == StringLocalizer::KOREAN && int(Engine::Language::English) == StringLocalizer::ENGLISH &&
              int(Engine::Language::ChineseSimplified) == StringLocalizer::CHINESE_SIMPLIFIED &&
              int(Engine::Language::ChineseTraditional) == StringLocalizer::CHINESE_TRADITIONAL &&
              int(Engine::Language::Japanese) == StringLocalizer::JAPANESE);

} // namespace Vireo
