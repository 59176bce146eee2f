#include "game/state/StateTypes.h"
#include "game/state/RunChecks.h"
#include "game/state/SceneMain.h"
#include "game/state/UserManager.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/ComponentRegistry.h"

namespace Plume
{

void RegisterStateTypes()
{
    SceneMain::RegisterCatalogueLoader(Engine::GetAssets());
    Engine::ComponentRegistry::Register<SceneMain>();
    Engine::ComponentRegistry::Register<UserManager>();
    // What the random player checks of the player's state.
    RegisterRunChecks();
}

} // namespace Plume
