// Render layers: what a camera's mask draws and hits, and how files and copies carry layers.
#include "platform/engine/RenderLayers.h"
#include "platform/PlatformTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Camera.h"
#include "platform/ui/UISystem.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Engine::Color;

class RenderLayerTest : public PlumeTest::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        Engine::RegisterPlatformTypes();
        ASSERT_TRUE(Engine::RenderLayers::Define(kFx, "TestFx"));
    }
    static constexpr int kFx = 9;
};

std::vector<Engine::Color> Colors(const Engine::DrawList& list)
{
    std::vector<Engine::Color> colors;
    for (const auto& quad : list.GetQuads())
        colors.push_back(quad.color);
    return colors;
}

TEST_F(RenderLayerTest, ACameraDrawsAndHitsOnlyTheLayersInItsMask)
{
    Engine::UISystem ui(nullptr, nullptr);
    const Color red { 1, 0, 0, 1 }, green { 0, 1, 0, 1 }, blue { 0, 0, 1, 1 };
    auto* camera = Engine::SceneObject::Create("Camera")->AddComponent<Engine::Camera>();
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    canvas->GetComponent<Engine::Canvas>()->m_worldCamera = camera;
    auto* below = PlumeTest::MakeImage("Below", canvas, {}, { 200, 100 }, red);
    auto* effect = PlumeTest::MakeImage("Effect", canvas, {}, { 200, 100 }, green);
    effect->GetSceneObject()->SetLayer(kFx);
    // A child keeps its own layer: it draws though its parent's layer is left out.
    auto* child = PlumeTest::MakeImage("Child", effect->GetSceneObject(), {}, { 20, 20 }, blue);

    EXPECT_EQ(Colors(ui.BuildDrawList()), (std::vector<Color> { red, green, blue })); // every layer by default
    EXPECT_EQ(effect, ui.Raycast({ 5, 5 }));

    camera->m_cullingMask = Engine::LayerMask::Of({ Engine::kDefaultLayer });
    EXPECT_EQ(Colors(ui.BuildDrawList()), (std::vector<Color> { red, blue }));
    // What does not draw takes no hit either: the tap goes to what shows below it.
    EXPECT_EQ(below, ui.Raycast({ 5, 5 }));
    EXPECT_EQ(child, ui.Raycast({ 100, 50 }));

    camera->m_cullingMask = Engine::LayerMask::Nothing();
    EXPECT_TRUE(ui.BuildDrawList().GetQuads().empty());
    EXPECT_EQ(nullptr, ui.Raycast({ 5, 5 }));

    // A canvas without a camera draws every layer.
    canvas->GetComponent<Engine::Canvas>()->m_worldCamera.Reset();
    EXPECT_EQ(Colors(ui.BuildDrawList()), (std::vector<Color> { red, green, blue }));
}

TEST_F(RenderLayerTest, FilesNameLayersByNumberOrNameAndCopiesKeepThem)
{
    auto result = Engine::LoadSceneText("layers", R"({"objects":[
        {"name":"Camera","components":[{"type":"Engine.Camera","fields":{"m_cullingMask":["Default","TestFx"]}}]},
        {"name":"Canvas","layer":"TestFx","children":[{"name":"Numbered","layer":3},{"name":"Plain"}]}]})",
                                          "layers.scene.json");
    ASSERT_TRUE(result.IsOk()) << result.errors.front().ToString();
    auto* canvas = Engine::FindObject("Canvas");
    EXPECT_EQ(kFx, canvas->GetLayer());
    EXPECT_EQ(3, Engine::FindObject("Canvas/Numbered")->GetLayer());
    EXPECT_EQ(Engine::kDefaultLayer, Engine::FindObject("Canvas/Plain")->GetLayer());
    EXPECT_EQ(Engine::LayerMask::Of({ 0, kFx }), Engine::FindObject("Camera")->GetComponent<Engine::Camera>()->m_cullingMask);

    Engine::SceneObject* copy = Engine::Instantiate(*canvas);
    EXPECT_EQ(kFx, copy->GetLayer());
    EXPECT_EQ(3, copy->Find("Numbered")->GetLayer());

    struct Bad
    {
        const char* text;
        const char* mentions;
    } cases[] = {
        { R"({"objects":[{"name":"A","layer":32}]})", "'A' layer: layer 32 is outside 0..31" },
        { R"({"objects":[{"name":"A","layer":"Nowhere"}]})", "'A' layer: no layer is named 'Nowhere'" },
        { R"({"objects":[{"name":"A","layer":true}]})", "'A' layer: expected a layer number" },
        { R"({"objects":[{"name":"A","components":[{"type":"Engine.Camera","fields":{"m_cullingMask":["Nowhere"]}}]}]})",
          "Engine.Camera.m_cullingMask: no layer is named 'Nowhere'" },
    };
    for (const Bad& bad : cases)
    {
        auto checked = Engine::CheckSceneText(bad.text, "bad.scene.json");
        EXPECT_TRUE(checked.Mentions(bad.mentions)) << bad.text;
    }
}

TEST_F(RenderLayerTest, NamesAreUniqueAndNumbersStayInRange)
{
    EXPECT_EQ(Engine::kDefaultLayer, Engine::RenderLayers::NameToLayer("Default"));
    EXPECT_EQ(kFx, Engine::RenderLayers::NameToLayer("TestFx"));
    EXPECT_EQ("TestFx", Engine::RenderLayers::LayerToName(kFx));
    EXPECT_TRUE(Engine::RenderLayers::Define(kFx, "TestFx")); // again, the same: fine
    EXPECT_FALSE(Engine::RenderLayers::Define(10, "TestFx")); // taken by another layer
    EXPECT_FALSE(Engine::RenderLayers::Define(32, "Far"));
    EXPECT_FALSE(Engine::RenderLayers::Define(11, ""));
    EXPECT_EQ(-1, Engine::RenderLayers::NameToLayer("Far"));

    auto* object = Engine::SceneObject::Create("Object");
    object->SetLayer(kFx);
    object->SetLayer(40); // refused, logged
    object->SetLayer(-1);
    EXPECT_EQ(kFx, object->GetLayer());
}

} // namespace
