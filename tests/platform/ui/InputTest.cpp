/*
 * Drives keys, typed text, taps, drags and a keyframe animation through the UI without a real
 * window. Input is handed over as SDL events or through the Inject calls, and its effect is mostly
 * read after Engine::Step has run a frame. The back key and the active keyboard are shared by the
 * whole process, so the fixture puts them back between tests. The animation and the scroll view
 * move on with the frame time, which is 0.125 s a step here, so their expected values depend on
 * how many steps are taken.
 */
#include "platform/ui/Input.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/AnimationPlayer.h"
#include "support/UiTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

namespace
{

// Builds a UISystem without a renderer for each test. The order matters at both ends: the base
// fixture is set up before the UI is made and torn down after it is gone, and presses left waiting
// by an earlier test are dropped first.
class InputTest : public PlumeTest::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        Engine::BackKey::Reset();
        ui = std::make_unique<Engine::UISystem>(nullptr, nullptr);
    }
    void TearDown() override
    {
        // The active keyboard is global and would still be open in the next test.
        Engine::TouchKeyboard::CloseActive(Engine::KeyboardStatus::Canceled);
        ui.reset();
        UiFixture::TearDown();
    }
    std::unique_ptr<Engine::UISystem> ui;
};

// Builds a key-down event as SDL would send it. The event starts zeroed, so the fields not set
// here have a defined value.
SDL_Event Key(SDL_Keycode key, bool repeat = false)
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

TEST_F(InputTest, TheBackKeyIsOnePressPerKeyDown)
{
    std::vector<bool> frames;
    // Runs one frame and notes whether the press shows in it, so that the list can be compared as
    // a whole.
    auto stepAndRead = [&] {
        Engine::Step();
        frames.push_back(Engine::BackKey::WasPressedThisFrame());
    };
    Engine::PlatformInput::HandleEvent(Key(SDLK_ESCAPE));
    Engine::PlatformInput::HandleEvent(Key(SDLK_ESCAPE, true)); // held down: repeats are not presses
    stepAndRead();
    stepAndRead();
    // Two presses within one frame show on two frames.
    Engine::PlatformInput::HandleEvent(Key(SDLK_AC_BACK));
    // An injected press waits in line like a real one. With two waiting, the next two frames show
    // one each and the third shows none.
    Engine::BackKey::Inject();
    stepAndRead();
    stepAndRead();
    stepAndRead();
    EXPECT_EQ(frames, (std::vector<bool> { true, false, true, true, false }));

    // With the keyboard open, the back key closes the keyboard instead.
    auto keyboard = Engine::TouchKeyboard::Open("x");
    // The open keyboard uses up this press, so the frame after it must not report a back press as
    // well. Otherwise one key would close both the keyboard and the screen behind it.
    Engine::PlatformInput::HandleEvent(Key(SDLK_ESCAPE));
    Engine::Step();
    EXPECT_FALSE(Engine::BackKey::WasPressedThisFrame());
    EXPECT_EQ(keyboard->GetStatus(), Engine::KeyboardStatus::Canceled);
}

TEST_F(InputTest, ReturnCountsForTheFrameThatHandlesIt)
{
    std::vector<bool> frames;
    bool pressInEvents = false;
    // This callback runs inside Step, in its event stage. The exchange clears the flag as it reads
    // it, so the key is sent in one frame only.
    ui->SetEventSource([&] {
        if (std::exchange(pressInEvents, false))
            Engine::PlatformInput::HandleEvent(Key(SDLK_RETURN));
    });
    auto stepAndRead = [&] {
        Engine::Step();
        frames.push_back(Engine::ReturnKey::WasPressedThisFrame());
    };
    pressInEvents = true; // the platform's key event, in the event stage
    stepAndRead();
    stepAndRead();
    // Both ways must give exactly one frame with the press. Sent during the event stage it shows
    // in that same frame; sent between frames it shows in the following one.
    Engine::PlatformInput::HandleEvent(Key(SDLK_RETURN)); // between frames: the next frame's
    stepAndRead();
    stepAndRead();
    EXPECT_EQ(frames, (std::vector<bool> { true, false, true, false }));
}

TEST_F(InputTest, TypedTextAndImeCompositionReachTheTextField)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* box = PlumeTest::MakeImage("Field", canvas, { 0, 0 }, { 160, 40 });
    auto* field = box->GetSceneObject()->AddComponent<Engine::TextField>();
    auto* label = PlumeTest::MakeRect("Text", box->GetSceneObject(), {}, { 150, 30 })->AddComponent<Engine::UIText>();
    auto* placeholder = PlumeTest::MakeImage("Placeholder", box->GetSceneObject(), {}, { 150, 30 });
    field->m_textComponent = label;
    field->m_placeholder = placeholder;
    // The limit is reached further down: "Hi 한글" has 5 characters, so only three of the five
    // exclamation marks fit, and the backspace then leaves two.
    field->m_characterLimit = 8;
    std::vector<std::string> ended;
    field->m_endEditListener = [&](const std::string& text) { ended.push_back(text); };
    Engine::Step();
    EXPECT_TRUE(placeholder->IsEnabled());

    // The press and the release arrive before the same step and still count as a tap on the field,
    // which opens the keyboard.
    ui->GetPointer().InjectDown({ 100, 50 });
    ui->GetPointer().InjectUp({ 100, 50 });
    Engine::Step();
    ASSERT_TRUE(field->IsEditing());
    auto keyboard = Engine::TouchKeyboard::GetActive();
    ASSERT_TRUE(keyboard);

    // Hangul through the IME: jamo compose into a syllable, which is then committed.
    Engine::TouchKeyboard::InjectText("Hi ");
    // Each step replaces the composition before it, so the label reads "Hi ㅎ", "Hi 하" and then "Hi
    // 한", not a growing row of letters.
    for (const char* step : { "ㅎ", "하", "한" })
    {
        SDL_Event editing {};
        editing.type = SDL_TEXTEDITING;
        // The event holds its text in a fixed array, so the copy is limited to its size and keeps
        // the closing zero.
        SDL_strlcpy(editing.edit.text, step, sizeof editing.edit.text);
        Engine::PlatformInput::HandleEvent(editing);
        Engine::Step();
        EXPECT_EQ(label->m_text, std::string("Hi ") + step); // the composition shows while it is built
    }
    // The committed text takes the composition's place. If the composition stayed, the syllable
    // would appear twice.
    SDL_Event committed {};
    committed.type = SDL_TEXTINPUT;
    SDL_strlcpy(committed.text.text, "한", sizeof committed.text.text);
    Engine::PlatformInput::HandleEvent(committed);
    Engine::TouchKeyboard::InjectComposition("그");
    Engine::TouchKeyboard::InjectComposition("글");
    Engine::TouchKeyboard::InjectText("글");
    Engine::TouchKeyboard::InjectText("!!!!!"); // past the character limit: cut
    Engine::PlatformInput::HandleEvent(Key(SDLK_BACKSPACE));
    Engine::Step();
    EXPECT_EQ(field->GetText(), "Hi 한글!!");
    EXPECT_FALSE(placeholder->IsEnabled());
    // Typing alone does not call the end listener; confirming below calls it once, with the final
    // text.
    EXPECT_TRUE(ended.empty());

    Engine::PlatformInput::HandleEvent(Key(SDLK_RETURN)); // single line: Enter confirms
    Engine::Step();
    EXPECT_FALSE(field->IsEditing());
    EXPECT_EQ(keyboard->GetStatus(), Engine::KeyboardStatus::Done);
    EXPECT_EQ(ended, (std::vector<std::string> { "Hi 한글!!" }));
    EXPECT_EQ(label->m_text, "Hi 한글!!");
}

TEST_F(InputTest, MultiLineKeyboardsTakeNewLinesAndOpeningAnotherCancelsTheFirst)
{
    // With the last argument true, Return adds a new line and leaves the keyboard open.
    auto first = Engine::TouchKeyboard::Open("a", Engine::KeyboardType::Default, false, true);
    Engine::TouchKeyboard::InjectReturn();
    Engine::TouchKeyboard::InjectText("b");
    EXPECT_EQ(first->GetText(), "a\nb");
    EXPECT_FALSE(first->IsDone());
    // Only one keyboard is active at a time. The handle to the first stays valid, so its owner can
    // still see that it was cancelled.
    auto second = Engine::TouchKeyboard::Open("c");
    EXPECT_EQ(first->GetStatus(), Engine::KeyboardStatus::Canceled);
    // A composition still open when confirming is kept.
    Engine::TouchKeyboard::InjectComposition("한");
    Engine::TouchKeyboard::InjectConfirm();
    EXPECT_EQ(second->GetText(), "c한");
    EXPECT_EQ(second->GetStatus(), Engine::KeyboardStatus::Done);
    EXPECT_FALSE(Engine::TouchKeyboard::GetActive());
    Engine::TouchKeyboard::InjectText("ignored"); // nothing open: nothing happens
}

TEST_F(InputTest, ScrollInertiaCoastsAndDecays)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* view = PlumeTest::MakeImage("View", canvas, {}, { 100, 60 });
    auto* scroll = view->GetSceneObject()->AddComponent<Engine::ScrollView>();
    auto* content = PlumeTest::MakeRect("Content", view->GetSceneObject(), {}, { 100, 1000 });
    auto* rect = content->GetComponent<Engine::UIRect>();
    // Anchors and pivot sit at the top centre, so the content's y starts at 0 and grows as it is
    // pulled up. It is 1000 tall in a view of 60, which makes 940 the furthest position.
    rect->m_anchorMin = rect->m_anchorMax = { 0.5f, 1 };
    rect->m_pivot = { 0.5f, 1 };
    PlumeTest::MakeImage("Item", content, {}, { 100, 1000 });
    scroll->m_content = rect;
    Engine::Step();

    auto& pointer = ui->GetPointer();
    pointer.InjectDown({ 100, 40 });
    Engine::Step();
    // Three moves of 12 take the finger from 40 to 76, so the content has to have followed by the
    // full 36.
    for (int y = 52; y <= 76; y += 12)
    {
        pointer.InjectMove({ 100, float(y) });
        Engine::Step();
    }
    float afterDrag = rect->m_anchoredPosition.y;
    EXPECT_NEAR(afterDrag, 36, 1e-3f); // followed the finger
    pointer.InjectUp({ 100, 76 });
    Engine::Step();
    float coasted = rect->m_anchoredPosition.y;
    EXPECT_GT(coasted, afterDrag);
    // Taken one frame after the release, while the content still coasts; four frames later it has
    // to be slower.
    Engine::Vec2 speed = scroll->GetVelocity();
    StepFrames(4);
    EXPECT_LT(scroll->GetVelocity().y, speed.y);
    // After 200 more frames the speed must be exactly 0 and not just small, or the content would
    // creep on for ever.
    StepFrames(200);
    EXPECT_EQ(scroll->GetVelocity().y, 0);
    float rest = rect->m_anchoredPosition.y;
    Engine::Step();
    EXPECT_EQ(rect->m_anchoredPosition.y, rest);
    EXPECT_LE(rest, 1000 - 60 + 1e-3f); // never past the end
}

TEST_F(InputTest, AnimationPlayerInterpolatesKeysAndFinishes)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* title = PlumeTest::MakeImage("Title", canvas, {}, { 100, 20 });
    auto* player = title->GetSceneObject()->AddComponent<Engine::AnimationPlayer>();
    player->m_playOnEnable = false;
    // Each key gives a time, a position, a scale and an alpha.
    player->m_keys = { { 0, { 0, -100 }, { 0.5f, 0.5f }, 0 }, { 0.5f, { 0, 0 }, { 1, 1 }, 1 },
                       { 1.0f, { 0, 0 }, { 1, 1 }, 0 } };
    int finished = 0;
    player->m_onFinished.AddListener([&] { ++finished; });
    player->Play();
    auto* rect = title->GetRect();
    // The test adds no CanvasGroup itself, so it has to be there once Play has returned. The first
    // key is applied at once: alpha is 0 before any step.
    auto* group = title->GetSceneObject()->GetComponent<Engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_FLOAT_EQ(group->m_alpha, 0);
    // This is a quarter of the way to the key at 0.5 s, so y is -100 + 25, the scale 0.5 + 0.125
    // and the alpha 0.25.
    Engine::Step(); // 0.125 s
    EXPECT_NEAR(rect->m_anchoredPosition.y, -75, 1e-3f);
    EXPECT_NEAR(rect->m_localScale.x, 0.625f, 1e-4f);
    EXPECT_NEAR(group->m_alpha, 0.25f, 1e-4f);
    // Six steps make 0.75 s, halfway between the last two keys, where alpha falls from 1 to 0.
    StepFrames(5); // 0.75 s: fading out
    EXPECT_NEAR(group->m_alpha, 0.5f, 1e-4f);
    // Ten steps make 1.25 s, past the last key. The listener must have been called once, and the
    // last key's values stay.
    StepFrames(4);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(group->m_alpha, 0);
}

} // namespace
