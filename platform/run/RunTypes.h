#pragma once
// The run module's component types (the probes scripts read).
namespace Engine
{

void RegisterRunTypes();

} // namespace Engine
