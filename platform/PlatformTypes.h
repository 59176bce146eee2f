#pragma once
// Makes the engine's component types known to scene files by name: one function per module,
// called here. A type that is not registered cannot be named in a file.
namespace Engine
{

void RegisterPlatformTypes();

} // namespace Engine
