// A portrait game in a window of any shape: the area it draws into and where a pointer lands.
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

namespace
{

TEST(GameAreaTest, AWindowWiderThanNineBySixteenCentresTheLargestPortraitArea)
{
    struct Case
    {
        Engine::Vec2I window;
        Engine::RectI area;
    };
    const Case cases[] = {
        { { 720, 1280 }, { 0, 0, 720, 1280 } },    // the reference
        { { 1080, 2400 }, { 0, 0, 1080, 2400 } },  // a tall phone keeps all of it
        { { 1280, 720 }, { 437, 0, 405, 720 } },   // a desktop window
        { { 1000, 1000 }, { 218, 0, 563, 1000 } }, // square
        { { 800, 1280 }, { 40, 0, 720, 1280 } },   // portrait, but a little too wide
        { { 9, 16 }, { 0, 0, 9, 16 } },            // exactly 9 : 16
        { { 10, 16 }, { 0, 0, 9, 16 } },
        { { 0, 0 }, { 0, 0, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y);
        EXPECT_EQ(Engine::Screen::GameAreaOf(c.window), c.area);
    }
}

TEST(GameAreaTest, WindowPixelsMapIntoTheGameAreaWithYUp)
{
    struct Case
    {
        Engine::Vec2I window;
        Engine::Vec2 pixel; // origin top-left, y down
        Engine::Vec2 world; // origin at the game area's bottom-left, y up
    };
    const Case cases[] = {
        { { 720, 1280 }, { 0, 0 }, { 0, 1280 } },
        { { 720, 1280 }, { 100, 1280 }, { 100, 0 } },
        { { 1280, 720 }, { 437, 720 }, { 0, 0 } },          // the area's bottom-left corner
        { { 1280, 720 }, { 639.5f, 360 }, { 202.5f, 360 } }, // the middle
        { { 1280, 720 }, { 10, 700 }, { -427, 20 } },       // on the backdrop: outside the area
        { { 1280, 720 }, { 1270, 10 }, { 833, 710 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.window.x << "x" << c.window.y << " at " << c.pixel.x << "," << c.pixel.y);
        Engine::Vec2 world = Engine::Screen::WindowToWorld(c.pixel, c.window);
        EXPECT_FLOAT_EQ(world.x, c.world.x);
        EXPECT_FLOAT_EQ(world.y, c.world.y);
    }
}

} // namespace
