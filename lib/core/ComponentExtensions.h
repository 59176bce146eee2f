/*
 * Switches scene objects on or off through components that may be null, dead or held by weak
 * handles. The range functions turn each element into a plain pointer and hand it to
 * SafeSetActive, which skips dead components and leaves the switching to SceneObjectExtensions.
 */
#pragma once
// The activation helpers for components: they act on the components' scene objects.
#include "lib/core/SceneObjectExtensions.h"
#include "platform/engine/Component.h"

namespace Vireo
{

struct ComponentExtensions
{
    static void SafeSetActive(Engine::Component* component, bool bActive)
    {
        if (Engine::IsAlive(component))
            SceneObjectExtensions::SafeSetActive(component->GetSceneObject(), bActive);
    }
    template <typename T>
    static void SafeSetActive(const Engine::Weak<T>& component, bool bActive)
    {
        SafeSetActive(static_cast<Engine::Component*>(component.Get()), bActive);
    }

    template <typename Range>
    static void SetActiveAll(const Range* components, bool bActive)
    {
        if (!components)
            return;
        for (const auto& element : *components)
            SafeSetActive(static_cast<Engine::Component*>(CollectionDetail::Deref(element)), bActive);
    }
    template <typename Range>
        requires(!std::is_pointer_v<Range>)
    static void SetActiveAll(const Range& components, bool bActive)
    {
        SetActiveAll(&components, bActive);
    }

    template <typename Range, CollectionDetail::IndexLike I>
    static void SetActiveIndex(const Range* components, I iIndex)
    {
        if (!components)
            return;
        int64_t wanted = CollectionDetail::ToIndex(iIndex);
        int64_t index = 0;
        // The index advances for null elements too, so positions stay true. With three live
        // elements, wanted 1 gives off, on, off; wanted -1 or 3 switches all off.
        for (const auto& element : *components)
            SafeSetActive(static_cast<Engine::Component*>(CollectionDetail::Deref(element)), index++ == wanted);
    }
    template <typename Range, CollectionDetail::IndexLike I>
        requires(!std::is_pointer_v<Range>)
    static void SetActiveIndex(const Range& components, I iIndex)
    {
        SetActiveIndex(&components, iIndex);
    }
};

} // namespace Vireo
