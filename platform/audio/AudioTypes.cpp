/*
 * Adds AudioSource to the component registry when RegisterAudioTypes is called.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"

namespace Engine
{

void RegisterAudioTypes() { ComponentRegistry::Register<AudioSource>(); }

} // namespace Engine
