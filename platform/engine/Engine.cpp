#include "platform/engine/Engine.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/engine/RenderLayers.h"

#include <algorithm>
#include <exception>

namespace Engine
{

namespace
{
template <typename... Args>
void LogError(std::string_view pattern, const Args&... args)
{
    if (Log::IsEnabled())
        Log::Write(LogLevel::Error, Format(pattern, args...));
}

void LogHookException(const Component& component, const char* hook)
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
        what = e.what();
    }
    catch (...)
    {
    }
    Log::Write(LogLevel::Exception, Format("{0} of '{1}' ({2}) threw: {3}", hook,
                                           component.GetSceneObject() ? component.GetSceneObject()->GetPath() : "",
                                           component.GetType().Name(), what));
}
} // namespace

/// The world: every live scene object and component, the routines, the frame loop.
class World
{
public:
    struct RoutineEntry
    {
        uint64_t id { 0 };
        Weak<Component> owner;
        Routine routine;
        bool dead { false };
        bool running { false };
    };

    static World& Get()
    {
        static World world;
        return world;
    }

    // -- hooks, each guarded so one faulty component cannot stop the frame ------------------
    template <typename Fn>
    static void Guard(Component& component, const char* hook, Fn&& fn)
    {
        try
        {
            fn();
        }
        catch (...)
        {
            LogHookException(component, hook);
        }
    }

    void Create(Component& c)
    {
        if (c.m_created || c.IsDestroyed())
            return;
        c.m_created = true;
        Guard(c, "CreationStep", [&] { c.CreationStep(); });
    }
    void Enable(Component& c)
    {
        if (c.m_live || c.IsDestroyed() || !c.m_created || !c.m_enabled || !c.m_sceneObject->m_activeInHierarchy)
            return;
        c.m_live = true;
        Guard(c, "EnableStep", [&] { c.EnableStep(); });
    }
    void Disable(Component& c, bool stopRoutines)
    {
        if (!c.m_live)
            return;
        c.m_live = false;
        if (stopRoutines)
            StopRoutinesOf(c);
        Guard(c, "DisableStep", [&] { c.DisableStep(); });
    }

    // -- activation ------------------------------------------------------------------------
    static void CollectComponents(SceneObject& root, std::vector<Weak<Component>>& out)
    {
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
        for (const auto& weak : components)
            if (Component* c = weak.Get(); c && c->m_sceneObject->m_activeInHierarchy)
                Create(*c);
        for (const auto& weak : components)
            if (Component* c = weak.Get(); c && c->m_sceneObject->m_activeInHierarchy)
                Enable(*c);
    }

    static void UpdateHierarchyFlags(SceneObject& object, bool parentActive)
    {
        object.m_activeInHierarchy = parentActive && object.m_activeSelf;
        for (auto& child : object.m_children)
            UpdateHierarchyFlags(*child, object.m_activeInHierarchy);
    }

    void DeactivateSubtree(SceneObject& root)
    {
        std::vector<Weak<Component>> components;
        CollectComponents(root, components);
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
        c.m_worldIndex = m_components.size();
        m_components.push_back(&c);
    }
    void RemoveFromWorld(Component& c)
    {
        if (!c.m_inWorld)
            return;
        c.m_inWorld = false;
        if (c.m_worldIndex < m_components.size() && m_components[c.m_worldIndex] == &c)
            m_components[c.m_worldIndex] = nullptr;
        m_componentsDirty = true;
    }
    void BringIntoWorld(SceneObject& object)
    {
        object.m_inWorld = true;
        object.m_template = nullptr;
        object.m_sceneId = object.m_parent ? object.m_parent->m_sceneId : m_sceneId;
        for (auto& component : object.m_components)
            AddToWorld(*component);
        for (auto& child : object.m_children)
            BringIntoWorld(*child);
    }

    // -- destruction -----------------------------------------------------------------------
    static void MarkSubtreeDestroying(SceneObject& object, std::vector<SceneObject*>& objects)
    {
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
            for (const auto& weak : components)
                if (Component* c = weak.Get())
                    Disable(*c, true);
            for (const auto& weak : components)
                if (Component* c = weak.Get(); c && c->m_created && !c->m_destroyQueued)
                {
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
                StopRoutinesOf(*component);
                RemoveFromWorld(*component);
                component->MarkDestroyed();
            }
            at->MarkDestroyed();
        }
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
        c.m_destroyQueued = true;
        StopRoutinesOf(c);
        RemoveFromWorld(c);
        c.MarkDestroyed();
        SceneObject* owner = c.m_sceneObject;
        auto& list = owner->m_components;
        auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
        if (it != list.end())
        {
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

    // -- routines ----------------------------------------------------------------------------
    RoutineHandle StartRoutine(Component& owner, Routine routine)
    {
        if (!routine.IsValid())
            return {};
        if (owner.IsDestroyed() || !owner.m_sceneObject || !owner.m_sceneObject->m_inWorld ||
            !owner.m_sceneObject->m_activeInHierarchy)
        {
            LogError("StartRoutine() is failed. '{0}' is not active.",
                     owner.m_sceneObject ? owner.m_sceneObject->GetPath() : std::string());
            return {};
        }
        auto entry = std::make_unique<RoutineEntry>();
        entry->id = m_nextRoutineId++;
        entry->owner = Weak<Component>(&owner);
        entry->routine = std::move(routine);
        RoutineEntry* raw = entry.get();
        m_routines.push_back(std::move(entry));
        RunEntry(*raw);
        return raw->dead ? RoutineHandle {} : RoutineHandle { raw->id };
    }

    void RunEntry(RoutineEntry& entry)
    {
        entry.running = true;
        bool more = false;
        try
        {
            more = entry.routine.Step();
        }
        catch (...)
        {
            if (Component* owner = entry.owner.Get())
                LogHookException(*owner, "Routine");
        }
        entry.running = false;
        if (!more)
            entry.dead = true;
        m_routinesDirty |= entry.dead;
    }

    void StopRoutine(const Component& owner, RoutineHandle handle)
    {
        for (auto& entry : m_routines)
            if (entry->id == handle.id && entry->owner.Get() == &owner)
            {
                entry->dead = true;
                m_routinesDirty = true;
            }
    }
    void StopRoutinesOf(const Component& owner)
    {
        for (auto& entry : m_routines)
            if (!entry->dead && entry->owner.Get() == &owner)
            {
                entry->dead = true;
                m_routinesDirty = true;
            }
    }
    bool IsRoutineRunning(const Component& owner, RoutineHandle handle) const
    {
        for (const auto& entry : m_routines)
            if (entry->id == handle.id && !entry->dead && entry->owner.Get() == &owner)
                return true;
        return false;
    }

    bool IsWaitOver(Detail::WaitState& wait, bool endOfFrame)
    {
        using Detail::WaitKind;
        if (endOfFrame)
            return wait.kind == WaitKind::EndOfFrame;
        if (wait.kind == WaitKind::EndOfFrame)
            return false;
        // Every wait lasts at least until a later frame's routine pass.
        if (wait.frame >= m_clock.FrameCount())
            return false;
        switch (wait.kind)
        {
        case WaitKind::None:
        case WaitKind::Frame: return true;
        case WaitKind::GameTime: return m_clock.TimePrecise() + 1e-9 >= wait.until;
        case WaitKind::RealTime: return double(m_clock.Source().RealSeconds()) + 1e-9 >= wait.until;
        case WaitKind::Until: return wait.predicate();
        case WaitKind::Waitable:
            if (wait.shared)
                return !wait.shared->KeepWaiting();
            if (wait.objectWaitable.WasSet())
            {
                auto* waitable = dynamic_cast<Waitable*>(wait.objectWaitable.Get());
                return !waitable || !waitable->KeepWaiting();
            }
            return !wait.plain || !wait.plain->KeepWaiting();
        case WaitKind::EndOfFrame: return false;
        }
        return true;
    }

    void RunRoutines(bool endOfFrame)
    {
        size_t count = m_routines.size();
        for (size_t i = 0; i < count && i < m_routines.size(); ++i)
        {
            RoutineEntry& entry = *m_routines[i];
            if (entry.dead || entry.running)
                continue;
            Component* owner = entry.owner.Get();
            if (!owner || !owner->m_sceneObject->m_activeInHierarchy)
            {
                entry.dead = true;
                m_routinesDirty = true;
                continue;
            }
            Detail::WaitState* wait = entry.routine.CurrentWait();
            if (wait && !IsWaitOver(*wait, endOfFrame))
                continue;
            RunEntry(entry);
        }
        CollectRoutines();
    }

    void CollectRoutines()
    {
        if (!m_routinesDirty)
            return;
        m_routinesDirty = false;
        // Frames are destroyed only here, never while one of them runs.
        std::vector<std::unique_ptr<RoutineEntry>> finished;
        auto keep = std::stable_partition(m_routines.begin(), m_routines.end(),
                                          [](const auto& e) { return !e->dead || e->running; });
        for (auto it = keep; it != m_routines.end(); ++it)
            finished.push_back(std::move(*it));
        m_routines.erase(keep, m_routines.end());
        finished.clear();
    }

    // -- copying -------------------------------------------------------------------------
    static std::unique_ptr<SceneObject> CopyTree(const SceneObject& source, SceneObject* parent, CloneMap& map,
                                                 std::vector<std::pair<const Component*, Component*>>& pairs);
    SceneObject* InstantiateFrom(const SceneObject& source, SceneObject* parent);

    // -- the frame -----------------------------------------------------------------------
    template <typename Fn>
    void ForEachLive(bool requireStarted, Fn&& fn)
    {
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
                LogError("Frame stage hook threw: {0}", e.what());
            }
        }
    }

    void Step()
    {
        m_clock.BeginFrame();
        RunStageHooks(FrameStage::Events);
        RunStarts();
        while (m_clock.NextFixedStep())
            ForEachLive(true, [](Component& c) { Guard(c, "FixedStep", [&] { c.FixedStep(); }); });
        ForEachLive(true, [](Component& c) { Guard(c, "FrameStep", [&] { c.FrameStep(); }); });
        RunRoutines(false);
        ForEachLive(true, [](Component& c) { Guard(c, "LateStep", [&] { c.LateStep(); }); });
        RunStageHooks(FrameStage::Layout);
        RunStageHooks(FrameStage::Draw);
        RunRoutines(true);
        RunStageHooks(FrameStage::End);
        FreePending();
    }

    void FreePending()
    {
        m_stageHooks.erase(std::remove_if(m_stageHooks.begin(), m_stageHooks.end(), [](const auto& h) { return !h.hook; }),
                           m_stageHooks.end());
        m_graveyardComponents.clear();
        m_graveyardObjects.clear();
        if (m_componentsDirty)
        {
            m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr), m_components.end());
            for (size_t i = 0; i < m_components.size(); ++i)
                m_components[i]->m_worldIndex = i;
            m_componentsDirty = false;
        }
        CollectRoutines();
    }

    // -- scenes --------------------------------------------------------------------------
    void LoadScene(std::string name, const std::function<void()>& build)
    {
        for (auto* root : SnapshotRoots())
            if (!root->m_kept)
                DestroyObject(*root);
        ++m_sceneId;
        m_sceneName = std::move(name);
        ++m_loading;
        try
        {
            if (build)
                build();
        }
        catch (const std::exception& e)
        {
            LogError("LoadScene() of '{0}' threw: {1}", m_sceneName, e.what());
        }
        --m_loading;
        if (m_loading == 0)
        {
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
        m_routines.clear();
        m_components.clear();
        m_quitRequested = false;
    }

    std::vector<std::unique_ptr<SceneObject>> m_roots;
    std::vector<Component*> m_components;
    std::vector<std::unique_ptr<SceneObject>> m_graveyardObjects;
    std::vector<std::unique_ptr<Component>> m_graveyardComponents;
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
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
    uint64_t m_nextRoutineId { 1 };
    StageHookId m_nextStageHook { 1 };
    int m_sceneId { 0 };
    int m_loading { 0 };
    bool m_componentsDirty { false };
    bool m_routinesDirty { false };
    bool m_quitRequested { false };
};

// ---- Routine details ------------------------------------------------------------------------

namespace Detail
{
int CurrentFrame() { return World::Get().m_clock.FrameCount(); }
double CurrentGameTime() { return World::Get().m_clock.TimePrecise(); }
double CurrentRealTime() { return World::Get().m_clock.Source().RealSeconds(); }
void ReportRoutineException()
{
    std::string what = "unknown exception";
    try
    {
        throw;
    }
    catch (const std::exception& e)
    {
        what = e.what();
    }
    catch (...)
    {
    }
    if (Log::IsEnabled())
        Log::Write(LogLevel::Exception, Format("A routine threw: {0}", what));
}
} // namespace Detail

bool Routine::Step()
{
    if (!m_handle || m_handle.done())
        return false;
    if (!m_run)
    {
        m_run = std::make_unique<Detail::RoutineRun>();
        m_handle.promise().run = m_run.get();
        m_run->resumePoint = m_handle;
    }
    if (m_run->done)
        return false;
    std::coroutine_handle<> point = m_run->resumePoint;
    m_run->wait = {};
    point.resume();
    return !m_run->done;
}

// ---- SceneObject ----------------------------------------------------------------------------

SceneObject::SceneObject(std::string name) { SetName(std::move(name)); }

SceneObject::~SceneObject() = default;

std::unique_ptr<SceneObject> SceneObject::MakeDetached(std::string name, const Template* owner)
{
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    object->m_template = owner;
    object->m_inWorld = false;
    return object;
}

SceneObject* SceneObject::Create(std::string name, SceneObject* parent)
{
    World& world = World::Get();
    auto object = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject* raw = object.get();
    if (parent && parent->IsDestroyed())
    {
        LogError("SceneObject::Create() of '{0}': the parent was destroyed; made a root instead.", raw->GetName());
        parent = nullptr;
    }
    if (parent)
    {
        raw->m_parent = parent;
        raw->m_template = parent->m_template;
        raw->m_inWorld = parent->m_inWorld;
        raw->m_sceneId = parent->m_sceneId;
        raw->m_activeInHierarchy = parent->m_activeInHierarchy;
        parent->m_children.push_back(std::move(object));
    }
    else
    {
        raw->m_inWorld = true;
        raw->m_sceneId = world.m_sceneId;
        world.m_roots.push_back(std::move(object));
    }
    return raw;
}

void SceneObject::SetParent(SceneObject* parent)
{
    if (parent == m_parent || IsDestroyed())
        return;
    if (parent && (parent->IsDestroyed() || parent->IsChildOf(this)))
    {
        LogError("SetParent() is failed. '{0}' cannot go under '{1}'.", GetPath(), parent->GetPath());
        return;
    }
    if (parent && parent->m_inWorld != m_inWorld)
    {
        LogError("SetParent() is failed. '{0}' and '{1}' are not in the same world.", GetPath(), parent->GetPath());
        return;
    }
    World& world = World::Get();
    auto& from = m_parent ? m_parent->m_children : world.m_roots;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    if (it == from.end())
        return;
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(std::move(self));
    else
        world.m_roots.push_back(std::move(self));

    bool was = m_activeInHierarchy;
    World::UpdateHierarchyFlags(*this, !parent || parent->m_activeInHierarchy);
    if (m_inWorld && was != m_activeInHierarchy)
    {
        if (m_activeInHierarchy)
            world.Activate(*this);
        else
            world.DeactivateSubtree(*this);
    }
}

SceneObject* SceneObject::GetRoot()
{
    SceneObject* at = this;
    while (at->m_parent)
        at = at->m_parent;
    return at;
}

SceneObject* SceneObject::GetChild(size_t index) const
{
    return index < m_children.size() ? m_children[index].get() : nullptr;
}

std::vector<SceneObject*> SceneObject::GetChildren() const
{
    std::vector<SceneObject*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children)
        children.push_back(child.get());
    return children;
}

int SceneObject::GetSiblingIndex() const
{
    const auto& list = m_parent ? m_parent->m_children : World::Get().m_roots;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this)
            return int(i);
    return 0;
}

void SceneObject::SetSiblingIndex(int index)
{
    if (!m_parent && !m_inWorld)
        return;
    auto& list = m_parent ? m_parent->m_children : World::Get().m_roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == this; });
    if (it == list.end())
        return;
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    size_t at = index < 0 ? 0 : std::min(size_t(index), list.size());
    list.insert(list.begin() + std::ptrdiff_t(at), std::move(self));
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }

void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

SceneObject* SceneObject::Find(std::string_view path) const
{
    const SceneObject* at = this;
    while (!path.empty() && at)
    {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty())
            continue;
        const SceneObject* next = nullptr;
        for (const auto& child : at->m_children)
            if (!child->IsDestroyed() && child->GetName() == name)
            {
                next = child.get();
                break;
            }
        at = next;
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::GetPath() const
{
    std::string path = GetName();
    for (const SceneObject* at = m_parent; at; at = at->m_parent)
        path = at->GetName() + "/" + path;
    return path;
}

bool SceneObject::IsChildOf(const SceneObject* ancestor) const
{
    for (const SceneObject* at = this; at; at = at->m_parent)
        if (at == ancestor)
            return true;
    return false;
}

void SceneObject::SetActive(bool active) { World::Get().SetActive(*this, active); }

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer >= kLayerCount)
    {
        LogError("SetLayer({0}) of '{1}' is failed. Layers are 0 to 31.", layer, GetPath());
        return;
    }
    m_layer = layer;
}

void SceneObject::Attach(std::unique_ptr<Component> component, const ComponentType* type)
{
    Component* raw = component.get();
    raw->m_sceneObject = this;
    raw->m_type = type;
    if (raw->GetName().empty())
        raw->SetName(GetName());
    m_components.push_back(std::move(component));
    if (IsDestroyed() || m_destroying)
    {
        raw->MarkDestroyed();
        return;
    }
    if (!m_inWorld)
        return;
    World& world = World::Get();
    world.AddToWorld(*raw);
    if (m_activeInHierarchy && world.m_loading == 0)
    {
        Weak<Component> weak(raw);
        world.Create(*raw);
        if (Component* alive = weak.Get())
            world.Enable(*alive);
    }
}

Component* SceneObject::AddComponent(const ComponentType& type)
{
    auto component = type.Create();
    if (!component)
    {
        LogError("AddComponent() is failed. '{0}' cannot be made by name.", type.Name());
        return nullptr;
    }
    Component* raw = component.get();
    Attach(std::move(component), &type);
    return raw;
}

// ---- Component ------------------------------------------------------------------------------

Component::~Component()
{
    if (m_inWorld)
        World::Get().RemoveFromWorld(*this);
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    if (IsDestroyed() || !m_inWorld || !m_created)
        return;
    World& world = World::Get();
    if (enabled)
        world.Enable(*this);
    else
        world.Disable(*this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().StartRoutine(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { World::Get().StopRoutine(*this, handle); }

void Component::StopAllRoutines() { World::Get().StopRoutinesOf(*this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const { return World::Get().IsRoutineRunning(*this, handle); }

// ---- copying trees ----------------------------------------------------------------------------

std::unique_ptr<SceneObject> World::CopyTree(const SceneObject& source, SceneObject* parent, CloneMap& map,
                                             std::vector<std::pair<const Component*, Component*>>& pairs)
{
    auto copy = std::unique_ptr<SceneObject>(new SceneObject(source.GetName()));
    copy->m_activeSelf = source.m_activeSelf;
    copy->m_layer = source.m_layer;
    copy->m_parent = parent;
    map.Add(&source, copy.get());
    for (const auto& original : source.m_components)
    {
        if (original->IsDestroyed())
            continue;
        const ComponentType& type = original->GetType();
        std::unique_ptr<Component> made = type.Create();
        if (!made)
        {
            LogError("Instantiate(): '{0}' on '{1}' cannot be copied (no default constructor).", type.Name(),
                     source.GetPath());
            continue;
        }
        made->m_sceneObject = copy.get();
        made->m_type = &type;
        made->m_enabled = original->m_enabled;
        made->SetName(original->GetName());
        map.Add(original.get(), made.get());
        pairs.emplace_back(original.get(), made.get());
        copy->m_components.push_back(std::move(made));
    }
    for (const auto& child : source.m_children)
        if (!child->IsDestroyed())
            copy->m_children.push_back(CopyTree(*child, copy.get(), map, pairs));
    return copy;
}

SceneObject* World::InstantiateFrom(const SceneObject& source, SceneObject* parent)
{
    if (parent && parent->IsDestroyed())
        parent = nullptr;
    if (parent && !parent->m_inWorld)
    {
        LogError("Instantiate() is failed. The parent '{0}' is not in the world.", parent->GetPath());
        return nullptr;
    }
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<SceneObject> copy = CopyTree(source, parent, map, pairs);
    for (auto& [original, made] : pairs)
        for (const auto& field : original->GetType().Fields())
            field.copy(*original, *made, map);

    SceneObject* raw = copy.get();
    if (parent)
        parent->m_children.push_back(std::move(copy));
    else
        m_roots.push_back(std::move(copy));
    BringIntoWorld(*raw);
    UpdateHierarchyFlags(*raw, !parent || parent->m_activeInHierarchy);
    if (raw->m_activeInHierarchy)
        Activate(*raw);
    return raw;
}

// ---- free functions ---------------------------------------------------------------------------

void Step() { World::Get().Step(); }

void LoadScene(std::string name, const std::function<void()>& build) { World::Get().LoadScene(std::move(name), build); }

const std::string& CurrentSceneName() { return World::Get().m_sceneName; }

bool IsLoadingScene() { return World::Get().m_loading > 0; }

void Destroy(Object* object)
{
    if (!object || object->IsDestroyed())
        return;
    World& world = World::Get();
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        world.DestroyObject(*sceneObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        world.DestroyComponent(*component);
    else
        LogError("Destroy() is failed. '{0}' is neither a scene object nor a component.", object->GetName());
}

void KeepAcrossLoads(SceneObject* object)
{
    if (!IsAlive(object) || !object->IsInWorld())
        return;
    World::Keep(*object->GetRoot());
}

SceneObject* Instantiate(const Template& source, SceneObject* parent)
{
    return World::Get().InstantiateFrom(source.Root(), parent);
}

SceneObject* Instantiate(const SceneObject& source, SceneObject* parent)
{
    if (source.IsDestroyed())
        return nullptr;
    return World::Get().InstantiateFrom(source, parent);
}

std::vector<SceneObject*> GetRootObjects() { return World::Get().SnapshotRoots(); }

SceneObject* FindObject(std::string_view path)
{
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (const auto& root : World::Get().m_roots)
        if (!root->IsDestroyed() && root->GetName() == rootName)
            if (SceneObject* found = root->Find(rest))
                return found;
    return nullptr;
}

const std::vector<Component*>& Detail::WorldComponentList() { return World::Get().m_components; }

std::vector<Component*> AllComponents(bool includeInactive)
{
    std::vector<Component*> result;
    for (Component* c : World::Get().m_components)
        if (c && !c->IsDestroyed() && (includeInactive || c->GetSceneObject()->IsActiveInHierarchy()))
            result.push_back(c);
    return result;
}

int Invoke(SceneObject& object, std::string_view name, const OperationArg& arg)
{
    int count = 0;
    std::vector<Weak<Component>> components;
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
        components.emplace_back(object.GetComponentAt(i));
    for (const auto& weak : components)
    {
        Component* c = weak.Get();
        if (!c)
            continue;
        if (const OperationInfo* op = c->GetType().FindOperation(name))
        {
            World::Guard(*c, "Invoke", [&] { op->call(*c, arg); });
            ++count;
        }
    }
    if (count == 0)
        LogError("Invoke() is failed. No component of '{0}' has the operation '{1}'.", object.GetPath(), name);
    return count;
}

bool Invoke(Component& component, std::string_view name, const OperationArg& arg)
{
    const OperationInfo* op = component.GetType().FindOperation(name);
    if (!op)
    {
        LogError("Invoke() is failed. '{0}' has no operation '{1}'.", component.GetType().Name(), name);
        return false;
    }
    World::Guard(component, "Invoke", [&] { op->call(component, arg); });
    return true;
}

void NotifyApplicationPause(bool paused) { World::Get().NotifyApplication(true, paused); }

void NotifyApplicationFocus(bool focused) { World::Get().NotifyApplication(false, !focused); }

void RequestQuit() { World::Get().m_quitRequested = true; }

bool IsQuitRequested() { return World::Get().m_quitRequested; }

void Shutdown() { World::Get().Shutdown(); }

void Reset()
{
    World& world = World::Get();
    world.Shutdown();
    for (const auto& hook : world.m_resetHooks)
        hook();
    world.m_clock.SetSource(nullptr);
    world.m_clock.SetTimeScale(1.0f);
    world.m_random = Random();
    world.m_sceneName.clear();
}

void AddResetHook(std::function<void()> hook)
{
    if (hook)
        World::Get().m_resetHooks.push_back(std::move(hook));
}

Clock& GetClock() { return World::Get().m_clock; }

Random& GetRandom() { return World::Get().m_random; }

StageHookId AddStageHook(FrameStage stage, std::function<void()> hook)
{
    World& world = World::Get();
    StageHookId id = world.m_nextStageHook++;
    world.m_stageHooks.push_back({ id, stage, std::move(hook) });
    return id;
}

void RemoveStageHook(StageHookId id)
{
    auto& hooks = World::Get().m_stageHooks;
    // Cleared in place, so a hook may remove itself while the stage runs.
    for (auto& hook : hooks)
        if (hook.id == id)
            hook.hook = nullptr;
}

} // namespace Engine
