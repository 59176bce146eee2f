#pragma once
// The shop: the random offer as a list of slots, tried on the main character before buying,
// bought for gems after a confirmation, reserved, or re-drawn early for one gem. A countdown
// shows the seconds to the automatic re-draw.
// Owns only what it shows: the slot cells, the try-on preview and the confirmation popup. The
// offer, the reservations and the gems are the user manager's, which makes every purchase and
// refuses a price above the balance; the screen only asks whether the player can afford one
// (if not, it shows the not-enough-gems question) and redraws on the manager's events. Main
// thread, like every component.
#include "game/screens/ScreenLinks.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIInventory.h"
#include "game/screens/UIPopupHandles.h"
#include "game/state/ShopItem.h"
#include "game/state/ShopRandomItem.h"
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/scene/EventList.h"
#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace Plume
{

class UIDyeMenu;

struct UIHndShop
{
    Engine::Weak<Engine::SceneObject> m_objShop;
    Engine::Weak<Engine::Button> m_btnHome;
    Engine::Weak<Engine::Button> m_btnPurchase;
    Engine::Weak<Engine::Button> m_btnReserve;
    Engine::Weak<Engine::Button> m_btnRefresh;
    Engine::Weak<Engine::UIText> m_txtRefreshTime;
    Engine::Weak<Engine::SceneObject> m_objRefreshNotice;
    /// The player's gems, beside what they buy.
    Engine::Weak<Engine::UIText> m_txtGem;
    float m_fRefreshTime { 0 };

    void Initialize(std::function<void()> onClickPurchase, std::function<void()> onClickReserve,
                    std::function<void()> onClickRefresh);
    void ShowShop(bool bShow);
    /// The panel root's own active flag; true without a panel.
    bool IsShopOpened() const;
    /// The time left to the refresh moment (FormatRefreshCountdown).
    void UpdateRefreshTime();
    void ShowRefreshNotice();
    void ShowActionButton(bool bShow);
    void SetGem(int iGem);

    static void Describe(Engine::RecordBuilder<UIHndShop>& record);
};

/// The countdown's text for `secondsLeft`, rounded up to whole seconds: "mm:ss" ("h:mm:ss" past
/// the hour), "00:00" once expired.
std::string FormatRefreshCountdown(float secondsLeft);

/// The cell of a special slot (dye item, gift box, empty).
class UIInventoryShopItem : public Engine::Component
{
public:
    std::vector<ShopItem> m_arrItems;
    Engine::Weak<Engine::SceneObject> m_objDisable;
    Engine::Weak<Engine::SceneObject> m_objReserve;
    Engine::Weak<Engine::Toggle> m_toggle;
    Engine::Weak<Engine::UIText> m_txtPrice;
    int m_iID { 0 };
    ShopItem m_shopItem;
    int m_iSlot { -1 };
    Vireo::EventEx::On<int> m_onSelect;

    void Initialize(int iID, int newSlot, const Vireo::EventEx::On<int>& onSelect);
    void Initialize(ShopItem::TYPE eType, int newSlot);
    void SetDisable(bool bDisable);
    void SetReserve(bool bReserve);
    void OnToggle(bool isOn);
    void OnReserveRandomShopItem(int);
    void OnPurchasedShopSlot(int iSlot);

    static void Describe(Engine::TypeBuilder<UIInventoryShopItem>& type);

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    Vireo::EventEx::On<int> m_reserveHandler;
    Vireo::EventEx::On<int> m_purchaseHandler;
    Engine::Toggle::ListenerId m_toggleListener { 0 };
};

class UIShop : public Engine::Component
{
public:
    UIHndShop m_uiHandle;
    UIHandleInventoryItems m_uiHandleItems;
    UIHndPopupYesNo m_uiHandlePopup;
    /// The node of the main character view.
    Engine::Weak<Engine::SceneObject> m_characterView;
    /// The shop's sheet: the character is framed above it (may be none).
    Engine::Weak<Engine::UIRect> m_rtSheet;
    Engine::Weak<UIDyeMenu> m_uiDyeMenu;
    int m_iShopItemCount { 8 };
    ScreenRef<ScreenPartView> m_selectedPartView;
    int m_iSelectedSlot { -1 };
    Engine::Weak<Engine::SceneObject> m_objPreviewOnCharacter;
    /// The purchase question's picture: the model's preview, or for a shop item its own.
    Engine::Weak<Engine::UIImage> m_imgConfirmItem;
    std::shared_ptr<Engine::Sprite> m_spriteConfirmDye;
    bool m_bPreviewOnCharcterView { true };
    /// Raised when the player chooses the gift slot (it opens the gift box).
    Engine::EventList m_onClickGiftSlot;

    /// The look and price of the special slot chosen last.
    static inline ShopItem selectedShopItem;

    void Initialize(UIHome::STATE newState);
    void OnChangedUIState(UIHome::STATE newState);
    void ListShopItems();
    void ListShopItems(const std::vector<ShopRandomItem>& listRandomItems);
    void OnClickItem(int iSlot);
    void OnClickItem(const PartModelPtr& modelData, int iDyeIndex, bool argPurchased);
    void OnClickPurchase();
    void TryBuyPartItem(int iPrice, int uniqueID, const std::string& modelName, int iDyeIndex);
    void TryBuyShopItem(int iPrice, int iID, const std::string& itemName);
    void AskPurchase(int uniqueID, const std::string& modelName, int iDyeIndex);
    void AskPurchaseShopItem(int slotID, int iPrice, const std::string& modelName);
    void OnClickReserve();
    void OnClickRefresh();
    void OnConfirmRefresh();
    void OnRefreshShopItem(std::vector<ShopRandomItem> listRandomItems);
    void OnChangedBagItems();
    void OnChangedUserGem(Vireo::ObEncInt& gem);
    void OnPurchasedShopSlot(int iSlot);
    void OnLoadObjectPart(ScreenPartView* partView);
    void ClearPreview();
    void ApplyPreviewMode();
    void OnClickPreviewMode();
    /// Asks to buy the chosen gift slot at the gift's price (the scene binds the gift slot's
    /// event to it); bought, the gift box opens.
    void BuySelectedGiftSlot();

    static void Describe(Engine::TypeBuilder<UIShop>& type);
    static void ResetClassState() { selectedShopItem = {}; }

protected:
    void StartStep() override;
    void EnableStep() override;
    void FrameStep() override;
    void DisableStep() override;
    void DestructionStep() override;

private:
    void ShowPreviewMarker();
    void PlayPurchaseEffect(bool onModel);
    static std::string ConfirmPurchaseText(const std::string& itemNameKey);
    /// The question with the price and the gems left after it.
    static std::string ConfirmPurchaseText(const std::string& itemNameKey, int iPrice);

    ScreenRef<ScreenCharacterView> m_view;
    Vireo::EventEx::On<UIHome::STATE> m_stateHandler;
    Vireo::EventEx::On<> m_bagHandler;
    Vireo::EventEx::On<ScreenPartView*> m_partHandler;
    Vireo::EventEx::On<std::vector<ShopRandomItem>> m_refreshHandler;
    Vireo::EventEx::On<int> m_slotHandler;
    Vireo::ObEncInt::Callback m_gemHandler;
};

} // namespace Plume
