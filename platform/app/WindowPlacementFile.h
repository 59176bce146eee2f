#pragma once
// Where the game's window was left: its size and place on the desktop and whether it was full
// screen, kept in the data folder ("window.json") so the next run opens it the same way.
#include "platform/render/Renderer.h"

#include <filesystem>
#include <optional>

namespace Engine
{

inline constexpr const char* kWindowPlacementFile = "window.json";

/// The placement kept in `file`; none when there is no file or it is not a usable placement
/// (said in the log, the game then opens at its default size).
std::optional<Renderer::WindowPlacement> ReadWindowPlacement(const std::filesystem::path& file);
/// Keeps `placement` in `file` (atomically); false when it cannot be written (logged).
bool WriteWindowPlacement(const std::filesystem::path& file, const Renderer::WindowPlacement& placement);

} // namespace Engine
