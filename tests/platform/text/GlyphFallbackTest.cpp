// A character the language's face has no glyph for is drawn from a symbol font that has one,
// on the same baseline, instead of as an empty box.
#include "platform/text/FontLibrary.h"
#include "platform/text/TextRasterizer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

namespace
{

int InkCount(const Engine::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += image.GetPixel(x, y)[3] > 128;
    return count;
}

TEST(GlyphFallbackTest, SymbolsWithoutAGlyphInTheFaceComeFromASymbolFont)
{
    Engine::FontLibrary fonts;
    ASSERT_TRUE(fonts.Initialize(Engine::FontSettings {}));
    for (auto language : { Engine::Language::English, Engine::Language::Korean, Engine::Language::Japanese })
    {
        fonts.SetLanguage(language);
        TTF_Font* face = fonts.GetFont(40, false);
        ASSERT_NE(nullptr, face);
        EXPECT_EQ(face, fonts.GetFontFor(U'a', 40, false)) << "letters stay in the face";
        EXPECT_EQ(face, fonts.GetFontFor(U' ', 40, false));
        // Dingbats and pictographs players type: each is drawn by a font that has it.
        int fellBack = 0;
        for (char32_t c : { U'\u2708', U'\u2744', U'\u2618', U'\u263A', U'\u2602', U'\u2764' })
        {
            TTF_Font* font = fonts.GetFontFor(c, 40, false);
            ASSERT_NE(nullptr, font);
            if (!TTF_GlyphIsProvided32(face, Uint32(c)))
            {
                EXPECT_NE(face, font) << std::hex << uint32_t(c);
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, Uint32(c))) << std::hex << uint32_t(c);
                ++fellBack;
            }
        }
        if (fellBack == 0)
            continue;
        // The symbol shows ink where a missing glyph would draw a hollow box or nothing.
        Engine::TextRasterizer raster(fonts);
        Engine::TextStyle style;
        style.pixelSize = 40;
        style.rich = false;
        Engine::TextMetrics metrics;
        Engine::Image picture = raster.Rasterize("\u2708\u2744", style, &metrics);
        EXPECT_GT(InkCount(picture), 100);
        EXPECT_EQ(1, metrics.lineCount);
    }
}

} // namespace
