#include "lib/localisation/StringLocalizer.h"
#include "lib/localisation/UILocalizedText.h"

#include "support/LocalisationFixture.h"

#include <gtest/gtest.h>

namespace
{

class LocalizedTextTurnedOnTest : public PlumeTest::LocalisationFixture
{
};

} // namespace

// A label inside a state a frame step turns on (a button's "ready" face) starts only in the
// next frame; the frame that turned it on draws it already in the language, not as its identifier.
TEST_F(LocalizedTextTurnedOnTest, ALabelTurnedOnBetweenFramesShowsItsLanguageAtOnce)
{
    MakeLocalizer(Table());
    Vireo::StringLocalizer::currentLanguage(Vireo::StringLocalizer::KOREAN);
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* state = PlumeTest::MakeRect("Ready", canvas, {}, { 100, 40 });
    state->SetActive(false);
    auto* label = PlumeTest::MakeRect("Label", state, {}, { 100, 40 })->AddComponent<Engine::UIText>();
    label->SetText("HELLO");
    label->GetSceneObject()->AddComponent<Vireo::UILocalizedText>();
    StepFrames(2);
    EXPECT_EQ(label->GetText(), "HELLO"); // never on, never shown

    // The language changes while the label has never been on; it shows the current one.
    Vireo::StringLocalizer::currentLanguage(Vireo::StringLocalizer::JAPANESE);
    state->SetActive(true);
    EXPECT_EQ(label->GetText(), "こんにちは");
    StepFrames(1);
    EXPECT_EQ(label->GetText(), "こんにちは");
    // Started, it follows the language as before.
    Vireo::StringLocalizer::currentLanguage(Vireo::StringLocalizer::KOREAN);
    EXPECT_EQ(label->GetText(), "안녕");
}
