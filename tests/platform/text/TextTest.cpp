/*
 * Checks text drawing from the font files up to a finished frame. A font library holds the current
 * language and hands out faces for it; the rasterizer and the text cache are built on that
 * library, so a test sets the language first and asks for pictures afterwards. Results are judged
 * by counting inked pixels, by comparing two pictures with each other or by reading the metrics,
 * not against stored images. Tag parsing is tested alone, without any font. The other tests need
 * real font files on the machine, and those that use the cache also need a headless renderer to
 * make textures.
 */
#include "platform/engine/Log.h"
#include "platform/render/DrawList.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/LineBreaker.h"
#include "platform/text/RichText.h"
#include "platform/text/TextRasterizer.h"
#include "tests/support/RenderTestSupport.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

namespace
{

using Engine::Color;
using Engine::Language;

// Pixels whose alpha shows ink.
int InkCount(const Engine::Image& image, int x0 = 0, int x1 = -1)
{
    // A negative x1 stands for the image's full width. The range is half open, so column x1 itself
    // is not counted.
    if (x1 < 0)
        x1 = image.GetWidth();
    int count = 0;
    // The comparison adds 0 or 1. Faint edge pixels, with an alpha of 128 or less, do not count as
    // ink.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = x0; x < x1; ++x)
            count += image.GetPixel(x, y)[3] > 128;
    return count;
}

// Gives each test its own library, so a language set by one test does not carry over into the
// next. The assertion in SetUp is fatal: when no font can be loaded, the test body does not run.
class TextTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(fonts.Initialize(Engine::FontSettings {})); }
    Engine::FontLibrary fonts;
};

TEST_F(TextTest, EachLanguageGetsItsOwnFaceAndGlyphs)
{
    // Only the first default CJK file is examined, so the test depends on that file being
    // installed. Its four faces are fewer than the five languages below.
    auto faces = Engine::FontLibrary::FindLanguageFaces(Engine::FontSettings {}.cjkFonts[0]);
    ASSERT_EQ(faces.size(), 4u);
    struct Case
    {
        Language language;
        const char* sample;
    };
    const Case cases[] = {
        { Language::Korean, "한국어 텍스트" },     { Language::English, "English text" },
        { Language::ChineseSimplified, "简体中文" }, { Language::ChineseTraditional, "繁體中文" },
        { Language::Japanese, "日本語のテキスト" },
    };
    Engine::TextRasterizer rasterizer(fonts);
    for (const auto& c : cases)
    {
        fonts.SetLanguage(c.language);
        TTF_Font* font = fonts.GetFont(32, false);
        ASSERT_TRUE(font);
        // Glyphs are checked one code point at a time because a missing glyph may still draw a
        // hollow box, which the ink count further down would accept.
        for (char32_t cp : Engine::DecodeUtf8(c.sample))
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << c.sample << " lacks U+" << std::hex << uint32_t(cp);
        Engine::TextStyle style;
        auto image = rasterizer.Rasterize(c.sample, style);
        EXPECT_GT(InkCount(image), 100) << c.sample;
    }

    // The same character has Japanese and Chinese forms; the face follows the language.
    Engine::TextStyle style;
    style.pixelSize = 64;
    // One rasterizer draws both pictures, so it has to follow the language in force at each call.
    // Text and style are the same both times, which leaves the face as the only cause of a
    // difference.
    fonts.SetLanguage(Language::Japanese);
    auto japanese = rasterizer.Rasterize("直", style);
    fonts.SetLanguage(Language::ChineseSimplified);
    auto chinese = rasterizer.Rasterize("直", style);
    EXPECT_NE(japanese.GetPixels(), chinese.GetPixels());
}

TEST_F(TextTest, EachFontFileIsReadOncePerProcessWhateverIsOpenedFromIt)
{
    // Opens 5 languages × 2 weights × 4 sizes, which is 40 requests for each library.
    auto openEverything = [](Engine::FontLibrary& library) {
        for (Language language : { Language::Korean, Language::English, Language::ChineseSimplified,
                                       Language::ChineseTraditional, Language::Japanese })
        {
            library.SetLanguage(language);
            for (bool bold : { false, true })
                for (int size : { 12, 20, 32, 48 })
                    EXPECT_TRUE(library.GetFont(size, bold));
        }
    };
    // The counter belongs to the process, and earlier tests may already have opened files. Only
    // the difference is meaningful, and it may be 0 when the files were read before; hence an
    // upper limit and not an exact count.
    const size_t before = Engine::FontLibrary::FileOpenCount();
    openEverything(fonts);
    const size_t after = Engine::FontLibrary::FileOpenCount();
    EXPECT_LE(after - before, 2u) << "at most the regular and the bold collection";
    // The first library is still alive here, so this shows two living libraries sharing the files.
    // It says nothing about files being read again once no library is left.
    Engine::FontLibrary other;
    ASSERT_TRUE(other.Initialize(Engine::FontSettings {}));
    openEverything(other);
    EXPECT_EQ(Engine::FontLibrary::FileOpenCount(), after) << "a second library shares the files";
}

TEST_F(TextTest, WrapsWithinTheWidthAndAligns)
{
    Engine::TextRasterizer rasterizer(fonts);
    Engine::TextStyle style;
    style.pixelSize = 24;
    style.maxWidth = 200;
    Engine::TextMetrics metrics;
    // The sentence has 49 characters, far too many for 200 pixels at size 24, so it has to break
    // at least twice. The picture is exactly as wide as the widest line reported, not as wide as
    // the limit.
    auto image = rasterizer.Rasterize("The quick brown fox jumps over the lazy dog again", style, &metrics);
    EXPECT_GE(metrics.lineCount, 3);
    EXPECT_LE(metrics.width, 200);
    EXPECT_EQ(image.GetWidth(), int(metrics.width));

    // The limit of 200 is still set, but without wrapping it no longer breaks the line. A newline
    // in the text does so all the same, which is why the second text still measures two lines.
    style.wrap = false;
    EXPECT_EQ(rasterizer.Measure("The quick brown fox jumps over the lazy dog again", style).lineCount, 1);
    EXPECT_EQ(rasterizer.Measure("one\ntwo", style).lineCount, 2);

    // A short line under a long one: centred it has ink on neither edge, right-aligned only on the right.
    style.align = Engine::TextAlign::Center;
    auto centred = rasterizer.Rasterize("WWWWWWWWWW\nii", style);
    // The narrow second line is looked for by quarters of the picture: centred, it must leave the
    // outer two empty; right-aligned, it must lie wholly in the last one.
    int quarter = centred.GetWidth() / 4;
    auto lowerInk = [](const Engine::Image& img, int x0, int x1) {
        int count = 0;
        // Starting two rows below the middle leaves out the long first line, whose ink would
        // otherwise fill every quarter.
        for (int y = img.GetHeight() / 2 + 2; y < img.GetHeight(); ++y)
            for (int x = x0; x < x1; ++x)
                count += img.GetPixel(x, y)[3] > 128;
        return count;
    };
    EXPECT_EQ(lowerInk(centred, 0, quarter), 0);
    EXPECT_EQ(lowerInk(centred, centred.GetWidth() - quarter, centred.GetWidth()), 0);
    EXPECT_GT(lowerInk(centred, quarter, centred.GetWidth() - quarter), 0);
    style.align = Engine::TextAlign::Right;
    auto right = rasterizer.Rasterize("WWWWWWWWWW\nii", style);
    EXPECT_EQ(lowerInk(right, 0, right.GetWidth() - quarter), 0);
    EXPECT_GT(lowerInk(right, right.GetWidth() - quarter, right.GetWidth()), 0);
}

TEST_F(TextTest, ColourTagsColourTheirRun)
{
    Engine::TextRasterizer rasterizer(fonts);
    Engine::TextStyle style;
    style.pixelSize = 40;
    style.color = Color::FromBytes(0, 0, 255);
    // The same three letters stand on both sides of the tag's end, so the colour changes at the
    // middle of the picture. That lets the loop tell the runs apart by x alone.
    auto image = rasterizer.Rasterize("<color=#FF0000>MMM</color>MMM", style);
    int redInk = 0, blueInk = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
        {
            auto p = image.GetPixel(x, y);
            // Soft edge pixels are left out; only nearly solid ink is judged by its colour.
            if (p[3] < 200)
                continue;
            // The two tests exclude each other, and a mixed colour passes neither. A wrong colour
            // in either half fails at its pixel, while the totals after the loop make sure that
            // there was ink to judge at all.
            bool red = p[0] > 200 && p[2] < 40, blue = p[2] > 200 && p[0] < 40;
            if (x < image.GetWidth() / 2)
            {
                redInk += red;
                EXPECT_FALSE(blue) << x << "," << y;
            }
            else
            {
                blueInk += blue;
                EXPECT_FALSE(red) << x << "," << y;
            }
        }
    EXPECT_GT(redInk, 100);
    EXPECT_GT(blueInk, 100);
}

TEST_F(TextTest, TheCompositionInProgressIsUnderlinedAndNothingElse)
{
    Engine::TextRasterizer rasterizer(fonts);
    Engine::TextStyle style;
    style.pixelSize = 32;
    style.wrap = false;
    const std::string text = "ab 한글"; // "ab " confirmed, "한글" being composed
    Engine::TextMetrics plainMetrics, markedMetrics;
    Engine::Image plain = rasterizer.Rasterize(text, style, &plainMetrics);
    // The range counts characters, not bytes, and its end is exclusive. The text has five
    // characters, a, b, the space and two syllables, so 3 to 5 covers the syllables. In UTF-8 it
    // is 9 bytes long, and a byte offset of 5 would fall inside the first syllable.
    style.underlineBegin = 3;
    style.underlineEnd = 5;
    Engine::Image marked = rasterizer.Rasterize(text, style, &markedMetrics);
    // The loop below reads the same x and y from both pictures, so their sizes must agree first.
    ASSERT_EQ(plain.GetWidth(), marked.GetWidth());
    ASSERT_EQ(plain.GetHeight(), marked.GetHeight());
    EXPECT_EQ(markedMetrics.width, plainMetrics.width) << "the mark takes no room";

    // Where the two differ: one horizontal band below the glyphs' baseline, under the composition only.
    Engine::TextStyle prefix = style;
    // With both ends at -1 nothing is marked. The width of the confirmed part, its trailing space
    // included, is the x at which the underline should begin.
    prefix.underlineBegin = prefix.underlineEnd = -1;
    float confirmedWidth = rasterizer.Measure("ab ", prefix).width;
    // The bounds start inside out, so the first differing pixel sets all four. If none differs,
    // maxX stays -1 and the assertion after the loop fails before the other bounds are used.
    int minX = marked.GetWidth(), maxX = -1, minY = marked.GetHeight(), maxY = -1;
    for (int y = 0; y < marked.GetHeight(); ++y)
        for (int x = 0; x < marked.GetWidth(); ++x)
            if (marked.GetPixel(x, y)[3] > plain.GetPixel(x, y)[3] + 64)
            {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "something is underlined";
    EXPECT_GE(minX, int(confirmedWidth) - 1);
    EXPECT_GE(maxX, marked.GetWidth() - 3) << "to the end of the composition";
    // A difference of 3 allows a line up to four rows thick.
    EXPECT_LE(maxY - minY, 3) << "a thin line";
    EXPECT_GT(minY, marked.GetHeight() / 2) << "below the middle of the line";

    // A mark past a line's end or an empty one changes nothing; it is part of the cache key.
    style.underlineBegin = 9;
    // The text has five characters, so a range from 9 to 12 lies wholly behind its end and the
    // picture must equal the unmarked one.
    style.underlineEnd = 12;
    Engine::Image past = rasterizer.Rasterize(text, style);
    EXPECT_EQ(past.GetPixels(), plain.GetPixels());
}

// Parses each text with a black, regular base style and compares the whole list of runs. The
// number and order of runs count too: a stretch of one style split in two would fail even if its
// characters were right.
TEST(RichTextTest, Table)
{
    // The alpha of 128 is hexadecimal 80, the last pair of digits in the eight-digit colour tag
    // below.
    Color base = Color::Black(), red = Color::FromBytes(255, 0, 0), half = Color::FromBytes(0, 255, 0, 128);
    struct Case
    {
        const char* text;
        std::vector<Engine::TextRun> runs;
    };
    const Case cases[] = {
        { "plain", { { U"plain", base, false } } },
        { "a<color=#ff0000>b</color>c", { { U"a", base, false }, { U"b", red, false }, { U"c", base, false } } },
        { "<color=#00FF0080>x", { { U"x", half, false } } }, // left open: runs to the end
        { "<b>bold</b> not", { { U"bold", base, true }, { U" not", base, false } } },
        { "<color=red><b>x</b></color>", { { U"x", red, true } } },
        { "</color><i>1 < 2</b>", { { U"</color><i>1 < 2</b>", base, false } } }, // not tags: kept as text
        { "<color=#12>bad</color>", { { U"<color=#12>bad</color>", base, false } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Engine::RichText::Parse(c.text, base, false), c.runs) << c.text;
}

// Follows the rasterize counter through a series of requests. The first text makes it 1, and the
// repeat and the changed alpha leave it there. Red and then a longer text bring it to 3, and a new
// language makes it 4.
TEST_F(TextTest, CacheRasterisesOnlyChangedText)
{
    auto renderer = PlumeTest::MakeHeadlessRenderer(64, 64);
    ASSERT_TRUE(renderer);
    Engine::TextCache cache(*renderer, fonts);
    Engine::TextStyle style;
    const auto& first = cache.Get("Hello", style);
    ASSERT_TRUE(first.texture);
    cache.Get("Hello", style);
    style.color.a = 0.25f; // fading is drawn with the alpha, not rasterised again
    cache.Get("Hello", style);
    EXPECT_EQ(cache.GetRasterizeCount(), 1u);
    style.color = Color::FromBytes(255, 0, 0);
    cache.Get("Hello", style);
    cache.Get("Hello!", style);
    EXPECT_EQ(cache.GetRasterizeCount(), 3u);
    // Neither the text nor the style changes here, so the cache has to take the language into
    // account by itself, or it would hand back the picture made with the earlier face.
    fonts.SetLanguage(Language::Korean);
    cache.Get("Hello!", style);
    EXPECT_EQ(cache.GetRasterizeCount(), 4u);
    // Empty text still returns an entry, but one without a texture, so a caller has to check
    // before drawing it.
    EXPECT_FALSE(cache.Get("", style).texture);

    // Text nobody draws any more is forgotten after a while; text drawn every frame stays.
    for (uint64_t frame = 0; frame <= Engine::TextCache::kKeepFrames + 1; ++frame)
    {
        // Asking for the text is what keeps it, and EndFrame is what lets the others grow old. The
        // loop runs kKeepFrames + 2 times, enough for all the texts requested above to pass the
        // limit, so one entry remains.
        cache.Get("kept", style);
        cache.EndFrame();
    }
    EXPECT_EQ(cache.GetSize(), 1u);
}

TEST(FontLibraryTest, FallsBackToOneFontForAllAndReportsWhenNoneExists)
{
    {
        // The capture has to exist before Initialize runs, or the warning would be missed. The
        // inner block ends this capture before the second half makes its own.
        Engine::LogCapture capture;
        Engine::FontLibrary fonts;
        Engine::FontSettings settings;
        // Only the CJK list is replaced. The default fallback list stays in use, so initialization
        // succeeds with a warning.
        settings.cjkFonts = { "/nonexistent/cjk.ttc" };
        ASSERT_TRUE(fonts.Initialize(settings));
        EXPECT_TRUE(capture.Contains("wqy-microhei", Engine::LogLevel::Warning));
        fonts.SetLanguage(Language::Korean);
        TTF_Font* font = fonts.GetFont(20, false);
        ASSERT_TRUE(font);
        // Korean is the current language, yet the kana is there as well: one fallback font has to
        // serve all the languages.
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'한'));
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, U'の'));
    }
    Engine::LogCapture capture;
    Engine::FontLibrary fonts;
    Engine::FontSettings settings;
    settings.cjkFonts = { "/nonexistent/cjk.ttc" };
    // Now both lists lead nowhere, so Initialize must return false and log an error that names the
    // path it tried.
    settings.fallbackFonts = { "/nonexistent/all.ttf" };
    EXPECT_FALSE(fonts.Initialize(settings));
    EXPECT_TRUE(capture.Contains("No font is found", Engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("/nonexistent/all.ttf", Engine::LogLevel::Error));
    EXPECT_FALSE(fonts.IsReady());
    // A rasterizer may be built on a library that failed to initialize; it then returns an empty
    // picture.
    Engine::TextRasterizer rasterizer(fonts);
    EXPECT_TRUE(rasterizer.Rasterize("anything", Engine::TextStyle {}).IsEmpty());
}

} // namespace

namespace
{

// Lays out one line of text per language from the top of the frame downwards, draws them together
// and reads the pixels back to look for ink inside each box.
TEST(TextOnScreenTest, FiveLanguagesDrawThroughTheRenderer)
{
    auto renderer = PlumeTest::MakeHeadlessRenderer(360, 400);
    ASSERT_TRUE(renderer);
    Engine::FontLibrary fonts;
    ASSERT_TRUE(fonts.Initialize(Engine::FontSettings {}));
    Engine::TextCache cache(*renderer, fonts);
    struct Line
    {
        Language language;
        const char* text;
    };
    const Line lines[] = {
        { Language::Korean, "안녕하세요, <color=#D02020>세계</color>!" },
        { Language::English, "Hello, <b>world</b>! A line that wraps." },
        { Language::ChineseSimplified, "你好，世界！这是简体中文。" },
        { Language::ChineseTraditional, "你好，世界！這是繁體中文。" },
        { Language::Japanese, "こんにちは、「世界」！日本語の文章です。" },
    };
    Engine::DrawList list;
    // The vertical axis points up, so top is the upper edge of the next box and shrinks by the
    // box's height plus a gap of 12. It starts 10 below the frame's height of 400.
    float top = 390;
    std::vector<Engine::Rect> boxes;
    for (const auto& line : lines)
    {
        fonts.SetLanguage(line.language);
        Engine::TextStyle style;
        style.pixelSize = 28;
        // A box begins at x 10, so a width of 340 leaves 10 free at the right of the 360 wide
        // frame.
        style.maxWidth = 340;
        const auto& entry = cache.Get(line.text, style);
        ASSERT_TRUE(entry.texture) << line.text;
        Engine::Rect box { 10, top - entry.metrics.height, entry.metrics.width, entry.metrics.height };
        list.AddTexture(entry.texture, Engine::Affine2D {}, box, Color::White());
        boxes.push_back(box);
        top -= entry.metrics.height + 12;
    }
    // The loop above only filled the list. The frame is cleared to white first, then the list is
    // drawn, and only then can the pixels be read.
    renderer->BeginFrame(Color::White());
    renderer->Submit(list);
    auto image = renderer->ReadPixels();
    ASSERT_TRUE(image);
    image->SavePng(PlumeTest::TestOutputPath("TextOnScreenTest_FiveLanguages.png"));
    for (size_t i = 0; i < boxes.size(); ++i)
    {
        // The green channel finds black and red ink alike: the tagged word's green is hexadecimal
        // 20, or 32, and the white background has 255.
        int dark = 0;
        for (int y = int(boxes[i].y); y < int(boxes[i].YMax()); ++y)
            for (int x = int(boxes[i].x); x < int(boxes[i].XMax()); ++x)
                dark += image->GetPixelAtWorld(float(x), float(y))[1] < 100;
        EXPECT_GT(dark, 200) << lines[i].text;
    }
    // The Korean line's tagged word is red on screen.
    int red = 0;
    for (int y = int(boxes[0].y); y < int(boxes[0].YMax()); ++y)
        for (int x = int(boxes[0].x); x < int(boxes[0].XMax()); ++x)
        {
            auto p = image->GetPixelAtWorld(float(x), float(y));
            // The tag's colour D02020 is 208, 32, 32 and passes all three limits. Black ink fails
            // the first one and white the other two.
            red += p[0] > 150 && p[1] < 80 && p[2] < 80;
        }
    EXPECT_GT(red, 30);
}

} // namespace
