/*
 * Runs the shop sheet: it lists the user manager's random offer as cells, tries the chosen one on
 * the character, and buys, reserves or re-draws. The selected slot index ties this together: a
 * cell hands its index to OnClickItem, which reloads the character and applies the model, and the
 * view's load event delivers the part that OnClickPurchase reads price and dye from. A purchase
 * passes a gem check and a confirmation popup before the user manager carries it out, and the
 * manager's events then update cells and buttons. An offer past its refresh time is re-drawn on
 * listing or in FrameStep. Offer and slot handlers last from enable to disable, the others from
 * start to destruction.
 */
#include "game/screens/UIShop.h"

#include "game/screens/PreviewSprite.h"
#include "game/screens/UIDyeMenu.h"
#include "game/state/UserManager.h"
#include "game/view/ObjectPart.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Plume
{

namespace
{
// These ids stand for no catalogue part. The offer list picks its special cells by a negative id
// instead, so a new special id has to be negative and be added here as well.
bool IsSpecialShopID(int iID)
{
    return iID == UserManager::SHOP_LIST_DYE_ID || iID == UserManager::SHOP_LIST_GIFT_ID ||
           iID == UserManager::SHOP_LIST_EMPTY_ID;
}

// Null when there is no offer, when nothing is selected (-1) or when the index is past the end.
// The pointer leads into the manager's own list, so it must not be kept across a re-draw.
const ShopRandomItem* OfferSlot(int iSlot)
{
    const auto& offer = UserManager::listRandomShopIDs();
    if (!offer || iSlot < 0 || iSlot >= int(offer->size()))
        return nullptr;
    return &(*offer)[size_t(iSlot)];
}

// shopRefreshTime() is compared with this clock, so it has to be a moment on the same scale, not a
// duration.
float RealTime() { return Engine::GetClock().RealtimeSinceStartup(); }
} // namespace

// Rounds up, so 00:00 appears only once the time is up: 0.4 gives "00:01" and 59.3 gives "01:00".
// 3725.2 becomes 3726, which is 1 hour, 3726 / 60 % 60 = 2 minutes and 6 seconds, "1:02:06".
// Negative time counts as zero.
std::string FormatRefreshCountdown(float secondsLeft)
{
    // Read as a time: minutes and seconds, hours in front past the hour.
    const long long whole = static_cast<long long>(std::ceil(std::max(0.0f, secondsLeft)));
    const long long hours = whole / 3600, minutes = whole / 60 % 60, seconds = whole % 60;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", hours, minutes, seconds);
    else
        std::snprintf(text, sizeof text, "%02lld:%02lld", minutes, seconds);
    return text;
}

// ---- panel handle ----

void UIHndShop::Initialize(std::function<void()> onClickPurchase, std::function<void()> onClickReserve,
                           std::function<void()> onClickRefresh)
{
    ReplaceClickListeners(m_btnPurchase.Get(), std::move(onClickPurchase));
    ReplaceClickListeners(m_btnReserve.Get(), std::move(onClickReserve));
    ReplaceClickListeners(m_btnRefresh.Get(), std::move(onClickRefresh));
}

void UIHndShop::ShowShop(bool bShow)
{
    if (m_objShop)
        m_objShop->SetActive(bShow);
}

// With no shop object set, the shop counts as opened.
bool UIHndShop::IsShopOpened() const { return !m_objShop || m_objShop->IsActiveSelf(); }

// m_fRefreshTime is the moment of the next re-draw, not the time left. With 500 stored and the
// clock at 440.5, 59.5 seconds remain and "01:00" is shown.
void UIHndShop::UpdateRefreshTime()
{
    if (m_txtRefreshTime)
        m_txtRefreshTime->SetText(FormatRefreshCountdown(m_fRefreshTime - RealTime()));
}

void UIHndShop::SetGem(int iGem)
{
    if (m_txtGem)
        m_txtGem->SetText(std::to_string(iGem));
}

void UIHndShop::ShowRefreshNotice()
{
    if (m_objRefreshNotice)
    {
        // Off first, so its appearing animation plays again.
        m_objRefreshNotice->SetActive(false);
        m_objRefreshNotice->SetActive(true);
    }
}

// Buying and reserving both need a selected slot, so their buttons come and go together; the
// refresh button is not touched.
void UIHndShop::ShowActionButton(bool bShow)
{
    if (m_btnPurchase)
        m_btnPurchase->GetSceneObject()->SetActive(bShow);
    if (m_btnReserve)
        m_btnReserve->GetSceneObject()->SetActive(bShow);
}

void UIHndShop::Describe(Engine::RecordBuilder<UIHndShop>& record)
{
    record.Field("m_objShop", &UIHndShop::m_objShop)
        .Field("m_btnHome", &UIHndShop::m_btnHome)
        .Field("m_btnPurchase", &UIHndShop::m_btnPurchase)
        .Field("m_btnReserve", &UIHndShop::m_btnReserve)
        .Field("m_btnRefresh", &UIHndShop::m_btnRefresh)
        .Field("m_txtRefreshTime", &UIHndShop::m_txtRefreshTime)
        .Field("m_objRefreshNotice", &UIHndShop::m_objRefreshNotice)
        .Field("m_txtGem", &UIHndShop::m_txtGem);
}

// ---- the offer list ----

void UIHandleInventoryItems::ListShopItems(const CharacterPartsPtr& partsDB, const std::vector<ShopRandomItem>* listModels,
                                           const Vireo::EventEx::On<int>& onSelected)
{
    if (!m_rootItems.m_root)
        return;
    // The old cells go before the catalogue and offer are checked, so missing data leaves an empty
    // list instead of cells from an earlier offer.
    ClearPartItems();
    if (!partsDB || !listModels)
        return;
    // Each cell receives its index in the offer, not its position among the cells. If slot 1 of
    // four has left the catalogue, three cells appear with the indices 0, 2 and 3, and OfferSlot
    // still finds the right entry for each.
    for (size_t i = 0; i < listModels->size(); ++i)
    {
        const ShopRandomItem& slot = (*listModels)[i];
        // A negative id has no model to look up, so it gets the special cell template, which sets
        // its own look, price and marks.
        if (slot.m_iID < 0)
        {
            Engine::SceneObject* cell = m_rootItems.Add(m_templateEtcItem.Get());
            if (auto* item = cell ? cell->GetComponent<UIInventoryShopItem>() : nullptr)
                item->Initialize(slot.m_iID, int(i), onSelected);
            continue;
        }
        // A model that left the catalogue gets no cell; the others keep their slot index.
        PartModelPtr model = partsDB->GetModelData(slot.m_iID);
        if (!model)
            continue;
        Engine::SceneObject* cell = m_rootItems.Add();
        auto* item = cell ? cell->GetComponent<UIInventoryPartItem>() : nullptr;
        if (!item)
            continue;
        item->Initialize(model, int(i), slot.m_iOption, onSelected);
        // A part counts as taken when the bag holds it, however it got there; a special cell goes
        // by whether its slot was purchased.
        item->SetDisable(UserManager::IsInBag(model->uniqueID()));
        item->ShowPrice(true);
    }
}

// ---- special cells ----

void UIInventoryShopItem::Initialize(int iID, int newSlot, const Vireo::EventEx::On<int>& onSelect)
{
    // The look is chosen by the type behind the id, while reservation and purchase are looked up
    // by slot, since the same special id may fill more than one slot.
    m_iID = iID;
    m_onSelect = onSelect;
    Initialize(ShopItem::GetTypeToId(iID), newSlot);
    SetReserve(UserManager::IsReservedShopItem(newSlot));
    SetDisable(UserManager::IsSlotPurchased(newSlot));
}

void UIInventoryShopItem::Initialize(ShopItem::TYPE eType, int newSlot)
{
    m_iSlot = newSlot;
    // Every entry is visited so that the objects of the other types are hidden too. When several
    // entries share the type, the last one supplies name and price.
    for (const ShopItem& item : m_arrItems)
    {
        item.ShowObject(item.type() == eType);
        if (item.type() == eType)
            m_shopItem = item;
    }
    if (m_txtPrice)
        m_txtPrice->SetText(std::to_string(m_shopItem.price()));
}

void UIInventoryShopItem::SetDisable(bool bDisable)
{
    if (m_objDisable)
        m_objDisable->SetActive(bDisable);
}

void UIInventoryShopItem::SetReserve(bool bReserve)
{
    if (m_objReserve)
        m_objReserve->SetActive(bReserve);
}

// When the choice moves to another cell, the one switched off reports nothing; the cell switched
// on tells the shop.
void UIInventoryShopItem::OnToggle(bool isOn)
{
    if (!isOn)
        return;
    if (!m_onSelect.IsEmpty())
        m_onSelect.Invoke(m_iSlot);
    // Set after the callback, so whatever runs inside it, such as the gift slot's event, still
    // sees the item chosen before. OnClickPurchase reads this value later, for the dye slot's
    // price and name.
    UIShop::selectedShopItem = m_shopItem;
}

// The argument is ignored and each cell asks about its own slot, so a cell whose reservation has
// ended clears its mark as well.
void UIInventoryShopItem::OnReserveRandomShopItem(int) { SetReserve(UserManager::IsReservedShopItem(m_iSlot)); }

void UIInventoryShopItem::OnPurchasedShopSlot(int iSlot)
{
    if (iSlot == m_iSlot)
        SetDisable(true);
}

void UIInventoryShopItem::StartStep()
{
    // The handlers are kept as members so that DestructionStep can remove the same ones from the
    // manager's events.
    m_reserveHandler = Vireo::EventEx::On<int>(this, &UIInventoryShopItem::OnReserveRandomShopItem);
    m_purchaseHandler = Vireo::EventEx::On<int>(this, &UIInventoryShopItem::OnPurchasedShopSlot);
    Vireo::EventEx::Combine(UserManager::onReserveRandomShopItem, m_reserveHandler);
    Vireo::EventEx::Combine(UserManager::onPurchasedRandomShopSlot, m_purchaseHandler);
    // What changed between Initialize and now was raised before this cell listened.
    if (m_iSlot >= 0)
    {
        SetReserve(UserManager::IsReservedShopItem(m_iSlot));
        SetDisable(UserManager::IsSlotPurchased(m_iSlot));
    }
    if (Engine::Toggle* toggle = m_toggle.Get())
    {
        // The listener is not removed in DestructionStep, so it holds a weak reference: a call
        // after the cell is gone does nothing.
        Engine::Weak<UIInventoryShopItem> self(this);
        m_toggleListener = toggle->AddListener([self](bool isOn) {
            if (self)
                self->OnToggle(isOn);
        });
        // The group may be null, in which case the toggle is left ungrouped.
        toggle->m_group = ShopAndBagToggleGroup();
        if (toggle->m_group)
            toggle->m_group->Register(*toggle);
    }
}

// The manager's events outlive the cells, which are replaced on each listing. A handler left
// behind would be called for a destroyed cell.
void UIInventoryShopItem::DestructionStep()
{
    Vireo::EventEx::Remove(UserManager::onReserveRandomShopItem, m_reserveHandler);
    Vireo::EventEx::Remove(UserManager::onPurchasedRandomShopSlot, m_purchaseHandler);
}

void UIInventoryShopItem::Describe(Engine::TypeBuilder<UIInventoryShopItem>& type)
{
    type.Name("Plume.UIInventoryShopItem")
        .Field("m_arrItems", &UIInventoryShopItem::m_arrItems)
        .Field("m_objDisable", &UIInventoryShopItem::m_objDisable)
        .Field("m_objReserve", &UIInventoryShopItem::m_objReserve)
        .Field("m_toggle", &UIInventoryShopItem::m_toggle)
        .Field("m_txtPrice", &UIInventoryShopItem::m_txtPrice);
}

// ---- the shop ----

void UIShop::Initialize(UIHome::STATE newState) { OnChangedUIState(newState); }

void UIShop::ShowPreviewMarker()
{
    if (m_objPreviewOnCharacter)
        m_objPreviewOnCharacter->SetActive(m_bPreviewOnCharcterView);
}

// Leaving the shop only hides the sheet. Entering it resets the preview mode to on and ends with
// nothing selected.
void UIShop::OnChangedUIState(UIHome::STATE newState)
{
    if (newState != UIHome::STATE::SHOP)
    {
        m_uiHandle.ShowShop(false);
        return;
    }
    m_bPreviewOnCharcterView = true;
    ShowPreviewMarker();
    OnClickItem(m_iSelectedSlot);
    // -1 finds no offer slot, so the call reloads the character, forgets the selected part and
    // hides the buy and reserve buttons.
    OnClickItem(-1);
    // The whole figure above the sheet until an item is chosen.
    if (ScreenCharacterView* view = m_view.Get())
        view->FrameForDressing(nullptr, m_rtSheet.Get());
    m_uiHandle.ShowShop(true);
    ListShopItems();
}

void UIShop::ListShopItems()
{
    // Returning without listing relies on OnRefreshShopItem being subscribed, which holds between
    // EnableStep and DisableStep.
    if (RealTime() > UserManager::shopRefreshTime())
    {
        // The re-draw's event lists the new offer.
        UserManager::RefreshRandomShopList(m_iShopItemCount, false);
        return;
    }
    const auto& offer = UserManager::listRandomShopIDs();
    // The conditional expression yields a copy, or an empty list when there is no offer, so the
    // cells are built from a list that a re-draw cannot change meanwhile.
    ListShopItems(offer ? *offer : std::vector<ShopRandomItem> {});
}

void UIShop::ListShopItems(const std::vector<ShopRandomItem>& listRandomItems)
{
    // An open purchase question may refer to a slot that the new list no longer holds, so it is
    // closed first.
    m_uiHandlePopup.ClosePopup();
    // OnClickItem is overloaded; the cast picks the version taking a slot index.
    m_uiHandleItems.ListShopItems(UserManager::characterParts(), &listRandomItems,
                                  Vireo::EventEx::On<int>(this, static_cast<void (UIShop::*)(int)>(&UIShop::OnClickItem)));
    m_uiHandle.ShowActionButton(false);
    // The countdown reads the handle's copy, so each listing has to pass on the new deadline.
    m_uiHandle.m_fRefreshTime = UserManager::shopRefreshTime();
}

// The order matters: the dye menu goes off, the character is reloaded without the earlier try-on,
// the selected part is forgotten, and only then may a model be applied, whose load event fills
// m_selectedPartView again.
void UIShop::OnClickItem(int iSlot)
{
    m_iSelectedSlot = iSlot;
    if (UIDyeMenu* dye = m_uiDyeMenu.Get())
        dye->SetEnable(false);
    UserManager::RequestLoadCharacter(m_bPreviewOnCharcterView ? 0 : -1);
    // What the reload announced is not the slot's model.
    m_selectedPartView = {};
    const ShopRandomItem* slot = OfferSlot(iSlot);
    if (!slot)
    {
        m_uiHandle.ShowActionButton(false);
        return;
    }
    const bool purchased = UserManager::IsSlotPurchased(iSlot);
    if (slot->m_iID == UserManager::SHOP_LIST_EMPTY_ID || slot->m_iID == UserManager::SHOP_LIST_GIFT_ID)
    {
        // Nothing to buy here: the empty slot offers nothing; the gift slot opens what its
        // scene calls name (the gift box).
        m_uiHandle.ShowActionButton(false);
        if (slot->m_iID == UserManager::SHOP_LIST_GIFT_ID)
            m_onClickGiftSlot.Raise();
        return;
    }
    // A purchased slot can still be tried on, but its buttons stay hidden.
    m_uiHandle.ShowActionButton(!purchased);
    // Empty and gift slots have returned above, so this stops the dye slot, which has no model to
    // try on.
    if (IsSpecialShopID(slot->m_iID))
        return;
    if (const CharacterPartsPtr& parts = UserManager::characterParts())
        OnClickItem(parts->GetModelData(slot->m_iID), slot->m_iOption, purchased);
}

void UIShop::OnClickItem(const PartModelPtr& modelData, int iDyeIndex, bool argPurchased)
{
    ScreenCharacterView* view = m_view.Get();
    if (!modelData || !view)
        return;
    // The dye menu, switched off by the slot selection, is enabled again only for a part not yet
    // bought.
    if (!argPurchased)
        if (UIDyeMenu* dye = m_uiDyeMenu.Get())
            dye->m_bEnabled = true;
    // A prop or a bubble tried on goes where it would go once bought.
    view->ApplyModel(EquipData(modelData, UserManager::NewObjectPosition(modelData), ""), iDyeIndex);
    view->FrameForDressing(modelData->partData().get(), m_rtSheet.Get());
}

// The dye slot is bought by slot index with the cell's price and name. A part is bought from what
// the character wears at this moment, so a part view that is gone ends the purchase quietly.
void UIShop::OnClickPurchase()
{
    const ShopRandomItem* slot = OfferSlot(m_iSelectedSlot);
    if (!slot)
        return;
    if (slot->m_iID == UserManager::SHOP_LIST_EMPTY_ID || slot->m_iID == UserManager::SHOP_LIST_GIFT_ID)
        return;
    if (IsSpecialShopID(slot->m_iID))
    {
        TryBuyShopItem(selectedShopItem.price(), m_iSelectedSlot, selectedShopItem.name());
        return;
    }
    ScreenPartView* part = m_selectedPartView.Get();
    PartModelPtr model = part ? part->modelData() : nullptr;
    ObjectPart* object = part ? part->objectPart() : nullptr;
    // Only the slot's own model is for sale, whatever part was touched since.
    if (!model || !object || model->uniqueID() != slot->m_iID)
        return;
    // The dye index comes from the part as shown, not from the slot's m_iOption, so a colour
    // changed during the preview is the one bought.
    TryBuyPartItem(model->price(), model->uniqueID(), model->modelName(), object->dyeIndex());
}

// This can be called from the scene at any time, so it checks again that the selected slot is an
// unsold gift.
void UIShop::BuySelectedGiftSlot()
{
    const ShopRandomItem* slot = OfferSlot(m_iSelectedSlot);
    if (!slot || slot->m_iID != UserManager::SHOP_LIST_GIFT_ID || UserManager::IsSlotPurchased(m_iSelectedSlot))
        return;
    // The gift's look and price are the special cell's scene settings.
    ShopItem gift;
    // The template cell is read instead of selectedShopItem, which may still hold the previously
    // chosen item while the gift slot's event runs.
    if (Engine::SceneObject* cell = m_uiHandleItems.m_templateEtcItem.Get())
        if (auto* item = cell->GetComponent<UIInventoryShopItem>())
            for (const ShopItem& entry : item->m_arrItems)
                if (entry.type() == ShopItem::TYPE::GIFT)
                    gift = entry;
    TryBuyShopItem(gift.price(), m_iSelectedSlot, gift.name());
}

// This check only decides which question is shown. The balance can change before the player
// confirms, so the purchase itself returns its own success.
void UIShop::TryBuyPartItem(int iPrice, int uniqueID, const std::string& modelName, int iDyeIndex)
{
    if (UserManager::CanAffordGem(iPrice))
        AskPurchase(uniqueID, modelName, iDyeIndex);
    else
        ScreenLinks::ShowYesNo("YesNo", "NOT_ENOUGH_GEM_TEMPTS_SHOP", {}, {});
}

// iID is the index of the offer slot, not the item's id; it travels on as slotID to
// PurchaseShopItem.
void UIShop::TryBuyShopItem(int iPrice, int iID, const std::string& itemName)
{
    if (UserManager::CanAffordGem(iPrice))
        AskPurchaseShopItem(iID, iPrice, itemName);
    else
        ScreenLinks::ShowYesNo("YesNo", "NOT_ENOUGH_GEM_TEMPTS_SHOP", {}, {});
}

namespace
{
// The search resumes behind the inserted value, so a value containing the mark is not replaced
// again: "{0}" with "{0}x" in "a{0}b" gives "a{0}xb" and goes on at index 5. The mark must not be
// empty, or the loop would not end.
void ReplaceAll(std::string& text, const std::string& mark, const std::string& value)
{
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
        text.replace(at, mark.size(), value);
}
} // namespace

std::string UIShop::ConfirmPurchaseText(const std::string& itemNameKey)
{
    std::string text = ScreenLinks::Localize("CONFIRM_PURCHASE_ITEM_A0");
    ReplaceAll(text, "{0}", ScreenLinks::Localize(itemNameKey));
    return text;
}

// The second line fills in the price and the gems left afterwards: with 50 gems and a price of 12,
// {0} becomes 12 and {1} becomes 38. TryBuyPartItem and TryBuyShopItem check the balance before
// this is reached.
std::string UIShop::ConfirmPurchaseText(const std::string& itemNameKey, int iPrice)
{
    std::string cost = ScreenLinks::Localize("PURCHASE_PRICE_BALANCE_A1");
    ReplaceAll(cost, "{0}", std::to_string(iPrice));
    ReplaceAll(cost, "{1}", std::to_string(UserManager::userGem().Value() - iPrice));
    return ConfirmPurchaseText(itemNameKey) + "\n" + cost;
}

// Both callbacks capture a weak reference, because the question may be answered after the shop is
// destroyed. The purchase and its sound need no shop and still happen; the sparkle and the closing
// of the popup are skipped.
void UIShop::AskPurchase(int uniqueID, const std::string& modelName, int iDyeIndex)
{
    Engine::Weak<UIShop> self(this);
    // The model is looked up again by id for its picture and price; without it the question shows
    // no picture and a price of 0.
    const PartModelPtr model = UserManager::characterParts() ? UserManager::characterParts()->GetModelData(uniqueID) : nullptr;
    if (Engine::UIImage* image = m_imgConfirmItem.Get())
        image->m_sprite = model ? LoadPreviewSprite(*model, "the purchase question shows no picture") : nullptr;
    m_uiHandlePopup.OpenPopup(
        ConfirmPurchaseText(modelName, model ? model->price() : 0),
        [self, uniqueID, iDyeIndex] {
            if (UserManager::PurchasePartItem(uniqueID, iDyeIndex))
            {
                ScreenLinks::PlaySound("purchase");
                if (self)
                    self->PlayPurchaseEffect(true);
            }
            // The popup closes whether or not the purchase succeeded; sound and sparkle belong to
            // success alone.
            if (self)
                self->m_uiHandlePopup.ClosePopup();
        },
        [self] {
            if (self)
                self->m_uiHandlePopup.ClosePopup();
        });
}

// slotID selects the offer slot, and the price shown is the very one handed to PurchaseShopItem.
// The picture is the same for every special item, the gift included.
void UIShop::AskPurchaseShopItem(int slotID, int iPrice, const std::string& modelName)
{
    Engine::Weak<UIShop> self(this);
    if (Engine::UIImage* image = m_imgConfirmItem.Get())
        image->m_sprite = m_spriteConfirmDye;
    m_uiHandlePopup.OpenPopup(
        ConfirmPurchaseText(modelName, iPrice),
        [self, slotID, iPrice] {
            if (UserManager::PurchaseShopItem(slotID, iPrice))
            {
                ScreenLinks::PlaySound("purchase");
                if (self)
                    self->PlayPurchaseEffect(false);
            }
            if (self)
                self->m_uiHandlePopup.ClosePopup();
        },
        [self] {
            if (self)
                self->m_uiHandlePopup.ClosePopup();
        });
}

// If the part view or its object is already gone, a bought model falls back to the buy button as
// well.
void UIShop::PlayPurchaseEffect(bool onModel)
{
    // A bought model sparkles where it shows on the character; a shop item at the buy button.
    const Engine::SceneObject* over = nullptr;
    if (ScreenPartView* part = onModel ? m_selectedPartView.Get() : nullptr)
        if (ObjectPart* object = part->objectPart())
            over = object->GetSceneObject();
    if (!over)
        if (Engine::Button* button = m_uiHandle.m_btnPurchase.Get())
            over = button->GetSceneObject();
    ScreenLinks::PlayEffect(UIEffects::EFFECT::SPARKLE, over);
}

void UIShop::OnClickReserve() { UserManager::ReserveShopItem(m_iSelectedSlot); }

// A re-draw on demand costs one gem. The balance is checked before the question is asked, and
// SpendUserGem in OnConfirmRefresh decides again, since gems may have been spent in between.
void UIShop::OnClickRefresh()
{
    if (!UserManager::CanAffordGem(1))
    {
        ScreenLinks::ShowYesNo("YesNo", "NOT_ENOUGH_GEM_TEMPTS_SHOP", {}, {});
        return;
    }
    Engine::Weak<UIShop> self(this);
    ScreenLinks::ShowYesNo(
        "YesNo", "CONFIRM_REFRESH_SHOP",
        [self] {
            if (self)
                self->OnConfirmRefresh();
        },
        {});
}

void UIShop::OnConfirmRefresh()
{
    if (UserManager::SpendUserGem(1))
    {
        // The spent gem is saved before the new offer is asked for, so the payment does not depend
        // on the re-draw for being stored.
        UserManager::SaveLocalDevice();
        // The true marks the paid re-draw; the two timed calls pass false.
        UserManager::RefreshRandomShopList(m_iShopItemCount, true);
    }
    else
    {
        ScreenLinks::ShowYesNo("YesNo", "NOT_ENOUGH_GEM_TEMPTS_SHOP", {}, {});
    }
}

// The cells are rebuilt in any home state, but the selection is cleared and the notice shown only
// in the shop: OnClickItem reloads the character, which would disturb another screen.
void UIShop::OnRefreshShopItem(std::vector<ShopRandomItem> listRandomItems)
{
    ListShopItems(listRandomItems);
    if (UIHome::state() == UIHome::STATE::SHOP)
    {
        OnClickItem(-1);
        m_uiHandle.ShowRefreshNotice();
    }
}

// A part cell's taken mark is set while listing, so a change in the bag rebuilds the list. That
// also closes an open question and hides the action buttons.
void UIShop::OnChangedBagItems() { ListShopItems(); }

void UIShop::OnChangedUserGem(Vireo::ObEncInt& gem) { m_uiHandle.SetGem(gem.Value()); }

void UIShop::OnPurchasedShopSlot(int iSlot)
{
    m_uiHandle.ShowActionButton(iSlot != m_iSelectedSlot);
    if (iSlot == m_iSelectedSlot)
        if (UIDyeMenu* dye = m_uiDyeMenu.Get())
            dye->SetEnable(false);
}

// The latest part loaded replaces the one before, whichever slot it belongs to, which is why
// OnClickPurchase compares its id with the slot's. A null part leaves the stored one in place.
void UIShop::OnLoadObjectPart(ScreenPartView* partView)
{
    if (partView)
        m_selectedPartView = ScreenRef<ScreenPartView>(partView);
}

// The selected slot stays selected and is tried on again; only the preview mode goes back to on.
void UIShop::ClearPreview()
{
    m_bPreviewOnCharcterView = true;
    ShowPreviewMarker();
    OnClickItem(m_iSelectedSlot);
}

// Tries the selected slot on again in the current mode, where OnClickPreviewMode flips the mode
// first.
void UIShop::ApplyPreviewMode()
{
    ShowPreviewMarker();
    OnClickItem(m_iSelectedSlot);
}

void UIShop::OnClickPreviewMode()
{
    m_bPreviewOnCharcterView = !m_bPreviewOnCharcterView;
    ShowPreviewMarker();
    OnClickItem(m_iSelectedSlot);
}

void UIShop::StartStep()
{
    ReplaceClickListeners(m_uiHandle.m_btnHome.Get(), [] { UIHome::OnClickHome(); });
    Engine::Weak<UIShop> self(this);
    m_uiHandle.Initialize(
        [self] {
            if (self)
                self->OnClickPurchase();
        },
        [self] {
            if (self)
                self->OnClickReserve();
        },
        [self] {
            if (self)
                self->OnClickRefresh();
        });
    m_view = ScreenRef<ScreenCharacterView>(ScreenCharacterView::Of(m_characterView.Get()));
    m_partHandler = Vireo::EventEx::On<ScreenPartView*>(this, &UIShop::OnLoadObjectPart);
    // Subscribed before Initialize, which may already reload the character and apply a part; a
    // later subscription would miss those load events.
    if (ScreenCharacterView* view = m_view.Get())
        Vireo::EventEx::Combine(view->onLoadObjectPart(), m_partHandler);
    // The event reports changes only, so a home screen already in the shop state is taken over by
    // hand here.
    Initialize(UIHome::state());
    m_stateHandler = Vireo::EventEx::On<UIHome::STATE>(this, &UIShop::OnChangedUIState);
    Vireo::EventEx::Combine(UIHome::onChangedState, m_stateHandler);
    m_bagHandler = Vireo::EventEx::On<>(this, &UIShop::OnChangedBagItems);
    Vireo::EventEx::Combine(UserManager::onChangedBagItems, m_bagHandler);
    m_gemHandler = Vireo::ObEncInt::Callback(this, &UIShop::OnChangedUserGem);
    UserManager::userGem().AddObserver(m_gemHandler, true);
}

// A disabled shop does not hear of re-draws or purchases.
void UIShop::EnableStep()
{
    m_refreshHandler = Vireo::EventEx::On<std::vector<ShopRandomItem>>(this, &UIShop::OnRefreshShopItem);
    m_slotHandler = Vireo::EventEx::On<int>(this, &UIShop::OnPurchasedShopSlot);
    Vireo::EventEx::Combine(UserManager::onRefreshRandomShopList, m_refreshHandler);
    Vireo::EventEx::Combine(UserManager::onPurchasedRandomShopSlot, m_slotHandler);
}

void UIShop::FrameStep()
{
    m_uiHandle.UpdateRefreshTime();
    // RefreshRandomShopList has to move shopRefreshTime() forward; otherwise the offer would be
    // drawn again on every frame.
    if (RealTime() > UserManager::shopRefreshTime())
        UserManager::RefreshRandomShopList(m_iShopItemCount, false);
}

void UIShop::DisableStep()
{
    Vireo::EventEx::Remove(UserManager::onRefreshRandomShopList, m_refreshHandler);
    Vireo::EventEx::Remove(UserManager::onPurchasedRandomShopSlot, m_slotHandler);
}

// The view may be destroyed before the shop and is checked first. The remaining sources are
// reached through static members and outlive the shop, so their handlers must go.
void UIShop::DestructionStep()
{
    if (ScreenCharacterView* view = m_view.Get())
        Vireo::EventEx::Remove(view->onLoadObjectPart(), m_partHandler);
    Vireo::EventEx::Remove(UIHome::onChangedState, m_stateHandler);
    Vireo::EventEx::Remove(UserManager::onChangedBagItems, m_bagHandler);
    UserManager::userGem().DelObserver(m_gemHandler);
}

void UIShop::Describe(Engine::TypeBuilder<UIShop>& type)
{
    type.Name("Plume.UIShop")
        .Field("m_uiHandle", &UIShop::m_uiHandle)
        .Field("m_uiHandleItems", &UIShop::m_uiHandleItems)
        .Field("m_uiHandlePopup", &UIShop::m_uiHandlePopup)
        .Field("m_characterView", &UIShop::m_characterView)
        .Field("m_rtSheet", &UIShop::m_rtSheet)
        .Field("m_uiDyeMenu", &UIShop::m_uiDyeMenu)
        .Field("m_onClickGiftSlot", &UIShop::m_onClickGiftSlot)
        .Field("m_iShopItemCount", &UIShop::m_iShopItemCount)
        .Field("m_objPreviewOnCharacter", &UIShop::m_objPreviewOnCharacter)
        .Field("m_imgConfirmItem", &UIShop::m_imgConfirmItem)
        .Field("m_spriteConfirmDye", &UIShop::m_spriteConfirmDye)
        .Operation("OnClickPreviewMode", &UIShop::OnClickPreviewMode)
        .Operation("BuySelectedGiftSlot", &UIShop::BuySelectedGiftSlot)
        .Operation("ApplyPreviewMode", &UIShop::ApplyPreviewMode)
        .Operation("ClearPreview", &UIShop::ClearPreview)
        .Operation("OnClickPurchase", &UIShop::OnClickPurchase)
        .Operation("OnClickReserve", &UIShop::OnClickReserve)
        .Operation("OnClickRefresh", &UIShop::OnClickRefresh);
    // Static members such as selectedShopItem outlive any single shop, so class state is reset
    // through an engine hook and not in DestructionStep.
    Engine::AddResetHook([] { UIShop::ResetClassState(); });
}

} // namespace Plume
