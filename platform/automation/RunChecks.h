#pragma once
// What a random run checks besides the engine's own health: the game registers checks of its
// state (run after every frame of the run) and one comparison of the store on disk with its
// state (run once after the run, on the output of `plume-save dump`).
#include <nlohmann/json.hpp>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Engine
{

/// "" while the state is sound; otherwise what is wrong, in one line.
using StateCheck = std::function<std::string()>;
/// Registers a check under `name`, replacing one of that name; an empty check removes it.
void SetStateCheck(const std::string& name, StateCheck check);
/// Runs every check in the order registered; the first failure as "name: what", else "".
std::string RunStateChecks();

/// Given `plume-save dump`'s JSON, "" when the store matches the game's state, else the difference.
using StoredStateCheck = std::function<std::string(const nlohmann::ordered_json& dump)>;
/// Sets (an empty function clears) the comparison of the store with the game's state.
void SetStoredStateCheck(StoredStateCheck check);
bool HasStoredStateCheck();
/// Runs `tool dump --data-dir <the persistent data folder>` and compares its output with the
/// game's state; "" when they match (or when the game registered no comparison).
std::string CheckStoredState(const std::filesystem::path& tool);
/// Runs `tool` with `args` (no shell) and collects its standard output; none with `error` when
/// it cannot start or exits with a status other than 0.
std::optional<std::string> RunToolForOutput(const std::filesystem::path& tool, const std::vector<std::string>& args,
                                            std::string& error);
/// Where `plume-save` is by default: beside the running executable.
std::filesystem::path DefaultSaveToolPath();

/// The process's resident memory in bytes (0 when it cannot be read).
size_t ResidentBytes();

} // namespace Engine
