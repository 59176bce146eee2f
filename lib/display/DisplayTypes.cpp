/*
 * Puts the display module's one component type into the engine's component registry.
 */
#include "lib/display/DisplayTypes.h"

#include "lib/display/FrameRateManager.h"
#include "platform/engine/ComponentRegistry.h"

namespace Vireo
{

void RegisterDisplayTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<FrameRateManager>();
}

} // namespace Vireo
