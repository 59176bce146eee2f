/*
 * Registers the services module's component classes with the engine's ComponentRegistry in a
 * single call. Register is instantiated with each class itself, hence the includes; a component
 * added to this module needs its header and its own line in RegisterServiceTypes.
 */
#include "lib/services/ServiceTypes.h"

#include "lib/services/AdManager.h"
#include "lib/services/NetworkStatus.h"
#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"
#include "lib/services/UIButtonRV.h"
#include "lib/services/UIScreenShot.h"
#include "lib/services/house/HouseAdOverlay.h"
#include "platform/engine/ComponentRegistry.h"

namespace Vireo
{

void RegisterServiceTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ServiceManager>();
    ComponentRegistry::Register<ServiceConfig>();
    ComponentRegistry::Register<UIScreenShot>();
    ComponentRegistry::Register<AdManager>();
    ComponentRegistry::Register<NetworkStatus>();
    ComponentRegistry::Register<UIButtonRV>();
    ComponentRegistry::Register<HouseAdDriver>();
    ComponentRegistry::Register<HouseAdOverlay>();
}

} // namespace Vireo
