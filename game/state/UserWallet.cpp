/*
 * Changes the gem and dye balances through the values the wallet owns. The setters turn a negative
 * amount into 0; the adders saturate first and then use the setters, so a large sum cannot wrap
 * around. The spenders check the balance before they write.
 */
#include "game/state/UserWallet.h"

#include "lib/core/DebugEmpty.h"
#include "lib/core/IntExtensions.h"

namespace Plume
{

using Vireo::DebugEmpty;

namespace
{

int NotBelowZero(int amount, const char* what)
{
    if (amount >= 0)
        return amount;
    DebugEmpty::LogWarningFormat("{0} cannot go below zero ({1} asked); it is set to 0", what, amount);
    return 0;
}

} // namespace

void UserWallet::SetGem(int amount) { gem().Value(NotBelowZero(amount, "The gem count")); }

// `amount` may be negative: 3 gems plus -5 gives -2, which SetGem stores as 0.
void UserWallet::AddGem(int amount) { SetGem(Vireo::IntExtensions::SaturatingAdd(gem().Value(), amount)); }

void UserWallet::SetDye(int amount) { dye().Value(NotBelowZero(amount, "The dye-item count")); }

void UserWallet::AddDye(int amount) { SetDye(Vireo::IntExtensions::SaturatingAdd(dye().Value(), amount)); }

bool UserWallet::CanAffordGem(int price) { return price >= 0 && gem().Value() >= price; }

bool UserWallet::SpendGem(int price)
{
    if (!CanAffordGem(price))
    {
        DebugEmpty::LogFormat("SpendUserGem({0}) is refused: the balance is {1}", price, gem().Value());
        return false;
    }
    gem().Value(gem().Value() - price);
    return true;
}

bool UserWallet::SpendDye()
{
    if (dye().Value() <= 0)
        return false;
    dye().Value(dye().Value() - 1);
    return true;
}

} // namespace Plume
