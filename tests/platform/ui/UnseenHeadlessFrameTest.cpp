// Headless frames that nothing looks at are built but not drawn; a capture still gets the
// whole frame as it stands, the same pixels as a system that draws every frame.
#include "platform/render/Renderer.h"
#include "platform/ui/UISystem.h"

#include "support/RenderTestSupport.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class UnseenHeadlessFrameTest : public PlumeTest::UiFixture
{
protected:
    // The size is set in the constructor because gtest runs that before SetUp(); it matches the
    // 160 by 120 renderer the test makes.
    UnseenHeadlessFrameTest()
    {
        m_screenWidth = 160;
        m_screenHeight = 120;
    }

    // The request only takes effect in a frame, so one is stepped here. The callback writes to a
    // local by reference and therefore has to run within that step; if it does not, the result is
    // empty.
    std::optional<Engine::Image> Capture(Engine::UISystem& ui)
    {
        std::optional<Engine::Image> shot;
        ui.RequestCapture([&shot](std::optional<Engine::Image> picture) { shot = std::move(picture); });
        StepFrames(1);
        return shot;
    }
};

} // namespace

TEST_F(UnseenHeadlessFrameTest, OnlyCapturedFramesAreDrawnAndTheyShowTheFrameWhole)
{
    auto renderer = PlumeTest::MakeHeadlessRenderer(160, 120);
    ASSERT_TRUE(renderer);
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    Engine::UIImage* image = PlumeTest::MakeImage("Box", canvas, { 0, 0 }, { 40, 40 }, Engine::Color::White());

    std::optional<Engine::Image> white, drawnEveryFrame;
    {
        // The reference system keeps its default settings and lives in its own scope, so it is
        // gone before the system under test is built on the same renderer.
        Engine::UISystem ui(renderer.get(), nullptr);
        white = Capture(ui);
        image->m_color = Engine::Color { 1, 0, 0, 1 };
        StepFrames(1);
        drawnEveryFrame = Capture(ui);
    }
    // Back to white, so that turning the box red below is a real change for the second system.
    image->m_color = Engine::Color::White();
    ASSERT_TRUE(white && drawnEveryFrame);
    // If the two pictures were equal, the final comparison could not tell a fresh frame from a
    // stale one.
    ASSERT_NE(white->GetPixels(), drawnEveryFrame->GetPixels());

    Engine::UISystem ui(renderer.get(), nullptr);
    ui.m_skipUnseenHeadlessFrames = true;
    StepFrames(1);
    EXPECT_EQ(ui.GetDrawnFrameCount(), 0u);
    EXPECT_TRUE(ui.GetLastTimings().unseen);
    image->m_color = Engine::Color { 1, 0, 0, 1 };
    StepFrames(1);
    EXPECT_EQ(ui.GetDrawnFrameCount(), 0u) << "a change nobody looks at";
    StepFrames(2);
    EXPECT_TRUE(ui.GetLastTimings().skipped) << "an unchanged frame is still no frame at all";

    auto shot = Capture(ui);
    EXPECT_EQ(ui.GetDrawnFrameCount(), 1u);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->GetPixels(), drawnEveryFrame->GetPixels()) << "the frame as it stands, not the last one drawn";

    // Asked to draw every frame (what benchmarks time), it does.
    ui.m_drawEveryFrame = true;
    // One drawn frame from the capture plus these two makes 3, although nothing in the scene
    // changed.
    StepFrames(2);
    EXPECT_EQ(ui.GetDrawnFrameCount(), 3u);
}
