// Plume's game executable: see platform/run/GameApp.h for what it opens and runs.
#include "game/state/SceneMain.h"
#include "lib/core/DebugEmpty.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/run/GameApp.h"

int main(int argc, char** argv)
{
    Plume::SceneMain::RegisterComponentTypes();
    // The game state (start-up component and user manager, with their scene settings) joins
    // the start-up scene from its own template at the first frame: the platform's scenes and
    // their tests do not know the game's component types.
    Engine::StageHookId hook = 0;
    hook = Engine::AddStageHook(Engine::FrameStage::Events, [&hook] {
        Engine::RemoveStageHook(hook);
        if (auto state = Engine::GetAssets().Load<Engine::Template>("GameState"))
            Engine::Instantiate(*state);
        else
            Vireo::DebugEmpty::LogError("plume: the game state template 'GameState' cannot be loaded");
    });
    return Engine::GameApp::Main(argc, argv);
}
