#pragma once
// The game's languages, in one table: the code (--lang), how a device locale names it, its
// column in the text tables, its own name and the face of the font collection that draws it.
// The device's language comes from the locale variables (LC_ALL, LC_MESSAGES, LANG: the first
// one set wins), read here and nowhere else.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Engine
{

/// In the order of the text tables' columns (the localiser's LANGUAGE values are these numbers).
enum class Language
{
    Korean,
    English,
    ChineseSimplified,
    ChineseTraditional,
    Japanese,
};

struct LanguageInfo
{
    Language language;
    /// The canonical code ("ko", "zh-Hant"), as --lang takes it.
    std::string_view code;
    /// The locale's language subtag ("zh" for both Chinese forms).
    std::string_view localeLanguage;
    /// The column of its texts in the localisation tables.
    std::string_view column;
    /// Its name in itself, for the language menu.
    std::string_view nativeName;
    /// The family-name suffix of its face in a font collection (" KR"); empty for none.
    std::string_view fontTag;
};

inline constexpr std::array<LanguageInfo, 5> kLanguages { {
    { Language::Korean, "ko", "ko", "TEXT_KOR", "한국어", " KR" },
    { Language::English, "en", "en", "TEXT_ENG", "ENGLISH", "" },
    { Language::ChineseSimplified, "zh-Hans", "zh", "TEXT_CHI_CAN", "简体中文", " SC" },
    { Language::ChineseTraditional, "zh-Hant", "zh", "TEXT_CHI_BUN", "繁體中文", " TC" },
    { Language::Japanese, "ja", "ja", "TEXT_JAP", "日本語", " JP" },
} };

const LanguageInfo& InfoOf(Language language);

/// One of ours named by a locale value such as "zh_TW.UTF-8" or "ko-KR". Chinese needs its
/// script or region ("zh" alone is none); "C", "POSIX", empty and other languages are none.
std::optional<Language> LanguageOfLocale(std::string_view locale);
/// The canonical code of a --lang value ("ko-KR" -> "ko", "zh" or "zh-CN" -> "zh-Hans",
/// "zh-TW" -> "zh-Hant"); empty when it is none of ours.
std::string CanonicalLanguageCode(std::string_view code);

/// The device's locale: the override, else the first locale variable set (empty when none).
std::string DeviceLocale();
/// The device's language when it is one of ours.
std::optional<Language> DeviceLanguage();
/// Makes the device's locale read `locale` (tests, --lang); empty removes the override.
void SetDeviceLocaleOverride(std::string locale);

} // namespace Engine
