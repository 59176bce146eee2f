#pragma once
// A scene object: a named node with an ordered list of children (the last child draws on
// top), its own active flag and components. Objects belong to the world (a loaded scene or
// kept across loads) or to a template (stored trees that never run).
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine
{

class World;
class Template;

class SceneObject final : public Object
{
public:
    /// Makes an object under `parent`, or as a root of the current scene when there is none.
    /// An object whose parent belongs to a template belongs to that template.
    static SceneObject* Create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject() override;

    SceneObject* GetParent() const { return m_parent; }
    /// Moves this object under `parent` (null: a root of its scene), as the last child.
    void SetParent(SceneObject* parent);
    /// The topmost ancestor (this object for a root).
    SceneObject* GetRoot();

    size_t GetChildCount() const { return m_children.size(); }
    SceneObject* GetChild(size_t index) const;
    /// A copy of the child list (safe to use while children are added or destroyed).
    std::vector<SceneObject*> GetChildren() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    /// Finds a descendant by a path of child names ("Panel/Button"); "" is this object.
    SceneObject* Find(std::string_view path) const;
    /// The names from the root down to this object, separated by '/'.
    std::string GetPath() const;
    /// Whether `ancestor` is this object or above it.
    bool IsChildOf(const SceneObject* ancestor) const;

    bool IsActiveSelf() const { return m_activeSelf; }
    bool IsActiveInHierarchy() const { return m_activeInHierarchy; }
    /// Sets the own active flag; components of the subtree get created/enabled/disabled.
    void SetActive(bool active);

    /// The render layer (0..31) this object draws on; a camera draws the layers in its mask.
    int GetLayer() const { return m_layer; }
    /// Sets this object's own layer (not its children's); a number outside 0..31 is refused (logged).
    void SetLayer(int layer);

    /// Whether this object lives in the world (false for a template's stored tree).
    bool IsInWorld() const { return m_inWorld; }
    const Template* GetTemplate() const { return m_template; }

    /// Attaches a new component. On an active object in the world its creation and enable
    /// steps run at once (or after the scene load that is under way).
    template <typename T, typename... Args>
        requires std::is_base_of_v<Component, T>
    T* AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component), &ComponentRegistry::TypeOf<T>());
        return raw;
    }
    /// Attaches a component made by a registered type (scene files, templates).
    Component* AddComponent(const ComponentType& type);

    template <typename T>
    T* GetComponent() const
    {
        for (const auto& component : m_components)
            if (!component->IsDestroyed())
                if (auto* typed = dynamic_cast<T*>(component.get()))
                    return typed;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const
    {
        std::vector<T*> result;
        for (const auto& component : m_components)
            if (!component->IsDestroyed())
                if (auto* typed = dynamic_cast<T*>(component.get()))
                    result.push_back(typed);
        return result;
    }
    /// This object or the first descendant (depth first) carrying a T.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const
    {
        if (!includeInactive && m_inWorld && !m_activeInHierarchy)
            return nullptr;
        if (auto* found = GetComponent<T>())
            return found;
        for (const auto& child : m_children)
            if (auto* found = child->template GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> result;
        CollectInChildren<T>(result, includeInactive);
        return result;
    }
    /// This object or the nearest ancestor carrying a T.
    template <typename T>
    T* GetComponentInParent() const
    {
        for (const SceneObject* at = this; at; at = at->m_parent)
            if (auto* found = at->GetComponent<T>())
                return found;
        return nullptr;
    }
    size_t GetComponentCount() const { return m_components.size(); }
    Component* GetComponentAt(size_t index) const { return m_components[index].get(); }

private:
    friend class World;
    friend class Template;
    friend class Component;

    explicit SceneObject(std::string name);
    /// A root that belongs to a template (never in the world).
    static std::unique_ptr<SceneObject> MakeDetached(std::string name, const Template* owner);
    void Attach(std::unique_ptr<Component> component, const ComponentType* type);
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && m_inWorld && !m_activeInHierarchy)
            return;
        for (const auto& component : m_components)
            if (!component->IsDestroyed())
                if (auto* typed = dynamic_cast<T*>(component.get()))
                    out.push_back(typed);
        for (const auto& child : m_children)
            child->template CollectInChildren<T>(out, includeInactive);
    }

    SceneObject* m_parent { nullptr };
    std::vector<std::unique_ptr<SceneObject>> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    const Template* m_template { nullptr };
    int m_sceneId { 0 };
    int m_layer { 0 };
    bool m_activeSelf { true };
    bool m_activeInHierarchy { true };
    bool m_inWorld { false };
    bool m_kept { false };
    bool m_destroying { false };
};

template <typename T>
T* Component::GetComponent() const
{
    return m_sceneObject ? m_sceneObject->GetComponent<T>() : nullptr;
}

template <typename T>
T* Detail::ResolveReferenceTarget(Object* target)
{
    if (auto* typed = dynamic_cast<T*>(target))
        return typed;
    if constexpr (std::is_base_of_v<Component, T>)
        if (auto* object = dynamic_cast<SceneObject*>(target))
            return object->GetComponent<T>();
    return nullptr;
}

} // namespace Engine
