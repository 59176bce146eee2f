/*
 * Registers the platform's types by calling the UI, audio, scene and automation registration
 * functions in that order.
 */
#include "platform/PlatformTypes.h"

#include "platform/audio/AudioTypes.h"
#include "platform/automation/AutomationTypes.h"
#include "platform/scene/SceneTypes.h"
#include "platform/ui/UiComponents.h"

namespace Engine
{

void RegisterPlatformTypes()
{
    RegisterUiComponents();
    RegisterAudioTypes();
    RegisterSceneTypes();
    RegisterAutomationTypes();
}

} // namespace Engine
