#pragma once
// The component types of game/screens, made known to scene files (called by RegisterGameTypes).

namespace Plume
{

/// A new component type of this module is registered here.
void RegisterScreenTypes();

} // namespace Plume
