#include "lib/services/ServiceTypes.h"

#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"
#include "lib/services/UIScreenShot.h"
#include "platform/engine/ComponentRegistry.h"

namespace Vireo
{

void RegisterServiceTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ServiceManager>();
    ComponentRegistry::Register<ServiceConfig>();
    ComponentRegistry::Register<UIScreenShot>();
}

} // namespace Vireo
