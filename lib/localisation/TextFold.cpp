/*
 * Folds capitals to small letters one code point at a time, by fixed offsets or by neighbouring
 * pairs, so a folded text keeps its length and positions.
 */
#include "lib/localisation/TextFold.h"

namespace Vireo::TextFold
{

char32_t FoldChar(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    // U+00D7 is the multiplication sign, which sits among the capitals.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 32;
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) // Greek capitals
        return c + 32;
    if (c >= 0x410 && c <= 0x42F) // Cyrillic capitals
        return c + 32;
    // These capitals lie 80 below their small forms: U+0401 becomes U+0451.
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    if (c >= 0xFF21 && c <= 0xFF3A) // full-width Latin capitals
        return c + 32;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F)
    {
        // Latin Extended-A pairs: even/odd in two runs.
        bool evenUpper = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        if (evenUpper)
            return (c % 2 == 0) ? c + 1 : c;
        // Here the capital is the odd one: U+0141 becomes U+0142.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c % 2 == 1) ? c + 1 : c;
    }
    return c;
}

std::u32string Fold(const std::u32string& text)
{
    std::u32string out(text);
    for (char32_t& c : out)
        c = FoldChar(c);
    return out;
}

} // namespace Vireo::TextFold
