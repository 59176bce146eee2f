#pragma once
// Makes the library's component types (UI framework, localisation, sound, frame rate) known to
// scene files by name.
namespace Vireo
{

void RegisterLibraryComponentTypes();

} // namespace Vireo
