#pragma once
// The UI framework's component types.
namespace Vireo
{

void RegisterUiTypes();

} // namespace Vireo
