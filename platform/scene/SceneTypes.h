#pragma once
// The scene module's component types.
namespace Engine
{

void RegisterSceneTypes();

} // namespace Engine
