#pragma once
// Makes the library's component types (UI framework, localisation, sound, frame rate, services,
// pooled assets) and the engine's below them known to scene files by name: one function per
// module, called here.
namespace Vireo
{

void RegisterLibraryTypes();

} // namespace Vireo
