#include "game/GameTypes.h"
#include "game/screens/BundleDownloadProgress.h"
#include "platform/engine/ComponentRegistry.h"

namespace Plume
{

void RegisterScreenTypes()
{
    Engine::ComponentRegistry::Register<BundleDownloadProgress>();
}

} // namespace Plume
