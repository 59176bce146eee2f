// A speech bubble typed into by the player grows with its text up to a limit; past it the
// text shrinks to stay inside the bubble.
#include "support/DemoAppFixture.h"

#include "game/view/ObjectPart.h"
#include "platform/automation/SceneTree.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace
{

// Scripts the demo app up to a bubble that reads "Hi!", then swaps longer messages into that same
// bubble and measures it. The script takes a player's route, through the bag to the bubble on the
// character, and leaves the short text in place. The bubble's size at that point is the baseline
// for the later growth checks, so it is read before the first message is replaced. The longer
// messages go straight to the component without typing, and each is measured after one frame.
class SpeechBubbleFitTest : public PlumeTest::DemoAppFixture
{
};

TEST_F(SpeechBubbleFitTest, TheBubbleGrowsWithItsTextThenTheTextShrinks)
{
    // Both paths are spliced into the raw-string script, and the bubble's path also finds the
    // object afterwards, so the test inspects the same path that was tapped.
    const std::string bag = "UI/SafeArea/Bag/Panel/Drawer/Sheet";
    const std::string bubble = "Canvas/Character/PartView_message/obj_msg_round";
    ASSERT_TRUE(StartDemo(R"({"step": "wait", "seconds": 2.0}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "back"}
{"step": "wait", "frames": 3}
{"step": "tap", "on": "UI/SafeArea/Home/Panel/Dock/Bag"}
{"step": "wait", "seconds": 0.3}
{"step": "drag", "from": ")" + bag + R"(/Tabs/Row/Tab[4]", "to": ")" + bag + R"(/Fold", "seconds": 0.1}
{"step": "wait", "seconds": 1.5}
{"step": "tap", "on": ")" + bag + R"(/Tabs/Row/Tab[14]"}
{"step": "wait", "frames": 3}
{"step": "tap", "on": ")" + bag + R"(/Grid/Content/CellBag/Toggle"}
{"step": "wait", "frames": 3}
{"step": "tap", "on": "UI/SafeArea/Bag/Panel/Home"}
{"step": "wait", "frames": 3}
{"step": "tap", "on": ")" + bubble + R"("}
{"step": "wait", "frames": 3}
{"step": "type", "text": "Hi!", "confirm": true}
{"step": "wait", "frames": 3}
)",
                          720, 1280, "home"));
    ASSERT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
    Engine::SceneObject* node = Engine::FindObjectByScriptPath(bubble);
    ASSERT_NE(nullptr, node);
    auto* object = node->GetComponent<Plume::ObjectPart>();
    auto* root = node->GetComponent<Engine::UIRect>();
    ASSERT_TRUE(object && root && object->m_txtMessage);
    Engine::UIText* text = object->m_txtMessage.Get();
    // A copy, since m_sizeDelta changes with the next messages and the ratios need the size the
    // short text had.
    const Engine::Vec2 small = root->m_sizeDelta;
    EXPECT_EQ(text->m_fontSize, text->FittedFontSize(text->GetRect()->GetSize(), 1.0f)) << "a short text keeps its size";

    struct Case
    {
        const char* what;
        std::string message;
        bool atLimit;
    } cases[] = {
        { "two sentences", "See you at the park after school! Bring your kite and some snacks.", false },
        { "a paragraph", "Today was the best day ever: we went to the sea, ate ice cream, watched the boats and "
                         "the birds, built a castle of sand with a moat and a bridge, found shells and a crab, "
                         "and stayed until the sun went down behind the lighthouse and the stars came out.",
          true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        object->message(c.message);
        m_app->Frame();
        const Engine::Vec2 size = root->m_sizeDelta;
        EXPECT_GT(size.x, small.x) << "the bubble grew";
        // A bubble that went from 100 to 150 units wide must also be 1.5 times as tall, within a
        // thousandth.
        EXPECT_NEAR(size.x / small.x, size.y / small.y, 1e-3f) << "evenly, keeping its shape";
        EXPECT_LE(size.x, small.x * Plume::ObjectPart::MESSAGE_MAX_GROWTH + 0.5f);
        // The upper bound alone would also pass for a paragraph that stopped well short of the
        // limit, so the long case must reach it too.
        if (c.atLimit)
        {
            EXPECT_NEAR(small.x * Plume::ObjectPart::MESSAGE_MAX_GROWTH, size.x, 0.5f);
        }
        // Whatever its length, the text fits inside the bubble.
        const Engine::Vec2 needed = text->GetPreferredSize(), room = text->GetRect()->GetSize();
        EXPECT_LE(needed.x, room.x + 1.0f);
        EXPECT_LE(needed.y, room.y + 1.0f);
    }
}

} // namespace
