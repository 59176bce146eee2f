#pragma once
// The one place the game's component types become known to scene and template files. Each
// module registers its own types in its own function; executables, tests and benchmarks call
// RegisterGameTypes once before they load a scene.

namespace Plume
{

/// Every game component type and the catalogue asset loader.
void RegisterGameTypes();

/// Per module; a new component type joins the function of the module it lives in.
void RegisterStateTypes();
void RegisterViewTypes();
void RegisterScreenTypes();

} // namespace Plume
