#include "platform/text/LineBreaker.h"

#include <gtest/gtest.h>

namespace
{

// Every code point one unit wide keeps the expected lines readable.
std::vector<std::string> Lines(const std::string& text, float width)
{
    std::u32string cps = Engine::DecodeUtf8(text);
    // The breaker asks for the width of a half-open range [b, e), which here is just its length.
    // The ranges it returns are code point indices, so they are cut from cps and not from the
    // UTF-8 bytes.
    auto ranges = Engine::LineBreaker::Break(
        cps, [](size_t b, size_t e) { return float(e - b); }, width);
    std::vector<std::string> out;
    for (auto r : ranges)
        out.push_back(Engine::EncodeUtf8(std::u32string_view(cps).substr(r.begin, r.end - r.begin)));
    return out;
}

struct BreakCase
{
    const char* name;
    std::string text;
    float width;
    std::vector<std::string> lines;
};

TEST(LineBreakerTest, Table)
{
    // Spaces at a break belong to neither line: with width 10, "the quick" takes 9, " brown" does
    // not fit, and the next line starts at "brown". Punctuation can pull a character down: in
    // "你好，世界" at width 2, "你好" would fit, but "，" may not start a line, so "好，" moves down
    // together. A newline at the very end opens one more, empty line, and a width of -1 means no
    // limit.
    const BreakCase cases[] = {
        { "latin at spaces", "the quick brown fox", 10, { "the quick", "brown fox" } },
        { "latin word longer than the line is cut", "abcdefghij", 4, { "abcd", "efgh", "ij" } },
        { "spaces never start or end a line", "ab   cd", 2, { "ab", "cd" } },
        { "chinese between characters", "我们一起去公园玩", 3, { "我们一", "起去公", "园玩" } },
        { "chinese punctuation stays off the line start", "你好，世界。再见！", 2, { "你", "好，", "世", "界。", "再", "见！" } },
        { "japanese kanji keep their okurigana", "日本語の文章です", 3, { "日本", "語の文", "章です" } },
        { "japanese kana run stays whole", "好きな場所に動かそう。", 9, { "好きな場所に", "動かそう。" } },
        { "japanese sentence end never orphans", "プレゼントしました。", 7, { "プレゼント", "しました。" } },
        { "kana run wider than the line breaks by kinsoku", "あいう。えお", 3, { "あい", "う。", "えお" } },
        { "brackets and comma stay with their word", "私は「猫」、好き", 4, { "私は", "「猫」、", "好き" } },
        { "opening bracket stays off the line end", "あいう「えお」", 4, { "あいう", "「えお」" } },
        { "small kana and long vowel do not start a line", "ちょっとコーヒー", 2, { "ちょ", "っと", "コー", "ヒー" } },
        { "korean at spaces between words", "클라우드 불러오기", 7, { "클라우드", "불러오기" } },
        { "korean keeps its particles", "소품을 길게 눌러 보세요.", 8, { "소품을 길게", "눌러 보세요." } },
        { "korean word longer than the line splits by syllable", "안녕하세요 세계", 3, { "안녕하", "세요", "세계" } },
        { "mixed latin and cjk", "Hello世界 ok", 6, { "Hello世", "界 ok" } },
        { "latin words and numbers stay whole in cjk", "使用Plume保存100个", 7, { "使用Plume", "保存100个" } },
        { "latin word with korean particle stays whole", "Plume에서 저장해요", 9, { "Plume에서", "저장해요" } },
        { "latin punctuation sticks to its word", "wait, what?", 5, { "wait,", "what?" } },
        { "hard breaks, empty lines included", "a\n\nb\n", 10, { "a", "", "b", "" } },
        { "no width limit breaks only at newlines", "one two\nthree", -1, { "one two", "three" } },
        { "empty text is one empty line", "", 5, { "" } },
        { "fits exactly", "abc def", 7, { "abc def" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.name;
}

TEST(LineBreakerTest, Utf8RoundTripAndMalformedBytes)
{
    EXPECT_EQ(Engine::EncodeUtf8(Engine::DecodeUtf8("a한글漢字😀")), "a한글漢字😀");
    // Four UTF-8 bytes become one element, so indices count code points and not UTF-16 halves.
    EXPECT_EQ(Engine::DecodeUtf8("😀").size(), 1u);
    struct Case
    {
        std::string bytes;
        std::u32string expected;
    };
    // Each byte that cannot be decoded gives its own replacement character, so the length of the
    // result shows how many were refused: the surrogate's three bytes give three. Valid text
    // before them is kept.
    const Case cases[] = {
        { "\xff", U"\uFFFD" },
        { "a\xe4\xb8", U"a\uFFFD\uFFFD" },       // truncated sequence
        { "\xc0\xaf", U"\uFFFD\uFFFD" },         // overlong slash
        { "\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD" }, // surrogate
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::DecodeUtf8(c.bytes), c.expected);
}

} // namespace
