#pragma once
// Line breaking for the five languages: at spaces in Latin and Korean text, between Chinese and
// Japanese words (kanji, kana runs, punctuation) and at "\n", keeping closing punctuation, small kana
// and "ー" off the start of a line and opening brackets off its end. Korean syllables and kana inside
// a run are split only when one word alone is wider than the line.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

/// One line: the code points [begin, end) of the text; trailing spaces and the "\n" are left out.
struct LineRange
{
    size_t begin { 0 };
    size_t end { 0 };
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

class LineBreaker
{
public:
    /// The width of code points [begin, end) of the text, in whatever unit `maxWidth` uses.
    using Measure = std::function<float(size_t begin, size_t end)>;

    /// Splits `text` into lines no wider than `maxWidth` where a break is allowed; a word wider than
    /// the whole line is cut between characters. A negative `maxWidth` only breaks at "\n".
    static std::vector<LineRange> Break(std::u32string_view text, const Measure& measure, float maxWidth);

    enum class Level
    {
        Word,      ///< where a line normally breaks
        Character, ///< also between any two CJK characters, for a word too wide for the line
    };

    /// Whether a line may end between text[index - 1] and text[index] (0 < index < size).
    static bool CanBreakBefore(std::u32string_view text, size_t index, Level level = Level::Word);

    static bool IsCjk(char32_t c);
    /// Closing punctuation and small kana that must not start a line.
    static bool IsNoStart(char32_t c);
    /// Opening brackets that must not end a line.
    static bool IsNoEnd(char32_t c);
    static bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }
};

/// UTF-8 to code points; malformed bytes become U+FFFD, never a crash.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

} // namespace Engine
