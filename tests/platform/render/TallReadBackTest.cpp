// Pictures taller than one read-back band (the screen, a large photo) come back whole and in
// place: every stripe where it was drawn, on the screen and offscreen.
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"
#include "tests/support/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Engine::Color;

// Stripes of 37 rows, so their edges fall on no band edge, each a colour of its own.
Engine::DrawList Stripes(int width, int height, std::vector<std::array<uint8_t, 4>>& colours)
{
    Engine::DrawList list;
    for (int y = 0, i = 0; y < height; y += 37, ++i)
    {
        const std::array<uint8_t, 4> rgba { uint8_t(40 + i * 7 % 200), uint8_t(255 - i * 11 % 200), uint8_t(i % 2 ? 255 : 0), 255 };
        colours.push_back(rgba);
        list.AddRect(Engine::Affine2D {}, { 0, float(y), float(width), 37 },
                     Color { rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, 1.0f });
    }
    return list;
}

void ExpectStripes(const Engine::Image& image, const std::vector<std::array<uint8_t, 4>>& colours, const char* what)
{
    for (size_t i = 0; i < colours.size(); ++i)
        for (int row : { 0, 18, 36 })
        {
            const int y = int(i) * 37 + row;
            if (y >= image.GetHeight())
                continue;
            const auto pixel = image.GetPixelAtWorld(3.5f, float(y) + 0.5f);
            EXPECT_TRUE(Engine::ColorNear(pixel, colours[i], 3))
                << what << ": row " << y << " (world) got " << PlumeTest::PixelText(pixel) << " want "
                << PlumeTest::PixelText(colours[i]);
        }
}

TEST(TallReadBack, EveryRowComesBackWhereItWasDrawn)
{
    auto renderer = PlumeTest::MakeHeadlessRenderer(24, 700);
    ASSERT_TRUE(renderer);
    std::vector<std::array<uint8_t, 4>> colours;
    const Engine::DrawList list = Stripes(24, 700, colours);

    renderer->BeginFrame(Color::Black());
    renderer->Submit(list);
    auto screen = renderer->ReadPixels();
    renderer->Present();
    ASSERT_TRUE(screen);
    ASSERT_EQ(700, screen->GetHeight());
    ExpectStripes(*screen, colours, "screen");

    std::vector<std::array<uint8_t, 4>> tall;
    auto offscreen = renderer->DrawOffscreen(Stripes(24, 1100, tall), { 24, 1100 }, Color::Black());
    ASSERT_TRUE(offscreen);
    ASSERT_EQ(1100, offscreen->GetHeight());
    ExpectStripes(*offscreen, tall, "offscreen");
}

} // namespace
