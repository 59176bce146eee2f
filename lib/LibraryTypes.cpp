#include "lib/LibraryTypes.h"

#include "lib/assets/AssetLayerTypes.h"
#include "lib/display/DisplayTypes.h"
#include "lib/localisation/LocalisationTypes.h"
#include "lib/services/ServiceTypes.h"
#include "lib/sound/SoundTypes.h"
#include "lib/ui/UiTypes.h"
#include "platform/PlatformTypes.h"

namespace Vireo
{

void RegisterLibraryTypes()
{
    // Lower layer first, as the game does with the library.
    Engine::RegisterPlatformTypes();
    RegisterServiceTypes();
    RegisterLocalisationTypes();
    RegisterUiTypes();
    RegisterDisplayTypes();
    RegisterSoundTypes();
    RegisterAssetTypes();
}

} // namespace Vireo
