#pragma once
// Runs the game in-process on the demo scene, headless, the way the executable does: for
// screenshot and input tests that look at the frames a player would see.
#include "game/GameTypes.h"
#include "game/state/SceneMain.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Image.h"
#include "platform/app/GameApp.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"
#include "support/RenderTestSupport.h"
#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace PlumeTest
{

class DemoAppFixture : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // No sound device is probed in tests: the muted driver answers at once.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override
    {
        if (m_app)
            m_app->Stop();
        m_app.reset();
        // The store lives past the test; left in place it would save into the removed folder at exit.
        Engine::Prefs::SetStore(nullptr);
        Engine::AppFolders::Reset();
        EngineFixture::TearDown();
    }

    /// Starts the game on the source tree's content; a script text (JSON lines) is played when given.
    /// Answers the first start's question about personalised ads when it shows, as a player would
    /// before anything under it can be tapped; true when it was there.
    bool AnswerConsent()
    {
        Engine::SceneObject* yes = Engine::FindObject("HouseConsent/Card/Yes");
        if (!yes || !yes->IsActiveInHierarchy())
            return false;
        if (auto* button = yes->GetComponent<Engine::Button>())
            button->m_onClick.Raise();
        for (int i = 0; i < 2 && m_app; ++i)
            m_app->Frame();
        return true;
    }
    bool StartDemo(const std::string& script = "", int width = 720, int height = 1280, const std::string& scene = "demo")
    {
        Engine::RunOptions options;
        options.scene = scene;
        options.headless = options.drawOnlyCapturedFrames = true; // as --headless does
        options.width = width;
        options.height = height;
        options.language = "en";
        options.contentDir = std::filesystem::path(PLUME_SOURCE_DIR) / "content";
        options.dataDir = m_folder / "data";
        if (!script.empty())
        {
            std::ofstream(m_folder / "script.jsonl", std::ios::binary) << script;
            options.script = m_folder / "script.jsonl";
        }
        if (m_configure)
            m_configure(options);
        // As the executable's main does: the start-up scene names the game's types.
        Plume::RegisterGameTypes();
        m_app = std::make_unique<Engine::GameApp>(options);
        std::string error;
        bool started = m_app->Start(error);
        EXPECT_TRUE(started) << error;
        // Keeps the GL driver loaded to the end, so the leak checker can name (and skip) its allocations.
        PinGlLibraries();
        return started;
    }

    /// Draws one more frame and returns it as a picture.
    Engine::Image Capture()
    {
        std::optional<Engine::Image> picture;
        m_app->GetUI()->RequestCapture([&picture](std::optional<Engine::Image> image) { picture = std::move(image); });
        m_app->Frame();
        EXPECT_TRUE(picture && !picture->IsEmpty());
        return picture ? std::move(*picture) : Engine::Image();
    }

    /// The world-space bounds of an object's UI rectangle (empty when there is none).
    static Engine::Rect WorldRect(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        Engine::UIRect* rect = object ? object->GetComponent<Engine::UIRect>() : nullptr;
        EXPECT_TRUE(rect) << path;
        if (!rect)
            return {};
        auto c = rect->GetWorldCorners();
        float x0 = std::min({ c[0].x, c[1].x, c[2].x, c[3].x }), x1 = std::max({ c[0].x, c[1].x, c[2].x, c[3].x });
        float y0 = std::min({ c[0].y, c[1].y, c[2].y, c[3].y }), y1 = std::max({ c[0].y, c[1].y, c[2].y, c[3].y });
        return { x0, y0, x1 - x0, y1 - y0 };
    }

    TempFolder m_folder { "plume-demo" };
    /// Changes the run's options before the game starts (a random player, a save tool).
    std::function<void(Engine::RunOptions&)> m_configure;
    std::unique_ptr<Engine::GameApp> m_app;
};

} // namespace PlumeTest
