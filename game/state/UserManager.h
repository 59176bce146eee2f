#pragma once
// The front of everything the player has: the catalogue reference, gems, dye items, the
// popup-check number, the bag and dye choices, the 99 character slots, the chosen skin and the
// random shop. Any component calls the static operations; they check a request, change the
// player's state (PlayerState: the wallet, the bag, the slots, the shop, the store sync),
// announce it through the events below and save it. The component instance only receives the
// engine's life-cycle calls and carries the settings made in the scene.
#include "game/state/CharacterData.h"
#include "game/state/CharacterHistory.h"
#include "game/state/CharacterParts.h"
#include "game/state/CustomDye.h"
#include "game/state/EquipData.h"
#include "game/state/ShopItem.h"
#include "game/state/RandomShop.h"
#include "game/state/ShopRandomItem.h"
#include "game/state/StoreSchema.h"
#include "game/state/UserSaveData.h"
#include "lib/core/EventEx.h"
#include "lib/storage/ObTypes.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
struct CloudSettings;
}

namespace Plume
{

class CharacterViewLink;
class PartViewLink;
class PlayerState;

using CharacterDataPtr = std::shared_ptr<CharacterData>;
using UserSaveDataPtr = std::shared_ptr<UserSaveData>;

class UserManager : public Engine::Component
{
public:
    template <typename... A>
    using On = Vireo::EventEx::On<A...>;
    using BasicResponseDelegate = std::function<void(bool success, const std::string& extendedInfo)>;
    template <typename T>
    using DataResponseDelegate = std::function<void(bool success, const std::string& extendedInfo, T responseData)>;

    static constexpr int MAX_CLOUD_SAVE_SLOT = StoreSchema::kSlotCount;
    static constexpr const char* CLOUD_SAVE_SLOT_PREFIX = StoreSchema::kSlotKeyPrefix;
    static constexpr const char* LOCAL_SAVE_KEY_GEM = StoreSchema::kGemKey;
    static constexpr const char* LOCAL_SAVE_KEY_DYE = StoreSchema::kDyeKey;
    static constexpr const char* LOCAL_SAVE_KEY_POPUP_CHECK_NO = StoreSchema::kPopupCheckNoKey;
    static constexpr const char* LOCAL_SAVE_KEY_USER_DATA = StoreSchema::kUserDataKey;
    /// Device only: "<gems>,<dye items>" of this device's first-run grant while it has not met
    /// the cloud yet (an account that got its grant on another device gets no second one).
    static constexpr const char* LOCAL_SAVE_KEY_GRANT_PENDING = StoreSchema::kGrantPendingKey;
    static constexpr const char* PREFS_KEY_SKIN_INDEX = StoreSchema::kSkinIndexKey;
    static constexpr const char* RESERVE_FILE_NAME = StoreSchema::kReserveFileName;
    static constexpr float SHOP_REFRESH_TIME = RandomShop::kRefreshTime;
    static constexpr int SHOP_LIST_DYE_ID = RandomShop::kDyeID;
    static constexpr int SHOP_LIST_GIFT_ID = RandomShop::kGiftID;
    static constexpr int SHOP_LIST_EMPTY_ID = RandomShop::kEmptyID;
    static constexpr float SHOP_DYE_RATE = RandomShop::kDyeRate;
    static constexpr float SHOP_GIFT_RATE = RandomShop::kGiftRate;
    // NOTE: the sum is taken in single precision (0.12000000476837158); the draw depends on it.
    static constexpr float SHOP_TOTAL_ETC_RATE = RandomShop::kTotalEtcRate;

    // ---- scene-set fields ------------------------------------------------------------
    int startGem { 0 };
    int startDye { 0 };
    bool cloudSaveEnabled { true };
    bool autoSignIn { true };
    bool autoCloudLoad { true };
    /// The home screen's main character view (a component implementing CharacterViewLink).
    Engine::Weak<Engine::Component> m_mainViewToSave;

    static void Describe(Engine::TypeBuilder<UserManager>& type);

    // ---- catalogue -------------------------------------------------------------------
    static const CharacterPartsPtr& characterParts();
    /// Stores the catalogue, initialises it when present, then raises s_onCharacterParts.
    static void SetCharacterParts(CharacterPartsPtr characterParts);
    /// Adds the handler (not twice); when it was added and `callbackNow`, calls it alone at once.
    static void AddDelegateCharacterParts(const On<CharacterPartsPtr>& onCharacterParts, bool callbackNow);
    static void DelDelegateCharacterParts(const On<CharacterPartsPtr>& onCharacterParts);

    // ---- currencies and counters -----------------------------------------------------
    static Vireo::ObEncInt& userGem();
    static Vireo::ObEncInt& userDye();
    static Vireo::ObEncInt& userPopupCheckNo();
    /// Records the one-time notice the player confirmed and saves it, so it is not shown again
    /// even when nothing else changes before the game is killed.
    static void SetUserPopupCheckNo(int iNo);
    /// Sets the gem count (never below 0: a negative amount is stored as 0 and logged), then saves.
    static void SetUserGem(int iGemAmount, bool saveToCloud);
    static void AddUserGem(int iAddAmount, bool saveToCloud = false);
    /// Sets the dye-item count (never below 0, as gems), then saves on the device.
    static void SetUserDye(int iDyeAmout);
    static void AddUserDye(int iAddAmount);
    /// Whether the balance covers `iPrice` (a negative price is never affordable).
    static bool CanAffordGem(int iPrice);
    /// Every purchase pays through here: takes `iPrice` gems off the balance, or refuses (false,
    /// nothing changes) a price above the balance or below 0. The count reaches the device with
    /// the caller's save.
    static bool SpendUserGem(int iPrice);
    /// A model the player may wear and keep in a record: in the bag, or its part's default.
    static bool IsOwnedModel(const PartModelData& model);
    static bool isCloudLoaded();
    /// A cloud load found the account in use elsewhere and voided this device's first-run
    /// grant: the account's counts came along instead.
    static bool firstRunGrantVoided();

    // ---- equipment -------------------------------------------------------------------
    static void RequestEquipParts(std::string_view modelGUID, DataResponseDelegate<PartModelPtr> callback);
    static void RequestEquipParts(const PartModelPtr& modelData, DataResponseDelegate<PartModelPtr> callback);
    /// Where a newly equipped object of the model goes: its template's place, or for a prop or
    /// a bubble a free spot beside the working character (ChooseObjectSpot).
    static Engine::Vec2 NewObjectPosition(const PartModelPtr& modelData);
    static void RequestEquipParts(const PartModelPtr& modelData, Engine::Vec2 position,
                                  DataResponseDelegate<PartModelPtr> callback);
    static void RequestEquipParts(const EquipData& equipData, DataResponseDelegate<PartModelPtr> callback);
    static void RequestUnequipParts(const PartDataPtr& unequipPart, bool bAll, DataResponseDelegate<PartDataPtr> callback);
    static void RequestUnequipAll(BasicResponseDelegate callback);

    // ---- bag and dye -----------------------------------------------------------------
    /// The part's bag list (created empty on first request), or null for no part. The list
    /// is the user manager's; it changes with purchases and loads.
    static std::vector<PartModelPtr>* GetBagModels(const PartData* partData);
    /// Why the stored game could not be read at start (a damaged or foreign key setting); empty
    /// when it could. The game then plays on without saving, so the stored game stays as it was.
    static const std::string& saveUnreadable();
    static bool IsInBag(int uniqueID);
    static bool AddBagItem(int uniqueID, int iDyeIndex);
    static bool DyeBagItem(int uniqueID, int iDyeIndex);
    static int GetDyeBagItem(int uniqueID);
    static const UserSaveDataPtr& userSaveData();
    static const std::vector<int>& listShopItemIDs();

    // ---- free colours (UserManagerCustomDye.cpp) ----------------------------------------
    /// Keeps `dye` as the owned model's free colour for one dye item, as DyeBagItem keeps a
    /// dye set: refused (false, nothing spent) for a model not in the bag, no dye item or no area.
    static bool DyeBagItemCustom(int uniqueID, const CustomDye& dye);
    /// The model's kept free colour; null while it wears one of its dye sets.
    static const CustomDye* GetCustomDye(int uniqueID);
    /// The colours kept last, newest first.
    static const std::vector<Rgb>& recentCustomColors();
    /// The model's dye sets the player has: the one it comes in, the one it wears and every
    /// one paid for on it. The surprise wears them without a charge.
    static std::vector<int> OwnedDyeIndices(const PartModelPtr& model);
    static constexpr const char* PREFS_KEY_CUSTOM_DYE = StoreSchema::kCustomDyeKey;

    // ---- skin ------------------------------------------------------------------------
    static int selectedSkinIndex();
    static void selectedSkinIndex(int value);

    // ---- character slots -------------------------------------------------------------
    static bool SaveCharacterSlot(int iSlot, CharacterDataPtr characterData);
    static CharacterDataPtr LoadCharacterSlot(int iSlot);
    static void RequestSaveCharacter(int iSlot);
    static void RequestLoadCharacter(int iSlot);
    static void RequestDeleteCharacter(int iSlot);
    /// Shows a copy of `record` on the main character and keeps it as the working character.
    static void RequestWearCharacter(const CharacterDataPtr& record);
    /// Saves a copy of `record` into the first empty slot (1 to 98); that slot, or -1 when all are taken.
    static int KeepCharacterInFreeSlot(const CharacterDataPtr& record);
    static void RequestChangeParts(int iSlot, const PartViewLink* partView);

    // ---- undo and redo of the working character ----------------------------------------
    // Every change of the working character (slot 0) is a step, recorded at the end of the
    // frame it settled in (a drag or a text being typed is one step, recorded once it ends).
    /// Shows the working character as it was before its last step; false when there is none.
    /// Never refunds or charges: a bought model stays bought, a spent dye item stays spent.
    static bool RequestUndo();
    /// Shows the step an undo went back from; false when there is none.
    static bool RequestRedo();
    static bool CanUndo();
    static bool CanRedo();
    /// The working character's history (read from its file once the user data is loaded).
    static const CharacterHistory& characterHistory();

    // ---- surprise me --------------------------------------------------------------------
    /// Dresses the working character at random from what the player owns: one model per part
    /// (props and bubbles are left as they are, a locked part keeps what it wears), each in one
    /// of the dye sets the player already has for it (OwnedDyeIndices; a kept free colour
    /// stays), preferring colours that go together. Nothing is charged. One undoable step;
    /// false when nothing could change.
    static bool RequestSurpriseCharacter();
    static bool IsPartLocked(const PartData* part);
    /// Whether the surprise dresses the part (it has pieces worn on the figure), so a lock means something.
    static bool IsPartLockable(const PartData* part);
    /// Locks or frees a part for the surprise (kept across runs).
    static void SetPartLocked(const PartData* part, bool locked);
    /// How well a colour goes with a base hue in [0, 1): high for the same family or its
    /// opposite, a little lower for soft neutrals, low for a clash.
    static float HarmonyWeight(Engine::Color color, float baseHue);
    static constexpr const char* PREFS_KEY_LOCKED_PARTS = StoreSchema::kLockedPartsKey;

    // ---- random shop -----------------------------------------------------------------
    static float shopRefreshTime();
    static const std::optional<std::vector<ShopRandomItem>>& listRandomShopIDs();
    /// The reservations, read from the reserve file on first use.
    static const ShopReservations& dicReservedShopIDs();
    static const std::optional<std::vector<ShopRandomItem>>& RefreshRandomShopList(int iCount, bool bForceRefresh = false);
    static int IndexRandomShopID(int iID);
    static bool ReserveShopItem(int iSlot);
    static bool ReservePartItem(int uniqueID);
    static bool IsReservedShopItem(int iSlot);
    static bool IsReservedPartItem(int uniqueID);
    static bool IsSlotPurchased(int iSlot);
    static bool PurchasePartItem(int uniqueID, int iDyeIndex = -1);
    static bool PurchaseShopItem(int iSlot, int iPrice);
    /// Buys a model seen in a picture's look, whether or not the shop offers it now: refused for an
    /// unknown or owned model and (by the one spend) when its price is above the gems; through its
    /// slot when offered.
    /// `iDyeIndex` (when one of the model's sets) becomes the player's dye choice for it.
    static bool PurchaseLookItem(int uniqueID, int iDyeIndex = -1);
    static std::filesystem::path szReserveSavePath();

    // ---- device and cloud ------------------------------------------------------------
    void InitializeCloudStore();
    /// Declares the cloud values on the current service, listens to it and initialises it.
    void ConnectCloudStore();
    /// Signs in to the cloud with `settings` from inside the game: writes them to the data
    /// folder's settings file (owner-only), puts the service they name in place and connects it,
    /// which loads the cloud's copy. False with `error` ("account" for an unusable account name,
    /// else why the file could not be written); nothing changes then.
    static bool SignInCloud(const Engine::CloudSettings& settings, std::string& error);
    static void SaveLocalDevice();
    static void PullLocalDevice();
    static void SaveCloudStore();
    static void PullCloudStore();
    static std::string GetCharSaveKey(int iSlot);
    void OnCloudStoreInitializeComplete();
    void OnCloudStoreLoadComplete(bool bResult);
    void OnCloudStoreSaveComplete(bool bResult);
    void OnCloudStoreNewCloudValues(const std::vector<std::string>& internalIDs);
    /// Characters of this device that a cloud load found changed on both sides and could not
    /// place in a free slot; each is also kept in "<data>/recovered/", oldest first.
    static const std::vector<CharacterDataPtr>& recoveredCharacters();
    /// Folder under the persistent data folder that keeps them.
    static constexpr const char* RECOVERED_FOLDER_NAME = StoreSchema::kRecoveredFolderName;
    /// Puts recovered character `index` on the main character and into slot 0, as loading a slot
    /// does, and takes it off the list (its file is renamed "*.restored", never deleted). False
    /// for an index out of range.
    static bool RestoreRecoveredCharacter(int index);
    /// Drops recovered character `index` and its file (the player confirmed it).
    static bool DiscardRecoveredCharacter(int index);

    // ---- events ----------------------------------------------------------------------
    static inline On<CharacterPartsPtr> s_onCharacterParts;
    static inline On<EquipData> onEquippedModel;
    static inline On<PartDataPtr, bool> onUnequippedModel;
    static inline On<std::vector<PartDataPtr>> onUnequippedModels;
    static inline On<> onCloudLoadComplete;
    static inline On<> onChangedBagItems;
    static inline On<int> onDyeBagItemID;
    static inline On<int> onSelectSkinIndex;
    static inline On<std::vector<ShopRandomItem>> onRefreshRandomShopList;
    static inline On<int> onReserveRandomShopItem;
    static inline On<int> onPurchasedRandomShopSlot;
    /// Raised when a step was recorded, undone or redone (the undo and redo buttons follow it).
    static inline On<> onCharacterHistory;

    /// Replaces the global popup that shows "DYE_FINISHED" (tests).
    static inline std::function<void(const std::string& popupName, const std::string& messageKey)> s_showGlobalPopup;
    /// Opens the gift box; false when it cannot open. Set by the gift box; without it a gift
    /// slot cannot be bought.
    static inline std::function<bool()> s_openGiftBox;

    // ---- operations by name (scene event lists, input scripts) --------------------------
    // What a player does through the screens, as single operations a script can run.
    void GiveGems(int amount);
    void GiveDyeItems(int amount);
    /// Buys the first model of the shop offer (drawn with `slotCount` slots) not yet owned.
    void BuyFromShop(int slotCount);
    /// Equips or dyes the model acquired last.
    void EquipLastAcquired();
    void DyeLastAcquired(int dyeIndex);
    /// Saves the main view's character into a slot.
    void SaveSlot(int slot);

    /// Forgets every piece of class-wide state, as a new process would start (tests).
    static void ResetClassState();

protected:
    void CreationStep() override;
    void StartStep() override;
    void LateStep() override;
    void QuitStep() override;
    void DestructionStep() override;

private:
    /// The player's state every operation works on (the current one).
    static PlayerState& State();
    static bool ResponseEquipParts(const EquipData& equipData, const DataResponseDelegate<PartModelPtr>& callback);
    static bool ResponseUnequipParts(const PartDataPtr& unequipPart, bool bAll, const DataResponseDelegate<PartDataPtr>& callback);
    static bool ResponseUnequipAll(const BasicResponseDelegate& callback);
    static void RequestSaveCharacter(int iSlot, const CharacterViewLink* characterView);
    static void KeepOwnedModels(CharacterData& record);
    static void InitializeBagItemIDs(const std::vector<int>* listBagItems, const CharacterPartsPtr& partsDB);
    void OnUserDataLoadComplete();
    /// A special item kind by the shop's rates (unused by the draw).
    static ShopItem::TYPE PickRandomShopItem(bool bExistNone = true);
    static CharacterViewLink* ViewToSave();
    /// The working character as its history keeps it.
    static CharacterSnapshot WorkingSnapshot();
    /// Whether the working character is `state` (what WorkingSnapshot would give, without a copy).
    static bool IsWorkingState(const CharacterSnapshot& state);
    /// Shows a state of the history on the main view and stores it in slot 0.
    static void ShowSnapshot(const CharacterSnapshot& state);
    /// Reads slot 0's history when it was not read yet (once the user data is loaded).
    static void EnsureHistory();
    static void SaveHistory();
    /// A save into slot `iSlot` takes the working history along; a load takes the slot's.
    static void CopyHistory(int fromSlot, int toSlot);
    /// The free colours, read from their entry on first use.
    static CustomDyeBook& CustomDyes();
    static void SaveCustomDyes();
    /// Sets or clears a free colour without a charge (a step of the history shown again).
    static void SetCustomDye(int uniqueID, const CustomDye* dye);
    /// A dye set was paid for on the model (kept, or bought with it): its free colour gives way.
    static void OnDyeSetPaid(int uniqueID, int iDyeIndex);
    static void ResetCustomDyes();
    static void ResetSurpriseLocks();

    static inline Engine::Weak<Engine::Component> s_viewToSave;

    std::vector<Engine::CloudHandlerId> m_cloudHandlers;
    /// The instance whose handlers listen to the cloud service.
    static inline Engine::Weak<UserManager> s_cloudStoreOwner;
    Engine::CloudHandlerId m_initializeHandler { 0 };
};

} // namespace Plume
