#pragma once
// The player's wallet: gems, dye items and the popup-check number. Counts never go below zero
// and a purchase pays only what the balance covers.
#include "lib/storage/ObTypes.h"

#include <memory>

namespace Plume
{

class UserWallet
{
public:
    Vireo::ObEncInt& gem() { return *m_gem; }
    Vireo::ObEncInt& dye() { return *m_dye; }
    Vireo::ObEncInt& popupCheckNo() { return *m_popupCheckNo; }

    /// Sets the gem count; a negative amount is stored as 0 and logged.
    void SetGem(int amount);
    /// The gem count plus `amount`, saturating at the int range, then as SetGem.
    void AddGem(int amount);
    /// As SetGem, for dye items.
    void SetDye(int amount);
    void AddDye(int amount);
    /// Whether the balance covers `price` (a negative price is never affordable).
    bool CanAffordGem(int price);
    /// Takes `price` gems off the balance; refuses (false, nothing changes) a price above the
    /// balance or below 0.
    bool SpendGem(int price);
    /// Takes one dye item; false (nothing changes) when there is none.
    bool SpendDye();

private:
    // Kept apart from the wallet object so observers hold on to the same values for its life.
    std::unique_ptr<Vireo::ObEncInt> m_gem { std::make_unique<Vireo::ObEncInt>(0) };
    std::unique_ptr<Vireo::ObEncInt> m_dye { std::make_unique<Vireo::ObEncInt>(0) };
    std::unique_ptr<Vireo::ObEncInt> m_popupCheckNo { std::make_unique<Vireo::ObEncInt>(0) };
};

} // namespace Plume
