// Scene files with UI rectangles and widgets, read through the registrations the game uses.
#include "platform/PlatformTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"

#include "support/EngineFixture.h"

namespace
{

class UiSceneFileTest : public PlumeTest::EngineFixture
{
protected:
    // The scene texts below name types such as Engine.Canvas and Engine.Button, so registration
    // has to happen before a test loads anything. It follows the base fixture's own set-up.
    void SetUp() override
    {
        EngineFixture::SetUp();
        Engine::RegisterPlatformTypes();
    }
};

TEST_F(UiSceneFileTest, RectStandsForTheUiRectangleComponent)
{
    // The button lists no UIRect among its components; the "rect" key beside them is what brings
    // it in.
    auto result = Engine::LoadSceneText("ui", R"({"objects":[{"name":"Canvas","components":[{"type":"Engine.Canvas"}],
        "children":[{"name":"Button","rect":{"m_anchorMin":[0,1],"m_anchorMax":[1,1],"m_sizeDelta":[-20,80],"m_eulerAngles":[0,180]},
                     "components":[{"type":"Engine.UIImage","fields":{"m_color":"#FF800080"}},
                                   {"type":"Engine.Button","fields":{"m_onClick":[{"target":"Canvas/Button","call":"Button.Press"}]}}]}]}]})",
                                        "ui.scene.json");
    // Stops the test on a failed load, because the lines below dereference what FindObject
    // returns.
    ASSERT_TRUE(result.IsOk()) << result.errors.front().ToString();
    auto* rect = Engine::FindObject("Canvas/Button")->GetComponent<Engine::UIRect>();
    ASSERT_TRUE(rect);
    EXPECT_EQ((Engine::Vec2 { 0, 1 }), rect->m_anchorMin);
    EXPECT_EQ((Engine::Vec2 { -20, 80 }), rect->m_sizeDelta);
    // The scene gives two numbers for this three-part field; x and y take them and z stays 0.
    EXPECT_EQ((Engine::Vec3 { 0, 180, 0 }), rect->m_eulerAngles);
    auto* button = Engine::FindObject("Canvas/Button")->GetComponent<Engine::Button>();
    ASSERT_EQ(1u, button->m_onClick.GetCalls().size());
    // The scene's target is an object path, "Canvas/Button", yet the loaded call points at the
    // Button component on that object.
    EXPECT_EQ(button, button->m_onClick.GetCalls()[0].target.Get());
}

TEST_F(UiSceneFileTest, ABadRectFieldIsNamedLikeAnyOther)
{
    auto result = Engine::CheckSceneText(R"({"objects":[{"name":"Canvas","children":[{"name":"Panel","rect":{"m_sizeDelta":[1]}},
        {"name":"Other","rect":[0,0]}]}]})",
                                         "bad-ui.scene.json");
    // The message carries the file, the object's path and the real type and field name, though the
    // scene wrote the field under "rect".
    EXPECT_TRUE(result.Mentions("bad-ui.scene.json 'Canvas/Panel' Engine.UIRect.m_sizeDelta:")) << result.errors[0].ToString();
    EXPECT_TRUE(result.Mentions("'Canvas/Other' rect: expected an object of UI rectangle fields"));
}

} // namespace
