// A font library keeps one face per style and sizes it per use: texts of many sizes open no more
// faces, and a text drawn at a size after other sizes looks as it does from a fresh library.
#include "platform/text/FontLibrary.h"
#include "platform/text/TextRasterizer.h"

#include <gtest/gtest.h>

namespace
{

TEST(FontFaces, OneFacePerStyleWhateverTheSizes)
{
    Engine::FontLibrary fonts;
    ASSERT_TRUE(fonts.Initialize(Engine::FontSettings {}));
    fonts.SetLanguage(Engine::Language::Korean);
    // The first use of each style opens its face (and finds the bold one).
    ASSERT_TRUE(fonts.GetFont(16, false));
    ASSERT_TRUE(fonts.GetFont(16, true));
    const size_t before = Engine::FontLibrary::FaceOpenCount();
    for (int round = 0; round < 2; ++round)
        for (bool bold : { false, true })
            for (int size : { 12, 18, 20, 24, 32, 48, 64 })
                ASSERT_TRUE(fonts.GetFont(size, bold)) << size;
    EXPECT_EQ(before, Engine::FontLibrary::FaceOpenCount()) << "no other size opened a face of its own";
}

TEST(FontFaces, ATextAfterOtherSizesLooksAsFromAFreshLibrary)
{
    Engine::TextStyle style;
    style.pixelSize = 20;
    Engine::FontLibrary fresh;
    ASSERT_TRUE(fresh.Initialize(Engine::FontSettings {}));
    fresh.SetLanguage(Engine::Language::Korean);
    const Engine::Image expected = Engine::TextRasterizer(fresh).Rasterize("안녕 Plume 12:34", style);

    Engine::FontLibrary used;
    ASSERT_TRUE(used.Initialize(Engine::FontSettings {}));
    used.SetLanguage(Engine::Language::Korean);
    Engine::TextRasterizer rasterizer(used);
    for (int size : { 48, 12, 33 })
    {
        Engine::TextStyle other = style;
        other.pixelSize = size;
        rasterizer.Rasterize("안녕 Plume 12:34", other);
    }
    const Engine::Image again = rasterizer.Rasterize("안녕 Plume 12:34", style);
    EXPECT_EQ(expected.GetWidth(), again.GetWidth());
    EXPECT_EQ(expected.GetHeight(), again.GetHeight());
    EXPECT_TRUE(expected.GetPixels() == again.GetPixels());
}

} // namespace
