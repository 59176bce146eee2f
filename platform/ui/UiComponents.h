#pragma once
// Makes every UI component type findable by its registered name ("Engine.UIImage", ...), as
// scene and template files name them. Call once at start-up, before loading scenes.
namespace Engine
{

void RegisterUiComponents();

} // namespace Engine
