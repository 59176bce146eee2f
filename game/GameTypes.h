#pragma once
// The one place the game's component types become known to scene and template files. Each
// module registers its own types in its own function (game/state/StateTypes.h,
// game/view/ViewTypes.h, game/screens/ScreenTypes.h); executables, tests and benchmarks call
// RegisterGameTypes once before they load a scene.

namespace Plume
{

/// Every game component type and the catalogue asset loader.
void RegisterGameTypes();

} // namespace Plume
