// The engine's free functions over the world: frames, scenes, copies, lookups, reset.
#include "platform/engine/World.h"

namespace Engine
{

// ---- copying trees ----------------------------------------------------------------------------

std::unique_ptr<SceneObject> World::CopyTree(const SceneObject& source, SceneObject* parent, CloneMap& map,
                                             std::vector<std::pair<const Component*, Component*>>& pairs)
{
    // Builds the bare tree, parents before children, without copying described fields or running
    // hooks. It fills map with each original and its copy, and pairs with the components whose
    // fields InstantiateFrom copies afterwards.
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
            Detail::LogError("Instantiate(): '{0}' on '{1}' cannot be copied (no default constructor).", type.Name(),
                     source.GetPath());
            // The copy goes on without this component. It has no map entry, so CloneMap::Map would
            // hand back the original for it.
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
    // A destroyed parent counts as none, so the copy becomes a root.
    if (parent && parent->IsDestroyed())
        parent = nullptr;
    if (parent && !parent->m_inWorld)
    {
        Detail::LogError("Instantiate() is failed. The parent '{0}' is not in the world.", parent->GetPath());
        return nullptr;
    }
    CloneMap map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<SceneObject> copy = CopyTree(source, parent, map, pairs);
    // Fields wait until the whole tree is mapped. A handle on the root may point to a child that
    // is built later; copied any earlier, it would find no map entry and keep pointing at the
    // original child.
    for (auto& [original, made] : pairs)
        for (const auto& field : original->GetType().Fields())
            field.copy(*original, *made, map);

    // Taken before the move below empties copy; the parent or the root list owns the tree from
    // then on.
    SceneObject* raw = copy.get();
    if (parent)
        parent->m_children.push_back(std::move(copy));
    else
        m_roots.push_back(std::move(copy));
    // The order matters: the tree joins the world, then its hierarchy flags are worked out, and
    // only then does the activation test read them. A root has no parent to hold it back, so it
    // counts as having an active one.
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
    // Null and already destroyed objects are ignored, so a repeated call does nothing.
    if (!object || object->IsDestroyed())
        return;
    World& world = World::Get();
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        world.DestroyObject(*sceneObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        world.DestroyComponent(*component);
    else
        Detail::LogError("Destroy() is failed. '{0}' is neither a scene object nor a component.", object->GetName());
}

void KeepAcrossLoads(SceneObject* object)
{
    if (!IsAlive(object) || !object->IsInWorld())
        return;
    // The root is what gets kept, so passing a child keeps the tree it belongs to.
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
    // "UI/Panel/Button" splits into root "UI" and rest "Panel/Button". Without a slash the whole
    // path is the root name and the rest is empty. Roots may share a name: when one lacks the rest
    // of the path, the search moves on to the next.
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
    // The list can hold null slots, which are skipped. The activity test looks at the object and
    // not at the component's enabled flag, so a disabled component on an active object is still
    // returned.
    for (Component* c : World::Get().m_components)
        if (c && !c->IsDestroyed() && (includeInactive || c->GetSceneObject()->IsActiveInHierarchy()))
            result.push_back(c);
    return result;
}

int Invoke(SceneObject& object, std::string_view name, const OperationArg& arg)
{
    int count = 0;
    // Weak handles are gathered first because an operation may destroy or add components. Those
    // gone by their turn are skipped, and those added during the calls are not visited.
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
        Detail::LogError("Invoke() is failed. No component of '{0}' has the operation '{1}'.", object.GetPath(), name);
    // Counts the components that had the operation, so one name can run on several of them.
    return count;
}

bool Invoke(Component& component, std::string_view name, const OperationArg& arg)
{
    const OperationInfo* op = component.GetType().FindOperation(name);
    if (!op)
    {
        Detail::LogError("Invoke() is failed. '{0}' has no operation '{1}'.", component.GetType().Name(), name);
        return false;
    }
    World::Guard(component, "Invoke", [&] { op->call(component, arg); });
    // True means the operation was found and called; it says nothing of how the call went.
    return true;
}

void NotifyApplicationPause(bool paused) { World::Get().NotifyApplication(true, paused); }

// Inverted so that the second argument means the same as for a pause: true for losing the focus,
// false for gaining it.
void NotifyApplicationFocus(bool focused) { World::Get().NotifyApplication(false, !focused); }

// Only raises a flag for IsQuitRequested to report; nothing is shut down here.
void RequestQuit() { World::Get().m_quitRequested = true; }

bool IsQuitRequested() { return World::Get().m_quitRequested; }

void Shutdown() { World::Get().Shutdown(); }

void Reset()
{
    World& world = World::Get();
    // The world is shut down before the hooks run, and the hooks run before the clock and random
    // generator are replaced, so a hook still sees the old ones. Hooks stay registered for the
    // next Reset.
    world.Shutdown();
    for (const auto& hook : world.m_resetHooks)
        hook();
    // Null makes the clock fall back to a new system source and zeroes its times. It leaves the
    // time scale and UTC offset alone, hence the two calls after it.
    world.m_clock.SetSource(nullptr);
    world.m_clock.SetTimeScale(1.0f);
    world.m_clock.SetUtcOffsetSeconds(0);
    world.m_random = Random();
    world.m_sceneName.clear();
}

void AddResetHook(std::function<void()> hook)
{
    // An empty function is dropped here because Reset calls every hook without testing it.
    if (hook)
        World::Get().m_resetHooks.push_back(std::move(hook));
}

Clock& GetClock() { return World::Get().m_clock; }

Random& GetRandom() { return World::Get().m_random; }

StageHookId AddStageHook(FrameStage stage, std::function<void()> hook)
{
    World& world = World::Get();
    // Ids come from a counter that is only raised here, so a stale id does not match a hook added
    // later.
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
