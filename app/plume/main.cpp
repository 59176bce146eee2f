// Plume's game executable: see platform/app/GameApp.h for what it opens and runs.
#include "game/GameTypes.h"
#include "platform/app/GameApp.h"

#include <malloc.h>

int main(int argc, char** argv)
{
    // The game draws and saves on one thread; its workers (encoding a large picture, uploads,
    // audio) each got a malloc arena of their own that kept its freed pages resident, so the
    // process grew with every large save. Two arenas serve them all.
    ::mallopt(M_ARENA_MAX, 2);
    // Scene files name the game's component types.
    Plume::RegisterGameTypes();
    return Engine::GameApp::Main(argc, argv);
}
