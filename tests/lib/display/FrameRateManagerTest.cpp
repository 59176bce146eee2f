/*
 * Checks that a manager applies its vsync count or target frame rate to the engine's global pacing
 * when its object becomes active, and that its frame counter settles and is drawn. The current
 * values are static and shared by all managers, so a second manager asking for the same thing
 * causes no change. The fixture fixes the frame length at a sixtieth of a second, which makes the
 * smoothed frame time predictable.
 */
#include "lib/display/FrameRateManager.h"

#include "platform/engine/Log.h"
#include "platform/render/FramePacing.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

using Vireo::FrameRateDisplayOption;
using Vireo::FrameRateManager;

namespace
{

class FrameRateManagerTest : public PlumeTest::UiFixture
{
protected:
    FrameRateManagerTest() { m_frameSeconds = 1.0 / 60; }
    void SetUp() override
    {
        UiFixture::SetUp();
        // Frame pacing is global state, so it is reset on both sides of each test; the first test
        // relies on starting with a vsync count of 1.
        Engine::FramePacing::Reset();
    }
    void TearDown() override
    {
        UiFixture::TearDown();
        Engine::FramePacing::Reset();
    }
    // The object stays inactive while the field is set, so the manager sees the requested count
    // when activation makes it apply its settings. Setting it after activation would be too late
    // for that.
    FrameRateManager* Make(int vsync)
    {
        auto* object = Engine::SceneObject::Create("FrameRate");
        object->SetActive(false);
        auto* manager = object->AddComponent<FrameRateManager>();
        manager->m_iVSyncCount = vsync;
        object->SetActive(true);
        return manager;
    }
};

} // namespace

TEST_F(FrameRateManagerTest, DefaultsTurnVSyncOffForSixtyFramesAndAVSyncCountLeavesTheRateAlone)
{
    Engine::LogCapture log;
    // This instance sits on no scene object and applies nothing, so the shared values still read 0
    // and the engine keeps its own count.
    FrameRateManager defaults;
    EXPECT_EQ(defaults.m_iVSyncCount, 0);
    EXPECT_EQ(defaults.m_iTargetFrameRate, 60);
    EXPECT_FALSE(defaults.m_isShowFrameRate);
    EXPECT_EQ(defaults.m_fDeltaTime, 0.0f);
    EXPECT_EQ(FrameRateManager::currentVSyncCount.value(), 0);
    EXPECT_EQ(FrameRateManager::currentFrameRate.value(), 0);

    ASSERT_EQ(Engine::FramePacing::GetVSyncCount(), 1); // the engine starts with vsync on
    Make(0);
    EXPECT_EQ(Engine::FramePacing::GetVSyncCount(), 0);
    EXPECT_EQ(Engine::FramePacing::GetTargetFrameRate(), 60);
    EXPECT_TRUE(log.Contains("FrameRateManager.ApplyVSyncCount(0) : previous vSyncCount = 1"));
    EXPECT_TRUE(log.Contains("FrameRateManager.ApplyFrameRate(60) : previous targetFrameRate = 0"));

    // A second manager with the same wish changes and logs nothing (the values notify on change only).
    log.Clear();
    Make(0);
    // The prefix is common to both apply messages, so one check rules out either of them.
    EXPECT_FALSE(log.Contains("FrameRateManager."));

    // A vertical-sync count sets vsync and leaves the target rate as it was.
    Make(1);
    EXPECT_EQ(Engine::FramePacing::GetVSyncCount(), 1);
    EXPECT_EQ(Engine::FramePacing::GetTargetFrameRate(), 60);
    EXPECT_EQ(FrameRateManager::currentVSyncCount.value(), 1);
}

TEST_F(FrameRateManagerTest, TheCounterConvergesOnASteadyRateAndShowsAtMostOneDecimal)
{
    Engine::UISystem ui(nullptr, nullptr);
    FrameRateManager* manager = Make(0);
    Engine::Step();
    // Smoothing by 0.1 per frame: after one frame a tenth of the way from 0.
    EXPECT_NEAR(manager->m_fDeltaTime, 0.1f / 60, 1e-6f);
    // Each frame leaves nine tenths of the remaining gap, so after 201 frames it is 0.9 to the
    // power of 201, far below the tolerance.
    for (int i = 0; i < 200; ++i)
        Engine::Step();
    EXPECT_NEAR(manager->m_fDeltaTime, 1.0f / 60, 1e-6f);
    EXPECT_EQ(manager->CounterText(), "60 fps");

    struct Case
    {
        double value;
        const char* format;
        const char* text;
    };
    // Rounding comes before the optional decimal is dropped: 59.96 becomes 60.0 and then reads as
    // 60. Text around the digits is kept, and a format without a digit place comes back unchanged.
    const Case cases[] = {
        { 59.94, "0.# fps", "59.9 fps" }, { 60.0, "0.# fps", "60 fps" },   { 59.96, "0.# fps", "60 fps" },
        { 0.0, "0.# fps", "0 fps" },      { 12.345, "0.00", "12.35" },    { 7, "fps: 00", "fps: 07" },
        { 3.5, "no number", "no number" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameRateDisplayOption::FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;

    // Shown: the look is made on first draw, over the whole screen.
    EXPECT_FALSE(manager->m_fFrameRateDisplay);
    manager->m_isShowFrameRate = true;
    // Building the draw list runs the drawing code without a real screen pass, and that is where
    // the display option gets created.
    ui.BuildDrawList();
    ASSERT_TRUE(manager->m_fFrameRateDisplay);
    EXPECT_EQ(manager->m_fFrameRateDisplay->m_iFontSize, 100);
    EXPECT_EQ(manager->m_fFrameRateDisplay->m_textAnchor, Engine::TextAnchor::UpperLeft);
    EXPECT_EQ(manager->m_fFrameRateDisplay->m_rect,
              (Engine::Rect { 0, 0, float(Engine::Screen::GetWidth()), float(Engine::Screen::GetHeight()) }));
}
