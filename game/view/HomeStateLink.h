#pragma once
// The home screen's state as the character view's helpers need it. The home screen
// (game/screens) keeps it current and raises the change; the model locater only listens,
// so the view does not depend on the screens.
#include "lib/core/EventEx.h"

namespace Plume
{

struct HomeStateLink
{
    enum class STATE : int
    {
        HOME = 0,
        BAG = 1,
        SHOP = 2,
        WARDROBE = 3,
    };

    /// The current state (HOME until a home screen says otherwise).
    static inline STATE state { STATE::HOME };
    static inline Vireo::EventEx::On<STATE> onChangedState;

    /// Stores the state and raises the change when it differs.
    static void Set(STATE newState)
    {
        if (newState == state)
            return;
        state = newState;
        if (!onChangedState.IsEmpty())
            onChangedState.Invoke(newState);
    }
};

} // namespace Plume
