#pragma once
// The audio module's component types.
namespace Engine
{

void RegisterAudioTypes();

} // namespace Engine
