#pragma once
// A grid list with its own item template: the template is the grid root's first child, kept
// inactive; items are copies of it after it. Several grid roots on one object serve different
// item types (CreateItem by type picks the first whose template carries it).
#include "lib/lifetime/CachedComponent.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollView.h"

namespace Vireo
{

class UIGridRoot : public CachedComponent
{
public:
    static void Describe(Engine::TypeBuilder<UIGridRoot>& type);

    /// The scroll view around the grid (optional).
    Engine::Weak<Engine::ScrollView> m_scrollRect;
    /// The item template: a child of the grid root, inactive, its first child.
    Engine::Weak<Engine::SceneObject> m_objGridItem;
    /// The items' parent; the template's parent when unset.
    Engine::Weak<Engine::SceneObject> m_transGridRoot;
    /// The grid root's rectangle and layout; taken from the grid root when unset.
    Engine::Weak<Engine::UIRect> m_rectTransGridRoot;
    Engine::Weak<Engine::GridLayout> m_gridLayout;

    Engine::SceneObject* transformRoot() const { return m_transGridRoot.Get(); }
    Engine::UIRect* rectTransformRoot() const { return m_rectTransGridRoot.Get(); }
    Engine::GridLayout* gridLayout() const { return m_gridLayout.Get(); }

    /// Items under the grid root (its children but the template), never below 0.
    int itemCount() const;

    /// A new active item copied from the template of the first grid root on this object whose
    /// template carries `type` (in its children too with `bIncludeAllChildren`); with no type, of
    /// the first grid root. None when no grid root matches or the chosen one has no template.
    Engine::SceneObject* CreateItem(const Engine::ComponentType* type = nullptr, bool bIncludeAllChildren = true);

    /// The same, answering the new item's T (searched in its children too with
    /// `bIncludeAllChildren`); an item without one is destroyed and none is returned.
    template <typename T>
    T* CreateItem(bool bIncludeAllChildren = true)
    {
        Engine::SceneObject* item = CreateItem(&Engine::ComponentRegistry::TypeOf<T>(), bIncludeAllChildren);
        if (!item)
            return nullptr;
        T* found = bIncludeAllChildren ? item->GetComponentInChildren<T>(true) : item->GetComponent<T>();
        if (!found)
            Engine::Destroy(item);
        return found;
    }

    /// The T of item `iIndex` (0..itemCount − 1), or none.
    template <typename T>
    T* GetItem(int iIndex) const
    {
        Engine::SceneObject* item = ItemObject(iIndex);
        return item ? item->GetComponent<T>() : nullptr;
    }

    /// Removes item `iIndex` from the grid root and destroys it (nothing outside 0..itemCount − 1).
    void DeleteItem(int iIndex);
    /// Removes and destroys every item (the template stays), then resets the scroll position.
    void ClearItems();
    /// A vertical scroll view goes to its bottom end (0), a horizontal one to its left end (0).
    void ResetScrollPosition();
    /// Finds the grid root from the template when unset (deactivating the template), then the
    /// rectangle and layout from the grid root. Runs when the component is created.
    void InitGrid();

protected:
    void CreationStep() override { InitGrid(); }

private:
    Engine::SceneObject* ItemObject(int iIndex) const;
    bool TemplateCarries(const Engine::ComponentType& type, bool bIncludeAllChildren) const;
};

} // namespace Vireo
