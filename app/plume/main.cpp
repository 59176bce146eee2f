// Plume's game executable: see platform/run/GameApp.h for what it opens and runs.
#include "game/GameTypes.h"
#include "platform/run/GameApp.h"

int main(int argc, char** argv)
{
    // Scene files name the game's component types.
    Plume::RegisterGameTypes();
    return Engine::GameApp::Main(argc, argv);
}
