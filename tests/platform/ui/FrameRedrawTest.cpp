/*
 * Checks that the UI system draws a frame only when something visible has changed. A single test
 * keeps one scene alive through a still phase, a table of changes and a capture, comparing the
 * drawn-frame counter before and after each step. The steps build on each other: no change is
 * undone, so the last pixel check relies on an earlier one.
 */
#include "platform/render/Renderer.h"
#include "platform/ui/Input.h"
#include "platform/ui/UISystem.h"

#include "support/RenderTestSupport.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class FrameRedrawTest : public PlumeTest::UiFixture
{
protected:
    FrameRedrawTest()
    {
        // GoogleTest runs the constructor before SetUp, so the size is in place by then; it has to
        // match the 160 by 120 renderer made in the test.
        m_screenWidth = 160;
        m_screenHeight = 120;
    }
};

} // namespace

TEST_F(FrameRedrawTest, AnUnchangedSceneDrawsNoNewFrameAndAChangedOneDoes)
{
    auto renderer = PlumeTest::MakeHeadlessRenderer(160, 120);
    ASSERT_TRUE(renderer);
    Engine::UISystem ui(renderer.get(), nullptr);
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    Engine::UIImage* image = PlumeTest::MakeImage("Box", canvas, { 0, 0 }, { 40, 40 }, Engine::Color::White());

    StepFrames(1);
    EXPECT_EQ(ui.GetDrawnFrameCount(), 1u);
    StepFrames(5);
    EXPECT_EQ(ui.GetDrawnFrameCount(), 1u) << "nothing changed: nothing drawn";
    EXPECT_TRUE(ui.GetLastTimings().skipped);
    EXPECT_EQ(ui.GetUnchangedFrameCount(), 5);

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const std::vector<Change> changes {
        { "a colour", [&] { image->m_color = Engine::Color { 1, 0, 0, 1 }; } },
        { "a move", [&] { image->GetRect()->m_anchoredPosition = { 10, 0 }; } },
        { "a hidden object", [&] { image->GetSceneObject()->SetActive(false); } },
        { "the background", [&] { ui.m_clearColor = Engine::Color { 0, 0, 1, 1 }; } },
        { "a redraw asked for (a texture's pixels)", [] { Engine::UISystem::RequestRedraw(); } },
        { "text being typed", [] { Engine::TouchKeyboard::Open("hi"); } },
    };
    for (const auto& change : changes)
    {
        uint64_t before = ui.GetDrawnFrameCount();
        change.apply();
        StepFrames(1);
        EXPECT_EQ(ui.GetDrawnFrameCount(), before + 1) << change.what;
        // Two further frames prove that the change was drawn once and did not leave the scene
        // permanently marked as changed.
        StepFrames(2);
        EXPECT_EQ(ui.GetDrawnFrameCount(), before + 1) << change.what << ", then nothing more";
    }
    Engine::TouchKeyboard::CloseActive(Engine::KeyboardStatus::Canceled);

    // A capture always draws, and shows the frame as it is.
    uint64_t before = ui.GetDrawnFrameCount();
    std::optional<Engine::Image> shot;
    ui.RequestCapture([&shot](std::optional<Engine::Image> picture) { shot = std::move(picture); });
    StepFrames(1);
    EXPECT_EQ(ui.GetDrawnFrameCount(), before + 1);
    ASSERT_TRUE(shot.has_value());
    // The box is hidden by now, so this pixel shows the blue background set in the table.
    EXPECT_EQ(PlumeTest::PixelText(shot->GetPixelAtWorld(5, 5)), PlumeTest::PixelText({ 0, 0, 255, 255 }));
}
