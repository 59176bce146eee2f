// Input through scripts, as a player would give it: taps, drags, the back key and typing.
#include "support/DemoAppFixture.h"

#include "platform/automation/PointerProbe.h"
#include "platform/automation/ScriptPlayer.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Input.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Widgets.h"

#include <SDL.h>

#include <sstream>

namespace
{

// Writes a position as the JSON array that the "at", "from" and "to" of a step take: x 40 and y 60
// give "[40, 60]".
std::string Point(Engine::Vec2 p)
{
    std::ostringstream out;
    out << "[" << p.x << ", " << p.y << "]";
    return out.str();
}

// Without the log object the text is "(no log)", so a comparison fails with a readable value.
std::string LogText()
{
    Engine::SceneObject* log = Engine::FindObject("Canvas/Sorting/Log");
    return log ? log->GetComponent<Engine::UIText>()->GetText() : "(no log)";
}

class ScriptInputTest : public PlumeTest::DemoAppFixture
{
protected:
    /// Plays `script` on the demo scene to its end; the exit status.
    int Play(const std::string& script)
    {
        // -1 keeps a game that did not start apart from the 0 and 1 that the tests expect of a
        // finished run.
        if (!StartDemo(script))
            return -1;
        return m_app->RunToEnd();
    }
};

TEST_F(ScriptInputTest, ATapReachesOnlyTheTopmostRaycastTarget)
{
    // Where Front (order 10) covers Back (order 5): only Front hears the tap.
    ASSERT_TRUE(StartDemo());
    m_app->Frame();
    // The overlap is measured in a run of its own, because the script needs the position before it
    // starts. Rectangles are plain values and outlast that run.
    Engine::Rect both = Engine::Rect::Intersect(WorldRect("Canvas/Sorting/Front"), WorldRect("Canvas/Sorting/Back"));
    ASSERT_FALSE(both.IsEmpty());
    // The app is stopped and destroyed and the engine reset before Play starts the demo a second
    // time.
    m_app->Stop();
    m_app.reset();
    Engine::Reset();

    Engine::Vec2 at { both.x + both.width / 2, both.y + both.height / 2 };
    EXPECT_EQ(0, Play("{\"step\": \"tap\", \"at\": " + Point(at) + "}\n")) << m_app->GetFailure();
    // The missing Back entries are the point: the covered object hears neither the press nor the
    // release.
    EXPECT_EQ("Front down, Front up, Front click", LogText());
}

TEST_F(ScriptInputTest, ADragPastTheThresholdBeginsOnTheCardAndDropsOnTheBin)
{
    EXPECT_EQ(0, Play(R"({"step": "drag", "from": "Canvas/Sorting/Card", "to": "Canvas/Sorting/Bin", "seconds": 0.2})"))
        << m_app->GetFailure();
    // The order is part of the check: the release comes first, then the drop on the target, then
    // the end of the drag. There is no click after a drag.
    EXPECT_EQ("Card down, Card begin drag, Card drag, Card up, Bin drop, Card end drag", LogText());
}

TEST_F(ScriptInputTest, AMoveUnderTheThresholdIsATapNotADrag)
{
    ASSERT_TRUE(StartDemo());
    m_app->Frame();
    Engine::Vec2 from { WorldRect("Canvas/Sorting/Card").x + 40, WorldRect("Canvas/Sorting/Card").y + 40 };
    m_app->Stop();
    m_app.reset();
    Engine::Reset();

    // 6 across and 5 up is a move of about 7.8 pixels, short enough that the log must show a click
    // and no drag.
    Engine::Vec2 to { from.x + 6, from.y + 5 };
    EXPECT_EQ(0, Play("{\"step\": \"drag\", \"from\": " + Point(from) + ", \"to\": " + Point(to) + "}\n"));
    EXPECT_EQ("Card down, Card up, Card click", LogText());
}

TEST_F(ScriptInputTest, TheToggleGroupKeepsExactlyOneOn)
{
    // The second tap hits a toggle that is already on. The third must still hand the choice to
    // Small, with Large off and the untouched Medium off as well.
    EXPECT_EQ(0, Play(R"({"step": "tap", "on": "Canvas/List/Large"}
{"step": "tap", "on": "Canvas/List/Large"}
{"step": "tap", "on": "Canvas/List/Small"})"))
        << m_app->GetFailure();
    auto isOn = [](const char* name) {
        return Engine::FindObject(std::string("Canvas/List/") + name)->GetComponent<Engine::Toggle>()->IsOn();
    };
    EXPECT_TRUE(isOn("Small"));
    EXPECT_FALSE(isOn("Medium"));
    EXPECT_FALSE(isOn("Large"));
    // The check marks follow.
    EXPECT_TRUE(Engine::FindObject("Canvas/List/Small/Check")->GetComponent<Engine::Graphic>()->IsEnabled());
    EXPECT_FALSE(Engine::FindObject("Canvas/List/Large/Check")->GetComponent<Engine::Graphic>()->IsEnabled());
}

TEST_F(ScriptInputTest, TheBackKeyIsOnePressPerKeyDown)
{
    EXPECT_EQ(0, Play(R"({"step": "back"}
{"step": "back"}
{"step": "expect", "text": "Canvas/Header/BackCount", "equals": "Back 2"})"))
        << m_app->GetFailure();
    // A new start gives a new counter, so the two presses above are not in the count below.
    m_app->Stop();
    m_app.reset();
    Engine::Reset();

    // A key held down sends repeats; they are not presses.
    ASSERT_TRUE(StartDemo());
    m_app->Frame();
    auto push = [](Uint32 type, Uint8 repeat) {
        // SDL copies the event into its queue, so a local one will do. Zeroing it first leaves no
        // field undefined.
        SDL_Event event {};
        event.type = type;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.repeat = repeat;
        SDL_PushEvent(&event);
    };
    push(SDL_KEYDOWN, 0);
    // One real press is followed by five repeats, one after each frame. The frames after the key
    // is released let the last events be handled; the count must be 1, not 6.
    for (int i = 0; i < 5; ++i)
    {
        m_app->Frame();
        push(SDL_KEYDOWN, 1);
    }
    push(SDL_KEYUP, 0);
    for (int i = 0; i < 3; ++i)
        m_app->Frame();
    auto* counter = Engine::FindObject("Canvas/Header/BackCount")->GetComponent<Engine::BackKeyCounter>();
    EXPECT_EQ(1, counter->GetCount());
}

TEST_F(ScriptInputTest, TypedTextReachesTheFieldThroughTheImeToo)
{
    EXPECT_EQ(0, Play(R"({"step": "tap", "on": "Canvas/Field/Input"}
{"step": "type", "text": "한글 ok", "ime": true, "confirm": true}
{"step": "expect", "text": "Canvas/Field/Input/Text", "equals": "한글 ok"})"))
        << m_app->GetFailure();
    auto* field = Engine::FindObject("Canvas/Field/Input")->GetComponent<Engine::TextField>();
    EXPECT_EQ("한글 ok", field->GetText());
    // "confirm" in the script ends the editing, and the text must stay in the field afterwards.
    EXPECT_FALSE(field->IsEditing());
}

TEST_F(ScriptInputTest, TheCompositionShowsWhileASyllableIsBuilt)
{
    // The script only taps the field. The app is still there after RunToEnd, so the test can go on
    // feeding events and frames by hand.
    ASSERT_TRUE(StartDemo(R"({"step": "tap", "on": "Canvas/Field/Input"})"));
    m_app->RunToEnd();
    // Without an active keyboard the composition events below would have no field to reach.
    ASSERT_TRUE(Engine::TouchKeyboard::GetActive());
    auto* shown = Engine::FindObject("Canvas/Field/Input/Text")->GetComponent<Engine::UIText>();
    std::vector<std::string> seen;
    for (const std::string& stage : Engine::HangulCompositionStages(U'한'))
    {
        SDL_Event event {};
        event.type = SDL_TEXTEDITING;
        std::snprintf(event.edit.text, sizeof event.edit.text, "%s", stage.c_str());
        SDL_PushEvent(&event);
        // The shown text is read only after the event has had two frames to get from the queue to
        // the label.
        m_app->Frame();
        m_app->Frame();
        seen.push_back(shown->GetText());
    }
    EXPECT_EQ((std::vector<std::string> { "ㅎ", "하", "한" }), seen);
}

TEST(HangulCompositionTest, StagesOfASyllable)
{
    // A syllable without a final consonant has two stages, one with it has three, and a doubled
    // first consonant such as ㄲ counts as one stage. A Latin letter or a lone consonant is no
    // syllable and gives an empty list.
    EXPECT_EQ((std::vector<std::string> { "ㄱ", "가" }), Engine::HangulCompositionStages(U'가'));
    EXPECT_EQ((std::vector<std::string> { "ㅎ", "하", "한" }), Engine::HangulCompositionStages(U'한'));
    EXPECT_EQ((std::vector<std::string> { "ㄲ", "끄", "끝" }), Engine::HangulCompositionStages(U'끝'));
    EXPECT_TRUE(Engine::HangulCompositionStages(U'a').empty());
    EXPECT_TRUE(Engine::HangulCompositionStages(U'ㅎ').empty());
}

TEST_F(ScriptInputTest, AFailedExpectationEndsTheRunAndNamesItsLine)
{
    EXPECT_EQ(1, Play(R"({"step": "wait", "frames": 2}
{"step": "expect", "object": "Canvas/Images", "active": false}
{"step": "expect", "object": "Canvas/Nowhere", "active": true})"));
    EXPECT_NE(std::string::npos, m_app->GetFailure().find(
                                     "script.jsonl:2: expected 'Canvas/Images' to be inactive, it is active"))
        << m_app->GetFailure();
}

TEST_F(ScriptInputTest, ScrollingByDragMovesTheListUnderItsClip)
{
    EXPECT_EQ(0, Play(R"({"step": "drag", "from": "Canvas/List/Scroll/Content/Item2", "to": "Canvas/List/Title", "seconds": 0.3}
{"step": "wait", "seconds": 0.5})"))
        << m_app->GetFailure();
    // The list moved up by more than a row (the first item left the view) and kept within its
    // bounds: the content still covers the whole viewport.
    Engine::Rect viewport = WorldRect("Canvas/List/Scroll");
    Engine::Rect first = WorldRect("Canvas/List/Scroll/Content/Item1");
    // y grows upwards here: y is the lower edge and YMax the upper one. Item1 has left the view
    // when its lower edge is above the viewport's upper edge.
    EXPECT_GT(first.y, viewport.YMax());
    Engine::Rect content = WorldRect("Canvas/List/Scroll/Content");
    EXPECT_GE(content.YMax(), viewport.YMax());
    EXPECT_LE(content.y, viewport.y);
}

} // namespace
