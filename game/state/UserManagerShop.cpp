// The user manager's random shop: the draw, reservations and the purchases, on the player's
// RandomShop.
#include "game/state/UserManager.h"
#include "game/state/ModelTemplateTraits.h"
#include "game/state/PlayerState.h"
#include "lib/core/DebugEmpty.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"

namespace Plume
{

using Vireo::DebugEmpty;

namespace
{

// Looked up through PlayerState::Current() on each call, so the functions below keep no reference
// to a shop from one call to the next.
RandomShop& Shop() { return PlayerState::Current().shop; }

// Also raised when a purchase drops a reservation, so the id tells a listener that the state of
// this item changed, not which way; IsReservedPartItem or IsReservedShopItem gives the present
// state.
void AnnounceReservation(int id)
{
    if (!UserManager::onReserveRandomShopItem.IsEmpty())
        UserManager::onReserveRandomShopItem.Invoke(id);
}

void AnnouncePurchase(int slot)
{
    if (!UserManager::onPurchasedRandomShopSlot.IsEmpty())
        UserManager::onPurchasedRandomShopSlot.Invoke(slot);
}

} // namespace

std::filesystem::path UserManager::szReserveSavePath() { return RandomShop::ReservePath(); }

const ShopReservations& UserManager::dicReservedShopIDs() { return Shop().reservations(); }

float UserManager::shopRefreshTime() { return Shop().refreshTime(); }

const std::optional<std::vector<ShopRandomItem>>& UserManager::listRandomShopIDs() { return Shop().offer(); }

// Every path returns the shop's present offer, so the result alone does not tell whether a new one
// was drawn; onRefreshRandomShopList is raised only after a draw.
const std::optional<std::vector<ShopRandomItem>>& UserManager::RefreshRandomShopList(int iCount, bool bForceRefresh)
{
    PlayerState& state = State();
    // A draw needs the parts catalogue and the loaded player data. Until both are there even
    // bForceRefresh changes nothing.
    if (!state.characterParts || !state.isCloudLoaded)
        return state.shop.offer();
    if (!state.shop.IsDue(Engine::GetClock().RealtimeSinceStartup(), bForceRefresh))
        return state.shop.offer();
    const std::vector<ShopRandomItem>& offer =
        state.shop.Draw(iCount, *state.characterParts, Engine::GetClock().RealtimeSinceStartup());
    if (!onRefreshRandomShopList.IsEmpty())
        onRefreshRandomShopList.Invoke(offer);
    return state.shop.offer();
}

// The two rates are cumulative bounds on one drawn number, so they must be tested in rising order.
// Were they 0.1 and 0.3, a value of 0.05 would give DYE, 0.25 GIFT and 0.8 NONE.
ShopItem::TYPE UserManager::PickRandomShopItem(bool bExistNone)
{
    // Without a NONE outcome the draw itself stops at SHOP_TOTAL_ETC_RATE, so the last return is
    // not reached and the two kinds keep their relative chances.
    float v = bExistNone ? Engine::GetRandom().Value() : Engine::GetRandom().Range(0.0f, SHOP_TOTAL_ETC_RATE);
    if (v <= SHOP_DYE_RATE)
        return ShopItem::TYPE::DYE;
    if (v <= SHOP_TOTAL_ETC_RATE)
        return ShopItem::TYPE::GIFT;
    return ShopItem::TYPE::NONE;
}

int UserManager::IndexRandomShopID(int iID) { return Shop().IndexOf(iID); }

bool UserManager::ReserveShopItem(int iSlot)
{
    std::optional<ShopRandomItem> item = Shop().ToggleReservation(iSlot, true);
    if (!item)
        return false;
    AnnounceReservation(item->m_iID);
    return true;
}

// Works by model id where ReserveShopItem works by slot: the id is first turned into its slot, and
// the event carries the id that was asked for.
bool UserManager::ReservePartItem(int uniqueID)
{
    if (!Shop().ToggleReservation(IndexRandomShopID(uniqueID), false))
        return false;
    AnnounceReservation(uniqueID);
    return true;
}

bool UserManager::IsReservedShopItem(int iSlot) { return Shop().IsReservedSlot(iSlot); }

bool UserManager::IsReservedPartItem(int uniqueID) { return Shop().IsReservedModel(uniqueID); }

bool UserManager::IsSlotPurchased(int iSlot) { return Shop().IsBought(iSlot); }

// Buys a model that is on offer. The bag comes first because it can refuse; only then is the slot
// marked sold and its reservation dropped. The events come after the change they report, so a
// listener that asks the shop sees the new state.
bool UserManager::PurchasePartItem(int uniqueID, int iDyeIndex)
{
    int slot = IndexRandomShopID(uniqueID);
    if (slot == -1)
    {
        DebugEmpty::LogFormat("PurchasePartItem({0}) is failed. not exist item in shop list.", uniqueID);
        return false;
    }
    // A refusal here leaves the slot unsold and its reservation in place.
    if (!AddBagItem(uniqueID, iDyeIndex))
        return false;
    Shop().MarkBought(slot);
    if (Shop().DropReservation(slot))
        AnnounceReservation(uniqueID);
    AnnouncePurchase(slot);
    return true;
}

bool UserManager::PurchaseLookItem(int uniqueID, int iDyeIndex)
{
    PartModelPtr model = characterParts() ? characterParts()->GetModelData(uniqueID) : nullptr;
    if (!model || !isCloudLoaded())
        return false;
    // Refused before anything is paid, so a model already in the bag is not charged for again.
    if (IsInBag(uniqueID))
    {
        DebugEmpty::LogFormat("PurchaseLookItem({0}) is failed. already exist item", uniqueID);
        return false;
    }
    // An index outside the model's dye sets becomes -1 instead of failing the purchase: with three
    // sets, 0 to 2 pass and 3 turns into -1.
    const ModelTemplateTraits* traits = model->templateTraits();
    if (iDyeIndex < 0 || !traits || iDyeIndex >= static_cast<int>(traits->dyeColors().size()))
        iDyeIndex = -1;
    // Paid as the shop's purchases are (the bag's one spend, refused above the gems); a model on
    // offer right now is bought through its slot, so the shop marks it sold.
    if (IndexRandomShopID(uniqueID) >= 0)
        return PurchasePartItem(uniqueID, iDyeIndex);
    return AddBagItem(uniqueID, iDyeIndex);
}

// Buys a gift box or a dye item from a slot. All checks come before the goods, the goods before
// the payment, and the payment before the save, so a refusal at any check costs no gems.
bool UserManager::PurchaseShopItem(int iSlot, int iPrice)
{
    if (IsSlotPurchased(iSlot))
    {
        DebugEmpty::LogFormat("PurchaseShopItem({0}) is failed. already purchased slot.", iSlot);
        return false;
    }
    std::optional<ShopRandomItem> item = Shop().ItemAt(iSlot);
    if (!item)
        return false;
    int id = item->m_iID;
    // Checked ahead of the goods because SpendUserGem runs only after they are given, and its
    // result is not looked at there.
    if (!CanAffordGem(iPrice))
    {
        DebugEmpty::LogFormat("PurchaseShopItem({0}) is failed. {1} gems do not pay a price of {2}", iSlot, userGem().Value(), iPrice);
        return false;
    }
    // The id bounds are tested in rising order: up to SHOP_LIST_GIFT_ID is a gift box, above that
    // and up to SHOP_LIST_DYE_ID a dye item. Any higher id is refused without a charge. A gift box
    // with no opener set, or whose opener returns false, ends the purchase unpaid.
    if (id <= SHOP_LIST_GIFT_ID)
    {
        if (!s_openGiftBox || !s_openGiftBox())
            return false;
    }
    else if (id <= SHOP_LIST_DYE_ID)
        State().wallet.AddDye(1);
    else
        return false;
    SpendUserGem(iPrice);
    // On the device by the end of this frame, as every purchase: a gift box opened above has
    // already saved what it gave, and must not leave its price unpaid on disk.
    SaveLocalDevice();
    Shop().MarkBought(iSlot);
    if (Shop().DropReservation(iSlot))
        AnnounceReservation(id);
    AnnouncePurchase(iSlot);
    return true;
}

} // namespace Plume
