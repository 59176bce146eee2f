#pragma once
// The desktop's language, from the locale variables (LC_ALL, LC_MESSAGES, LANG, in that
// order, the first one set wins). Chinese is told apart by script or region where the locale
// says it; a plain "zh" stays the generic value.
#include <string>
#include <string_view>

namespace Engine
{

enum class SystemLanguage
{
    Unknown,
    Other,
    English,
    Korean,
    Japanese,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
};

/// The language of the device (or the override).
SystemLanguage GetSystemLanguage();
/// Reads one locale value such as "zh_TW.UTF-8" or "ko-KR"; Unknown for an empty one or "C"/"POSIX".
SystemLanguage ParseSystemLanguage(std::string_view locale);
/// Makes GetSystemLanguage() answer `language` (tests, --lang); Unknown removes the override.
void SetSystemLanguageOverride(SystemLanguage language);

} // namespace Engine
