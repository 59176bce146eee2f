/*
 * Builds a panel of toggle cells, one for each lockable part found among the bag's visible tabs,
 * and flips a part's lock when its cell is tapped. Opening rebuilds the part list and the cells
 * together, so a cell's index is also the index of its part. The lock state itself stays with
 * UserManager; the cells only display what it reports.
 */
#include "game/screens/UIPartLocks.h"

#include "game/screens/UIColorPicker.h"
#include "game/screens/UIInventory.h"
#include "game/screens/UIPopupHandles.h"
#include "game/state/UserManager.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace Plume
{

void UIPartLocks::Describe(Engine::TypeBuilder<UIPartLocks>& type)
{
    type.Name("Plume.UIPartLocks")
        .Field("m_objPanel", &UIPartLocks::m_objPanel)
        .Field("m_childParts", &UIPartLocks::m_childParts)
        .Field("m_inventory", &UIPartLocks::m_inventory)
        .Field("m_colorPicker", &UIPartLocks::m_colorPicker)
        .Operation("OnToggle", &UIPartLocks::OnToggle)
        .Operation("Close", &UIPartLocks::Close);
}

bool UIPartLocks::isOpen() const { return m_objPanel && m_objPanel->IsActiveSelf(); }

void UIPartLocks::OnToggle()
{
    if (isOpen())
        Close();
    else
        Open();
}

void UIPartLocks::Open()
{
    // The picker is closed only if it is open, before the locks panel covers the same sheet.
    if (UIColorPicker* picker = m_colorPicker.Get(); picker && picker->isOpen())
        picker->OnClickClose();
    // Both lists are emptied together, otherwise a second opening would append the same parts
    // again and break the match of cell and part.
    m_parts.clear();
    m_childParts.Clear();
    // The bag's tab order, so each part sits where the player knows it from.
    if (UIInventory* inventory = m_inventory.Get())
        if (Engine::SceneObject* row = inventory->m_uiHandleTabButtons.transformToggleRoot())
            for (Engine::SceneObject* child : row->GetChildren())
                if (auto* tab = child && child->IsActiveSelf() ? child->GetComponent<UIInventoryTabButton>() : nullptr)
                    if (UserManager::IsPartLockable(tab->partData().get()))
                        m_parts.push_back(tab->partData());
    for (size_t i = 0; i < m_parts.size(); ++i)
    {
        Engine::SceneObject* cell = m_childParts.Add();
        if (!cell)
            continue;
        const std::string& iconName = m_parts[i]->Icon();
        // A part without an icon name gets a null sprite, which also clears any picture the cell
        // template carries.
        auto icon = iconName.empty() ? nullptr : Engine::GetAssets().Load<Engine::Sprite>(iconName);
        for (const char* path : { "Icon", "On/Icon" })
            if (Engine::SceneObject* node = cell->Find(path))
                if (auto* image = node->GetComponent<Engine::UIImage>())
                    image->m_sprite = icon;
        // The button's listener holds a weak reference and an index, so a tap after this component
        // is gone does nothing.
        Engine::Weak<UIPartLocks> self(this);
        const int index = int(i);
        ReplaceClickListeners(cell->GetComponent<Engine::Button>(), [self, index] {
            if (self)
                self->OnClickPart(index);
        });
        // Runs after Add, because ShowCell looks the cell up in the child list by index.
        ShowCell(i);
    }
    if (m_objPanel)
        m_objPanel->SetActive(true);
}

void UIPartLocks::Close()
{
    if (m_objPanel)
        m_objPanel->SetActive(false);
}

void UIPartLocks::OnClickPart(int index)
{
    if (index < 0 || size_t(index) >= m_parts.size())
        return;
    const PartData* part = m_parts[size_t(index)].get();
    UserManager::SetPartLocked(part, !UserManager::IsPartLocked(part));
    ShowCell(size_t(index));
}

void UIPartLocks::ShowCell(size_t index)
{
    const auto cells = m_childParts.Items();
    if (index >= cells.size() || index >= m_parts.size())
        return;
    // The state is read back from UserManager rather than passed in, so opening and tapping draw a
    // cell the same way.
    const bool locked = UserManager::IsPartLocked(m_parts[index].get());
    for (const char* path : { "On", "Badge" })
        if (Engine::SceneObject* node = cells[index]->Find(path))
            node->SetActive(locked);
}

} // namespace Plume
