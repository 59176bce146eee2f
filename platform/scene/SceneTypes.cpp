/*
 * Registers TemplateInstance, so a scene file can use it as a component.
 */
#include "platform/scene/SceneTypes.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/scene/TemplateInstance.h"

namespace Engine
{

void RegisterSceneTypes() { ComponentRegistry::Register<TemplateInstance>(); }

} // namespace Engine
