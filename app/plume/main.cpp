// Plume's game executable: see platform/run/GameApp.h for what it opens and runs.
#include "game/state/SceneMain.h"
#include "platform/run/GameApp.h"

int main(int argc, char** argv)
{
    // The start-up scene holds the game state; scene files name its component types.
    Plume::SceneMain::RegisterComponentTypes();
    return Engine::GameApp::Main(argc, argv);
}
