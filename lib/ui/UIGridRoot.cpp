/*
 * Fills a grid by copying a hidden template that sits as child 0 of the grid root, so item n is
 * child n + 1. CreateItem searches the UIGridRoot components on its own object, picks the one
 * whose template fits the requested type, and runs InitGrid on it if its root is not yet known.
 * Counting, lookup and deletion rely on the template staying first.
 */
#include "lib/ui/UIGridRoot.h"

#include "lib/core/DebugEmpty.h"
#include "platform/engine/Engine.h"

#include <algorithm>

namespace Vireo
{

namespace
{

// Checks the object's own live components first, then, if asked, descends depth-first and stops at
// the first match.
bool CarriesComponent(const Engine::SceneObject& object, const Engine::ComponentType& type, bool inChildren)
{
    for (size_t i = 0; i < object.GetComponentCount(); ++i)
    {
        Engine::Component* component = object.GetComponentAt(i);
        if (component && !component->IsDestroyed() && type.IsInstance(*component))
            return true;
    }
    if (inChildren)
        for (Engine::SceneObject* child : object.GetChildren())
            if (child && !child->IsDestroyed() && CarriesComponent(*child, type, true))
                return true;
    return false;
}

// What a type is called in diagnostics: its registered name without the namespace.
std::string ShortName(const Engine::ComponentType& type)
{
    const std::string& name = type.Name();
    // "Vireo.Cell" becomes "Cell"; a name without a dot is returned whole.
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

} // namespace

void UIGridRoot::Describe(Engine::TypeBuilder<UIGridRoot>& type)
{
    type.Name("Vireo.UIGridRoot")
        .Field("m_scrollRect", &UIGridRoot::m_scrollRect)
        .Field("m_objGridItem", &UIGridRoot::m_objGridItem)
        .Field("m_transGridRoot", &UIGridRoot::m_transGridRoot)
        .Field("m_rectTransGridRoot", &UIGridRoot::m_rectTransGridRoot)
        .Field("m_gridLayout", &UIGridRoot::m_gridLayout)
        .Operation("ClearItems", &UIGridRoot::ClearItems)
        .Operation("ResetScrollPosition", &UIGridRoot::ResetScrollPosition);
}

int UIGridRoot::itemCount() const
{
    Engine::SceneObject* root = m_transGridRoot.Get();
    if (!root)
        return 0;
    // Five children mean four items. The clamp turns the -1 of an empty root into 0.
    return std::max(0, int(root->GetChildCount()) - 1);
}

void UIGridRoot::InitGrid()
{
    Engine::SceneObject* item = m_objGridItem.Get();
    // The template is hidden only when the root is derived from it; with a root already set, its
    // active flag is left alone.
    if (!m_transGridRoot && item)
    {
        m_transGridRoot = item->GetParent();
        item->SetActive(false);
    }
    Engine::SceneObject* root = m_transGridRoot.Get();
    if (!root)
        return;
    if (!m_rectTransGridRoot)
        m_rectTransGridRoot = root->GetComponent<Engine::UIRect>();
    if (!m_gridLayout)
        m_gridLayout = root->GetComponent<Engine::GridLayout>();
}

bool UIGridRoot::TemplateCarries(const Engine::ComponentType& type, bool bIncludeAllChildren) const
{
    Engine::SceneObject* item = m_objGridItem.Get();
    return item && CarriesComponent(*item, type, bIncludeAllChildren);
}

Engine::SceneObject* UIGridRoot::CreateItem(const Engine::ComponentType* type, bool bIncludeAllChildren)
{
    Engine::SceneObject* object = GetSceneObject();
    if (!object)
        return nullptr;
    UIGridRoot* chosen = nullptr;
    // The first match wins, and without a type the first grid is taken. The chosen grid may
    // therefore be a different component from the one called.
    for (UIGridRoot* grid : object->GetComponents<UIGridRoot>())
    {
        if (!type)
        {
            chosen = grid;
            break;
        }
        if (grid->TemplateCarries(*type, bIncludeAllChildren))
        {
            chosen = grid;
            break;
        }
        // Logged for each grid passed over, so a warning can appear even though a later grid
        // matches.
        if (!bIncludeAllChildren)
            DebugEmpty::LogWarning("[UIGridRoot] CreateItem: " + ShortName(*type) + " type not found.");
    }
    if (!chosen)
        return nullptr;
    Engine::SceneObject* item = chosen->m_objGridItem.Get();
    if (!item)
        return nullptr;
    if (!chosen->m_transGridRoot)
        chosen->InitGrid();
    Engine::SceneObject* root = chosen->m_transGridRoot.Get();
    if (!root)
        return nullptr;
    Engine::SceneObject* copy = Engine::Instantiate(*item, root);
    // The copy takes over the template's active flag, which InitGrid may have switched off.
    if (copy)
        copy->SetActive(true);
    return copy;
}

Engine::SceneObject* UIGridRoot::ItemObject(int iIndex) const
{
    Engine::SceneObject* root = m_transGridRoot.Get();
    // Child 0 is the template: a negative index never reaches it.
    if (!root || iIndex < 0 || size_t(iIndex) + 1 >= root->GetChildCount())
        return nullptr;
    return root->GetChild(size_t(iIndex) + 1);
}

// Later items move down one index at once, so delete several from the highest index to the lowest.
void UIGridRoot::DeleteItem(int iIndex)
{
    // Destroying takes the item out of the grid root at once.
    if (Engine::SceneObject* item = ItemObject(iIndex))
        Engine::Destroy(item);
}

void UIGridRoot::ClearItems()
{
    if (Engine::SceneObject* root = m_transGridRoot.Get())
    {
        // Without a template set, child 0 is still the template's place.
        Engine::SceneObject* item = m_objGridItem.Get();
        // The loop walks a separate list, because destroying children shrinks the root's own and
        // would shift the indices.
        std::vector<Engine::SceneObject*> children = root->GetChildren();
        for (size_t i = 0; i < children.size(); ++i)
            if (children[i] && (item ? children[i] != item : i != 0))
                Engine::Destroy(children[i]);
    }
    // Runs even when there is no grid root.
    ResetScrollPosition();
}

void UIGridRoot::ResetScrollPosition()
{
    Engine::ScrollView* scroll = m_scrollRect.Get();
    if (!scroll)
        return;
    // Only axes the view scrolls along are reset; the other keeps its position.
    if (scroll->m_vertical)
        scroll->SetVerticalNormalizedPosition(0);
    if (scroll->m_horizontal)
        scroll->SetHorizontalNormalizedPosition(0);
}

} // namespace Vireo
