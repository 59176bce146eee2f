#include "game/GameTypes.h"

namespace Plume
{

void RegisterGameTypes()
{
    // Lower layers first: a screen's fields may name view types, a view's fields state types.
    RegisterStateTypes();
    RegisterViewTypes();
    RegisterScreenTypes();
}

} // namespace Plume
