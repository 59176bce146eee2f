/*
 * Checks a helper that shows a notice with a text and hides it after a number of seconds. SetUp
 * builds a screen that owns a hidden notice and its label, and the tests call Show and then step
 * whole frames, so the moment a timer runs out is exact.
 */
#include "lib/ui/TimedNotice.h"

#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

using Engine::SceneObject;

// Frames of 0.125 s of real time (the fixture's scripted clock).
class TimedNoticeTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_owner = SceneObject::Create("Screen");
        m_holder = m_owner->AddComponent<Engine::UIRect>();
        m_notice = SceneObject::Create("Notice", m_owner.Get());
        m_label = SceneObject::Create("Text", m_notice.Get())->AddComponent<Engine::UIText>();
        // Hidden at the start, so a visible notice can only come from Show.
        m_notice->SetActive(false);
    }
    void Show(const std::string& text, float seconds) { m_timed.Show(*m_holder.Get(), m_notice.Get(), m_label.Get(), text, seconds); }

    Vireo::TimedNotice m_timed;
    // Weak handles, since a test destroys the notice while its timer is still running.
    Engine::Weak<SceneObject> m_owner;
    Engine::Weak<Engine::UIRect> m_holder;
    Engine::Weak<SceneObject> m_notice;
    Engine::Weak<Engine::UIText> m_label;
};

TEST_F(TimedNoticeTest, ShowsTheTextThenHidesAfterItsTime)
{
    EXPECT_EQ("", m_timed.lastText());
    Show("Saved", 0.5f);
    EXPECT_TRUE(m_notice->IsActiveSelf());
    EXPECT_EQ("Saved", m_label->GetText());
    EXPECT_EQ("Saved", m_timed.lastText());
    StepFrames(3);
    EXPECT_TRUE(m_notice->IsActiveSelf()) << "0.375 s of 0.5";
    // Five frames in all, 0.625 s: one frame beyond the four that make up 0.5 s.
    StepFrames(2);
    EXPECT_FALSE(m_notice->IsActiveSelf());
}

TEST_F(TimedNoticeTest, ASecondNoticeRestartsTheTimeAndTheFirstTimerLetsItBe)
{
    Show("one", 0.5f);
    StepFrames(3);
    Show("two", 0.5f);
    // Now 0.625 s after the first call but only 0.25 s after the second.
    StepFrames(2);
    EXPECT_TRUE(m_notice->IsActiveSelf()) << "the first timer ran out: the second notice stays";
    EXPECT_EQ("two", m_label->GetText());
    // Five frames since the second call, 0.625 s, so its own timer has run out.
    StepFrames(3);
    EXPECT_FALSE(m_notice->IsActiveSelf());
}

TEST_F(TimedNoticeTest, WithoutObjectsOnlyTheTextIsKept)
{
    m_timed.Show(*m_holder.Get(), nullptr, nullptr, "alone", 0.25f);
    EXPECT_EQ("alone", m_timed.lastText());
    StepFrames(4); // the timer finds nothing to hide
    Show("gone", 0.25f);
    // The timer started just above is still pending here, 0.25 s being two frames.
    Engine::Destroy(m_notice.Get());
    StepFrames(4); // nor after the notice was destroyed under it
    EXPECT_EQ("gone", m_timed.lastText());
}

} // namespace
