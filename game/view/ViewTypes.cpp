#include "game/GameTypes.h"
#include "game/view/ObjectPart.h"
#include "platform/engine/ComponentRegistry.h"

namespace Plume
{

void RegisterViewTypes()
{
    Engine::ComponentRegistry::Register<ObjectPart>();
}

} // namespace Plume
