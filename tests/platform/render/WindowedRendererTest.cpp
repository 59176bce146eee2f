/*
 * Checks that a windowed renderer draws the same picture as a headless one, and that asking for a
 * window without a display still yields a usable renderer. The first test draws one scene with
 * both and compares the images; the second expects headless mode plus a warning. Their conditions
 * on the environment exclude each other, so a single run carries out at most one of them.
 */
#include "platform/engine/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

// Runs under xvfb-run (tests/render.cmake); without a display it has nothing to check.
TEST(WindowedRendererTest, DrawsLikeTheHeadlessRenderer)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    Engine::RendererSettings settings;
    settings.mode = Engine::RenderMode::Windowed;
    settings.width = 90;
    settings.height = 160;
    settings.vsync = false;
    auto windowed = Engine::CreateRenderer(settings);
    ASSERT_TRUE(windowed);
    ASSERT_EQ(windowed->GetMode(), Engine::RenderMode::Windowed);
    EXPECT_TRUE(windowed->IsAccelerated()) << windowed->GetBackendName();
    auto headless = PlumeTest::MakeHeadlessRenderer(90, 160);
    ASSERT_TRUE(headless);

    std::vector<Engine::Image> frames;
    // Both renderers go through the same steps, windowed first, so frames[0] is the windowed image
    // and frames[1] the headless one. Textures belong to one renderer, hence a new one is made in
    // each round.
    for (Engine::Renderer* renderer : { windowed.get(), headless.get() })
    {
        auto texture = renderer->CreateTexture(PlumeTest::SolidImage(4, 4, { 200, 200, 200, 255 }));
        ASSERT_TRUE(texture);
        Engine::Sprite sprite(texture);
        Engine::DrawList list;
        list.AddSprite(sprite, Engine::Affine2D {}, { 10, 10, 40, 60 }, { 1, 0.5f, 0.25f, 1 });
        // Only the band from y 100 to 120 of the full-size rectangle may show, so clipping is
        // compared as well.
        list.PushClip({ 0, 100, 90, 20 });
        list.AddRect(Engine::Affine2D {}, { 0, 0, 90, 160 }, Engine::Color::FromBytes(0, 200, 0));
        list.PopClip();
        Engine::Vec2I size = renderer->GetOutputSize();
        ASSERT_EQ(size, (Engine::Vec2I { 90, 160 }));
        renderer->BeginFrame(Engine::Color::Black());
        renderer->Submit(list);
        auto image = renderer->ReadPixels();
        renderer->Present();
        ASSERT_TRUE(image);
        frames.push_back(*image);
    }
    // Saved before the comparison, because a failing ASSERT leaves the test and the picture is
    // then most useful.
    frames[0].SavePng(PlumeTest::TestOutputPath("WindowedRendererTest_Windowed.png"));
    // Every third pixel in both directions is enough to notice a shifted or differently coloured
    // shape: 54 rows of 30 points.
    for (int y = 0; y < 160; y += 3)
        for (int x = 0; x < 90; x += 3)
            ASSERT_TRUE(Engine::ColorNear(frames[0].GetPixel(x, y), frames[1].GetPixel(x, y), 3))
                << x << "," << y << ": " << PlumeTest::PixelText(frames[0].GetPixel(x, y)) << " vs "
                << PlumeTest::PixelText(frames[1].GetPixel(x, y));
    // Two equally wrong images would pass the comparison, so one point is held against the
    // computed colour: 200 times the tint gives 200, 100, 50.
    EXPECT_TRUE(Engine::ColorNear(frames[0].GetPixelAtWorld(20, 20), { 200, 100, 50, 255 }, 3));
}

} // namespace

namespace
{

TEST(WindowedRendererTest, WithoutADisplayItFallsBackToHeadlessAndSaysSo)
{
    // Either variable may lead to a window, so both must be absent for the fallback to be reached.
    if (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "a display is present";
    Engine::LogCapture capture;
    Engine::RendererSettings settings;
    settings.mode = Engine::RenderMode::Windowed;
    settings.width = 32;
    settings.height = 48;
    auto renderer = Engine::CreateRenderer(settings);
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->GetMode(), Engine::RenderMode::Headless);
    // The fallback has to keep the requested size, not just deliver some renderer.
    EXPECT_EQ(renderer->GetOutputSize(), (Engine::Vec2I { 32, 48 }));
    EXPECT_TRUE(capture.Contains("drawing headless", Engine::LogLevel::Warning));
    PlumeTest::PinGlLibraries();
}

} // namespace
