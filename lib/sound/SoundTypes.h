#pragma once
// The sound module's component types.
namespace Vireo
{

void RegisterSoundTypes();

} // namespace Vireo
