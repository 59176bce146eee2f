/*
 * Draws small scenes without a window and compares single pixels with colours worked out by hand.
 * The RendererTest cases run once per driver: SetUp creates the renderer or skips, a test fills a
 * DrawList, and Draw takes it through BeginFrame, Submit, ReadPixels and Present. World
 * coordinates have y pointing up, while image rows count from the top. The lifetime tests cover
 * resizing, textures that outlive their renderer, and input that must be refused with a log entry
 * or a false result.
 */
#include "platform/capture/ScreenCapture.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "tests/support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

using Engine::Affine2D;
using Engine::Color;
using Engine::Rect;
using PixelT = std::array<uint8_t, 4>;
// Leaves room for rounding, which may differ between the drivers.
constexpr int kTolerance = 3;

// Adds 0.5 to sample the centre of the pixel rather than its edge. The do/while makes the macro a
// single statement, and an expected value with commas in braces needs parentheses around it to
// stay one argument.
#define EXPECT_PIXEL_NEAR(image, x, y, expected)                                                               \
    do                                                                                                         \
    {                                                                                                          \
        PixelT actual_ = (image).GetPixelAtWorld(float(x) + 0.5f, float(y) + 0.5f);                           \
        EXPECT_TRUE(Engine::ColorNear(actual_, expected, kTolerance))                                          \
            << "at " << (x) << "," << (y) << " got " << PlumeTest::PixelText(actual_) << " want "            \
            << PlumeTest::PixelText(expected);                                                                 \
    } while (0)

// The same drawing must come out the same on the GL path and on the software fallback.
class RendererTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        renderer = PlumeTest::MakeHeadlessRenderer(64, 64, GetParam());
        ASSERT_TRUE(renderer);
        // The factory may come back with another backend than the one asked for. Testing that one
        // would pass under the wrong name, so the test is skipped.
        if (renderer->GetBackendName() != GetParam())
            GTEST_SKIP() << "driver " << GetParam() << " is not available here";
    }

    Engine::Image Draw(const Engine::DrawList& list, Color clear = Color::Black())
    {
        renderer->BeginFrame(clear);
        renderer->Submit(list);
        // The pixels are read between Submit and Present, while the frame just drawn is still the
        // current one.
        auto image = renderer->ReadPixels();
        renderer->Present();
        EXPECT_TRUE(image);
        // A failed read has already been recorded as a test failure; the empty image lets the
        // caller carry on without dereferencing nothing.
        return image ? *image : Engine::Image();
    }

    std::unique_ptr<Engine::Renderer> renderer;
};

TEST_P(RendererTest, TintMultipliesTheSpriteColourAndAlphaBlends)
{
    auto texture = renderer->CreateTexture(PlumeTest::SolidImage(8, 8, { 200, 200, 200, 255 }));
    ASSERT_TRUE(texture);
    Engine::Sprite sprite(texture);
    Engine::DrawList list;
    // The tint scales each channel by itself: 200 x 1, 200 x 0.5 and 200 x 0.25 give the 200, 100,
    // 50 expected below.
    list.AddSprite(sprite, Affine2D {}, { 0, 0, 32, 64 }, { 1.0f, 0.5f, 0.25f, 1.0f });
    list.AddSprite(sprite, Affine2D {}, { 32, 0, 32, 64 }, { 1.0f, 1.0f, 1.0f, 0.5f });
    auto image = Draw(list);
    EXPECT_PIXEL_NEAR(image, 10, 10, (PixelT { 200, 100, 50, 255 }));
    // Half alpha over black: half the sprite's colour.
    EXPECT_PIXEL_NEAR(image, 50, 10, (PixelT { 100, 100, 100, 255 }));
}

TEST_P(RendererTest, NegativeXScaleMirrorsAndRegionsPickPartOfTheTexture)
{
    // Left half red, right half blue; the bottom quarter of the picture is green.
    Engine::Image picture(16, 16, Color::FromBytes(255, 0, 0));
    for (int y = 0; y < 16; ++y)
        for (int x = 8; x < 16; ++x)
            picture.SetPixel(x, y, { 0, 0, 255, 255 });
    for (int y = 12; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            picture.SetPixel(x, y, { 0, 255, 0, 255 });
    auto texture = renderer->CreateTexture(picture);
    ASSERT_TRUE(texture);
    Engine::Sprite whole(texture);
    // The region is given in picture pixels from the top: rows 12 to 15 are the green quarter.
    Engine::Sprite bottomRow(texture, { 0, 12, 16, 4 });

    Engine::DrawList list;
    // Upright in the bottom-left quarter, mirrored about x = 48 in the bottom-right quarter.
    list.AddSprite(whole, Affine2D {}, { 0, 0, 32, 32 }, Color::White());
    // The scale applies first, then the shift, so local x lands at 48 - x. The quad from -16 to 16
    // covers 64 down to 32, which puts its red left edge at the right.
    list.AddSprite(whole, Affine2D::Translation(48, 0) * Affine2D::Scale(-1, 1), { -16, 0, 32, 32 },
                   Color::White());
    list.AddSprite(bottomRow, Affine2D {}, { 0, 32, 64, 32 }, Color::White());
    auto image = Draw(list);

    PixelT red { 255, 0, 0, 255 }, blue { 0, 0, 255, 255 }, green { 0, 255, 0, 255 };
    // The 16 pixel picture is drawn over 32 units, two units per pixel. Red covers x 0 to 16 and
    // blue 16 to 32, and y 16 lies above the green part, which ends at 8.
    EXPECT_PIXEL_NEAR(image, 4, 16, red);
    EXPECT_PIXEL_NEAR(image, 28, 16, blue);
    EXPECT_PIXEL_NEAR(image, 36, 16, blue);
    EXPECT_PIXEL_NEAR(image, 60, 16, red);
    // Image rows count from the top, so the last rows land at the bottom of the quad.
    EXPECT_PIXEL_NEAR(image, 4, 2, green);
    EXPECT_PIXEL_NEAR(image, 10, 50, green);
    EXPECT_PIXEL_NEAR(image, 60, 50, green);
}

TEST_P(RendererTest, ClipsNestAndIntersect)
{
    Engine::DrawList list;
    list.PushClip({ 8, 8, 32, 32 });
    list.AddRect(Affine2D {}, { 0, 0, 64, 64 }, Color::FromBytes(255, 255, 255));
    list.PushClip({ 24, 24, 32, 32 }); // only 24..40 survives the outer clip
    list.AddRect(Affine2D {}, { 0, 0, 64, 64 }, Color::FromBytes(255, 0, 0));
    list.PopClip();
    list.PopClip();
    // Drawn after both pops and outside both clips, so it shows only if the clips really ended.
    list.AddRect(Affine2D {}, { 60, 60, 4, 4 }, Color::FromBytes(0, 255, 0));
    list.PushClip({ 0, 0, 0, 0 });
    // This rectangle covers the whole output and comes last. If the empty clip were taken as no
    // clip, blue would replace all the colours checked below.
    list.AddRect(Affine2D {}, { 0, 0, 64, 64 }, Color::FromBytes(0, 0, 255));
    list.PopClip();
    auto image = Draw(list);

    PixelT black { 0, 0, 0, 255 }, white { 255, 255, 255, 255 }, red { 255, 0, 0, 255 };
    EXPECT_PIXEL_NEAR(image, 4, 4, black);
    EXPECT_PIXEL_NEAR(image, 10, 10, white);
    EXPECT_PIXEL_NEAR(image, 30, 30, red);
    // The point (45, 45) lies inside the inner clip, 24 to 56, but outside the outer one, 8 to 40.
    // Black shows that the inner clip did not replace the outer.
    EXPECT_PIXEL_NEAR(image, 45, 45, black);
    EXPECT_PIXEL_NEAR(image, 30, 45, black);
    // The clip ends with its pop, and an empty clip hides what it holds.
    EXPECT_PIXEL_NEAR(image, 62, 62, (PixelT { 0, 255, 0, 255 }));
}

TEST_P(RendererTest, CaptureGoesToPngAndToATexture)
{
    Engine::DrawList list;
    list.AddRect(Affine2D {}, { 0, 0, 64, 32 }, Color::FromBytes(10, 200, 30));
    renderer->BeginFrame(Color::Black());
    renderer->Submit(list);
    // The driver's name is part of the file name, so the runs for the two drivers do not overwrite
    // each other's picture.
    std::string path = PlumeTest::TestOutputPath(std::string("RendererTest_Capture_") + GetParam() + ".png");
    ASSERT_TRUE(Engine::ScreenCapture::CapturePng(*renderer, path));
    // Both captures are taken from the same frame, after Submit and before Present.
    auto copy = Engine::ScreenCapture::CaptureTexture(*renderer);
    renderer->Present();

    auto loaded = Engine::Image::LoadFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetWidth(), 64);
    // The rectangle fills y 0 to 32, the lower half. Checking a point in each half would also
    // reveal a picture saved upside down.
    EXPECT_PIXEL_NEAR(*loaded, 5, 5, (PixelT { 10, 200, 30, 255 }));
    EXPECT_PIXEL_NEAR(*loaded, 5, 50, (PixelT { 0, 0, 0, 255 }));

    // The captured texture draws the frame again, shifted up by half.
    ASSERT_TRUE(copy);
    Engine::DrawList again;
    // Moved up by 32, the coloured lower half of the copy lands at y 32 to 64 and its black upper
    // half falls outside. Below 32 the white clear colour stays, which tells the copy from the
    // original frame.
    again.AddTexture(copy, Affine2D::Translation(0, 32), { 0, 0, 64, 64 }, Color::White());
    auto image = Draw(again, Color::FromBytes(255, 255, 255));
    EXPECT_PIXEL_NEAR(image, 5, 40, (PixelT { 10, 200, 30, 255 }));
    EXPECT_PIXEL_NEAR(image, 5, 10, (PixelT { 255, 255, 255, 255 }));
}

// The generator names each run after its driver instead of by an index, so a failure shows at once
// which backend it concerns.
INSTANTIATE_TEST_SUITE_P(Drivers, RendererTest, ::testing::Values("opengl", "software"),
                         [](const auto& info) { return std::string(info.param); });

TEST(RendererLifetimeTest, TexturesOutlivingTheirRendererAreInertAndTheOutputResizes)
{
    auto renderer = PlumeTest::MakeHeadlessRenderer(32, 48);
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(renderer->IsAccelerated()) << renderer->GetBackendName();
    EXPECT_EQ(renderer->GetOutputSize(), (Engine::Vec2I { 32, 48 }));
    // Goes from 32 x 48 to 20 x 10, so width and height both change and an image of the old size
    // cannot pass.
    ASSERT_TRUE(renderer->SetOutputSize(20, 10));
    renderer->BeginFrame(Color::White());
    auto image = renderer->ReadPixels();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 20);
    EXPECT_EQ(image->GetHeight(), 10);

    auto texture = renderer->CreateTexture(PlumeTest::SolidImage(2, 2, { 1, 2, 3, 4 }));
    ASSERT_TRUE(texture);
    // The texture is still held here, so the renderer goes first. From then on the texture must
    // report itself unusable and give out no handle, as what it pointed to belonged to the
    // renderer.
    renderer.reset();
    EXPECT_FALSE(texture->IsUsable());
    EXPECT_EQ(texture->GetHandle(), nullptr);
}

TEST(RendererLifetimeTest, BadInputIsReportedNotDrawn)
{
    auto renderer = PlumeTest::MakeHeadlessRenderer(8, 8);
    ASSERT_TRUE(renderer);
    Engine::LogCapture capture;
    EXPECT_FALSE(renderer->LoadTexture("/nonexistent/picture.png"));
    EXPECT_TRUE(capture.Contains("/nonexistent/picture.png", Engine::LogLevel::Error));
    EXPECT_FALSE(renderer->CreateTexture(Engine::Image()));
    EXPECT_FALSE(renderer->SetOutputSize(0, 5));
    EXPECT_FALSE(Engine::Image(2, 2).SavePng("/nonexistent/dir/out.png"));
    EXPECT_TRUE(capture.Contains("out.png", Engine::LogLevel::Error));

    Engine::DrawList list;
    // A pop without a matching push is logged at assert level, and the test goes on running
    // afterwards.
    list.PopClip();
    EXPECT_TRUE(capture.Contains("PopClip", Engine::LogLevel::Assert));
}

} // namespace
