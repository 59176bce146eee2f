// Every control a player can see is big enough for a finger, inside the safe area, and apart
// from the other controls of its panel: checked on the dumped scene tree of each screen state.
#include "support/DemoAppFixture.h"
#include "support/TouchTargets.h"

#include "game/screens/UIHome.h"
#include "platform/automation/SceneTree.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Widgets.h"

#include <nlohmann/json.hpp>

#include <map>

namespace
{

using Json = nlohmann::ordered_json;

Json Object(const std::string& path, Json rect, bool reachable = true, const std::string& canvas = "Canvas",
            bool active = true, Json input = Json::array({ "button" }))
{
    return { { "path", path },     { "active", active }, { "rect", rect },   { "visibleRect", rect },
             { "canvas", canvas }, { "scale", 1.5 },     { "input", input }, { "interactable", true },
             { "reachable", reachable } };
}

TEST(TouchTargetsTest, SizeSafeAreaAndOverlapsWithinAPanel)
{
    // A 1080 x 2400 phone (1.5 pixels per reference pixel) with 60 pixels of notch and bar.
    Json tree = { { "screen", { { "width", 1080 }, { "height", 2400 }, { "safeArea", { 0, 60, 1080, 2280 } } } },
                  { "objects", Json::array() } };
    auto& objects = tree["objects"];
    objects.push_back(Object("Canvas/Home/Fine", { 100, 100, 132, 132 }));
    objects.push_back(Object("Canvas/Home/Thin", { 300, 100, 120, 132 }));
    objects.push_back(Object("Canvas/Home/UnderTheNotch", { 500, 2250, 150, 150 }));
    // A drag surface over the whole screen is a backdrop; one mostly under the notch is not.
    objects.push_back(Object("Canvas/Stage", { 0, 0, 1080, 2400 }, true, "Canvas", true, { "drag" }));
    objects.push_back(Object("Canvas/Strip", { 0, 2300, 1080, 100 }, true, "Canvas", true, { "scroll" }));
    objects.push_back(Object("Canvas/Home/Left", { 100, 600, 200, 200 }));
    objects.push_back(Object("Canvas/Home/Right", { 250, 600, 200, 200 }));
    // Overlapping controls of two panels, or one inside the other, are fine.
    objects.push_back(Object("Canvas/Bag/Cell", { 100, 1000, 200, 200 }));
    objects.push_back(Object("Canvas/Shop/Cell", { 150, 1000, 200, 200 }));
    objects.push_back(Object("Canvas/Bag/Cell/Dye", { 110, 1010, 140, 140 }));
    objects.push_back(Object("Popup/Window/Yes", { 100, 600, 200, 200 }, true, "Popup"));
    // What a finger cannot reach, or what is not active, is not checked.
    objects.push_back(Object("Canvas/Home/Covered", { 0, 0, 10, 10 }, false));
    objects.push_back(Object("Canvas/Home/Hidden", { 0, 0, 10, 10 }, true, "Canvas", false));
    Json clipped = Object("Canvas/Home/Scrolled", { 0, 0, 10, 10 });
    clipped["visibleRect"] = nullptr;
    objects.push_back(clipped);

    EXPECT_EQ((std::vector<std::string> {
                  "'Canvas/Home/Thin' is 80 x 88 reference pixels, under 88",
                  "'Canvas/Home/UnderTheNotch' shows at [500, 2250, 150, 150], outside the safe area",
                  "'Canvas/Strip' is 720 x 66.7 reference pixels, under 88",
                  "'Canvas/Strip' shows at [0, 2300, 1080, 100], outside the safe area",
                  "'Canvas/Home/Left' and 'Canvas/Home/Right' overlap by 50 x 200 pixels in the panel 'Canvas/Home'",
              }),
              PlumeTest::CheckTouchTargets(tree));
    EXPECT_EQ("Canvas/Bag", PlumeTest::PanelOf(objects[9]));
    EXPECT_EQ("Popup/Window", PlumeTest::PanelOf(objects[10]));
}

/// One screen state: the scene, how to get there, and the screen it is checked on.
struct ScreenState
{
    const char* name;
    const char* scene;
    /// The home screen's state to tap into ("bag", "shop", "wardrobe"); "notice" stays at the first
    /// start's first notice; "" is the home screen (or the scene as it starts).
    const char* state;
    /// The object a player sees in that state: it must hold controls a finger reaches.
    const char* shown;
    int width;
    int height;
    /// A notch and a gesture bar: insets at the top and bottom, in pixels (0: the whole screen).
    int insetTop;
    int insetBottom;
};

std::ostream& operator<<(std::ostream& out, const ScreenState& state) { return out << state.name; }

class TouchTargetSceneTest : public PlumeTest::DemoAppFixture, public ::testing::WithParamInterface<ScreenState>
{
protected:
    /// A finger's tap where it reaches `object`; false when nothing of it can be reached.
    bool Tap(const Engine::SceneObject& object)
    {
        auto at = Engine::ReachablePoint(object);
        if (!at)
            return false;
        m_app->GetUI()->GetPointer().InjectDown(*at, true);
        m_app->Frame();
        m_app->GetUI()->GetPointer().InjectUp(*at, true);
        m_app->Frame();
        return true;
    }
};

TEST_P(TouchTargetSceneTest, EveryVisibleControlFitsAFinger)
{
    const ScreenState& state = GetParam();
    ASSERT_TRUE(StartDemo("", state.width, state.height, state.scene));
    if (state.insetTop || state.insetBottom)
        Engine::Screen::SetSafeArea({ 0, float(state.insetBottom), float(state.width),
                                      float(state.height - state.insetTop - state.insetBottom) });
    for (int i = 0; i < 30; ++i)
        m_app->Frame();
    if (Engine::FindComponent<Plume::UIHome>())
    {
        // Past the title, and through the first start's notices as a player gets through them: the
        // first notice is a state of its own.
        for (int i = 0; i < 150; ++i)
            m_app->Frame();
        // The first start asks about personalised ads over everything.
        if (Engine::SceneObject* yes = Engine::FindObject("HouseConsent/Card/Yes"); yes && yes->IsActiveInHierarchy())
        {
            ASSERT_TRUE(Tap(*yes)) << "the consent card's button cannot be tapped";
            for (int i = 0; i < 20; ++i)
                m_app->Frame();
        }
        for (int notice = 0; notice < 5 && std::string(state.state) != "notice"; ++notice)
        {
            Engine::SceneObject* ok = Engine::FindObject("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
            if (!ok || !ok->IsActiveInHierarchy())
                break;
            ASSERT_TRUE(Tap(*ok)) << "the notice's button cannot be tapped";
            for (int i = 0; i < 20; ++i)
                m_app->Frame();
        }
    }
    if (*state.state && std::string(state.state) != "notice")
    {
        // Into the state as a player gets there: a tap on the home screen's button for it.
        auto* home = Engine::FindComponent<Plume::UIHome>();
        ASSERT_TRUE(home) << state.scene << " has no home screen";
        const Plume::UIHndHome& handle = home->m_uiHandle;
        const std::map<std::string, Engine::Button*> buttons = { { "bag", handle.m_btnBag.Get() },
                                                                 { "shop", handle.m_btnShop.Get() },
                                                                 { "wardrobe", handle.m_btnWardrobe.Get() } };
        Engine::Button* button = buttons.at(state.state);
        ASSERT_TRUE(button) << "the home screen has no " << state.state << " button";
        ASSERT_TRUE(Tap(*button->GetSceneObject())) << "the " << state.state << " button cannot be tapped";
        for (int i = 0; i < 60; ++i)
            m_app->Frame();
    }
    Json tree = Engine::DumpSceneTree();
    int checked = 0;
    const std::string shown = std::string(state.shown) + "/";
    for (const Json& object : tree["objects"])
        if (object.value("reachable", false) && object["path"].get<std::string>().starts_with(shown))
            ++checked;
    EXPECT_GT(checked, 0) << "no control of '" << state.shown << "' can be reached in '" << state.name << "'";
    for (const std::string& problem : PlumeTest::CheckTouchTargets(tree))
        ADD_FAILURE() << state.name << ": " << problem;
}

/// The reference screen, and a tall phone with a notch and a gesture bar.
ScreenState OnReference(const char* name, const char* scene, const char* state, const char* shown)
{
    return { name, scene, state, shown, 720, 1280, 0, 0 };
}
ScreenState OnTallNotch(const char* name, const char* scene, const char* state, const char* shown)
{
    return { name, scene, state, shown, 1080, 2400, 90, 60 };
}

// The home scene (where the game starts) in each of its states, and the character alone.
INSTANTIATE_TEST_SUITE_P(
    Screens, TouchTargetSceneTest,
    ::testing::Values(OnReference("notice_reference", "home", "notice", "Global/GlobalPopups/Disposable/Popup"),
                      OnReference("home_reference", "home", "", "UI/SafeArea/Home/Panel"),
                      OnTallNotch("home_tall_notch", "home", "", "UI/SafeArea/Home/Panel"),
                      OnReference("bag_reference", "home", "bag", "UI/SafeArea/Bag/Panel"),
                      OnTallNotch("bag_tall_notch", "home", "bag", "UI/SafeArea/Bag/Panel"),
                      OnReference("shop_reference", "home", "shop", "UI/SafeArea/Shop/Panel"),
                      OnTallNotch("shop_tall_notch", "home", "shop", "UI/SafeArea/Shop/Panel"),
                      OnReference("wardrobe_reference", "home", "wardrobe", "UI/SafeArea/Wardrobe/Panel"),
                      OnTallNotch("wardrobe_tall_notch", "home", "wardrobe", "UI/SafeArea/Wardrobe/Panel"),
                      OnReference("main_reference", "main", "", "Canvas"),
                      OnTallNotch("main_tall_notch", "main", "", "Canvas")),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
