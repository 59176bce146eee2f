/*
 * Turns styled UTF-8 text into a picture and keeps finished pictures as textures. BuildLayout
 * decodes the text, picks a font per character and breaks lines; measuring and drawing both start
 * from that layout, so their widths agree. Rasterize blends each line's glyphs into the picture,
 * then DrawUnderline marks its part of the underlined range. TextCache looks textures up by text
 * and style, calls the rasterizer on a miss and drops entries by a frame count that EndFrame
 * advances.
 */
#include "platform/text/TextRasterizer.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/text/LineBreaker.h"
#include "platform/text/RichText.h"

#include <SDL_ttf.h>

#include <cmath>
#include <cstring>

namespace Engine
{

namespace
{

// Larger pictures than this are cut (with a warning); GL drivers refuse bigger textures.
constexpr int kMaxTextureSide = 8192;

} // namespace

// The characters, their run numbers and their fonts share one index, the code point's position
// after tags are removed; the line ranges use it too. The measure function holds a reference to
// the Layout that BuildLayout filled, so don't copy or move it afterwards.
struct TextRasterizer::Layout
{
    std::vector<TextRun> runs;
    std::u32string all;
    std::vector<uint16_t> runOf;
    /// The font each character is drawn with: its run's, or a symbol font that has its glyph.
    std::vector<TTF_Font*> fontOf;
    int ascent { 0 };
    std::vector<LineRange> lines;
    std::vector<float> lineWidths;
    TextMetrics metrics;
    int fontHeight { 0 };
    std::function<float(size_t, size_t)> measure;
};

bool TextRasterizer::BuildLayout(std::string_view text, const TextStyle& style, Layout& layout)
{
    TTF_Font* regular = m_fonts.GetFont(style.pixelSize, style.bold);
    if (!regular)
        return false;
    Color base = style.color;
    base.a = 1.0f;
    if (style.rich)
        layout.runs = RichText::Parse(text, base, style.bold);
    else
        layout.runs = { TextRun { DecodeUtf8(text), base, style.bold } };
    for (size_t r = 0; r < layout.runs.size(); ++r)
    {
        layout.all += layout.runs[r].text;
        layout.runOf.insert(layout.runOf.end(), layout.runs[r].text.size(), static_cast<uint16_t>(r));
        for (char32_t c : layout.runs[r].text)
            layout.fontOf.push_back(m_fonts.GetFontFor(c, style.pixelSize, layout.runs[r].bold));
    }
    layout.ascent = TTF_FontAscent(regular);
    // Sizes each stretch of one run and font as a whole string, so kerning inside it counts.
    // Rasterize splits its text by the same test; if the two differed, the pen would drift from
    // the widths used for breaking and alignment.
    layout.measure = [&layout](size_t begin, size_t end) {
        float width = 0;
        size_t i = begin;
        while (i < end)
        {
            size_t j = i;
            while (j < end && layout.runOf[j] == layout.runOf[i] && layout.fontOf[j] == layout.fontOf[i])
                ++j;
            TTF_Font* font = layout.fontOf[i];
            std::string utf8 = EncodeUtf8(std::u32string_view(layout.all).substr(i, j - i));
            int w = 0, h = 0;
            if (font && TTF_SizeUTF8(font, utf8.c_str(), &w, &h) == 0)
                width += float(w);
            i = j;
        }
        return width;
    };
    float maxWidth = style.wrap ? style.maxWidth : -1.0f;
    layout.lines = LineBreaker::Break(layout.all, layout.measure, maxWidth);
    layout.fontHeight = TTF_FontHeight(regular);
    float lineHeight = std::max(1.0f, std::round(float(TTF_FontLineSkip(regular)) * style.lineSpacing));
    float widest = 0;
    for (const LineRange& line : layout.lines)
    {
        float w = line.end > line.begin ? layout.measure(line.begin, line.end) : 0.0f;
        layout.lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    layout.metrics.width = std::ceil(widest);
    layout.metrics.lineCount = int(layout.lines.size());
    layout.metrics.lineHeight = lineHeight;
    // The last line counts the font's height instead of a full step: three lines with a step of 40
    // and a font height of 38 take 40 * 2 + 38 = 118.
    layout.metrics.height =
        layout.lines.empty() ? 0 : lineHeight * float(layout.lines.size() - 1) + float(layout.fontHeight);
    return true;
}

TextMetrics TextRasterizer::Measure(std::string_view text, const TextStyle& style)
{
    Layout layout;
    if (!BuildLayout(text, style, layout))
        return {};
    return layout.metrics;
}

Image TextRasterizer::Rasterize(std::string_view text, const TextStyle& style, TextMetrics* metrics)
{
    Layout layout;
    if (!BuildLayout(text, style, layout))
    {
        if (metrics)
            *metrics = {};
        return Image();
    }
    // Set before the cut below, so the caller gets the full size even when the picture is smaller.
    if (metrics)
        *metrics = layout.metrics;
    int width = std::min(kMaxTextureSide, int(layout.metrics.width));
    int height = std::min(kMaxTextureSide, int(std::ceil(layout.metrics.height)));
    if (width <= 0 || height <= 0)
        return Image();
    if ((width < int(layout.metrics.width) || height < int(std::ceil(layout.metrics.height))) && Log::IsEnabled())
        Log::Write(LogLevel::Warning, Format("TextRasterizer: text of {0}x{1} pixels is cut to {2}x{3}.",
                                             layout.metrics.width, layout.metrics.height, width, height));
    Image image(width, height);
    auto& dst = image.GetPixels();

    for (size_t l = 0; l < layout.lines.size(); ++l)
    {
        const LineRange& line = layout.lines[l];
        float offset = 0;
        if (style.align == TextAlign::Center)
            offset = std::floor((layout.metrics.width - layout.lineWidths[l]) * 0.5f);
        else if (style.align == TextAlign::Right)
            offset = layout.metrics.width - layout.lineWidths[l];
        int top = int(std::round(float(l) * layout.metrics.lineHeight));
        float pen = offset;
        size_t i = line.begin;
        while (i < line.end)
        {
            size_t j = i;
            while (j < line.end && layout.runOf[j] == layout.runOf[i] && layout.fontOf[j] == layout.fontOf[i])
                ++j;
            const TextRun& run = layout.runs[layout.runOf[i]];
            TTF_Font* font = layout.fontOf[i];
            // A symbol font's glyphs stand on the same baseline as the language's.
            const int lift = font ? layout.ascent - TTF_FontAscent(font) : 0;
            std::string utf8 = EncodeUtf8(std::u32string_view(layout.all).substr(i, j - i));
            // The pen moves by this size, the one the layout summed, and still moves when
            // rendering the glyphs fails.
            int advance = 0, h = 0;
            if (font)
                TTF_SizeUTF8(font, utf8.c_str(), &advance, &h);
            SDL_Surface* glyphs = font ? TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color { 255, 255, 255, 255 })
                                       : nullptr;
            // Fixes the pixel layout so that the top byte read below is alpha. The result is a
            // separate surface, so both need freeing.
            SDL_Surface* argb = glyphs ? SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (glyphs)
                SDL_FreeSurface(glyphs);
            if (argb)
            {
                // White glyphs carry coverage in alpha; the run's colour goes in "over" what is there,
                // so touching runs blend instead of cutting each other.
                int x0 = int(std::round(pen));
                for (int y = 0; y < argb->h; ++y)
                {
                    // With a main ascent of 30, a font of ascent 24 is lowered by 6; a taller font
                    // is raised, and rows outside the picture are skipped.
                    int dy = top + lift + y;
                    if (dy < 0 || dy >= height)
                        continue;
                    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                        y * argb->pitch);
                    for (int x = 0; x < argb->w; ++x)
                    {
                        int dx = x0 + x;
                        if (dx < 0 || dx >= width)
                            continue;
                        float coverage = float(row[x] >> 24) / 255.0f;
                        if (coverage <= 0)
                            continue;
                        float sa = coverage * run.color.a;
                        uint8_t* p = &dst[(size_t(dy) * width + dx) * 4];
                        float da = p[3] / 255.0f;
                        float oa = sa + da * (1 - sa);
                        // Colours are stored unmultiplied, hence the division by the new alpha:
                        // white at 0.5 over black at 0.5 gives oa = 0.75 and a channel of 0.5 /
                        // 0.75 = 0.67.
                        auto mix = [&](float s, uint8_t d) {
                            return Color::ToByte((s * sa + (d / 255.0f) * da * (1 - sa)) / oa);
                        };
                        p[0] = mix(run.color.r, p[0]);
                        p[1] = mix(run.color.g, p[1]);
                        p[2] = mix(run.color.b, p[2]);
                        p[3] = Color::ToByte(oa);
                    }
                }
                SDL_FreeSurface(argb);
            }
            pen += float(advance);
            i = j;
        }
        // Last, because the bar overwrites pixels instead of blending with the glyphs.
        DrawUnderline(layout, style, l, offset, top, image);
    }
    return image;
}

// Called once per line and limited to that line's share of the range, so a wrapped composition
// gets a bar on each. Lines [0, 5) and [6, 10) with a range of [3, 8) get [3, 5) and [6, 8).
void TextRasterizer::DrawUnderline(const Layout& layout, const TextStyle& style, size_t lineIndex, float offset,
                                   int top, Image& image)
{
    if (style.underlineBegin < 0 || style.underlineEnd <= style.underlineBegin)
        return;
    const LineRange& line = layout.lines[lineIndex];
    size_t begin = std::max(line.begin, size_t(style.underlineBegin));
    size_t end = std::min(line.end, size_t(style.underlineEnd));
    if (begin >= end)
        return;
    TTF_Font* font = m_fonts.GetFont(style.pixelSize, style.bold);
    if (!font)
        return;
    // Just below the baseline, as editors mark what the IME is still composing.
    int thickness = std::max(1, int(std::lround(style.pixelSize / 16.0f)));
    int y0 = top + TTF_FontAscent(font) + std::max(1, thickness);
    // Both ends are measured from the line's start, as the pen runs, so the bar stays under its
    // glyphs.
    int x0 = int(std::round(offset + layout.measure(line.begin, begin)));
    int x1 = int(std::round(offset + layout.measure(line.begin, end)));
    const Color& color = layout.runs[layout.runOf[begin]].color;
    for (int y = y0; y < y0 + thickness && y < image.GetHeight(); ++y)
        for (int x = std::max(0, x0); x < std::min(x1, image.GetWidth()); ++x)
            image.SetPixel(x, y, { Color::ToByte(color.r), Color::ToByte(color.g), Color::ToByte(color.b), 255 });
}

// Joins the text and the raw bytes of the style values that shape the picture. A new style field
// that affects drawing must be added here too, or two different styles would share one picture.
std::string TextCache::Key(std::string_view text, const TextStyle& style) const
{
    std::string key;
    key.reserve(text.size() + 48);
    key.append(text);
    key.push_back('\0');
    auto add = [&key](const auto& value) {
        char bytes[sizeof(value)];
        std::memcpy(bytes, &value, sizeof(value));
        key.append(bytes, sizeof(value));
    };
    add(style.pixelSize);
    add(Color::ToByte(style.color.r));
    add(Color::ToByte(style.color.g));
    add(Color::ToByte(style.color.b));
    add(style.align);
    add(style.wrap);
    // Widths 199.8 and 200.2 share the key for 200. Without wrapping the width changes nothing, so
    // a constant stands in for it.
    add(style.wrap ? std::round(style.maxWidth) : -1.0f);
    add(style.rich);
    add(style.bold);
    add(style.lineSpacing);
    add(style.underlineBegin);
    add(style.underlineEnd);
    // Entries made under another generation stop matching and age out in EndFrame.
    add(m_fonts.GetGeneration());

    return key;
}

const TextCache::Entry* TextCache::Find(std::string_view text, const TextStyle& style)
{
    auto it = m_entries.find(Key(text, style));
    if (it == m_entries.end())
        return nullptr;
    // A hit counts as use, so a picture reached only through Find is kept while it is drawn.
    it->second.lastUsedFrame = m_frame;
    return &it->second;
}

const TextCache::Entry& TextCache::Get(std::string_view text, const TextStyle& style)
{
    std::string key = Key(text, style);
    auto [it, inserted] = m_entries.try_emplace(std::move(key));
    Entry& entry = it->second;
    entry.lastUsedFrame = m_frame;
    if (inserted)
    {
        ++m_rasterizeCount;
        TextStyle opaque = style;
        opaque.color.a = 1.0f;
        // Same rounding as in Key; otherwise the picture would depend on which width sharing the
        // key came first.
        if (opaque.wrap)
            opaque.maxWidth = std::round(opaque.maxWidth);
        Image image = m_rasterizer.Rasterize(text, opaque, &entry.metrics);
        // An empty result is kept with a null texture, so blank text isn't rasterised again every
        // frame.
        if (!image.IsEmpty())
            entry.texture = m_renderer.CreateTexture(image);
    }
    return entry;
}

void TextCache::EndFrame()
{
    // Erases before the counter moves on. A text last used in frame 1 stays while m_frame is up to
    // 121 and goes in the call that finds 122.
    std::erase_if(m_entries, [this](const auto& item) { return item.second.lastUsedFrame + kKeepFrames < m_frame; });
    ++m_frame;
}

} // namespace Engine
