// Files dropped on the window (or named on the command line) wait for a listener and reach it
// once each, in order, on the next event stage.
#include "platform/ui/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(FileDropTest, ADroppedFileWaitsForItsListenerAndArrivesOnce)
{
    Engine::FileDrops::Reset();
    SDL_Event event {};
    event.type = SDL_DROPFILE;
    event.drop.file = SDL_strdup("/pictures/look one.png");
    Engine::PlatformInput::HandleEvent(event); // takes the path and frees SDL's copy
    Engine::FileDrops::Post("/pictures/second.png");

    std::vector<std::string> heard;
    Engine::FileDrops::Deliver(); // nobody listens yet: nothing is lost
    Engine::FileDrops::Listen([&heard](const std::string& path) { heard.push_back(path); });
    Engine::FileDrops::Deliver();
    Engine::FileDrops::Deliver();
    EXPECT_EQ(heard, (std::vector<std::string> { "/pictures/look one.png", "/pictures/second.png" }));

    Engine::FileDrops::Listen({});
    Engine::FileDrops::Post("/pictures/third.png");
    Engine::FileDrops::Reset();
    Engine::FileDrops::Listen([&heard](const std::string& path) { heard.push_back(path); });
    Engine::FileDrops::Deliver();
    EXPECT_EQ(heard.size(), 2u) << "a reset forgets what waited";
    Engine::FileDrops::Reset();
}

} // namespace
