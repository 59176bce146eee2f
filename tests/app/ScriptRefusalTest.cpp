// A script touches only what a player could: a tap or a drag aimed off the window, at something
// clipped away or at something covered is refused with a message that says why.
#include "support/DemoAppFixture.h"

#include <string>

namespace
{

class ScriptRefusalTest : public PlumeTest::DemoAppFixture
{
};

struct RefusedTouch
{
    const char* scene;
    const char* steps;
    const char* why;
};

TEST_F(ScriptRefusalTest, TouchesAPlayerCannotMakeAreRefused)
{
    const RefusedTouch cases[] = {
        { "demo", R"({"step": "tap", "at": [360, 1280]})", "is outside the 720 x 1280 window" },
        { "demo", R"({"step": "tap", "at": [-1, 600]})", "is outside the 720 x 1280 window" },
        // Below the list's clip: it exists and is active, but nothing of it shows.
        { "demo", R"({"step": "tap", "on": "Canvas/List/Scroll/Content/Item11"})", "does not show in the window" },
        { "demo", R"({"step": "drag", "from": "Canvas/Sorting/Card", "to": "Canvas/List/Scroll/Content/Item12"})",
          "does not show in the window" },
        // The first notice's dim covers the home panel while the dock's buttons still show.
        { "home", "{\"step\": \"wait\", \"seconds\": 2.0}\n{\"step\": \"tap\", \"on\": \"UI/SafeArea/Home/Panel/Dock/Bag\"}",
          "something else covers it" },
    };
    for (const RefusedTouch& c : cases)
    {
        SCOPED_TRACE(c.steps);
        ASSERT_TRUE(StartDemo(c.steps, 720, 1280, c.scene));
        EXPECT_EQ(1, m_app->RunToEnd());
        EXPECT_NE(std::string::npos, m_app->GetFailure().find(c.why)) << m_app->GetFailure();
        m_app->Stop();
        m_app.reset();
        Engine::Prefs::SetStore(nullptr);
        Engine::AppFolders::Reset();
        Engine::Reset();
    }
}

TEST_F(ScriptRefusalTest, WhatShowsInTheWindowIsTouched)
{
    // An item inside the list's clip, and the window's last pixel.
    ASSERT_TRUE(StartDemo(R"({"step": "tap", "on": "Canvas/List/Scroll/Content/Item1"}
{"step": "tap", "at": [719, 1279]})"));
    EXPECT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
}

} // namespace
