/*
 * Maps locale strings to entries of kLanguages and to their canonical codes. Input is normalised
 * first, then matched by its language subtag; Chinese takes its own path because two entries share
 * "zh". The device's locale is a mutex-guarded override or else an environment variable, and goes
 * through the same matching.
 */
#include "platform/system/Language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <mutex>

namespace Engine
{

namespace
{

std::mutex s_overrideMutex;
std::string s_override;

/// Lower case with '-' between subtags, without the encoding and modifier: "zh_TW.UTF-8@x" -> "zh-tw".
std::string Normalised(std::string_view locale)
{
    // Without '.' or '@' the search gives npos, and substr then keeps the whole string.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::string lower;
    for (char c : locale)
        lower.push_back(c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c))));
    return lower;
}

/// Traditional Chinese by script or region; Simplified by script or region; none otherwise.
std::optional<Language> ChineseForm(std::string_view rest)
{
    // A script matches as a prefix, so "hant-hk" works; a region must be the entire remainder.
    if (rest.starts_with("hant") || rest == "tw" || rest == "hk" || rest == "mo")
        return Language::ChineseTraditional;
    if (rest.starts_with("hans") || rest == "cn" || rest == "sg" || rest == "my")
        return Language::ChineseSimplified;
    return std::nullopt;
}

} // namespace

const LanguageInfo& InfoOf(Language language)
{
    for (const auto& info : kLanguages)
        if (info.language == language)
            return info;
    // Indexing by the enum value relies on kLanguages keeping the order of Language.
    return kLanguages[size_t(Language::English)];
}

std::optional<Language> LanguageOfLocale(std::string_view locale)
{
    const std::string lower = Normalised(locale);
    const std::string_view text = lower;
    const std::string_view language = text.substr(0, text.find('-'));
    // With no '-' the rest is empty; taking substr one past the end would throw.
    const std::string_view rest = language.size() < text.size() ? text.substr(language.size() + 1) : std::string_view {};
    // Returns even when the form is unknown: the loop below would match plain "zh" to the first
    // Chinese entry.
    if (language == "zh")
        return ChineseForm(rest);
    for (const auto& info : kLanguages)
        if (info.localeLanguage == language)
            return info.language;
    return std::nullopt;
}

std::string CanonicalLanguageCode(std::string_view code)
{
    const std::string lower = Normalised(code);
    // The offset is capped at the length: "zh" gives substr(2), which is empty, and "zh-tw" gives
    // "tw".
    if (lower == "zh" || lower.starts_with("zh-"))
        // A --lang value without a form means the simplified one.
        return std::string(InfoOf(ChineseForm(std::string_view(lower).substr(std::min<size_t>(3, lower.size())))
                                      .value_or(Language::ChineseSimplified))
                               .code);
    std::optional<Language> language = LanguageOfLocale(lower);
    return language ? std::string(InfoOf(*language).code) : std::string();
}

std::string DeviceLocale()
{
    {
        std::lock_guard lock(s_overrideMutex);
        if (!s_override.empty())
            return s_override;
    }
    // A variable set to an empty string counts as unset, and the next one is tried.
    for (const char* name : { "LC_ALL", "LC_MESSAGES", "LANG" })
        if (const char* value = std::getenv(name); value && *value)
            return value;
    return {};
}

std::optional<Language> DeviceLanguage() { return LanguageOfLocale(DeviceLocale()); }

void SetDeviceLocaleOverride(std::string locale)
{
    std::lock_guard lock(s_overrideMutex);
    s_override = std::move(locale);
}

} // namespace Engine
