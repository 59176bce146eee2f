#pragma once
// Activation and text helpers over scene objects. Elements of the lists may be raw
// pointers or weak handles; missing ones are skipped.
#include "lib/core/CollectionDetail.h"
#include "platform/engine/SceneObject.h"

#include <iterator>
#include <string>
#include <string_view>

namespace Vireo
{

struct SceneObjectExtensions
{
    /// Activates or deactivates the object; nothing for none.
    static void SafeSetActive(Engine::SceneObject* sceneObject, bool bActive)
    {
        if (Engine::IsAlive(sceneObject))
            sceneObject->SetActive(bActive);
    }
    static void SafeSetActive(const Engine::Weak<Engine::SceneObject>& sceneObject, bool bActive)
    {
        SafeSetActive(sceneObject.Get(), bActive);
    }

    /// SafeSetActive on each; nothing for a missing list.
    template <typename Range>
    static void SetActiveAll(const Range* sceneObjects, bool bActive)
    {
        if (!sceneObjects)
            return;
        for (const auto& element : *sceneObjects)
            SafeSetActive(CollectionDetail::Deref(element), bActive);
    }
    template <typename Range>
        requires(!std::is_pointer_v<Range>)
    static void SetActiveAll(const Range& sceneObjects, bool bActive)
    {
        SetActiveAll(&sceneObjects, bActive);
    }

    /// Only the object at `iIndex` active, all others inactive (an enumeration value may be the index).
    template <typename Range, CollectionDetail::IndexLike I>
    static void SetActiveIndex(const Range* sceneObjects, I iIndex)
    {
        if (!sceneObjects)
            return;
        int64_t wanted = CollectionDetail::ToIndex(iIndex);
        int64_t index = 0;
        for (const auto& element : *sceneObjects)
            SafeSetActive(CollectionDetail::Deref(element), index++ == wanted);
    }
    template <typename Range, CollectionDetail::IndexLike I>
        requires(!std::is_pointer_v<Range>)
    static void SetActiveIndex(const Range& sceneObjects, I iIndex)
    {
        SetActiveIndex(&sceneObjects, iIndex);
    }

    /// Sets the text of each label (anything with SetText(std::string)), skipping missing ones.
    template <typename Range>
    static void SetTextAll(const Range* texts, std::string_view newText)
    {
        if (!texts)
            return;
        for (const auto& element : *texts)
            if (auto* label = CollectionDetail::Deref(element))
                label->SetText(std::string(newText));
    }
    template <typename Range>
        requires(!std::is_pointer_v<Range>)
    static void SetTextAll(const Range& texts, std::string_view newText)
    {
        SetTextAll(&texts, newText);
    }
};

} // namespace Vireo
