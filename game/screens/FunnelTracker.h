#pragma once
// The first session's funnel steps that the home scene sees happen.
#include "game/screens/UIHome.h"
#include "game/state/EquipData.h"
#include "game/state/GameFunnel.h"
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace Plume
{

/// Follows the services, the home screen and the user manager for the funnel's steps (start,
/// bag, equip, purchase); the saved slot is reported by the user manager itself.
class FunnelTracker : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<FunnelTracker>& type);

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    Vireo::EventEx::On<bool> m_onServices;
    Vireo::EventEx::On<UIHome::STATE> m_onState;
    Vireo::EventEx::On<EquipData> m_onEquipped;
    Vireo::EventEx::On<int> m_onPurchased;
    bool m_subscribed { false };
};

} // namespace Plume
