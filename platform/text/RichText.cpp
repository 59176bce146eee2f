/*
 * Turns marked-up UTF-8 into decoded runs that each carry one colour and weight. Parse scans the
 * bytes once, collecting plain text until a recognised tag changes the style, and relies on
 * ParseColor to decide whether a colour tag is valid. Text gathered so far is emitted before the
 * style changes, so it keeps the style it was written under.
 */
#include "platform/text/RichText.h"

#include "platform/text/LineBreaker.h"

#include <algorithm>
#include <cctype>

namespace Engine
{

// Names must match exactly in lower case, while hex digits may be either case. `out` is written
// only on success.
bool RichText::ParseColor(std::string_view text, Color& out)
{
    static const std::pair<std::string_view, Color> kNames[] = {
        { "white", Color::White() },          { "black", Color::Black() },
        { "red", { 1, 0, 0, 1 } },            { "green", { 0, 0.5f, 0, 1 } },
        { "blue", { 0, 0, 1, 1 } },           { "yellow", { 1, 0.92f, 0.016f, 1 } },
        { "orange", { 1, 0.65f, 0, 1 } },     { "grey", { 0.5f, 0.5f, 0.5f, 1 } },
    };
    for (auto [name, color] : kNames)
        if (text == name)
        {
            out = color;
            return true;
        }
    if (text.size() != 7 && text.size() != 9)
        return false;
    if (text[0] != '#')
        return false;
    // Alpha starts at 255 for the six-digit form. The pair at index i fills byte (i - 1) / 2, so
    // "#8f0000" reads 8 * 16 + 15 = 143 into red.
    uint8_t bytes[4] = { 0, 0, 0, 255 };
    for (size_t i = 1; i < text.size(); i += 2)
    {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k)
        {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[k])));
            int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (digit < 0)
                return false;
            value = value * 16 + digit;
        }
        bytes[(i - 1) / 2] = static_cast<uint8_t>(value);
    }
    out = Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::vector<TextRun> RichText::Parse(std::string_view text, Color baseColor, bool baseBold)
{
    std::vector<TextRun> runs;
    // The base colour stays at the bottom of this stack, so back() is valid throughout; "/color"
    // pops only when something lies above it.
    std::vector<Color> colors { baseColor };
    int boldDepth = 0;
    std::string pending;
    auto flush = [&] {
        if (pending.empty())
            return;
        TextRun run { DecodeUtf8(pending), colors.back(), baseBold || boldDepth > 0 };
        pending.clear();
        // Tags with no text between them leave neighbours of equal style, so "a<b></b>c" comes out
        // as one run.
        if (!runs.empty() && runs.back().color == run.color && runs.back().bold == run.bold)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
    };
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '<')
        {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos)
            {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                Color color;
                bool handled = true;
                if (tag.starts_with("color=") && ParseColor(tag.substr(6), color))
                {
                    flush();
                    colors.push_back(color);
                }
                else if (tag == "/color" && colors.size() > 1)
                {
                    flush();
                    colors.pop_back();
                }
                else if (tag == "b")
                {
                    flush();
                    ++boldDepth;
                }
                else if (tag == "/b" && boldDepth > 0)
                {
                    flush();
                    --boldDepth;
                }
                else
                    handled = false;
                if (handled)
                {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Only the "<" of an unrecognised tag is taken as text and scanning resumes right after
        // it, so in "<x<b>" the inner "<b>" still takes effect.
        pending.push_back(text[i]);
        ++i;
    }
    flush();
    return runs;
}

} // namespace Engine
