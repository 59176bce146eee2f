#pragma once
// The live scene as data: every object of the world with its path, active flag, components,
// UI rectangle on the screen, what pointer input it takes and the text it shows. Written by
// `plume --dump-tree FILE` and the script step "dump"; read by the random player to find what
// it can touch. The JSON format is described in the README.
#include "platform/render/Math2D.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class SceneObject;

/// The kinds of pointer input an object takes, as the tree names them.
enum InputKind : unsigned
{
    kInputNone = 0,
    kInputButton = 1u << 0,    ///< an interactable button
    kInputToggle = 1u << 1,    ///< an interactable toggle
    kInputTextField = 1u << 2, ///< an interactable text field (a tap opens the keyboard)
    kInputDrag = 1u << 3,      ///< something that can be dragged (begin-drag or drag handler)
    kInputScroll = 1u << 4,    ///< a scroll view (dragging scrolls it)
    kInputPointer = 1u << 5,   ///< other down, up or click handlers
    kInputDrop = 1u << 6,      ///< a place things can be dropped on
};
/// Every kind but dropping: what a tap or a drag can start on.
constexpr unsigned kInputInteractable = kInputButton | kInputToggle | kInputTextField | kInputDrag | kInputScroll |
                                        kInputPointer;

/// The input kinds `object` takes right now (enabled components of active objects only).
unsigned InputKindsOf(const SceneObject& object);
/// The names of the kinds in `kinds` ("button", "toggle", "textField", "drag", "scroll", "pointer", "drop").
std::vector<std::string> InputKindNames(unsigned kinds);

/// An object's path as the script steps accept it: names from the root down, separated by
/// '/'; a name that an earlier sibling (or root) already has gets its index among the
/// siblings of that name ("Content/Cell[2]" is the third child named "Cell").
std::string ScriptPathOf(const SceneObject& object);
/// Finds the object of such a path (plain names pick the first sibling of that name); null
/// when there is none.
SceneObject* FindObjectByScriptPath(std::string_view path);

/// The axis-aligned bounds of an object's UI rectangle in screen pixels (origin bottom-left,
/// y up); none without a rectangle.
std::optional<Rect> ScreenRectOf(const SceneObject& object);
/// The part of those bounds that shows: clipped by every enabled mask above it and by the
/// screen. Empty when nothing of it shows.
Rect VisibleRectOf(const SceneObject& object);
/// Whether a tap at `point` reaches `object`: the topmost raycast target there is the object
/// or lies below it with no other input-taking object in between.
bool TapReaches(const SceneObject& object, Vec2 point);
/// A point of the visible rectangle where a tap reaches the object (its centre first, then
/// the centres of its quarters); none when no tap can.
std::optional<Vec2> ReachablePoint(const SceneObject& object);

/// The whole world as JSON (see the README for the format).
nlohmann::ordered_json DumpSceneTree();
/// Writes DumpSceneTree() to `path`; false with `error` when the file cannot be written.
bool WriteSceneTree(const std::filesystem::path& path, std::string& error);

} // namespace Engine
