#pragma once
// Checks of a dumped scene tree (see platform/automation/SceneTree.h) that a player's finger can use
// every control: each visible interactable object is at least `minimum` reference pixels on
// both sides and shows inside the safe area (a surface that is only dragged may run past it, as
// a backdrop, with a finger's worth inside), and no two interactable objects of one panel
// overlap. A panel is the first object below an object's canvas on its path.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace PlumeTest
{

/// One line per problem ("'Canvas/Home/Bag' is 80 x 88 reference pixels, under 88"); empty when none.
std::vector<std::string> CheckTouchTargets(const nlohmann::ordered_json& tree, double minimum = 88);

/// The panel an object belongs to: its canvas's path and the next name of its own path.
std::string PanelOf(const nlohmann::ordered_json& object);

} // namespace PlumeTest
