// The home scene as a player sees it on the reference screen and on a tall phone with a notch
// and a gesture bar: the character stands whole above the home dock, the bag's sheet sits on
// the bottom edge in every aspect, folding it shows the whole character and turns its arrow.
// The pictures of each state are kept under the build folder (screenshots/home/) for looking at.
#include "game/screens/UIHome.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Widgets.h"

#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>

namespace
{

struct HomeScreen
{
    const char* name;
    int width;
    int height;
    int insetTop;
    int insetBottom;
};

std::ostream& operator<<(std::ostream& out, const HomeScreen& screen) { return out << screen.name; }

constexpr const char* BODY = "Canvas/Character/PartView__def_body/obj_body_basic";
constexpr const char* DOCK = "UI/SafeArea/Home/Panel/Dock";
constexpr const char* SHEET = "UI/SafeArea/Bag/Panel/Drawer/Sheet";

class HomeLookTest : public PlumeTest::DemoAppFixture, public ::testing::WithParamInterface<HomeScreen>
{
protected:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_app->Frame();
    }
    void Click(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        ASSERT_TRUE(object) << path;
        Engine::Button* button = object->GetComponent<Engine::Button>();
        ASSERT_TRUE(button) << path;
        button->m_onClick.Raise();
        Frames(20);
    }
    void Keep(const std::string& state)
    {
        auto folder = std::filesystem::path(PLUME_BINARY_DIR) / "screenshots" / "home";
        std::filesystem::create_directories(folder);
        Capture().SavePng((folder / (std::string(GetParam().name) + "_" + state + ".png")).string());
    }
    /// The character's feet and the top of its head, in world pixels (the body's artboard is
    /// 600 x 1100 with the feet on y = 1080 and the head's top near y = 100).
    static std::pair<float, float> FeetAndHead()
    {
        Engine::Rect body = WorldRect(BODY);
        return { body.y + body.height * 20.0f / 1100.0f, body.y + body.height * 1000.0f / 1100.0f };
    }
};

TEST_P(HomeLookTest, TheCharacterStandsClearOfTheDockAndTheBagSitsOnTheBottom)
{
    const HomeScreen& screen = GetParam();
    ASSERT_TRUE(StartDemo("", screen.width, screen.height, "home"));
    Engine::Rect safe { 0, float(screen.insetBottom), float(screen.width),
                        float(screen.height - screen.insetTop - screen.insetBottom) };
    Engine::Screen::SetSafeArea(safe);
    Frames(150); // the title fades, the consent card and the first notice show
    if (Engine::FindObject("HouseConsent/Card/Yes"))
        Click("HouseConsent/Card/Yes");
    Keep("notice");
    for (int i = 0; i < 3; ++i)
        Click("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
    Frames(20);
    Keep("home");

    auto [feet, head] = FeetAndHead();
    Engine::Rect dock = WorldRect(DOCK);
    EXPECT_GE(feet, dock.y + dock.height) << "the dock covers the character's legs";
    EXPECT_LE(head, safe.y + safe.height) << "the head is above the screen";

    Click("UI/SafeArea/Home/Panel/Dock/Bag");
    Keep("bag");
    Engine::Rect sheet = WorldRect(SHEET);
    EXPECT_LE(sheet.y, safe.y) << "the open bag floats above the bottom edge";
    std::tie(feet, head) = FeetAndHead();
    EXPECT_LE(head, safe.y + safe.height) << "the head is above the screen while the bag is open";

    Engine::UIRect* arrow = Engine::FindObject(std::string(SHEET) + "/Fold/Icon")->GetComponent<Engine::UIRect>();
    EXPECT_GT(arrow->m_localScale.y, 0) << "open: the arrow points down";
    Click(std::string(SHEET) + "/Fold");
    Frames(60); // the character glides to the whole figure
    Keep("bag_folded");
    EXPECT_LT(arrow->m_localScale.y, 0) << "folded: the arrow points up";
    sheet = WorldRect(SHEET);
    std::tie(feet, head) = FeetAndHead();
    EXPECT_GE(feet + 2.0f, sheet.y + sheet.height) << "folded, the sheet still covers the legs";
    Click(std::string(SHEET) + "/Fold");
    EXPECT_GT(arrow->m_localScale.y, 0);

    Click("UI/SafeArea/Bag/Panel/Home");
    Click("UI/SafeArea/Home/Panel/Dock/Shop");
    Keep("shop");
    Click("UI/SafeArea/Shop/Panel/Home");
    Click("UI/SafeArea/Home/Panel/Dock/Wardrobe");
    Keep("wardrobe");
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeLookTest,
                         ::testing::Values(HomeScreen { "reference", 720, 1280, 0, 0 },
                                           HomeScreen { "tall_notch", 1080, 2400, 90, 60 }),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
