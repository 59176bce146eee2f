/*
 * Registers the sound object and the three sound widgets with the component registry, in one call
 * for the whole module.
 */
#include "lib/sound/SoundTypes.h"

#include "lib/sound/SoundObject.h"
#include "platform/engine/ComponentRegistry.h"

namespace Vireo
{

void RegisterSoundTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<SoundObject>();
    ComponentRegistry::Register<UISoundActive>();
    ComponentRegistry::Register<UISoundButton>();
    ComponentRegistry::Register<UISoundToggle>();
}

} // namespace Vireo
