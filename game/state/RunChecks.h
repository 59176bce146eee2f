#pragma once
// The game's part of the random player's checks: what must hold of the player's state after
// every frame, and how the store on disk must match it after the run.
#include <nlohmann/json.hpp>

#include <string>

namespace Plume
{

/// Registers the checks below with the engine's run checks (replacing earlier ones).
void RegisterRunChecks();

/// Gems and dye items are never below zero. "" while they hold.
std::string CheckCounts();
/// Every model the main character view shows, and every model of the working slot, is in the
/// catalogue and in the bag or is its part's default model. "" while that holds.
std::string CheckEquippedModels();
/// `dump` (plume-save dump's JSON) holds the counts, the user data, every slot and the skin
/// choice the game holds now. "" when they match or before the player's data has loaded.
std::string CompareWithStore(const nlohmann::ordered_json& dump);

} // namespace Plume
