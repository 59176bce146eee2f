#pragma once
// Fills a list container from a cell template: the component sits on the container, whose
// children are the cells. Destroyed cells leave the container at once (the engine's rule), so
// the count and the indices after ClearChildren() only ever see live cells.
#include "lib/lifetime/CachedComponent.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <string>

namespace Vireo
{

template <typename T>
class UIChildMaker : public CachedComponent
{
public:
    /// Names the type "Vireo.UIChildMaker<cell type>"; each screen registers the makers it uses.
    static void Describe(Engine::TypeBuilder<UIChildMaker>& type)
    {
        type.Name("Vireo.UIChildMaker<" + Engine::ComponentRegistry::TypeOf<T>().Name() + ">")
            .Field("m_templateChild", &UIChildMaker::m_templateChild);
    }

    /// The cell template (scene-set).
    Engine::Weak<T> m_templateChild;

    /// The number of children of the container.
    int childCount()
    {
        Engine::SceneObject* container = transform();
        return container ? int(container->GetChildCount()) : 0;
    }

    /// Destroys every cell.
    void ClearChildren()
    {
        Engine::SceneObject* container = transform();
        if (!container)
            return;
        for (Engine::SceneObject* child : container->GetChildren())
            Engine::Destroy(child);
    }

    /// A new cell from the template, or none.
    T* CreateChild() { return CreateChild(m_templateChild.Get()); }

    /// A new cell copied from `templateChild`'s object (placed as the template is, with its active
    /// flag, after the other cells); none for an absent template.
    T* CreateChild(T* templateChild)
    {
        if (!templateChild)
            return nullptr;
        return CreateChild<T>(templateChild->GetSceneObject());
    }

    /// The same for a template given as a scene object: the copy's U, or none when it has none (the
    /// copy stays).
    template <typename U>
    U* CreateChild(Engine::SceneObject* templateObject)
    {
        Engine::SceneObject* container = transform();
        if (!templateObject || templateObject->IsDestroyed() || !container)
            return nullptr;
        Engine::SceneObject* copy = Engine::Instantiate(*templateObject, container);
        return copy ? copy->GetComponent<U>() : nullptr;
    }

    /// The cell at `index` (0..childCount − 1), or none.
    T* GetChild(int index)
    {
        Engine::SceneObject* container = transform();
        if (!container || index < 0 || index >= int(container->GetChildCount()))
            return nullptr;
        Engine::SceneObject* child = container->GetChild(size_t(index));
        return child ? child->GetComponent<T>() : nullptr;
    }
};

} // namespace Vireo
