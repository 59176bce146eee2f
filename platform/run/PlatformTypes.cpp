// The platform's component types, registered by name for scene files. A type that is not
// registered cannot be named in a file, so every type a scene may use is listed here.
#include "platform/run/GameApp.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/run/PointerProbe.h"
#include "platform/scene/TemplateInstance.h"
#include "platform/ui/UiComponents.h"

namespace Engine
{

void RegisterPlatformComponentTypes()
{
    RegisterUiComponents();
    ComponentRegistry::Register<PointerProbe>();
    ComponentRegistry::Register<BackKeyCounter>();
    ComponentRegistry::Register<TemplateInstance>();
}

} // namespace Engine
