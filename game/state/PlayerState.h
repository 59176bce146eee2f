#pragma once
// Everything that belongs to the player, in one place: the user manager's operations work on
// the current one, and a test starts from a fresh one (Reset) as a new process would.
#include "game/state/CharacterHistory.h"
#include "game/state/CharacterParts.h"
#include "game/state/CharacterSlots.h"
#include "game/state/RandomShop.h"
#include "game/state/StoreSync.h"
#include "game/state/UserBag.h"
#include "game/state/UserWallet.h"

namespace Plume
{

class PlayerState
{
public:
    static PlayerState& Current();
    /// Replaces the current state with a fresh one.
    static void Reset();

    CharacterPartsPtr characterParts;
    /// The user data have been loaded at least once (from the device or the cloud).
    bool isCloudLoaded { false };
    /// The chosen skin; -1 until read from the preferences.
    int skinIndex { -1 };
    UserWallet wallet;
    UserBag bag;
    CharacterSlots slots;
    RandomShop shop;
    StoreSync store;

    // The working character's undo history.
    CharacterHistory history;
    bool historyReady { false };
    /// Frames in which a shown step may still settle (the view re-saves what it was given).
    int historySettle { 0 };
};

} // namespace Plume
