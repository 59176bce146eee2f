/*
 * Registers PointerProbe and BackKeyCounter, so the component registry can find and create them.
 */
#include "platform/run/RunTypes.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/run/PointerProbe.h"

namespace Engine
{

void RegisterRunTypes()
{
    ComponentRegistry::Register<PointerProbe>();
    ComponentRegistry::Register<BackKeyCounter>();
}

} // namespace Engine
