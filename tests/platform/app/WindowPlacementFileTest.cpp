// Where the window was left, kept in the data folder: read back as written, refused when it is
// not a placement, and a remembered place off every display is not used.
#include "platform/engine/Log.h"
#include "platform/app/WindowPlacementFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

TEST(WindowPlacementFileTest, APlacementReadsBackAsWritten)
{
    PlumeTest::TempFolder folder { "plume-window" };
    const auto file = folder / "window.json";
    EXPECT_FALSE(Engine::ReadWindowPlacement(file)) << "no file yet";
    for (bool fullscreen : { false, true })
    {
        Engine::Renderer::WindowPlacement written { -200, 40, 1280, 720, fullscreen };
        ASSERT_TRUE(Engine::WriteWindowPlacement(file, written));
        auto read = Engine::ReadWindowPlacement(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->x, -200);
        EXPECT_EQ(read->y, 40);
        EXPECT_EQ(read->width, 1280);
        EXPECT_EQ(read->height, 720);
        EXPECT_EQ(read->fullscreen, fullscreen);
    }
}

TEST(WindowPlacementFileTest, WhatIsNotAPlacementIsRefusedAndSaid)
{
    PlumeTest::TempFolder folder { "plume-window" };
    const auto file = folder / "window.json";
    const char* bad[] = {
        "",
        "not json",
        "[1, 2, 3, 4]",
        R"({"x": 0, "y": 0, "width": 720})",
        R"({"x": 0, "y": 0, "width": 720, "height": "tall"})",
        R"({"x": 0, "y": 0, "width": 0, "height": 1280})",
        R"({"x": 0, "y": 0, "width": 720, "height": 99999999})",
        R"({"x": 1e30, "y": 0, "width": 720, "height": 1280})",
        R"({"x": 0, "y": 0, "width": 720, "height": 1280, "fullscreen": 1})",
    };
    for (const char* text : bad)
    {
        SCOPED_TRACE(text);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        Engine::LogCapture capture;
        EXPECT_FALSE(Engine::ReadWindowPlacement(file));
        EXPECT_TRUE(capture.Contains("default size", Engine::LogLevel::Warning));
    }
}

TEST(WindowPlacementFileTest, APlaceCountsWhileItsTopStripShowsOnADisplay)
{
    const std::vector<Engine::RectI> displays = { { 0, 0, 1920, 1080 }, { 1920, 0, 1280, 1024 } };
    struct Case
    {
        Engine::RectI window;
        bool reachable;
    };
    const Case cases[] = {
        { { 100, 100, 720, 1280 }, true },     // taller than the display: the top is what counts
        { { 2000, 50, 600, 900 }, true },      // on the second display
        { { 1880, 10, 400, 300 }, true },      // across both
        { { -620, 10, 720, 1280 }, true },     // 100 pixels still show at the left edge
        { { -700, 10, 720, 1280 }, false },    // only 20
        { { 100, 1060, 720, 1280 }, false },   // its title strip below the bottom
        { { 5000, 100, 720, 1280 }, false },   // a display unplugged since
        { { 100, -100, 720, 1280 }, false },   // its top above every display
        { { 100, 100, 0, 0 }, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y << " " << c.window.width << "x"
                                        << c.window.height);
        EXPECT_EQ(Engine::IsWindowReachable(c.window, displays), c.reachable);
    }
    EXPECT_FALSE(Engine::IsWindowReachable({ 0, 0, 720, 1280 }, {}));
}

} // namespace
