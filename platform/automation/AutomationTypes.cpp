/*
 * Adds PointerProbe and BackKeyCounter to the component registry in a single call,
 * RegisterAutomationTypes.
 */
#include "platform/automation/AutomationTypes.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/automation/PointerProbe.h"

namespace Engine
{

void RegisterAutomationTypes()
{
    ComponentRegistry::Register<PointerProbe>();
    ComponentRegistry::Register<BackKeyCounter>();
}

} // namespace Engine
