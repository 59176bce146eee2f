// Photo mode on the home scene as a player meets it: the camera button captures the scene
// without the screen's own controls (absent from the picture's pixels, back when the preview
// opens), the data folder keeps only the latest capture, cancel lets the picture go, and
// "Save large" draws the same scene at twice the reference size, the character inside.
#include "game/screens/UITryLook.h"
#include "game/state/PictureLook.h"
#include "game/state/UserManager.h"
#include "lib/services/UIScreenShot.h"
#include "platform/capture/PngText.h"
#include "platform/engine/SceneObject.h"
#include "platform/file/FileIO.h"
#include "platform/ui/Widgets.h"

#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

namespace fs = std::filesystem;
using Vireo::UIScreenShot;

constexpr const char* PANEL = "UI/SafeArea/Home/Panel";
constexpr const char* CAMERA = "UI/SafeArea/Home/Panel/Camera";
constexpr const char* PREVIEW = "Photo/Preview";

std::vector<fs::path> Pictures(const fs::path& folder)
{
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".png")
            found.push_back(it->path());
    return found;
}

class PhotoModeTest : public PlumeTest::DemoAppFixture
{
protected:
    void StartHome()
    {
        ASSERT_TRUE(StartDemo("", 720, 1280, "home"));
        Frames(150);
        AnswerConsent();
        for (int i = 0; i < 3; ++i)
            Click("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
        Frames(30);
        m_shot = Engine::FindObject("Photo")->GetComponent<UIScreenShot>();
        ASSERT_TRUE(m_shot);
    }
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
    static bool Shown(const char* path)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        return object && object->IsActiveInHierarchy();
    }
    static Engine::Vec2 Centre(const char* path)
    {
        Engine::Rect r = WorldRect(path);
        return { r.x + r.width / 2, r.y + r.height / 2 };
    }
    fs::path Data() const { return m_folder / "data"; }
    UIScreenShot* m_shot { nullptr };
};

TEST_F(PhotoModeTest, TheScreensControlsAreAbsentFromThePictureAndBackInThePreview)
{
    StartHome();
    const char* hidden[] = { "UI/SafeArea/Home/Panel/Dock/Back", "UI/SafeArea/Home/Panel/Gem", CAMERA };
    Engine::Image home = Capture();
    // The scene as it is behind the controls.
    Engine::FindObject(PANEL)->SetActive(false);
    Engine::Image behind = Capture();
    Engine::FindObject(PANEL)->SetActive(true);
    Frames(30);

    Click(CAMERA);
    Frames(4);
    ASSERT_TRUE(Shown(PREVIEW));
    ASSERT_TRUE(m_shot->m_texCapture);
    for (const char* path : hidden)
        EXPECT_TRUE(Shown(path)) << path << " is back while the preview shows";

    auto files = Pictures(Data());
    ASSERT_EQ(files.size(), 1u);
    auto picture = Engine::Image::LoadFile(files[0].string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), 720);
    EXPECT_EQ(picture->GetHeight(), 1280);
    for (const char* path : hidden)
    {
        Engine::Vec2 at = Centre(path);
        auto shown = home.GetPixelAtWorld(at.x, at.y), background = behind.GetPixelAtWorld(at.x, at.y);
        ASSERT_FALSE(Engine::ColorNear(shown, background, 8)) << path << " does not stand out from the scene";
        EXPECT_TRUE(Engine::ColorNear(picture->GetPixelAtWorld(at.x, at.y), background, 3)) << path << " is in the picture";
    }
    // The picture carries the working character.
    auto bytes = Engine::FileIO::ReadWhole(files[0]).bytes;
    auto text = Engine::PngText::Find(bytes, Plume::PictureLook::KEYWORD, Plume::PictureLook::MAX_TEXT);
    ASSERT_TRUE(text.ok()) << text.error;
    auto look = Plume::PictureLook::FromPictureText(text.text, Plume::UserManager::characterParts());
    ASSERT_EQ(look.status, Plume::PictureLook::STATUS::OK);
    EXPECT_FALSE(look.record->equippedModelList().empty());
}

TEST_F(PhotoModeTest, CancelLetsThePictureGoAndOnlyTheLatestCaptureStays)
{
    StartHome();
    Click(CAMERA);
    Frames(4);
    ASSERT_TRUE(Shown(PREVIEW));
    Click("Photo/Preview/Card/Buttons/Cancel");
    EXPECT_FALSE(Shown(PREVIEW));
    EXPECT_FALSE(m_shot->m_texCapture) << "cancel holds no texture";
    EXPECT_FALSE(Engine::FindObject("Photo/Preview/Card/Box/Shot")->GetComponent<Engine::UIImage>()->m_sprite);
    ASSERT_EQ(Pictures(Data()).size(), 1u) << "the private file stays until the next capture";
    fs::path first = Pictures(Data())[0];

    // Two captures within a second (the second starts over the first): one file.
    m_shot->ToggleScreenShot();
    m_shot->ToggleScreenShot();
    Frames(6);
    EXPECT_TRUE(Shown(PREVIEW));
    auto files = Pictures(Data());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(m_shot->m_szTempSavedPath, files[0].string());

    // The camera button again closes the preview without saving.
    m_shot->ToggleScreenShot();
    Frames(2);
    EXPECT_FALSE(Shown(PREVIEW));
    EXPECT_TRUE(Pictures(Data() / "gallery").empty());
    (void)first;
}

TEST_F(PhotoModeTest, SaveAndSaveLargeKeepThePictureInTheGallery)
{
    StartHome();
    const fs::path gallery = Data() / "gallery"; // a headless run's gallery
    Click(CAMERA);
    Frames(4);
    Click("Photo/Preview/Card/Buttons/Save");
    EXPECT_FALSE(Shown(PREVIEW));
    EXPECT_EQ(m_shot->lastSave().result, UIScreenShot::SAVE_RESULT::SAVED) << m_shot->lastSave().error;
    EXPECT_TRUE(Shown("Photo/Notice"));
    EXPECT_NE(m_shot->lastNotice().find("Saved"), std::string::npos) << m_shot->lastNotice();
    ASSERT_EQ(Pictures(gallery).size(), 1u);
    EXPECT_EQ(Engine::FileIO::ReadWhole(Pictures(gallery)[0]).bytes,
              Engine::FileIO::ReadWhole(m_shot->m_szTempSavedPath).bytes);

    Click(CAMERA);
    Frames(4);
    Click("Photo/Preview/Card/Buttons/Large");
    EXPECT_FALSE(Shown(PREVIEW));
    EXPECT_TRUE(Shown(PANEL));
    // The encoding and the write happen on a worker; the notice follows.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
         m_shot->isSavingLarge() && std::chrono::steady_clock::now() < until;)
        Frames(1);
    ASSERT_FALSE(m_shot->isSavingLarge());
    ASSERT_EQ(m_shot->lastSave().result, UIScreenShot::SAVE_RESULT::SAVED) << m_shot->lastSave().error;
    fs::path large = m_shot->lastSave().path;
    EXPECT_NE(large.filename().string().find("_large.png"), std::string::npos) << large;
    auto picture = Engine::Image::LoadFile(large.string());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->GetWidth(), UIScreenShot::LARGE_SIZE.x);
    EXPECT_EQ(picture->GetHeight(), UIScreenShot::LARGE_SIZE.y);
    // The same scene at twice the size: the character's body where it stands at the reference size,
    // and no dock (its colour is the floor's).
    Engine::Image window = Capture();
    Engine::Rect body = WorldRect("Canvas/Character/PartView__def_body/obj_body_basic");
    float cx = body.x + body.width / 2, cy = body.y + body.height / 2;
    EXPECT_TRUE(Engine::ColorNear(picture->GetPixelAtWorld(cx * 2, cy * 2), window.GetPixelAtWorld(cx, cy), 12));
    Engine::Vec2 dock = Centre("UI/SafeArea/Home/Panel/Dock/Back");
    EXPECT_FALSE(Engine::ColorNear(picture->GetPixelAtWorld(dock.x * 2, dock.y * 2), window.GetPixelAtWorld(dock.x, dock.y), 8));
    auto text = Engine::PngText::Find(Engine::FileIO::ReadWhole(large).bytes, Plume::PictureLook::KEYWORD, 1 << 20);
    EXPECT_TRUE(text.ok()) << text.error;
    // The window goes on at its own size.
    EXPECT_EQ(window.GetWidth(), 720);
}

} // namespace
