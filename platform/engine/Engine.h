#pragma once
// The engine's world and frame loop. One frame (Step):
//   platform events → starts due → fixed-rate steps (0..n) → frame steps → routines resumed
//   → late steps → layout and drawing → end-of-frame routines → end hooks (the frame's
//   changes are saved) → pending destruction.
#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

/// Runs exactly one frame.
void Step();

/// Unloads the current scene (all roots not kept across loads) and builds a new one with
/// `build`. Every component of the new scene is created before any of them starts.
void LoadScene(std::string name, const std::function<void()>& build);
/// The name of the scene loaded last ("" before any).
const std::string& CurrentSceneName();
/// Whether a scene load is building right now (creation steps are held back until it ends).
bool IsLoadingScene();

/// Destroys an object (its subtree) or a component: disable and destruction steps run now,
/// weak handles read as none at once, the object leaves its parent's child list at once and
/// its memory goes at the end of the frame.
void Destroy(Object* object);
/// Keeps the root of `object` across scene loads.
void KeepAcrossLoads(SceneObject* object);

/// Copies a template's tree under `parent` (null: a root of the current scene); references
/// inside the tree point to the copies. Creation steps of what is active run at once.
SceneObject* Instantiate(const Template& source, SceneObject* parent = nullptr);
/// Copies a live object's tree the same way.
SceneObject* Instantiate(const SceneObject& source, SceneObject* parent = nullptr);

/// The root objects of the world (every scene and the kept objects), in creation order.
std::vector<SceneObject*> GetRootObjects();
/// Finds a world object by its path from a root ("Canvas/Home/Button").
SceneObject* FindObject(std::string_view path);

/// All live components of the world; with `includeInactive` false only those whose objects
/// are active in hierarchy.
std::vector<Component*> AllComponents(bool includeInactive = false);

namespace Detail
{
/// The world's component list as it stands (entries may be null); for ForEachComponent.
const std::vector<Component*>& WorldComponentList();
} // namespace Detail

/// Calls `fn(T&)` for every live component of type T (only those active in hierarchy unless
/// `includeInactive`), without copying the list: per-frame passes allocate nothing. `fn` must
/// not add components.
template <typename T, typename Fn>
void ForEachComponent(Fn&& fn, bool includeInactive = false)
{
    const std::vector<Component*>& list = Detail::WorldComponentList();
    for (size_t i = 0; i < list.size(); ++i)
    {
        Component* component = list[i];
        if (!component || component->IsDestroyed())
            continue;
        if (auto* typed = dynamic_cast<T*>(component))
            if (includeInactive || component->GetSceneObject()->IsActiveInHierarchy())
                fn(*typed);
    }
}

/// The first live component of type T in the world, or null.
template <typename T>
T* FindComponent(bool includeInactive = false)
{
    for (Component* component : AllComponents(includeInactive))
        if (auto* typed = dynamic_cast<T*>(component))
            return typed;
    return nullptr;
}
template <typename T>
std::vector<T*> FindComponents(bool includeInactive = false)
{
    std::vector<T*> result;
    for (Component* component : AllComponents(includeInactive))
        if (auto* typed = dynamic_cast<T*>(component))
            result.push_back(typed);
    return result;
}

/// Asks every component of `object` that has an operation `name` to run it. Answers how
/// many ran; none is a diagnostic.
int Invoke(SceneObject& object, std::string_view name, const OperationArg& arg = {});
/// Runs the operation on one component; false (with a diagnostic) when its type has none.
bool Invoke(Component& component, std::string_view name, const OperationArg& arg = {});

/// The application was paused or resumed (sent to the background on a phone, minimised on
/// the desktop): every live component's PauseStep runs, then on a pause the Suspend hooks.
void NotifyApplicationPause(bool paused);
/// The application gained or lost the input focus: FocusStep, then on a loss the Suspend hooks.
void NotifyApplicationFocus(bool focused);

/// Asks the application to quit after this frame.
void RequestQuit();
bool IsQuitRequested();
/// Runs every component's quit step, then destroys the whole world (kept objects too).
void Shutdown();
/// Shutdown, then forgets class-wide state registered with AddResetHook, and restarts the
/// clock (system time) and the random source. Tests call it between cases.
void Reset();
/// Registers a function that clears class-wide state on Reset (singletons' statics).
void AddResetHook(std::function<void()> hook);

Clock& GetClock();
Random& GetRandom();

enum class FrameStage
{
    Events, ///< platform input, before anything steps
    Layout, ///< after late steps, before drawing
    Draw,   ///< drawing and presenting
    End,    ///< after the end-of-frame routines: what the frame changed is saved here
    /// Not a frame stage: the application may be gone soon (paused, lost focus, quitting
    /// after the quit steps); what is unsaved must reach the disk now.
    Suspend,
};
using StageHookId = uint64_t;
/// Plugs platform work (input, layout, drawing) into the frame. Hooks of one stage run in
/// the order added.
StageHookId AddStageHook(FrameStage stage, std::function<void()> hook);
void RemoveStageHook(StageHookId id);

} // namespace Engine
