#pragma once
// The services module's component types.
namespace Vireo
{

void RegisterServiceTypes();

} // namespace Vireo
