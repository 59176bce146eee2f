/*
 * Wraps UTF-32 text to a width supplied by a measuring callback, and converts between UTF-8 and
 * UTF-32. Break() splits at newlines, then looks in each paragraph for a word break, next for a
 * break between characters, and at last cuts where the text overflows. CanBreakBefore() judges a
 * position from the characters on its two sides. The resulting lines are index ranges into the
 * input, without trailing spaces, so they are meaningful only alongside that text.
 */
#include "platform/text/LineBreaker.h"

#include <algorithm>

namespace Engine
{

bool LineBreaker::IsCjk(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF)      // Hangul Jamo
           || (c >= 0x2E80 && c <= 0x303F)   // CJK radicals, symbols and punctuation
           || (c >= 0x3040 && c <= 0x30FF)   // kana
           || (c >= 0x3100 && c <= 0x31FF)   // bopomofo, Hangul compatibility Jamo, kana extensions
           || (c >= 0x3200 && c <= 0x4DBF)   // enclosed CJK, extension A
           || (c >= 0x4E00 && c <= 0x9FFF)   // unified ideographs
           || (c >= 0xA960 && c <= 0xA97F)   // Hangul Jamo extended A
           || (c >= 0xAC00 && c <= 0xD7FF)   // Hangul syllables and Jamo extended B
           || (c >= 0xF900 && c <= 0xFAFF)   // compatibility ideographs
           || (c >= 0xFE30 && c <= 0xFE4F)   // compatibility forms
           || (c >= 0xFF00 && c <= 0xFFEF)   // full- and half-width forms
           || (c >= 0x20000 && c <= 0x3FFFF); // supplementary ideographs
}

// Closing punctuation, small kana, and prolonged and iteration marks stay with the character
// before them. ASCII marks are listed too, so the rule also holds in Latin text.
bool LineBreaker::IsNoStart(char32_t c)
{
    static constexpr std::u32string_view kNoStart =
        U"。、，．・：；？！」』）】〕〉》〙〗〟｝］｠ー〜～ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶㇰㇱㇲㇳㇴㇵㇶㇷㇸㇹㇺㇻㇼㇽㇾㇿ々〻"
        U"‐゠–〜？！‼⁇⁈⁉・：；。．,.!?:;)]}…‥%’”»›";
    return kNoStart.find(c) != std::u32string_view::npos;
}

// Opening brackets and quotes stay with what follows them.
bool LineBreaker::IsNoEnd(char32_t c)
{
    static constexpr std::u32string_view kNoEnd = U"「『（【〔〈《〘〖〝｛［｟([{‘“«‹";
    return kNoEnd.find(c) != std::u32string_view::npos;
}

namespace
{

enum class CharScript
{
    Other,
    Hangul,
    Han,
    Hiragana,
    Katakana,
    // CJK characters outside the scripts above, such as '、'; for breaking they behave like
    // ideographs.
    CjkOther,
};

CharScript CharScriptOf(char32_t c)
{
    if ((c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) || (c >= 0xA960 && c <= 0xA97F)
        || (c >= 0xAC00 && c <= 0xD7FF) || (c >= 0xFFA0 && c <= 0xFFDC))
        return CharScript::Hangul;
    if (c >= 0x3040 && c <= 0x309F)
        return CharScript::Hiragana;
    if ((c >= 0x30A0 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F))
        return CharScript::Katakana;
    // '々' and '〆' lie in the symbols range and would otherwise fall through to CjkOther. As Han,
    // they keep the hiragana that follows them on the same line.
    if ((c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF)
        || (c >= 0x20000 && c <= 0x3FFFF) || c == U'々' || c == U'〆')
        return CharScript::Han;
    return LineBreaker::IsCjk(c) ? CharScript::CjkOther : CharScript::Other;
}

} // namespace

bool LineBreaker::CanBreakBefore(std::u32string_view text, size_t index, Level level)
{
    // The start and end of the text are not break positions; this also guards the index - 1 below.
    if (index == 0 || index >= text.size())
        return false;
    char32_t before = text[index - 1], after = text[index];
    if (IsSpace(after))
        return false; // spaces stay with the line they end
    // Tested before the space rule, so "word !" does not break in front of the '!' despite the
    // space.
    if (IsNoStart(after) || IsNoEnd(before))
        return false;
    if (IsSpace(before))
        return true;
    CharScript a = CharScriptOf(before), b = CharScriptOf(after);
    // One CJK side is enough at this level: "a漢" may be split, "ab" may not.
    if (level == Level::Character)
        return a != CharScript::Other || b != CharScript::Other;
    // Hangul is written in space-separated words like Latin text.
    auto ideographic = [](CharScript s) { return s != CharScript::Other && s != CharScript::Hangul; };
    // Two Hangul syllables stay together here, but a Hangul syllable next to an ideograph may be
    // separated.
    if (!ideographic(a) && !ideographic(b))
        return false;
    // Okurigana stay on their kanji, and a run of kana reads as one word: "動かそう" is never split.
    if (a == CharScript::Han && b == CharScript::Hiragana)
        return false;
    // Only a run of the same kana is held together; "をテ" may break where hiragana meets katakana.
    if ((a == CharScript::Hiragana || a == CharScript::Katakana) && a == b)
        return false;
    return true;
}

namespace
{

// Stops at begin, so a range of nothing but spaces becomes empty.
size_t TrimEnd(std::u32string_view text, size_t begin, size_t end)
{
    while (end > begin && LineBreaker::IsSpace(text[end - 1]))
        --end;
    return end;
}

} // namespace

std::vector<LineRange> LineBreaker::Break(std::u32string_view text, const Measure& measure, float maxWidth)
{
    std::vector<LineRange> lines;
    size_t paragraph = 0;
    // The comparison includes the end, so empty text yields one empty line and "a\n" yields two
    // ranges, {0,1} and {2,2}.
    while (paragraph <= text.size())
    {
        size_t paragraphEnd = text.find(U'\n', paragraph);
        if (paragraphEnd == std::u32string_view::npos)
            paragraphEnd = text.size();
        size_t lineStart = paragraph;
        while (true)
        {
            size_t end = TrimEnd(text, lineStart, paragraphEnd);
            // A negative width turns wrapping off. An empty or blank paragraph still produces its
            // empty line.
            if (maxWidth < 0 || end == lineStart || measure(lineStart, end) <= maxWidth)
            {
                lines.push_back({ lineStart, end });
                break;
            }
            // The furthest word break that still fits; else the furthest break between CJK characters
            // (a Korean word or a run of kana too long for the line); else cut where it overflows.
            auto furthest = [&](Level level) {
                // 0 means none found; it cannot be a real result because candidates start at
                // lineStart + 1.
                size_t at = 0;
                for (size_t i = lineStart + 1; i < end; ++i)
                {
                    if (!CanBreakBefore(text, i, level))
                        continue;
                    // Measured without the spaces before the break, so they may hang over the
                    // edge. The search stops at the first candidate that is too wide, which takes
                    // width to grow with length.
                    if (measure(lineStart, TrimEnd(text, lineStart, i)) > maxWidth)
                        break;
                    at = i;
                }
                return at;
            };
            size_t breakAt = furthest(Level::Word);
            if (breakAt == 0)
                breakAt = furthest(Level::Character);
            if (breakAt == 0)
            {
                // Takes at least one character, even one wider than the line, so the loop moves
                // forward. With width 25 and characters 10 wide, "abcd" is cut at 2: 20 fits, 30
                // does not.
                breakAt = lineStart + 1;
                while (breakAt < end && measure(lineStart, breakAt + 1) <= maxWidth)
                    ++breakAt;
            }
            lines.push_back({ lineStart, TrimEnd(text, lineStart, breakAt) });
            lineStart = breakAt;
            // A line that starts after a break never starts with the spaces that ended the last one.
            while (lineStart < paragraphEnd && IsSpace(text[lineStart]))
                ++lineStart;
            // Nothing is left after the cut or the skipped spaces, so no extra empty line is
            // added.
            if (lineStart >= paragraphEnd)
                break;
        }
        paragraph = paragraphEnd + 1;
    }
    return lines;
}

std::u32string DecodeUtf8(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start
        // one.
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size())
        {
            // Moves on by a single byte, so decoding resumes at the next possible lead byte. A
            // text ending in E3 81 gives two replacement characters.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < length; ++k)
        {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc >> 6) != 0x2)
            {
                ok = false;
                break;
            }
            // Appends six payload bits per byte: E3 81 82 goes 0x3, 0xC1, 0x3042, which is 'あ'.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point allowed for each length. It rejects overlong forms: C0 80 decodes to
        // 0, below the 0x80 required of two bytes.
        static constexpr char32_t kMin[] = { 0, 0, 0x80, 0x800, 0x10000 };
        if (!ok || cp < kMin[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text)
    {
        // Replaced before the length is chosen, so the branches below see only values UTF-8 can
        // encode.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80)
            out.push_back(char(c));
        else if (c < 0x800)
        {
            // For 'é' (0xE9) the top bits give C3 and the low six give A9.
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else if (c < 0x10000)
        {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
        else
        {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

} // namespace Engine
