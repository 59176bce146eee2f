#pragma once
// The automation module's component types (the probes scripts read).
namespace Engine
{

void RegisterAutomationTypes();

} // namespace Engine
