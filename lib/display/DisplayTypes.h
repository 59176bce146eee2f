#pragma once
// The display module's component types.
namespace Vireo
{

void RegisterDisplayTypes();

} // namespace Vireo
