// The dressing view as a player sees it on the home scene: choosing shoes in the bag brings the
// feet above the sheet, hair brings the head, the character glides there and home again, and
// the wheel and a pinch zoom it.
#include "game/screens/UIHome.h"
#include "game/screens/UIInventory.h"
#include "game/state/UserManager.h"
#include "game/view/UIDressingView.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "support/DemoAppFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

const char* kCharacter = "Canvas/Character";
const char* kBagSheet = "UI/SafeArea/Bag/Panel/Drawer/Sheet";

class DressingViewTest : public PlumeTest::DemoAppFixture
{
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_app->Frame();
    }
    bool StartHome(int width, int height)
    {
        if (!StartDemo("", width, height, "home"))
            return false;
        // The first-start notices go first, as a player closes them.
        Frames(120);
        AnswerConsent();
        for (int i = 0; i < 5; ++i)
        {
            Engine::SceneObject* ok = Engine::FindObject("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
            if (!ok || !ok->IsActiveInHierarchy())
                break;
            Engine::Rect r = WorldRect("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
            Engine::Vec2 centre { r.x + r.width * 0.5f, r.y + r.height * 0.5f };
            m_app->GetUI()->GetPointer().InjectDown(centre);
            m_app->GetUI()->GetPointer().InjectUp(centre);
            Frames(30);
        }
        return true;
    }
    Plume::UIDressingView* Dressing() const
    {
        Engine::SceneObject* object = Engine::FindObject(kCharacter);
        return object ? object->GetComponent<Plume::UIDressingView>() : nullptr;
    }
    static Plume::PartDataPtr Part(const std::string& asset)
    {
        for (const auto& part : Plume::UserManager::characterParts()->listParts())
            if (part->assetName() == asset)
                return part;
        return nullptr;
    }
    void ChooseTab(const std::string& asset)
    {
        Engine::SceneObject* sheet = Engine::FindObject(kBagSheet);
        ASSERT_TRUE(sheet);
        sheet->GetComponent<Plume::UIInventory>()->OnSelectedParts(Part(asset));
    }
    /// A region of the character (its own units) where it shows now, in world pixels.
    static Engine::Rect Shown(const Plume::DressingRegion& r)
    {
        auto* rect = Engine::FindObject(kCharacter)->GetComponent<Engine::UIRect>();
        Engine::Matrix3D world = rect->GetWorldMatrix();
        Engine::Vec3 a = world.Apply({ r.xMin, r.yMin, 0 }), b = world.Apply({ r.xMax, r.yMax, 0 });
        return { std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y) };
    }
    float Scale() const { return Engine::FindObject(kCharacter)->GetComponent<Engine::UIRect>()->m_localScale.x; }
};

TEST_F(DressingViewTest, ThePartBeingChosenShowsAboveTheSheetOnEveryScreen)
{
    struct Tab
    {
        const char* asset;
        Plume::DressingFrame frame;
    };
    const Tab tabs[] = { { "shoes", Plume::DressingFrame::FEET }, { "hair_front", Plume::DressingFrame::HEAD },
                         { "onepiece", Plume::DressingFrame::WHOLE }, { "bottom", Plume::DressingFrame::LOWER } };
    for (auto [width, height] : { std::pair { 720, 1280 }, std::pair { 1080, 2400 }, std::pair { 1280, 720 } })
    {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        ASSERT_TRUE(StartHome(width, height));
        Plume::UIHome::OnClickBag();
        Frames(2);
        for (const Tab& tab : tabs)
        {
            SCOPED_TRACE(tab.asset);
            ChooseTab(tab.asset);
            Frames(90); // a second and a half: the glide is over
            ASSERT_TRUE(Dressing()->IsFraming());
            EXPECT_EQ(Dressing()->GetFrame(), tab.frame);
            Engine::Rect shown = Shown(Plume::DressingRegionOf(tab.frame));
            Engine::Rect sheet = WorldRect(kBagSheet);
            EXPECT_GE(shown.y, sheet.YMax() - 1) << "above the sheet";
            EXPECT_LE(shown.YMax(), float(Engine::Screen::GetHeight()) + 1) << "under the top of the screen";
            EXPECT_GE(shown.x, -1);
            EXPECT_LE(shown.XMax(), float(Engine::Screen::GetWidth()) + 1);
            // And it uses the room: most of the width, or half of the height between the sheet and the top.
            EXPECT_TRUE(shown.width > 0.8f * float(Engine::Screen::GetWidth()) ||
                        shown.height > 0.5f * (float(Engine::Screen::GetHeight()) - sheet.YMax()))
                << shown.width << " x " << shown.height;
        }
        m_app->Stop();
        m_app.reset();
    }
}

TEST_F(DressingViewTest, TheCharacterGlidesToItsFramingAndHomeAgain)
{
    ASSERT_TRUE(StartHome(720, 1280));
    Engine::Rect home = WorldRect(kCharacter);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Plume::UIHome::OnClickBag();
    Frames(2);
    ChooseTab("shoes");
    Frames(2);
    float early = Scale();
    EXPECT_GT(early, 1.0f) << "on its way";
    Frames(90);
    float framed = Scale();
    EXPECT_GT(framed, early) << "a glide, not a jump";

    Plume::UIHome::OnClickHome();
    Frames(2);
    EXPECT_LT(Scale(), framed);
    EXPECT_GT(Scale(), 1.0f) << "gliding home";
    Frames(90);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    Engine::Rect back = WorldRect(kCharacter);
    EXPECT_NEAR(back.x, home.x, 0.5f);
    EXPECT_NEAR(back.y, home.y, 0.5f);
}

TEST_F(DressingViewTest, TheWheelAndAPinchZoomTheCharacterAboutThePointer)
{
    ASSERT_TRUE(StartHome(720, 1280));
    Plume::UIHome::OnClickBag();
    Frames(2); // the bag opens on its first tab
    ChooseTab("top");
    Frames(90);
    const float framed = Scale();
    // Over the room beside the character, above the sheet.
    Engine::Vec2 at { 150, 900 };
    auto* rect = Engine::FindObject(kCharacter)->GetComponent<Engine::UIRect>();
    Engine::Matrix3D before = rect->GetWorldMatrix();

    m_app->GetUI()->GetPointer().InjectScroll(at, { 0, 3 });
    Frames(90);
    EXPECT_NEAR(Scale(), framed * 1.331f, 0.01f) << "three steps of a tenth";
    // The character's point under the pointer stayed there.
    Engine::Affine2D inverse;
    ASSERT_TRUE(before.ToAffine2D().Inverse(inverse));
    Engine::Vec2 local = inverse.Apply(at);
    Engine::Vec3 now = rect->GetWorldMatrix().Apply({ local.x, local.y, 0 });
    EXPECT_NEAR(now.x, at.x, 1.0f);
    EXPECT_NEAR(now.y, at.y, 1.0f);

    // Two fingers apart: the second finger makes the first one's press a pinch, not a tap.
    const float zoomed = Scale();
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event event {};
        event.type = type;
        event.tfinger.fingerId = id;
        event.tfinger.x = x / 720.0f;
        event.tfinger.y = y / 1280.0f; // from the top
        Engine::PlatformInput::HandleEvent(event);
    };
    finger(SDL_FINGERDOWN, 1, 300, 400);
    finger(SDL_FINGERDOWN, 2, 420, 400);
    finger(SDL_FINGERMOTION, 2, 540, 400); // 120 apart → 240 apart
    finger(SDL_FINGERUP, 2, 540, 400);
    finger(SDL_FINGERUP, 1, 300, 400);
    Frames(90);
    EXPECT_NEAR(Scale(), std::min(zoomed * 2.0f, framed * 3.0f), 0.02f);

    // A new framing starts from the framing's own size again.
    ChooseTab("shoes");
    Frames(90);
    ChooseTab("top");
    Frames(90);
    EXPECT_NEAR(Scale(), framed, 0.01f);
}

} // namespace
