/*
 * Passes the two button clicks on to the user manager and keeps the lock picture in step with the
 * part open in the inventory. No lock state is held here: ShowLock reads it back from the manager
 * on every frame, so a lock changed elsewhere shows without an event.
 */
#include "game/screens/UISurpriseButtons.h"

#include "game/screens/UIPartLocks.h"
#include "game/state/UserManager.h"

namespace Plume
{

void UISurpriseButtons::Describe(Engine::TypeBuilder<UISurpriseButtons>& type)
{
    type.Name("Plume.UISurpriseButtons")
        .Field("m_inventory", &UISurpriseButtons::m_inventory)
        .Field("m_imgLock", &UISurpriseButtons::m_imgLock)
        .Field("m_spriteLocked", &UISurpriseButtons::m_spriteLocked)
        .Field("m_spriteUnlocked", &UISurpriseButtons::m_spriteUnlocked)
        .Field("m_locks", &UISurpriseButtons::m_locks)
        .Operation("OnClickSurprise", &UISurpriseButtons::OnClickSurprise)
        .Operation("OnClickLock", &UISurpriseButtons::OnClickLock);
}

void UISurpriseButtons::OnClickSurprise()
{
    // The inventory is told of a change only when the request returns true.
    if (UserManager::RequestSurpriseCharacter())
        if (UIInventory* inventory = m_inventory.Get())
            inventory->OnChangedBagItem();
}

void UISurpriseButtons::OnClickLock()
{
    // With a panel, the click ends here; the single-part toggle below is the fallback without one.
    if (UIPartLocks* locks = m_locks.Get())
    {
        locks->OnToggle();
        return;
    }
    UIInventory* inventory = m_inventory.Get();
    const PartData* part = inventory ? inventory->m_selectedPart.get() : nullptr;
    if (!part)
        return;
    UserManager::SetPartLocked(part, !UserManager::IsPartLocked(part));
    ShowLock();
}

void UISurpriseButtons::ShowLock()
{
    UIInventory* inventory = m_inventory.Get();
    Engine::UIImage* image = m_imgLock.Get();
    if (!inventory || !image)
        return;
    const bool locked = UserManager::IsPartLocked(inventory->m_selectedPart.get());
    const auto& sprite = locked ? m_spriteLocked : m_spriteUnlocked;
    // Runs every frame, so it assigns only on a difference; without a sprite the old picture
    // stays.
    if (sprite && image->m_sprite != sprite)
        image->m_sprite = sprite;
}

} // namespace Plume
