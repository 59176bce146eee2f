/*
 * Fills the analytics funnel's step table on first use and logs the step a player reaches, so no
 * caller has to register beforehand.
 */
#include "game/state/GameFunnel.h"

#include "lib/services/ServiceManager.h"

using Vireo::ServiceManager;

namespace Plume
{

void GameFunnel::RegisterSteps()
{
    // The shared table serves as the once-flag: when it already holds steps, AddSteps is not
    // called a second time.
    if (!ServiceManager::Funnel::s_stepInfos.empty())
        return;
    ServiceManager::Funnel::AddSteps<FUNNEL_STEP>({ { FUNNEL_STEP::FIRST_START, "Funnel_1_FirstStart" },
                                                    { FUNNEL_STEP::FIRST_BAG, "Funnel_2_FirstBag" },
                                                    { FUNNEL_STEP::FIRST_EQUIP, "Funnel_3_FirstEquip" },
                                                    { FUNNEL_STEP::FIRST_PURCHASE, "Funnel_4_FirstPurchase" },
                                                    { FUNNEL_STEP::FIRST_SAVED_SLOT, "Funnel_5_FirstSavedSlot" } });
}

void GameFunnel::Reach(FUNNEL_STEP step)
{
    RegisterSteps();
    ServiceManager::Funnel::LogStep(step);
}

} // namespace Plume
