/*
 * Reports four first-session steps to GameFunnel by listening to the services, the home screen's
 * state and two user manager events. StartStep builds the handlers and subscribes them;
 * DestructionStep takes the same handlers off again.
 */
#include "game/screens/FunnelTracker.h"

#include "game/state/UserManager.h"
#include "lib/services/ServiceManager.h"

using Vireo::ServiceManager;

namespace Plume
{

void FunnelTracker::Describe(Engine::TypeBuilder<FunnelTracker>& type) { type.Name("Plume.FunnelTracker"); }

void FunnelTracker::StartStep()
{
    // Comes before the subscriptions, so no handler can reach a step that is not registered yet.
    GameFunnel::RegisterSteps();
    m_onServices = Vireo::EventEx::On<bool>(this, [](bool up) {
        if (up)
            GameFunnel::Reach(FUNNEL_STEP::FIRST_START);
    });
    m_onState = Vireo::EventEx::On<UIHome::STATE>(this, [](UIHome::STATE state) {
        if (state == UIHome::STATE::BAG)
            GameFunnel::Reach(FUNNEL_STEP::FIRST_BAG);
    });
    // Runs at each equip, not just the first: repeats are not filtered here, and the purchase
    // handler below works the same way.
    m_onEquipped = Vireo::EventEx::On<EquipData>(this, [](EquipData) { GameFunnel::Reach(FUNNEL_STEP::FIRST_EQUIP); });
    m_onPurchased = Vireo::EventEx::On<int>(this, [](int) { GameFunnel::Reach(FUNNEL_STEP::FIRST_PURCHASE); });
    Vireo::EventEx::Combine(UserManager::onEquippedModel, m_onEquipped);
    Vireo::EventEx::Combine(UserManager::onPurchasedRandomShopSlot, m_onPurchased);
    Vireo::EventEx::Combine(UIHome::onChangedState, m_onState);
    ServiceManager::isInitialized.AddObserver(m_onServices, true);
    m_subscribed = true;
}

void FunnelTracker::DestructionStep()
{
    // Without a completed StartStep there is nothing to remove.
    if (!m_subscribed)
        return;
    Vireo::EventEx::Remove(UserManager::onEquippedModel, m_onEquipped);
    Vireo::EventEx::Remove(UserManager::onPurchasedRandomShopSlot, m_onPurchased);
    Vireo::EventEx::Remove(UIHome::onChangedState, m_onState);
    ServiceManager::isInitialized.DelObserver(m_onServices);
    m_subscribed = false;
}

} // namespace Plume
