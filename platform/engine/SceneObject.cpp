/*
 * Maintains the tree of scene objects: creation, moves, sibling order, lookup by name and
 * attaching components. An object is owned by a unique_ptr in its parent's child list or, for a
 * root in the world, in the world's root list, while m_parent is a plain pointer back. Moving an
 * object therefore means taking that pointer out of one list and putting it into another. The
 * in-world and active flags must agree with the new place, and when they call for components to be
 * created, enabled or disabled, the work is handed to World.
 */
#include "platform/engine/World.h"

namespace Engine
{

SceneObject::SceneObject(std::string name) { SetName(std::move(name)); }

SceneObject::~SceneObject() = default;

// The caller owns the result, as no list holds it. Objects later created under it copy its
// template and its out-of-world state through Create().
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
        Detail::LogError("SceneObject::Create() of '{0}': the parent was destroyed; made a root instead.", raw->GetName());
        parent = nullptr;
    }
    if (parent)
    {
        // State is copied from the parent before linking. Under an inactive parent the new object
        // has m_activeInHierarchy false while its own m_activeSelf stays true.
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
    // IsChildOf() counts the object itself, so this refuses both self-parenting and a move under a
    // descendant. Either would make a cycle, and the upward walks in GetRoot() and GetPath() would
    // never end.
    if (parent && (parent->IsDestroyed() || parent->IsChildOf(this)))
    {
        Detail::LogError("SetParent() is failed. '{0}' cannot go under '{1}'.", GetPath(), parent->GetPath());
        return;
    }
    if (parent && parent->m_inWorld != m_inWorld)
    {
        Detail::LogError("SetParent() is failed. '{0}' and '{1}' are not in the same world.", GetPath(), parent->GetPath());
        return;
    }
    World& world = World::Get();
    auto& from = m_parent ? m_parent->m_children : world.m_roots;
    auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    if (it == from.end())
        return;
    // Ownership is taken out before the erase; erasing a slot that still held the pointer would
    // destroy this object and its subtree.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(std::move(self));
    else
        world.m_roots.push_back(std::move(self));

    // The old state is saved because the next call updates the flag. World is told only when the
    // effective state flips: an active object moved under an inactive parent goes from true to
    // false and its subtree is deactivated.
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
    // An object found in neither list also gets 0, the same answer as a first sibling.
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
    // The index counts positions after the object was removed: in A, B, C, D, moving A to 2 gives
    // B, C, A, D. Negative values clamp to the front and large ones to the end, which
    // SetAsLastSibling() relies on.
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
        // Empty segments are skipped, so "/Panel//Button/" finds the same object as
        // "Panel/Button".
        if (name.empty())
            continue;
        const SceneObject* next = nullptr;
        // The first living child with the name wins, inactive ones included. There is no
        // backtracking: if that child lacks the rest of the path, a later sibling of the same name
        // is not tried.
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
    // Names are put in front while walking up, giving "Root/Panel/Button". The root's own name is
    // included, whereas Find() called on that root expects "Panel/Button".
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
        Detail::LogError("SetLayer({0}) of '{1}' is failed. Layers are 0 to 31.", layer, GetPath());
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
    // On a dying object the component is still stored, so the pointer AddComponent() returns has
    // an owner, but it is marked destroyed and never created or enabled here.
    if (IsDestroyed() || m_destroying)
    {
        raw->MarkDestroyed();
        return;
    }
    if (!m_inWorld)
        return;
    World& world = World::Get();
    world.AddToWorld(*raw);
    // During a scene load the component is only added to the world here; its create and enable
    // steps are left for after the load.
    if (m_activeInHierarchy && world.m_loading == 0)
    {
        // Creation may run code that destroys this very component, so it is looked up again
        // through the weak reference before being enabled.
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
        Detail::LogError("AddComponent() is failed. '{0}' cannot be made by name.", type.Name());
        return nullptr;
    }
    Component* raw = component.get();
    Attach(std::move(component), &type);
    return raw;
}

} // namespace Engine
