/*
 * Runs the frame loop over two views of one scene: m_roots owns the object tree, while
 * m_components is a flat list of plain pointers that the per-frame passes walk. A component goes
 * through Create, Enable, a start step, the frame passes, Disable and destruction, and flags such
 * as m_created and m_live record how far it got. Hooks may change the world during a pass, so
 * removal leaves a null slot and destroyed objects wait in graveyard lists. FreePending, at the
 * end of Step, closes the gaps and frees what waited. Loading a scene holds activation back until
 * it is built.
 */
#pragma once
// The engine's world, inside the engine only: every live scene object and component, the
// frame loop, scene loading, and the routine scheduler it runs (RoutineScheduler.h). Engine.cpp
// holds the free functions over it, SceneObject.cpp, Component.cpp and Routine.cpp the members
// of those classes.
#include "platform/engine/Engine.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderLayers.h"
#include "platform/engine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

namespace Engine
{

namespace Detail
{
template <typename... Args>
inline void LogError(std::string_view pattern, const Args&... args)
{
    // Tested before Format() runs, so a disabled log costs no string building.
    if (Log::IsEnabled())
        Log::Write(LogLevel::Error, Format(pattern, args...));
}

// Must be called from inside a catch block: the bare throw below rethrows the exception being
// handled, and with none in flight it would end the process through std::terminate.
inline void LogHookException(const Component& component, const char* hook)
{
    if (!Log::IsEnabled())
        return;
    std::string what = "unknown exception";
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        // Copied into a string because the exception, and the text what() points to, may be gone
        // once the handler ends.
        what = e.what();
    }
    catch (...)
    {
    }
    Log::Write(LogLevel::Exception, Format("{0} of '{1}' ({2}) threw: {3}", hook,
                                           component.GetSceneObject() ? component.GetSceneObject()->GetPath() : "",
                                           component.GetType().Name(), what));
}
} // namespace Detail

/// The world: every live scene object and component, their routines, the frame loop.
class World
{
public:
    static World& Get()
    {
        static World world;
        return world;
    }

    // -- hooks, each guarded so one faulty component cannot stop the frame ------------------
    template <typename Fn>
    static void Guard(Component& component, const char* hook, Fn&& fn)
    {
        // Catches every C++ exception type, so the caller's loop goes on with the next component.
        // The flags set before the call stay set, so a step that threw is not tried again.
        try
        {
            fn();
        }
        catch (...)
        {
            Detail::LogHookException(component, hook);
        }
    }

    void Create(Component& c)
    {
        if (c.m_created || c.IsDestroyed())
            return;
        // Set before the hook runs: if CreationStep activates its own object again, the nested
        // Create returns at the test above instead of running the step twice.
        c.m_created = true;
        Guard(c, "CreationStep", [&] { c.CreationStep(); });
    }
    void Enable(Component& c)
    {
        // A component goes live when it is created, enabled itself, and on an object whose whole
        // parent chain is active. Being live already ends the call, so repeated activation passes
        // do no harm.
        if (c.m_live || c.IsDestroyed() || !c.m_created || !c.m_enabled || !c.m_sceneObject->m_activeInHierarchy)
            return;
        c.m_live = true;
        Guard(c, "EnableStep", [&] { c.EnableStep(); });
    }
    void Disable(Component& c, bool stopRoutines)
    {
        if (!c.m_live)
            return;
        // Cleared before DisableStep, so a nested Disable from within the hook does nothing and
        // the per-frame passes skip the component at once.
        c.m_live = false;
        if (stopRoutines)
            m_routines.StopAllOf(c);
        Guard(c, "DisableStep", [&] { c.DisableStep(); });
    }

    // -- activation ------------------------------------------------------------------------
    static void CollectComponents(SceneObject& root, std::vector<Weak<Component>>& out)
    {
        // Parents come before children in the result. Weak references are collected because the
        // hooks run on this list may destroy components further along in it.
        for (auto& component : root.m_components)
            if (!component->IsDestroyed())
                out.emplace_back(component.get());
        for (auto& child : root.m_children)
            CollectComponents(*child, out);
    }

    /// Creation steps for everything uncreated and active under `root`, then enable steps.
    void Activate(SceneObject& root)
    {
        if (m_loading > 0)
            return; // the load's end runs one pass over everything
        std::vector<Weak<Component>> components;
        CollectComponents(root, components);
        ActivateComponents(components);
    }
    void ActivateComponents(const std::vector<Weak<Component>>& components)
    {
        // Two passes, so each creation step of the batch has had its turn before the first enable
        // step. EnableStep can thus use what its neighbours set up in CreationStep. Activity is
        // tested anew for each component, as an earlier hook may have switched its object off.
        for (const auto& weak : components)
            if (Component* c = weak.Get(); c && c->m_sceneObject->m_activeInHierarchy)
                Create(*c);
        for (const auto& weak : components)
            if (Component* c = weak.Get(); c && c->m_sceneObject->m_activeInHierarchy)
                Enable(*c);
    }

    static void UpdateHierarchyFlags(SceneObject& object, bool parentActive)
    {
        // The flag is the AND of m_activeSelf along the parent chain. Under an inactive parent a
        // child with m_activeSelf true gets false here, yet keeps its own setting for when the
        // parent comes back.
        object.m_activeInHierarchy = parentActive && object.m_activeSelf;
        for (auto& child : object.m_children)
            UpdateHierarchyFlags(*child, object.m_activeInHierarchy);
    }

    void DeactivateSubtree(SceneObject& root)
    {
        std::vector<Weak<Component>> components;
        CollectComponents(root, components);
        // Flags must be updated before this runs, since it disables just the components whose
        // object is now inactive in the hierarchy.
        for (const auto& weak : components)
            if (Component* c = weak.Get(); c && !c->m_sceneObject->m_activeInHierarchy)
                Disable(*c, true);
    }

    void SetActive(SceneObject& object, bool active)
    {
        if (object.m_activeSelf == active || object.IsDestroyed())
            return;
        object.m_activeSelf = active;
        bool parentActive = !object.m_parent || object.m_parent->m_activeInHierarchy;
        bool was = object.m_activeInHierarchy;
        UpdateHierarchyFlags(object, parentActive);
        // Hooks run only when the effective state flips. Switching on a child of an inactive
        // parent changes m_activeSelf but leaves the effective flag false, so nothing more
        // happens; a tree outside the world gets its flags and no hooks.
        if (!object.m_inWorld || was == object.m_activeInHierarchy)
            return;
        if (object.m_activeInHierarchy)
            Activate(object);
        else
            DeactivateSubtree(object);
    }

    // -- membership ------------------------------------------------------------------------
    void AddToWorld(Component& c)
    {
        c.m_inWorld = true;
        // The slot is remembered so that RemoveFromWorld can clear it without a search.
        c.m_worldIndex = m_components.size();
        m_components.push_back(&c);
    }
    void RemoveFromWorld(Component& c)
    {
        if (!c.m_inWorld)
            return;
        c.m_inWorld = false;
        // The slot is set to null rather than erased: erasing would shift later components under a
        // loop that is walking by index, which would then skip one.
        if (c.m_worldIndex < m_components.size() && m_components[c.m_worldIndex] == &c)
            m_components[c.m_worldIndex] = nullptr;
        m_componentsDirty = true;
    }
    void BringIntoWorld(SceneObject& object)
    {
        object.m_inWorld = true;
        object.m_template = nullptr;
        // The object gets its scene number before the recursion reaches its children, because each
        // child copies the number from its parent.
        object.m_sceneId = object.m_parent ? object.m_parent->m_sceneId : m_sceneId;
        for (auto& component : object.m_components)
            AddToWorld(*component);
        for (auto& child : object.m_children)
            BringIntoWorld(*child);
    }

    // -- destruction -----------------------------------------------------------------------
    static void MarkSubtreeDestroying(SceneObject& object, std::vector<SceneObject*>& objects)
    {
        // Marks the whole subtree first. If a hook then destroys a child of it, that nested
        // DestroyObject returns at once and the outer call finishes the work.
        object.m_destroying = true;
        objects.push_back(&object);
        for (auto& child : object.m_children)
            MarkSubtreeDestroying(*child, objects);
    }

    void DestroyObject(SceneObject& object)
    {
        if (object.IsDestroyed() || object.m_destroying)
            return;
        std::vector<SceneObject*> objects;
        MarkSubtreeDestroying(object, objects);
        if (object.m_inWorld)
        {
            std::vector<Weak<Component>> components;
            CollectComponents(object, components);
            // Disable steps run for the whole subtree before its first destruction step, so a
            // DisableStep can still reach neighbours that have not been torn down.
            for (const auto& weak : components)
                if (Component* c = weak.Get())
                    Disable(*c, true);
            for (const auto& weak : components)
                if (Component* c = weak.Get(); c && c->m_created && !c->m_destroyQueued)
                {
                    // DestroyComponent tests the same flag, so DestructionStep runs once even if
                    // the hook destroys its own component. Components that were never created get
                    // no destruction step.
                    c->m_destroyQueued = true;
                    Guard(*c, "DestructionStep", [&] { c->DestructionStep(); });
                }
        }
        // Hooks may have added children or components meanwhile: sweep the final tree.
        objects.clear();
        MarkSubtreeDestroying(object, objects);
        for (SceneObject* at : objects)
        {
            for (auto& component : at->m_components)
            {
                m_routines.StopAllOf(*component);
                RemoveFromWorld(*component);
                component->MarkDestroyed();
            }
            at->MarkDestroyed();
        }
        // Just the top object is detached; its descendants stay in its child lists and go to the
        // graveyard with it.
        Detach(object);
    }

    void DestroyComponent(Component& c)
    {
        if (c.IsDestroyed() || c.m_destroyQueued)
            return;
        if (c.m_inWorld)
        {
            Disable(c, true);
            if (c.m_created)
            {
                c.m_destroyQueued = true;
                Guard(c, "DestructionStep", [&] { c.DestructionStep(); });
            }
        }
        // Set here too for components that were never created or are outside the world, which
        // skipped the branch above.
        c.m_destroyQueued = true;
        m_routines.StopAllOf(c);
        RemoveFromWorld(c);
        c.MarkDestroyed();
        SceneObject* owner = c.m_sceneObject;
        auto& list = owner->m_components;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
        if (it != list.end())
        {
            // Ownership moves to the graveyard instead of ending here, because the component may
            // be the one whose hook is running further up the call stack. The memory goes in
            // FreePending.
            m_graveyardComponents.push_back(std::move(*it));
            list.erase(it);
        }
    }

    /// Takes `object` out of its parent's child list (or the roots) into the graveyard.
    void Detach(SceneObject& object)
    {
        std::vector<std::unique_ptr<SceneObject>>* list = object.m_parent ? &object.m_parent->m_children : nullptr;
        if (!list && object.m_inWorld)
            list = &m_roots;
        if (!list)
            return; // a template root: its template owns it
        auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == &object; });
        if (it != list->end())
        {
            m_graveyardObjects.push_back(std::move(*it));
            list->erase(it);
        }
    }

    // -- copying -------------------------------------------------------------------------
    static std::unique_ptr<SceneObject> CopyTree(const SceneObject& source, SceneObject* parent, CloneMap& map,
                                                 std::vector<std::pair<const Component*, Component*>>& pairs);
    SceneObject* InstantiateFrom(const SceneObject& source, SceneObject* parent);

    // -- the frame -----------------------------------------------------------------------
    template <typename Fn>
    void ForEachLive(bool requireStarted, Fn&& fn)
    {
        // The count is fixed at the start, so components added during the pass wait for the next
        // one. Each slot is read afresh by index, since an addition may reallocate the vector and
        // would invalidate an iterator.
        size_t count = m_components.size();
        for (size_t i = 0; i < count; ++i)
        {
            Component* c = m_components[i];
            if (c && c->m_live && (!requireStarted || c->m_started))
                fn(*c);
        }
    }

    void RunStarts()
    {
        // Components made live by a start step start in the same pass.
        for (size_t i = 0; i < m_components.size(); ++i)
        {
            // With size() read on each turn, components that a start step appends are reached
            // before the loop ends.
            Component* c = m_components[i];
            if (c && c->m_live && !c->m_started)
            {
                c->m_started = true;
                Guard(*c, "StartStep", [&] { c->StartStep(); });
            }
        }
    }

    void RunStageHooks(FrameStage stage)
    {
        // Hooks added by a hook wait for the next run of the stage. Entries with an empty function
        // are skipped here and erased in FreePending, so indexes hold while the loop runs.
        size_t count = m_stageHooks.size();
        for (size_t i = 0; i < count && i < m_stageHooks.size(); ++i)
        {
            if (m_stageHooks[i].stage != stage || !m_stageHooks[i].hook)
                continue;
            auto hook = m_stageHooks[i].hook; // a hook may remove itself
            try
            {
                hook();
            }
            catch (const std::exception& e)
            {
                Detail::LogError("Frame stage hook threw: {0}", e.what());
            }
        }
    }

    void Step()
    {
        // The order matters to components: starts come before the first step of a frame, the loop
        // of fixed steps may run zero or several times, and late steps see what frame steps and
        // the first routine pass did. The second routine pass comes after drawing. A component
        // that goes live after RunStarts takes no steps until the next frame.
        m_clock.BeginFrame();
        RunStageHooks(FrameStage::Events);
        RunStarts();
        while (m_clock.NextFixedStep())
            ForEachLive(true, [](Component& c) { Guard(c, "FixedStep", [&] { c.FixedStep(); }); });
        ForEachLive(true, [](Component& c) { Guard(c, "FrameStep", [&] { c.FrameStep(); }); });
        m_routines.RunPass(false, m_clock);
        ForEachLive(true, [](Component& c) { Guard(c, "LateStep", [&] { c.LateStep(); }); });
        RunStageHooks(FrameStage::Layout);
        RunStageHooks(FrameStage::Draw);
        m_routines.RunPass(true, m_clock);
        RunStageHooks(FrameStage::End);
        FreePending();
    }

    void FreePending()
    {
        m_stageHooks.erase(std::remove_if(m_stageHooks.begin(), m_stageHooks.end(), [](const auto& h) { return !h.hook; }),
                           m_stageHooks.end());
        // Must not run while a loop walks m_components or a destroyed component's hook is on the
        // stack: it frees them and moves the rest. With slots A, null, B, the component B goes
        // from index 2 to 1 and its m_worldIndex is rewritten to match.
        m_graveyardComponents.clear();
        m_graveyardObjects.clear();
        if (m_componentsDirty)
        {
            m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr), m_components.end());
            for (size_t i = 0; i < m_components.size(); ++i)
                m_components[i]->m_worldIndex = i;
            m_componentsDirty = false;
        }
        m_routines.Collect();
    }

    // -- scenes --------------------------------------------------------------------------
    void LoadScene(std::string name, const std::function<void()>& build)
    {
        // Walks a copy of the list, because DestroyObject erases from m_roots. Roots marked by
        // Keep() live on into the new scene.
        for (auto* root : SnapshotRoots())
            if (!root->m_kept)
                DestroyObject(*root);
        ++m_sceneId;
        m_sceneName = std::move(name);
        // A counter rather than a flag, so a LoadScene() called from within build() leaves
        // activation to the outermost load.
        ++m_loading;
        try
        {
            if (build)
                build();
        }
        catch (const std::exception& e)
        {
            Detail::LogError("LoadScene() of '{0}' threw: {1}", m_sceneName, e.what());
        }
        --m_loading;
        if (m_loading == 0)
        {
            // Kept components are in the list too; those already created and live pass through
            // Create and Enable unchanged. After a throw from build() that was logged above,
            // whatever it had made is still activated.
            std::vector<Weak<Component>> all;
            for (Component* c : m_components)
                if (c)
                    all.emplace_back(c);
            ActivateComponents(all);
        }
    }

    static void Keep(SceneObject& root) { root.m_kept = true; }

    std::vector<SceneObject*> SnapshotRoots() const
    {
        std::vector<SceneObject*> roots;
        for (const auto& root : m_roots)
            roots.push_back(root.get());
        return roots;
    }

    // A pause (or, when !pause, a focus change); `away` = paused or focus lost.
    void NotifyApplication(bool pause, bool away)
    {
        // Iterates over a copy, as a hook may add components. The pointers stay valid because
        // components destroyed meanwhile sit in the graveyard until FreePending, and the
        // IsDestroyed test skips them.
        for (Component* c : std::vector<Component*>(m_components))
            if (c && !c->IsDestroyed() && c->m_live)
            {
                if (pause)
                    Guard(*c, "PauseStep", [&] { c->PauseStep(away); });
                else
                    Guard(*c, "FocusStep", [&] { c->FocusStep(!away); });
            }
        if (away)
            RunStageHooks(FrameStage::Suspend);
    }

    void Shutdown()
    {
        for (Component* c : std::vector<Component*>(m_components))
            if (c && !c->IsDestroyed() && c->m_live)
                Guard(*c, "QuitStep", [&] { c->QuitStep(); });
        // What the quit steps changed reaches the disk before anything is torn down.
        RunStageHooks(FrameStage::Suspend);
        // Destroying may make new objects (a singleton asked for while quitting): loop until empty.
        for (int round = 0; round < 8 && !m_roots.empty(); ++round)
            for (auto* root : SnapshotRoots())
                DestroyObject(*root);
        m_roots.clear();
        FreePending();
        m_routines.Clear();
        m_components.clear();
        m_quitRequested = false;
    }

    std::vector<std::unique_ptr<SceneObject>> m_roots;
    // Not owning: each component belongs to its scene object. Slots may be null until FreePending
    // compacts the list.
    std::vector<Component*> m_components;
    std::vector<std::unique_ptr<SceneObject>> m_graveyardObjects;
    std::vector<std::unique_ptr<Component>> m_graveyardComponents;
    RoutineScheduler m_routines;
    struct StageHook
    {
        StageHookId id;
        FrameStage stage;
        std::function<void()> hook;
    };
    std::vector<StageHook> m_stageHooks;
    std::vector<std::function<void()>> m_resetHooks;
    Clock m_clock;
    Random m_random;
    std::string m_sceneName;
    StageHookId m_nextStageHook { 1 };
    int m_sceneId { 0 };
    // Depth of nested LoadScene() calls; above zero, Activate does nothing.
    int m_loading { 0 };
    bool m_componentsDirty { false };
    bool m_quitRequested { false };
};

} // namespace Engine
