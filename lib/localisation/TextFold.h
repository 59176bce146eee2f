#pragma once
// Code points and a case fold for comparing texts without regard to letter case (Latin,
// Greek, Cyrillic, full-width Latin); other scripts have no case and compare as they are.
#include <string>
#include <string_view>

namespace Vireo::TextFold
{

/// UTF-8 to code points; a malformed byte becomes U+FFFD.
std::u32string Decode(std::string_view utf8);
std::string Encode(const std::u32string& text);
char32_t FoldChar(char32_t c);
/// Same length as `text`, every character folded (so positions carry over).
std::u32string Fold(const std::u32string& text);

} // namespace Vireo::TextFold
