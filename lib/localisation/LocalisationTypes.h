#pragma once
// The localisation module's component types.
namespace Vireo
{

void RegisterLocalisationTypes();

} // namespace Vireo
