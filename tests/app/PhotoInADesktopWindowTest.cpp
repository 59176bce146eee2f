// A photo taken in a desktop window wider than the portrait game is the game's own picture: the
// backdrop at the window's sides is no part of it.
#include "lib/services/UIScreenShot.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Widgets.h"

#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;

class PhotoInADesktopWindowTest : public PlumeTest::DemoAppFixture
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
        ASSERT_TRUE(object && object->IsActiveInHierarchy()) << path;
        object->GetComponent<Engine::Button>()->m_onClick.Raise();
        Frames(6);
    }
};

TEST_F(PhotoInADesktopWindowTest, ThePictureIsTheGameAreaWithoutTheWindowsSides)
{
    ASSERT_TRUE(StartDemo("", 1280, 720, "home"));
    Frames(150);
    for (int i = 0; i < 3; ++i)
        Click("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
    Frames(30);
    const Engine::RectI area = m_app->GetUI()->GetGameArea();
    ASSERT_LT(area.width, 1280) << "the window is wider than the game";
    Engine::Image window = Capture();

    Click("UI/SafeArea/Home/Panel/Camera");
    Frames(4);
    std::vector<fs::path> pictures;
    for (const auto& entry : fs::directory_iterator(m_folder / "data"))
        if (entry.path().extension() == ".png")
            pictures.push_back(entry.path());
    ASSERT_EQ(1u, pictures.size());
    auto picture = Engine::Image::LoadFile(pictures[0].string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(area.width, picture->GetWidth());
    EXPECT_EQ(area.height, picture->GetHeight());
    // The room behind the character, as the window shows it in the game area (the controls are
    // hidden in the picture, so a point low beside the figure, clear of them).
    const int x = area.width / 8, y = area.height / 3;
    EXPECT_TRUE(Engine::ColorNear(window.GetPixel(area.x + x, window.GetHeight() - area.y - area.height + y),
                                  picture->GetPixel(x, y), 3));
}

} // namespace
