/*
 * Loads UI scenes from JSON text and checks what the components hold afterwards. The first test
 * loads kScene, reads fields back through object paths, then presses a button to see that its
 * stored call reaches a toggle on another object. The second feeds in values of the wrong shape or
 * type and expects the load to fail, the error to name the spot and no object to remain. Both rely
 * on the fixture registering the UI component types first.
 */
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiComponents.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/AnimationPlayer.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

class UiWidgetFieldsTest : public PlumeTest::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // Scene text names components by strings such as "Engine.Canvas", so the types are
        // registered before a test body loads one.
        Engine::RegisterUiComponents();
    }
};

// "Ok" comes before "A" in the list although its button targets "Canvas/A", so the scene also
// covers a reference to an object that appears later in the file.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Canvas",
    "rect": {},
    "components": [ { "type": "Engine.Canvas", "fields": { "m_sortingOrder": 2 } },
                    { "type": "Engine.CanvasScaler", "fields": { "m_referenceResolution": [720, 1280], "m_matchWidthOrHeight": 0.5 } },
                    { "type": "Engine.PointerHitTester" },
                    { "type": "Engine.ToggleGroup" } ],
    "children": [
      { "name": "Ok",
        "rect": { "m_anchorMin": [0, 0], "m_anchorMax": [1, 0], "m_sizeDelta": [0, 40], "m_pivot": [0.5, 0],
                  "m_eulerAngles": [0, 180] },
        "components": [ { "type": "Engine.UIImage", "fields": { "m_color": "#FF8000" } },
                        { "type": "Engine.Button", "fields": { "m_onClick": [ { "target": "Canvas/A", "call": "Engine.Toggle.SetIsOn", "arg": true } ] } } ] },
      { "name": "A", "rect": {},
        "components": [ { "type": "Engine.UIText", "fields": { "m_text": "가", "m_alignment": 4, "m_color": [0, 0, 1, 0.5] } },
                        { "type": "Engine.Toggle", "fields": { "m_isOn": false, "m_group": "Canvas" } } ] },
      { "name": "Title", "rect": {},
        "components": [ { "type": "Engine.AnimationPlayer",
                          "fields": { "m_playOnEnable": false,
                                      "m_keys": [ { "time": 0, "position": [0, -10], "alpha": 0 }, { "time": 1, "scale": [2, 2] } ] } } ] }
    ] } ] })";

TEST_F(UiWidgetFieldsTest, UiComponentsReadTheirFieldsFromSceneFiles)
{
    // No renderer is passed: the test looks at field values and calls, not at pixels.
    Engine::UISystem ui(nullptr, nullptr);
    auto result = Engine::LoadSceneText("ui", kScene, "ui.scene.json");
    ASSERT_TRUE(result.IsOk()) << (result.errors.empty() ? "" : result.errors[0].ToString());

    auto* canvas = Engine::FindObject("Canvas");
    ASSERT_TRUE(canvas);
    EXPECT_EQ(canvas->GetComponent<Engine::Canvas>()->m_sortingOrder, 2);
    EXPECT_FLOAT_EQ(canvas->GetComponent<Engine::CanvasScaler>()->m_matchWidthOrHeight, 0.5f);
    auto* ok = Engine::FindObject("Canvas/Ok");
    auto* rect = ok->GetComponent<Engine::UIRect>();
    EXPECT_EQ(rect->m_anchorMax, (Engine::Vec2 { 1, 0 }));
    // The scene gives two numbers, [0, 180], for a three-part angle; the z left out must read as
    // 0.
    EXPECT_EQ(rect->m_eulerAngles, (Engine::Vec3 { 0, 180, 0 }));
    // "#FF8000" is read as hex pairs: FF is 255, 80 is 128, 00 is 0.
    EXPECT_EQ(ok->GetComponent<Engine::UIImage>()->m_color, Engine::Color::FromBytes(255, 128, 0));
    auto* text = Engine::FindObject("Canvas/A")->GetComponent<Engine::UIText>();
    EXPECT_EQ(text->m_alignment, Engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(text->m_color, (Engine::Color { 0, 0, 1, 0.5f }));
    auto* toggle = Engine::FindObject("Canvas/A")->GetComponent<Engine::Toggle>();
    EXPECT_EQ(toggle->m_group.Get(), canvas->GetComponent<Engine::ToggleGroup>());
    auto* player = Engine::FindObject("Canvas/Title")->GetComponent<Engine::AnimationPlayer>();
    ASSERT_EQ(player->m_keys.size(), 2u);
    EXPECT_EQ(player->m_keys[0].position, (Engine::Vec2 { 0, -10 }));
    EXPECT_EQ(player->m_keys[1].scale, (Engine::Vec2 { 2, 2 }));

    // The button's scene call runs the toggle's operation with its argument.
    EXPECT_FALSE(toggle->IsOn());
    // Press() goes through m_onClick, whose entry carries "arg": true, so the toggle loaded with
    // m_isOn false ends up on.
    ok->GetComponent<Engine::Button>()->Press();
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(UiWidgetFieldsTest, BadUiValuesNameTheField)
{
    struct Case
    {
        // A whole component entry, pasted into the scene built below.
        const char* fields;
        // Text the load's errors must contain.
        const char* mentions;
    };
    // The first case has one number where a pair is needed, the second an unreadable colour. In
    // the third, [0, "x"], the bad element is the second, which counts as index 1 from zero.
    const Case cases[] = {
        { R"({ "type": "Engine.UIRect", "fields": { "m_sizeDelta": [1] } })", "m_sizeDelta" },
        { R"({ "type": "Engine.UIImage", "fields": { "m_color": "orange-ish" } })", "m_color" },
        { R"({ "type": "Engine.UIRect", "fields": { "m_pivot": [0, "x"] } })", "index 1" },
    };
    for (const auto& c : cases)
    {
        std::string scene = std::string(R"({ "objects": [ { "name": "X", "components": [ )") + c.fields + " ] } ] }";
        auto result = Engine::LoadSceneText("bad", scene, "bad.scene.json");
        EXPECT_FALSE(result.IsOk()) << c.fields;
        EXPECT_TRUE(result.Mentions(c.mentions)) << c.fields;
        // A failed load must not leave its object behind; an "X" left over would also spoil this
        // check for the cases after it.
        EXPECT_FALSE(Engine::FindObject("X"));
    }
}

} // namespace
