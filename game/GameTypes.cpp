#include "game/GameTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/state/StateTypes.h"
#include "game/view/ViewTypes.h"
#include "lib/LibraryTypes.h"

namespace Plume
{

void RegisterGameTypes()
{
    // Lower layers first: a screen's fields may name view types, a view's fields state types.
    Vireo::RegisterLibraryTypes();
    RegisterStateTypes();
    RegisterViewTypes();
    RegisterScreenTypes();
}

} // namespace Plume
