// The global popups as a player sees them, in every language: each one opened over a scene,
// drawn headless and checked where its parts must be. The pictures are kept under the build
// folder (screenshots/popups/) for looking at.
#include "lib/localisation/StringLocalizer.h"
#include "lib/ui/UIFocus.h"
#include "lib/ui/UIPopup.h"
#include "platform/system/Language.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/ui/Input.h"

#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>

namespace
{

// Builds its app itself rather than through StartDemo, because each round needs its own language
// and data folder. The app lands in the fixture's m_app, which Frames and the captures then use,
// so StartScene must succeed before either is called.
class GlobalPopupsTest : public PlumeTest::DemoAppFixture
{
protected:
    // A failed start is recorded here with its error text and also returned, so the caller can
    // stop before touching the app.
    bool StartScene(const std::string& language)
    {
        Engine::RunOptions options;
        options.headless = options.drawOnlyCapturedFrames = true; // as --headless does
        options.width = 720;
        options.height = 1280;
        options.language = language;
        options.scene = "ui/popups";
        options.contentDir = std::filesystem::path(PLUME_SOURCE_DIR) / "content";
        // One data folder per language, so nothing saved during one round is read by the next.
        options.dataDir = m_folder / ("data-" + language);
        Plume::RegisterGameTypes();
        m_app = std::make_unique<Engine::GameApp>(options);
        std::string error;
        bool started = m_app->Start(error);
        EXPECT_TRUE(started) << error;
        PlumeTest::PinGlLibraries();
        return started;
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_app->Frame();
    }
    static void Keep(const Engine::Image& image, const std::string& name)
    {
        auto folder = std::filesystem::path(PLUME_BINARY_DIR) / "screenshots" / "popups";
        std::filesystem::create_directories(folder);
        image.SavePng((folder / (name + ".png")).string());
    }
    // Compares red, green and blue one by one and ignores alpha. The limit is inclusive: with the
    // default 12, a wanted red of 0xF2 (242) accepts 230 to 254.
    static bool Near(std::array<uint8_t, 4> pixel, std::array<int, 3> rgb, int tolerance = 12)
    {
        for (int i = 0; i < 3; ++i)
            if (std::abs(int(pixel[i]) - rgb[i]) > tolerance)
                return false;
        return true;
    }
};

} // namespace

TEST_F(GlobalPopupsTest, EachPopupInEachLanguage)
{
    using Vireo::UIPopupGlobalImage;
    using Vireo::UIPopupGlobalYesNo;
    // A failed ASSERT leaves the whole test, so the remaining languages do not run; a failed
    // EXPECT lets the round go on.
    for (const char* language : { "ko", "en", "zh-Hans", "zh-Hant", "ja" })
    {
        SCOPED_TRACE(language);
        ASSERT_TRUE(StartScene(language));
        Frames(2);
        const std::array<int, 3> panel { 0xFF, 0xF9, 0xF5 }, accent { 0xF2, 0x78, 0x9F };

        bool confirmed = false;
        ASSERT_NE(UIPopupGlobalYesNo::ShowPopup("YesNo", "CONFIRM_REFRESH_SHOP", [&] { confirmed = true; }), nullptr);
        Frames(20); // past the pop-in
        Engine::Image yesNo = Capture();
        Keep(yesNo, std::string(language) + "_YesNo");
        Engine::Rect ok = WorldRect("Global/GlobalPopups/YesNo/Popup/Panel/Ok");
        // Read 12% in from the left edge at half height, to meet the button's fill away from its
        // middle: a button 200 wide at x = 100 is sampled at x = 124.
        auto okPixel = yesNo.GetPixelAtWorld(ok.x + ok.width * 0.12f, ok.y + ok.height * 0.5f);
        EXPECT_TRUE(Near(okPixel, accent)) << int(okPixel[0]) << "," << int(okPixel[1]) << "," << int(okPixel[2]);
        // A fixed world point, tied to the 720 x 1280 size set in StartScene; another size or
        // panel layout needs another point.
        EXPECT_TRUE(Near(yesNo.GetPixelAtWorld(100, 810), panel)) << "the panel beside the title";
        EXPECT_GE(ok.height, 88.0f);
        // The back key, handed to the focus objects, reaches the popup's: it cancels.
        EXPECT_TRUE(Vireo::UIFocusObject::ProcessEscapeObjects());
        // No frame runs in between, so the popup must count as closed as soon as the key is
        // handled, and the confirm callback must not have run.
        EXPECT_FALSE(UIPopupGlobalYesNo::GetPopup<UIPopupGlobalYesNo>("YesNo")->IsOpen());
        EXPECT_FALSE(confirmed);

        UIPopupGlobalYesNo::ShowPopup("Okay", "FAILED_TO_SAVE_CLOUD", nullptr, nullptr);
        Frames(20);
        Keep(Capture(), std::string(language) + "_Okay");
        UIPopupGlobalYesNo::GetPopup<UIPopupGlobalYesNo>("Okay")->ClosePopup();

        auto picture = Engine::GetAssets().Load<Engine::Sprite>("demo/character");
        UIPopupGlobalImage::ShowPopup("Disposable", "Notice", "DYE_FINISHED", picture, nullptr);
        Frames(20);
        Keep(Capture(), std::string(language) + "_Disposable");
        UIPopupGlobalImage::GetPopup<UIPopupGlobalImage>("Disposable")->ClosePopup();

        Vireo::GlobalTopUI::IncWaiting(1, "gallery");
        Frames(10);
        Keep(Capture(), std::string(language) + "_Busy");
        // Takes back the same count under the same key, so the wait is balanced before the app
        // stops.
        Vireo::GlobalTopUI::DecWaiting(1, "gallery");
        m_app->Stop();
        m_app.reset();
        // The store and the locale override are set outside the app object, so they are cleared by
        // hand before the next language starts.
        Engine::Prefs::SetStore(nullptr);
        Engine::SetDeviceLocaleOverride({});
    }
}
