/*
 * Turns a forced value, or else the first non-empty locale variable, into a language by
 * lowercasing the text and comparing its language and region parts.
 */
#include "platform/app/SystemLanguage.h"

#include <atomic>
#include <cctype>
#include <cstdlib>

namespace Engine
{

namespace
{

// Atomic, so one thread can set it while another asks for the language.
std::atomic<SystemLanguage> s_override { SystemLanguage::Unknown };

} // namespace

SystemLanguage ParseSystemLanguage(std::string_view locale)
{
    // Drop the encoding and modifier: "zh_TW.UTF-8@euro" -> "zh_TW".
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string lower;
    for (char c : locale)
        lower.push_back(c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c))));
    if (lower.empty() || lower == "c" || lower == "posix")
        return SystemLanguage::Unknown;
    std::string_view text = lower;
    std::string_view language = text.substr(0, text.find('-'));
    // "zh-tw" splits into "zh" and "tw"; a plain "ko" leaves `rest` empty.
    std::string_view rest = language.size() < text.size() ? text.substr(language.size() + 1) : std::string_view {};
    if (language == "en")
        return SystemLanguage::English;
    if (language == "ko")
        return SystemLanguage::Korean;
    if (language == "ja")
        return SystemLanguage::Japanese;
    if (language == "zh")
    {
        // The script is matched as a prefix but the region against the whole rest, so the script
        // decides: "hans-hk" is not "hk" and ends as simplified.
        if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo")
            return SystemLanguage::ChineseTraditional;
        if (rest.starts_with("hans") || rest == "cn" || rest == "sg" || rest == "my")
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    return SystemLanguage::Other;
}

SystemLanguage GetSystemLanguage()
{
    if (SystemLanguage forced = s_override.load(); forced != SystemLanguage::Unknown)
        return forced;
    // The first non-empty variable decides even when it parses to Unknown: LC_ALL=C with
    // LANG=ko_KR gives Unknown, not Korean.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const char* value = std::getenv(name); value && *value)
            return ParseSystemLanguage(value);
    return SystemLanguage::Unknown;
}

void SetSystemLanguageOverride(SystemLanguage language) { s_override = language; }

} // namespace Engine
