#pragma once
// The steps of a player's first session, logged once per installation through the analytics
// funnel: the game starts, the bag is opened, a model is equipped, a model is bought, a character
// is saved to a slot. Reaching a later step logs the skipped ones too (the funnel's rule).

namespace Plume
{

enum class FUNNEL_STEP
{
    FIRST_START = 1,
    FIRST_BAG = 2,
    FIRST_EQUIP = 3,
    FIRST_PURCHASE = 4,
    FIRST_SAVED_SLOT = 5,
};

struct GameFunnel
{
    /// Registers the steps once (their event names "Funnel_1_FirstStart", ...).
    static void RegisterSteps();
    /// Logs the step (and the ones before it not logged yet); nothing before the services started.
    static void Reach(FUNNEL_STEP step);
};

} // namespace Plume
