// F11 in a desktop window: full screen and back, with the window's own placement kept for the
// next run. Runs under xvfb-run with the other windowed checks (tests/render.cmake).
#include "platform/render/Renderer.h"
#include "platform/ui/Input.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>
#include "support/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

void PressF11()
{
    SDL_Event event {};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_F11;
    Engine::PlatformInput::HandleEvent(event);
}

void Settle()
{
    // The X server answers the window manager's requests asynchronously.
    for (int i = 0; i < 20; ++i)
    {
        SDL_PumpEvents();
        SDL_Delay(10);
    }
}

TEST(WindowedRendererTest, F11TogglesFullScreenAndKeepsTheWindowedPlacement)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display";
    Engine::RendererSettings settings;
    settings.mode = Engine::RenderMode::Windowed;
    settings.width = 300;
    settings.height = 400;
    settings.position = Engine::Vec2I { 30, 20 };
    settings.vsync = false;
    auto renderer = Engine::CreateRenderer(settings);
    ASSERT_TRUE(renderer);
    ASSERT_EQ(renderer->GetMode(), Engine::RenderMode::Windowed);
    // Keeps the GL driver loaded to the end, so the leak checker can name (and skip) its allocations.
    PlumeTest::PinGlLibraries();
    Engine::UISystem ui(renderer.get(), nullptr);
    Settle();
    auto placement = renderer->GetWindowPlacement();
    ASSERT_TRUE(placement);
    EXPECT_EQ(placement->width, 300);
    EXPECT_EQ(placement->height, 400);
    EXPECT_EQ(placement->x, 30);
    EXPECT_EQ(placement->y, 20);
    EXPECT_FALSE(placement->fullscreen);

    PressF11();
    Settle();
    placement = renderer->GetWindowPlacement();
    ASSERT_TRUE(placement);
    EXPECT_TRUE(placement->fullscreen);
    EXPECT_EQ(placement->width, 300) << "the windowed size is what is kept";
    EXPECT_EQ(placement->height, 400);

    PressF11();
    Settle();
    placement = renderer->GetWindowPlacement();
    ASSERT_TRUE(placement);
    EXPECT_FALSE(placement->fullscreen);
    EXPECT_EQ(renderer->GetOutputSize(), (Engine::Vec2I { 300, 400 }));
}

} // namespace
