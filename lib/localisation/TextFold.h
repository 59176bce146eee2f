#pragma once
// A case fold for comparing texts without regard to letter case (Latin,
// Greek, Cyrillic, full-width Latin); other scripts have no case and compare as they are.
#include <string>
#include <string_view>

namespace Vireo::TextFold
{

/// One character folded to its lower-case form where its script has case.
char32_t FoldChar(char32_t c);
/// Same length as `text`, every character folded (so positions carry over).
std::u32string Fold(const std::u32string& text);

} // namespace Vireo::TextFold
