/*
 * Registers the localisation module's four component types with the engine's component registry,
 * so that one call at start-up covers them all.
 */
#include "lib/localisation/LocalisationTypes.h"

#include "lib/localisation/StringLocalizer.h"
#include "lib/localisation/UILocalizedText.h"
#include "platform/engine/ComponentRegistry.h"

namespace Vireo
{

void RegisterLocalisationTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<StringLocalizer>();
    ComponentRegistry::Register<UILocalizedText>();
    ComponentRegistry::Register<UILocalizedImage>();
    ComponentRegistry::Register<UIButtonLanguage>();
}

} // namespace Vireo
