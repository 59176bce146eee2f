// The portrait game in a desktop window wider than it: the game keeps a 9 : 16 area in the
// middle, the room fills the sides, a pointer lands where the player sees the control, and a
// live resize lays the screens out anew.
#include "game/state/UserManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "support/DemoAppFixture.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace
{

class DesktopWindowTest : public PlumeTest::DemoAppFixture
{
protected:
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            m_app->Frame();
    }
    /// A left click where the window system reports it: window pixels, origin top-left.
    static void ClickWindowPixel(Engine::Vec2 pixel)
    {
        for (Uint32 type : { SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP })
        {
            SDL_Event event {};
            event.type = type;
            event.button.button = SDL_BUTTON_LEFT;
            event.button.windowID = 0; // no window to scale from: window pixels are output pixels
            event.button.x = int(pixel.x);
            event.button.y = int(pixel.y);
            Engine::PlatformInput::HandleEvent(event);
        }
    }
    /// Where the centre of an object shows in the window (pixels, origin top-left).
    Engine::Vec2 WindowPixelOf(const std::string& path)
    {
        Engine::Rect r = WorldRect(path);
        Engine::RectI area = m_app->GetUI()->GetGameArea();
        Engine::Vec2I out = m_app->GetRenderer()->GetOutputSize();
        return { float(area.x) + r.x + r.width * 0.5f, float(out.y) - (float(area.y) + r.y + r.height * 0.5f) };
    }
};

const char* kNoticeOk = "Global/GlobalPopups/Disposable/Popup/Panel/Ok";

TEST_F(DesktopWindowTest, AWideWindowKeepsThePortraitGameWholeAndTheRoomFillsTheSides)
{
    ASSERT_TRUE(StartDemo("", 1280, 720, "home"));
    Frames(3);
    EXPECT_EQ(m_app->GetUI()->GetGameArea(), (Engine::RectI { 437, 0, 405, 720 }));
    EXPECT_EQ(Engine::Screen::GetWidth(), 405);
    EXPECT_EQ(Engine::Screen::GetHeight(), 720);
    // The home dock fits the game area as it fits a phone.
    Engine::Rect dock = WorldRect("UI/SafeArea/Home/Panel/Dock");
    EXPECT_GE(dock.x, 0);
    EXPECT_LE(dock.XMax(), 405.5f);
    EXPECT_GT(m_app->GetUI()->GetBackdropList().GetQuads().size(), 0u);

    Engine::Image frame = Capture();
    ASSERT_EQ(frame.GetWidth(), 1280);
    // The sides show the room (the wall's cream), not the clear colour.
    const float clearRed = m_app->GetUI()->m_clearColor.r * 255.0f;
    for (int x : { 20, 200, 1100, 1260 })
    {
        SCOPED_TRACE(x);
        EXPECT_GT(float(frame.GetPixel(x, 100)[0]), clearRed + 80.0f);
    }
}

TEST_F(DesktopWindowTest, AClickOnTheWindowReachesTheControlShownThere)
{
    ASSERT_TRUE(StartDemo("", 1280, 720, "home"));
    Frames(120); // the title fades; the first notice shows
    AnswerConsent();
    Engine::SceneObject* ok = Engine::FindObject(kNoticeOk);
    ASSERT_TRUE(ok && ok->IsActiveInHierarchy());
    ASSERT_EQ(Plume::UserManager::userPopupCheckNo().Value(), 0);
    // A click on the backdrop beside the game reaches nothing of it.
    ClickWindowPixel({ 30, 360 });
    Frames(3);
    EXPECT_EQ(Plume::UserManager::userPopupCheckNo().Value(), 0);
    // Confirming the first notice counts it as seen.
    ClickWindowPixel(WindowPixelOf(kNoticeOk));
    Frames(3);
    EXPECT_EQ(Plume::UserManager::userPopupCheckNo().Value(), 1) << "the notice's OK took the click";
}

TEST_F(DesktopWindowTest, ALiveResizeLaysTheScreensOutAgain)
{
    ASSERT_TRUE(StartDemo("", 720, 1280, "home"));
    Frames(3);
    Engine::Rect before = WorldRect("UI/SafeArea/Home/Panel/Dock");
    EXPECT_NEAR(before.width, 688, 1);
    struct Size
    {
        int width, height;
        Engine::RectI area;
    };
    for (Size s : { Size { 1280, 720, { 437, 0, 405, 720 } }, Size { 1080, 2400, { 0, 0, 1080, 2400 } },
                    Size { 900, 900, { 197, 0, 506, 900 } } })
    {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
        ASSERT_TRUE(m_app->GetRenderer()->SetOutputSize(s.width, s.height));
        Frames(2);
        EXPECT_EQ(m_app->GetUI()->GetGameArea(), s.area);
        float scale = float(s.area.width) / 720.0f;
        Engine::Rect dock = WorldRect("UI/SafeArea/Home/Panel/Dock");
        EXPECT_NEAR(dock.width, 688 * scale, 1);
        EXPECT_NEAR(dock.x + dock.width * 0.5f, s.area.width * 0.5f, 1) << "centred in the game area";
        EXPECT_GE(dock.y, 0);
    }
}

} // namespace
