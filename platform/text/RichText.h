#pragma once
// Markup for popups and speech bubbles: <color=#RRGGBB> or <color=#RRGGBBAA> (or a few colour
// names) ... </color>, and <b> ... </b>. Anything else that looks like a tag stays as text.
#include "platform/render/Math2D.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

struct TextRun
{
    std::u32string text;
    Color color;
    bool bold { false };
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

class RichText
{
public:
    /// Splits `text` into runs of one colour and weight; tags nest, an unmatched closing tag is text,
    /// and a tag left open runs to the end.
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, bool baseBold);
    /// Parses "#RRGGBB", "#RRGGBBAA" or a colour name; false when it is none of these.
    static bool ParseColor(std::string_view text, Color& out);
};

} // namespace Engine
