// The home scene's drags and scroll lists on screens of every aspect, driven by a player's
// touches: a dragged object stays under the finger, the bag's tab row stops at its last tab,
// and each tab's list opens at its top.
#include "support/DemoAppFixture.h"

#include "game/state/UserManager.h"
#include "platform/automation/SceneTree.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollView.h"

#include <string>

namespace
{

const char* const kBag = "UI/SafeArea/Bag/Panel/Drawer/Sheet";

// The first start's consent card answered and its three notices closed (the back key), then the bag open.
const std::string kToTheBag = R"({"step": "wait", "seconds": 2.0}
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
)";
// A quick swipe of the tab row to the left: it flies on after the finger lifts.
const std::string kFlingTabs = std::string(R"({"step": "drag", "from": ")") + kBag +
                               R"(/Tabs/Row/Tab[4]", "to": ")" + kBag + R"(/Fold", "seconds": 0.1}
{"step": "wait", "seconds": 1.5}
)";

class DragAndScrollOnEveryAspectTest : public PlumeTest::DemoAppFixture
{
protected:
    static Engine::Rect Visible(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObjectByScriptPath(path);
        EXPECT_NE(nullptr, object) << path;
        return object ? Engine::VisibleRectOf(*object) : Engine::Rect {};
    }
    static Engine::Vec2 Centre(Engine::Rect r) { return { r.x + r.width / 2, r.y + r.height / 2 }; }
};

struct DragScreen
{
    int width, height;
    int wheelSteps;
    bool home;
};

// One test per screen, so ctest spreads the runs over the cores (each is a whole game start).
class DraggedObjectTest : public DragAndScrollOnEveryAspectTest, public ::testing::WithParamInterface<DragScreen>
{
};

TEST_P(DraggedObjectTest, StaysUnderTheFinger)
{
    const std::string star = "Canvas/Character/PartView_object/obj_obj_star";
    const std::string character = "Canvas/Character";
    const std::string gem = "UI/SafeArea/Home/Panel/Gem";
    // The star from the object tab, then (zoomed or not) dragged from where it shows: at home to
    // the gem count, in the bag (the character framed above the sheet) up and aside.
    const std::string inBag = kToTheBag + kFlingTabs + R"({"step": "tap", "on": ")" + kBag + R"(/Tabs/Row/Tab[13]"}
{"step": "wait", "seconds": 0.3}
{"step": "tap", "on": ")" + kBag + R"(/Grid/Content/CellBag/Toggle"}
{"step": "wait", "seconds": 1.5}
)";
    const std::string atHome = inBag + R"({"step": "tap", "on": "UI/SafeArea/Bag/Panel/Home"}
{"step": "wait", "seconds": 1.5}
)";
    {
        const DragScreen screen = GetParam();
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height) + ", " +
                     std::to_string(screen.wheelSteps) + " wheel steps" + (screen.home ? ", at home" : ", in the bag"));
        ASSERT_TRUE(StartDemo(screen.home ? atHome : inBag, screen.width, screen.height, "home"));
        ASSERT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
        auto& pointer = m_app->GetUI()->GetPointer();
        auto frames = [&](int count) {
            for (int i = 0; i < count; ++i)
                m_app->Frame();
        };
        ASSERT_NE(nullptr, Engine::FindObject(star));
        const float homeScale = Engine::FindObject(character)->GetComponent<Engine::UIRect>()->m_localScale.x;
        if (screen.wheelSteps)
        {
            // The wheel over the star: it stays where it shows while the character grows.
            pointer.InjectScroll(Centre(*Engine::ScreenRectOf(*Engine::FindObject(star))), { 0, float(screen.wheelSteps) });
            frames(90);
            EXPECT_GT(Engine::FindObject(character)->GetComponent<Engine::UIRect>()->m_localScale.x, homeScale * 1.3f)
                << "the wheel zoomed the character";
        }
        // A finger's drag: pressed on the star's centre, moved in even steps to the gem count.
        const Engine::Vec2 from = Centre(*Engine::ScreenRectOf(*Engine::FindObject(star)));
        const float unit = float(std::min(screen.width, screen.height * 9 / 16)) / 720.0f;
        const Engine::Vec2 finger = screen.home ? Centre(Visible(gem)) : Engine::Vec2 { from.x - 120 * unit, from.y + 90 * unit };
        pointer.InjectDown(from, true);
        frames(1);
        for (int step = 1; step <= 20; ++step)
        {
            float t = float(step) / 20.0f;
            pointer.InjectMove({ from.x + (finger.x - from.x) * t, from.y + (finger.y - from.y) * t }, true);
            frames(1);
        }
        pointer.InjectUp(finger, true);
        frames(3);
        Engine::SceneObject* object = Engine::FindObject(star);
        ASSERT_NE(nullptr, object);
        auto bounds = Engine::ScreenRectOf(*object);
        ASSERT_TRUE(bounds);
        // The press was at the star's centre, so its centre ends where the finger lifted
        // (less the few pixels a touch moves before it counts as a drag, a fixed count of pixels
        // however small the game area is).
        Engine::Vec2 centre = Centre(*bounds);
        float slack = 12.0f * std::max(1.0f, unit);
        EXPECT_NEAR(finger.x, centre.x, slack);
        EXPECT_NEAR(finger.y, centre.y, slack);
        m_app->Stop();
        m_app.reset();
        Engine::Prefs::SetStore(nullptr);
        Engine::AppFolders::Reset();
        Engine::Reset();
        std::filesystem::remove_all(m_folder / "data");
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, DraggedObjectTest,
                         ::testing::Values(DragScreen { 720, 1280, 0, true }, DragScreen { 1080, 2400, 0, true },
                                           DragScreen { 1080, 1620, 0, true }, DragScreen { 1280, 720, 0, true },
                                           DragScreen { 720, 1280, 4, true }, DragScreen { 1280, 720, 4, true },
                                           DragScreen { 720, 1280, 0, false }, DragScreen { 720, 1280, 4, false },
                                           DragScreen { 1280, 720, 4, false }),
                         [](const ::testing::TestParamInfo<DragScreen>& info) {
                             const DragScreen& s = info.param;
                             return std::to_string(s.width) + "x" + std::to_string(s.height) + "_zoom" +
                                    std::to_string(s.wheelSteps) + (s.home ? "_home" : "_bag");
                         });

TEST_F(DragAndScrollOnEveryAspectTest, AFlungTabRowStopsAtItsLastTab)
{
    ASSERT_TRUE(StartDemo(kToTheBag + kFlingTabs, 1080, 2400, "home"));
    ASSERT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
    Engine::Rect viewport = Visible(std::string(kBag) + "/Tabs");
    Engine::Rect row = *Engine::ScreenRectOf(*Engine::FindObjectByScriptPath(std::string(kBag) + "/Tabs/Row"));
    EXPECT_NEAR(viewport.XMax(), row.XMax(), 1.0f) << "the row's end meets the viewport's";
    EXPECT_FALSE(Visible(std::string(kBag) + "/Tabs/Row/Tab[15]").IsEmpty()) << "the last tab shows";
}

TEST_F(DragAndScrollOnEveryAspectTest, EachTabOpensAtTheTopOfItsList)
{
    // Two long lists: every back and front hair of the catalogue in the bag.
    const std::string grid = std::string(kBag) + "/Grid";
    const std::string script = kToTheBag + R"({"step": "tap", "on": ")" + kBag + R"(/Tabs/Row/Tab[1]"}
{"step": "wait", "seconds": 0.3}
{"step": "drag", "from": ")" + grid + R"(/Content/CellBag[5]/Toggle", "to": ")" + kBag + R"(/Tabs", "seconds": 0.4}
{"step": "wait", "seconds": 1.0}
{"step": "tap", "on": ")" + kBag + R"(/Tabs/Row/Tab"}
{"step": "wait", "seconds": 0.3}
)";
    ASSERT_TRUE(StartDemo(script, 720, 1280, "home"));
    for (int i = 0; i < 5; ++i)
        m_app->Frame();
    ASSERT_TRUE(Plume::UserManager::characterParts());
    for (const auto& model : Plume::UserManager::characterParts()->listModels())
        if (model->partData() &&
            (model->partData()->assetName() == "hair_back" || model->partData()->assetName() == "hair_front"))
            Plume::UserManager::AddBagItem(model->uniqueID(), -1);
    ASSERT_EQ(0, m_app->RunToEnd()) << m_app->GetFailure();
    auto* scroll = Engine::FindObject(grid)->GetComponent<Engine::ScrollView>();
    ASSERT_NE(nullptr, scroll);
    EXPECT_FLOAT_EQ(1.0f, scroll->GetNormalizedPosition().y) << "the front hair list opens at its top";
}

} // namespace
