#pragma once
// Lays text out with our own line breaking and draws it with SDL_ttf (HarfBuzz shaping) into a
// picture; TextCache keeps the results as textures so unchanged text is drawn from memory.
#include "platform/render/Image.h"
#include "platform/render/Math2D.h"
#include "platform/render/Renderer.h"
#include "platform/text/FontLibrary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine
{

enum class TextAlign
{
    Left,
    Center,
    Right,
};

struct TextStyle
{
    int pixelSize { 32 };
    Color color { Color::Black() };
    TextAlign align { TextAlign::Left };
    /// Wrap at `maxWidth` pixels; without wrapping only "\n" breaks lines.
    bool wrap { true };
    float maxWidth { -1 };
    /// Read <color=...> and <b> tags.
    bool rich { true };
    bool bold { false };
    /// Line height as a multiple of the font's own line spacing.
    float lineSpacing { 1.0f };
    /// Characters [underlineBegin, underlineEnd) of the shown text (code points, after tags) are
    /// underlined: the IME composition in progress. -1: none.
    int underlineBegin { -1 };
    int underlineEnd { -1 };
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

struct TextMetrics
{
    /// Size of the drawn block in pixels: its widest line by all its lines.
    float width { 0 };
    float height { 0 };
    int lineCount { 0 };
    float lineHeight { 0 };
};

class TextRasterizer
{
public:
    explicit TextRasterizer(FontLibrary& fonts) : m_fonts(fonts) {}

    /// Draws `text` into a picture as wide as its widest line; lines are aligned inside it.
    /// An empty text (or no font) gives an empty picture.
    Image Rasterize(std::string_view text, const TextStyle& style, TextMetrics* metrics = nullptr);
    /// The size the text would take, without drawing it.
    TextMetrics Measure(std::string_view text, const TextStyle& style);

private:
    struct Layout;
    bool BuildLayout(std::string_view text, const TextStyle& style, Layout& layout);
    void DrawUnderline(const Layout& layout, const TextStyle& style, size_t lineIndex, float offset, int top,
                       Image& image);

    FontLibrary& m_fonts;
};

class TextCache
{
public:
    struct Entry
    {
        /// Null for text that draws nothing (empty, or no font).
        std::shared_ptr<Texture> texture;
        TextMetrics metrics;
        uint64_t lastUsedFrame { 0 };
    };

    TextCache(Renderer& renderer, FontLibrary& fonts) : m_renderer(renderer), m_fonts(fonts), m_rasterizer(fonts) {}

    /// The texture of `text` in `style`, drawn only when it is not cached yet. The base colour's
    /// alpha is not baked in: draw the texture with it, so fading text is never drawn again.
    /// The entry stays valid until the next EndFrame.
    const Entry& Get(std::string_view text, const TextStyle& style);
    /// The cached entry of `text` in `style`, or null; never rasterises (a text being scaled
    /// draws a picture it already has).
    const Entry* Find(std::string_view text, const TextStyle& style);
    /// Forgets text no frame used for a while; call once per frame after drawing.
    void EndFrame();
    /// How many texts were drawn into pictures since the cache was made.
    uint64_t GetRasterizeCount() const { return m_rasterizeCount; }
    size_t GetSize() const { return m_entries.size(); }
    TextRasterizer& GetRasterizer() { return m_rasterizer; }

    /// Frames an unused text stays cached.
    static constexpr uint64_t kKeepFrames = 120;

private:
    std::string Key(std::string_view text, const TextStyle& style) const;

    Renderer& m_renderer;
    FontLibrary& m_fonts;
    TextRasterizer m_rasterizer;
    std::unordered_map<std::string, Entry> m_entries;
    uint64_t m_frame { 1 };
    uint64_t m_rasterizeCount { 0 };
};

} // namespace Engine
