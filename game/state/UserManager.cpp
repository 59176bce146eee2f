/*
 * Gives the game one entry point to the player's state: currencies, bag, skin, catalogue and
 * character slots. The methods work on the shared PlayerState, and a typical change runs in a
 * fixed order: alter the state, save it, then tell the listeners. Equipping goes the other way
 * round: listeners are told first, then the view is read back into slot 0, the working character.
 * Slots from 1 up hold saved characters, and loading one makes it the working character. A default
 * model counts as owned without being in the bag, and models that are not owned are filtered out
 * before a view's record is stored.
 */
#include "game/state/UserManager.h"
#include "platform/system/AppFolders.h"

#include "game/state/GameFunnel.h"

#include "game/state/CharacterViewLink.h"
#include "game/state/ModelTemplateTraits.h"
#include "game/state/ObjectSpots.h"
#include "game/state/PlayerState.h"
#include "lib/core/DebugEmpty.h"
#include "lib/core/IntExtensions.h"
#include "lib/storage/EncryptPrefs.h"
#include "lib/ui/UIPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"

#include <algorithm>
#include <utility>

namespace Plume
{

using Vireo::DebugEmpty;
using Vireo::EncryptPrefs;
using Vireo::EventEx;

PlayerState& UserManager::State() { return PlayerState::Current(); }

void UserManager::Describe(Engine::TypeBuilder<UserManager>& type)
{
    // The names are plain strings, separate from the C++ members: renaming a member does not
    // rename what is registered here.
    type.Name("Plume.UserManager")
        .Field("startGem", &UserManager::startGem)
        .Field("startDye", &UserManager::startDye)
        .Field("cloudSaveEnabled", &UserManager::cloudSaveEnabled)
        .Field("autoSignIn", &UserManager::autoSignIn)
        .Field("autoCloudLoad", &UserManager::autoCloudLoad)
        .Field("m_mainViewToSave", &UserManager::m_mainViewToSave)
        .Operation("GiveGems", &UserManager::GiveGems)
        .Operation("GiveDyeItems", &UserManager::GiveDyeItems)
        .Operation("BuyFromShop", &UserManager::BuyFromShop)
        .Operation("EquipLastAcquired", &UserManager::EquipLastAcquired)
        .Operation("DyeLastAcquired", &UserManager::DyeLastAcquired)
        .Operation("SaveSlot", &UserManager::SaveSlot);
    // Tests restart the process state through the engine's reset.
    Engine::AddResetHook([] { UserManager::ResetClassState(); });
}

// State and listeners go together. A delegate left over from the previous run would be invoked
// with the new state, possibly on an object that no longer exists. A new static delegate or hook
// has to be added here as well.
void UserManager::ResetClassState()
{
    PlayerState::Reset();
    s_onCharacterParts = {};
    onEquippedModel = {};
    onUnequippedModel = {};
    onUnequippedModels = {};
    onCloudLoadComplete = {};
    onChangedBagItems = {};
    onDyeBagItemID = {};
    onSelectSkinIndex = {};
    onRefreshRandomShopList = {};
    onReserveRandomShopItem = {};
    onPurchasedRandomShopSlot = {};
    s_viewToSave.Reset();
    s_showGlobalPopup = nullptr;
    s_openGiftBox = nullptr;
    onCharacterHistory = {};
    ResetCustomDyes();
    ResetSurpriseLocks();
}

// ---- life cycle ------------------------------------------------------------------------

void UserManager::CreationStep()
{
    // The scene sets the reference on the instance, while the saving code is static and reads the
    // static copy. Until this has run, ViewToSave has no view from this instance.
    s_viewToSave = m_mainViewToSave;
}

void UserManager::StartStep()
{
    InitializeCloudStore();
}

void UserManager::QuitStep()
{
    // Also the last chance for changes made in memory, such as those of RequestChangeParts, to
    // reach the device.
    SaveLocalDevice();
}

void UserManager::DestructionStep()
{
    for (Engine::CloudHandlerId id : m_cloudHandlers)
        Engine::CloudSave::Get().RemoveHandler(id);
    // With the identifiers forgotten, a second call removes nothing.
    m_cloudHandlers.clear();
}

CharacterViewLink* UserManager::ViewToSave()
{
    // A scene reference to an object names its first component; the view may be another one.
    Engine::Component* component = s_viewToSave.Get();
    if (!component)
        return nullptr;
    if (auto* link = dynamic_cast<CharacterViewLink*>(component))
        return link;
    // The first matching component on the same object wins. Null means no view is set or none was
    // found, and callers that use the view directly must check for it.
    for (auto* other : component->GetSceneObject()->GetComponents<Engine::Component>())
        if (auto* link = dynamic_cast<CharacterViewLink*>(other))
            return link;
    return nullptr;
}

// ---- catalogue -------------------------------------------------------------------------

const CharacterPartsPtr& UserManager::characterParts() { return State().characterParts; }

void UserManager::SetCharacterParts(CharacterPartsPtr characterParts)
{
    CharacterPartsPtr& parts = State().characterParts;
    parts = std::move(characterParts);
    // Initialized before the listeners run, since they may look models up at once. A null
    // catalogue is announced too, so listeners must accept one.
    if (parts)
        parts->Initialize();
    if (!s_onCharacterParts.IsEmpty())
        s_onCharacterParts.Invoke(parts);
}

void UserManager::AddDelegateCharacterParts(const On<CharacterPartsPtr>& onCharacterParts, bool callbackNow)
{
    if (onCharacterParts.IsEmpty())
        return;
    // The immediate call is made when Combine accepted the delegate, and it passes the current
    // catalogue, which is null when none is set yet.
    if (EventEx::Combine(s_onCharacterParts, onCharacterParts) && callbackNow)
        onCharacterParts.Invoke(characterParts());
}

void UserManager::DelDelegateCharacterParts(const On<CharacterPartsPtr>& onCharacterParts)
{
    EventEx::Remove(s_onCharacterParts, onCharacterParts);
}

// ---- currencies ------------------------------------------------------------------------

Vireo::ObEncInt& UserManager::userGem() { return State().wallet.gem(); }
Vireo::ObEncInt& UserManager::userDye() { return State().wallet.dye(); }
Vireo::ObEncInt& UserManager::userPopupCheckNo() { return State().wallet.popupCheckNo(); }
bool UserManager::isCloudLoaded() { return State().isCloudLoaded; }
const std::string& UserManager::saveUnreadable() { return State().store.saveUnreadable(); }
bool UserManager::firstRunGrantVoided() { return State().store.grantVoided(); }

void UserManager::SetUserGem(int iGemAmount, bool saveToCloud)
{
    State().wallet.SetGem(iGemAmount);
    if (saveToCloud)
        SaveCloudStore();
    else
        SaveLocalDevice();
}

void UserManager::AddUserGem(int iAddAmount, bool saveToCloud)
{
    // The sum is clamped instead of wrapping: 2147483600 gems plus 100 gives 2147483647, not a
    // negative balance.
    SetUserGem(Vireo::IntExtensions::SaturatingAdd(userGem().Value(), iAddAmount), saveToCloud);
}

// A number above 0 also blocks the first-run grant, which OnUserDataLoadComplete gives when this
// is 0 or less.
void UserManager::SetUserPopupCheckNo(int iNo)
{
    State().wallet.popupCheckNo().Value(iNo);
    SaveLocalDevice();
}

void UserManager::SetUserDye(int iDyeAmout)
{
    State().wallet.SetDye(iDyeAmout);
    SaveLocalDevice();
}

void UserManager::AddUserDye(int iAddAmount)
{
    SetUserDye(Vireo::IntExtensions::SaturatingAdd(userDye().Value(), iAddAmount));
}

bool UserManager::CanAffordGem(int iPrice) { return State().wallet.CanAffordGem(iPrice); }

// Unlike SetUserGem, this does not request a save; the caller does that once the whole purchase is
// done, as AddBagItem does.
bool UserManager::SpendUserGem(int iPrice) { return State().wallet.SpendGem(iPrice); }

bool UserManager::IsOwnedModel(const PartModelData& model) { return model.isDefaultModel() || IsInBag(model.uniqueID()); }

// Finishes a load in three steps: the first-run grant, the regrouping of the bag, then the
// completion event. The event comes last so that its listeners find the balances and the bag
// groups ready.
void UserManager::OnUserDataLoadComplete()
{
    State().isCloudLoaded = true;
    // Once per device, at the first load of its first run; the account keeps one of them (the
    // cloud load voids this one when the account was in use elsewhere).
    if (State().store.TakeFirstRun() && userPopupCheckNo().Value() <= 0)
    {
        SetUserDye(startDye);
        SetUserGem(startGem, false);
        // Records the granted amounts as "gems,dyes": a grant of 100 gems and 3 dyes is stored as
        // "100,3".
        EncryptPrefs::SetString(LOCAL_SAVE_KEY_GRANT_PENDING, std::to_string(startGem) + "," + std::to_string(startDye));
    }
    const UserSaveDataPtr& user = State().bag.saveData();
    // The catalogue may still be null here; the groups then stay empty and no bag event is sent.
    InitializeBagItemIDs(user && user->m_listUserBagItemIDs ? &*user->m_listUserBagItemIDs : nullptr, characterParts());
    if (!onCloudLoadComplete.IsEmpty())
        onCloudLoadComplete.Invoke();
}

// ---- equipment -------------------------------------------------------------------------

void UserManager::RequestEquipParts(std::string_view modelGUID, DataResponseDelegate<PartModelPtr> callback)
{
    if (!characterParts())
    {
        if (callback)
            callback(false, "CharacterParts is null", nullptr);
        return;
    }
    RequestEquipParts(characterParts()->GetModelData(modelGUID), std::move(callback));
}

void UserManager::RequestEquipParts(const PartModelPtr& modelData, DataResponseDelegate<PartModelPtr> callback)
{
    // The template is needed to choose a position, so its absence is reported before anything is
    // equipped. The overloads that are given a position do not make this check.
    const ModelTemplateTraits* objectPart = modelData ? modelData->templateTraits() : nullptr;
    if (!objectPart)
    {
        if (callback)
            callback(false,
                     modelData ? Engine::Format("the object template of model {0} is missing", modelData->uniqueID())
                               : std::string("null data requested"),
                     modelData);
        return;
    }
    // The order matters: the equip event lets listeners change the view, and the save then reads
    // the view. Saving first would record the look from before the change.
    if (ResponseEquipParts(EquipData(modelData, NewObjectPosition(modelData), std::string()), callback))
        RequestSaveCharacter(0);
}

// Picks where a newly equipped model goes: the origin without a template, the template's default
// position when it cannot be moved, otherwise a spot chosen around the movable models already
// worn.
Engine::Vec2 UserManager::NewObjectPosition(const PartModelPtr& modelData)
{
    const ModelTemplateTraits* traits = modelData ? modelData->templateTraits() : nullptr;
    if (!traits)
        return {};
    if (!traits->isRelocatable())
        return traits->defaultPosition();
    // Clear of the props and bubbles the working character already has.
    std::vector<Engine::Vec2> taken;
    CharacterDataPtr working = LoadCharacterSlot(0);
    // An empty slot 0 is passed on as null, which RequestLoadCharacter also does to get the
    // default look. The new model itself is not excluded: if it is already worn, its present spot
    // counts as taken.
    for (const EquipData& equip : CharacterData::GetPartEquipData(working.get(), characterParts()))
        if (const ModelTemplateTraits* other = equip.modelData() ? equip.modelData()->templateTraits() : nullptr)
            if (other->isRelocatable())
                taken.push_back(equip.modelPosition());
    return ChooseObjectSpot(traits->isMsgEditable(), taken);
}

void UserManager::RequestEquipParts(const PartModelPtr& modelData, Engine::Vec2 position,
                                    DataResponseDelegate<PartModelPtr> callback)
{
    if (ResponseEquipParts(EquipData(modelData, position, std::string()), callback))
        RequestSaveCharacter(0);
}

void UserManager::RequestEquipParts(const EquipData& equipData, DataResponseDelegate<PartModelPtr> callback)
{
    // Listeners run during the call and may change the object behind the caller's reference; the
    // copy keeps the data the same for all of them.
    EquipData copy = equipData;
    if (ResponseEquipParts(copy, callback))
        RequestSaveCharacter(0);
}

void UserManager::RequestUnequipParts(const PartDataPtr& unequipPart, bool bAll, DataResponseDelegate<PartDataPtr> callback)
{
    if (ResponseUnequipParts(unequipPart, bAll, callback))
        RequestSaveCharacter(0);
}

void UserManager::RequestUnequipAll(BasicResponseDelegate callback)
{
    // The result is not tested because this response has no way to fail.
    ResponseUnequipAll(callback);
    RequestSaveCharacter(0);
}

// Announces the model first to the listeners, then to the requester, and returns whether a save
// should follow. A null model reaches the callback alone, as a failure.
bool UserManager::ResponseEquipParts(const EquipData& equipData, const DataResponseDelegate<PartModelPtr>& callback)
{
    if (!equipData.modelData())
    {
        if (callback)
            callback(false, "null data requested", nullptr);
        return false;
    }
    if (!onEquippedModel.IsEmpty())
        onEquippedModel.Invoke(equipData);
    if (callback)
        callback(true, "", equipData.modelData());
    // Setting the skin to its present value writes nothing but still raises onSelectSkinIndex, so
    // listeners can apply the skin to the model just equipped.
    selectedSkinIndex(selectedSkinIndex());
    return true;
}

bool UserManager::ResponseUnequipParts(const PartDataPtr& unequipPart, bool bAll,
                                       const DataResponseDelegate<PartDataPtr>& callback)
{
    if (!unequipPart)
    {
        if (callback)
            callback(false, "null data requested", unequipPart);
        return false;
    }
    if (!onUnequippedModel.IsEmpty())
        onUnequippedModel.Invoke(unequipPart, bAll);
    if (callback)
        callback(true, "", unequipPart);
    selectedSkinIndex(selectedSkinIndex());
    return true;
}

bool UserManager::ResponseUnequipAll(const BasicResponseDelegate& callback)
{
    // Without a catalogue the event still goes out, with an empty list of parts.
    if (!onUnequippedModels.IsEmpty())
        onUnequippedModels.Invoke(characterParts() ? characterParts()->listParts() : std::vector<PartDataPtr> {});
    if (callback)
        callback(true, "");
    selectedSkinIndex(selectedSkinIndex());
    return true;
}

// ---- bag and dye -----------------------------------------------------------------------

std::vector<PartModelPtr>* UserManager::GetBagModels(const PartData* partData) { return State().bag.Models(partData); }

bool UserManager::IsInBag(int uniqueID) { return State().bag.Contains(uniqueID); }

const UserSaveDataPtr& UserManager::userSaveData() { return State().bag.saveData(); }

const std::vector<int>& UserManager::listShopItemIDs() { return State().shop.candidates(); }

bool UserManager::AddBagItem(int uniqueID, int iDyeIndex)
{
    PlayerState& state = State();
    // Buy makes all the checks and takes the gems. On refusal nothing below runs, so there is no
    // save and no event.
    if (!state.bag.Buy(uniqueID, iDyeIndex, state.characterParts.get(), state.wallet))
        return false;
    if (iDyeIndex >= 0)
        OnDyeSetPaid(uniqueID, iDyeIndex);
    // Saved before the listeners run, so the purchase is already handed to the store whatever they
    // do next.
    SaveLocalDevice();
    // An owned model must not be offered again. Buy would refuse it as a duplicate.
    std::erase(state.shop.candidates(), uniqueID);
    if (!onChangedBagItems.IsEmpty())
        onChangedBagItems.Invoke();
    return true;
}

bool UserManager::DyeBagItem(int uniqueID, int iDyeIndex)
{
    PlayerState& state = State();
    if (!state.bag.Dye(uniqueID, iDyeIndex, state.wallet))
        return false;
    OnDyeSetPaid(uniqueID, iDyeIndex);
    SaveLocalDevice();
    if (!onDyeBagItemID.IsEmpty())
        onDyeBagItemID.Invoke(uniqueID);
    // A popup hook, when set, replaces the global popup. A popup that cannot be shown is just
    // logged: the dye is already spent and stored, so the result stays true.
    if (s_showGlobalPopup)
        s_showGlobalPopup("Okay", "DYE_FINISHED");
    else if (!Vireo::UIPopupGlobalYesNo::ShowPopup("Okay", "DYE_FINISHED", nullptr))
        DebugEmpty::Log("DyeBagItem() - no global popup to show 'DYE_FINISHED'");
    return true;
}

int UserManager::GetDyeBagItem(int uniqueID) { return State().bag.DyeOf(uniqueID); }

void UserManager::InitializeBagItemIDs(const std::vector<int>* listBagItems, const CharacterPartsPtr& partsDB)
{
    // The bag groups its own list; `listBagItems` is that list (or none).
    UserBag& bag = State().bag;
    // A null list is turned into a null catalogue, which makes Regroup empty the groups and return
    // false. The groups can therefore become empty without an onChangedBagItems event.
    if (!bag.Regroup(listBagItems ? partsDB : nullptr))
        return;
    if (!onChangedBagItems.IsEmpty())
        onChangedBagItems.Invoke();
}

// ---- skin ------------------------------------------------------------------------------

int UserManager::selectedSkinIndex()
{
    int& skin = State().skinIndex;
    // A negative value marks the skin as not read yet. The first request reads it from the
    // preferences, with 0 as default, and the reference stores it in the state, so later calls
    // skip the read.
    if (skin < 0)
        skin = EncryptPrefs::GetInt(PREFS_KEY_SKIN_INDEX, 0);
    return skin;
}

void UserManager::selectedSkinIndex(int value)
{
    int& skin = State().skinIndex;
    // The write depends on a change, the event does not. With skin 2 selected, setting 2 just
    // notifies, while setting 3 stores the value and notifies. The equip methods rely on the first
    // case.
    if (value != skin)
    {
        skin = value;
        EncryptPrefs::SetInt(PREFS_KEY_SKIN_INDEX, skin);
    }
    if (!onSelectSkinIndex.IsEmpty())
        onSelectSkinIndex.Invoke(skin);
}

// ---- character slots -------------------------------------------------------------------

bool UserManager::SaveCharacterSlot(int iSlot, CharacterDataPtr characterData)
{
    // A null record empties the slot, which is how RequestDeleteCharacter works. When the slot
    // refuses the record, nothing is saved.
    if (!State().slots.Set(iSlot, std::move(characterData)))
        return false;
    SaveLocalDevice();
    return true;
}

CharacterDataPtr UserManager::LoadCharacterSlot(int iSlot)
{
    return State().slots.Get(iSlot);
}

// Scripts take gems away with a negative amount too; the count stops at 0 (SetUserGem).
void UserManager::GiveGems(int amount) { AddUserGem(amount); }

void UserManager::GiveDyeItems(int amount) { AddUserDye(amount); }

void UserManager::BuyFromShop(int slotCount)
{
    // The first pass uses the offer as it stands and the second forces a new one. If that has
    // nothing to buy either, the method ends without a purchase.
    for (bool force : { false, true })
    {
        const auto& offer = RefreshRandomShopList(slotCount, force);
        if (!offer)
            return;
        for (size_t slot = 0; slot < offer->size(); ++slot)
        {
            // A copy, because the purchase may alter the offer this entry comes from.
            const ShopRandomItem item = (*offer)[slot];
            // Skips empty entries, bought slots and models already owned. With offered identifiers
            // -1, 12 and 30, where 12 is in the bag, slot 2 is tried. One attempt ends the method,
            // whether or not it succeeds.
            if (item.m_iID >= 0 && !IsSlotPurchased(int(slot)) && !IsInBag(item.m_iID))
            {
                PurchasePartItem(item.m_iID, item.m_iOption);
                return;
            }
        }
        // Everything offered is bought: a fresh draw.
    }
}

void UserManager::EquipLastAcquired()
{
    const UserSaveDataPtr& user = State().bag.saveData();
    // Buy appends to the list, so its last entry is the newest model. The conditional yields a
    // temporary copy of the list, which the reference keeps alive to the end of the method.
    const auto& bag = user ? user->m_listUserBagItemIDs : std::nullopt;
    if (bag && !bag->empty() && characterParts())
        RequestEquipParts(characterParts()->GetModelData(bag->back()), nullptr);
}

void UserManager::DyeLastAcquired(int dyeIndex)
{
    const UserSaveDataPtr& user = State().bag.saveData();
    const auto& bag = user ? user->m_listUserBagItemIDs : std::nullopt;
    // DyeBagItem still spends a dye item and saves, just as for a model the player picks.
    if (bag && !bag->empty())
        DyeBagItem(bag->back(), dyeIndex);
}

void UserManager::SaveSlot(int slot) { RequestSaveCharacter(slot); }

void UserManager::RequestSaveCharacter(int iSlot)
{
    RequestSaveCharacter(iSlot, ViewToSave());
    // The overload called above returns nothing, so the slot itself is asked whether it holds a
    // record. Slot 0 is saved at every equip and must not count as a saved character.
    if (iSlot >= 1 && LoadCharacterSlot(iSlot))
        GameFunnel::Reach(FUNNEL_STEP::FIRST_SAVED_SLOT);
}

void UserManager::RequestSaveCharacter(int iSlot, const CharacterViewLink* characterView)
{
    // When no record can be made from the view, the slot keeps what it had.
    if (CharacterDataPtr record = CharacterData::CreateSaveData(characterView))
    {
        KeepOwnedModels(*record);
        // A saved character takes a copy of the working character's history along, and
        // RequestLoadCharacter copies it back. A refused save must leave the slot's old history
        // alone.
        if (SaveCharacterSlot(iSlot, std::move(record)) && iSlot >= 1)
            CopyHistory(0, iSlot);
    }
}

// Removes models that are not owned from the record, then fills their parts from slot 0. Say the
// record has models 5 and 8, where 8 is not owned, and the working character wears 5 and 6, with 6
// owned and of the same part as 8. Then 8 is dropped, 5 stays, 6 is added, and the record ends
// with 5 and 6.
void UserManager::KeepOwnedModels(CharacterData& record)
{
    // The view may show a model the player only tries on (the shop's preview): it is not theirs
    // to keep, so its part keeps what the working character wears there instead.
    if (!characterParts() || !record.m_listEquippedModelUIDs)
        return;
    std::vector<int> dropped;
    std::vector<const PartData*> droppedParts;
    // Identifiers are collected first because erasing would invalidate the loop. One that the
    // catalogue does not know is kept, as its ownership cannot be judged.
    for (int id : *record.m_listEquippedModelUIDs)
        if (PartModelPtr model = characterParts()->GetModelData(id); model && !IsOwnedModel(*model))
        {
            dropped.push_back(id);
            droppedParts.push_back(model->partData().get());
        }
    if (dropped.empty())
        return;
    DebugEmpty::LogFormat("RequestSaveCharacter() - {0} model(s) not owned are left out of the record", dropped.size());
    auto isDropped = [&](int id) { return std::find(dropped.begin(), dropped.end(), id) != dropped.end(); };
    // The same identifiers must leave all three lists, or a position or message would remain for a
    // model no longer worn.
    std::erase_if(*record.m_listEquippedModelUIDs, isDropped);
    if (record.m_lstModelPositions)
        std::erase_if(*record.m_lstModelPositions, [&](const Position& p) { return isDropped(p.uniqueID()); });
    if (record.m_lstModelMessages)
        std::erase_if(*record.m_lstModelMessages, [&](const Message& m) { return isDropped(m.m_uID); });

    const CharacterDataPtr& working = State().slots.At(0);
    // Without a working character there is nothing to fall back on. If the record is the working
    // one, the loops below would append to the lists they are reading.
    if (!working || working.get() == &record)
        return;
    auto& ids = *record.m_listEquippedModelUIDs;
    std::vector<int> taken;
    for (int id : working->equippedModelList())
    {
        PartModelPtr model = characterParts()->GetModelData(id);
        // A worn model is brought back if it is known, owned, belongs to a part that lost its
        // model and is not in the record yet. Parts the player changed to an owned model are thus
        // left as they are.
        if (!model || !IsOwnedModel(*model) ||
            std::find(droppedParts.begin(), droppedParts.end(), model->partData().get()) == droppedParts.end() ||
            std::find(ids.begin(), ids.end(), id) != ids.end())
            continue;
        ids.push_back(id);
        taken.push_back(id);
    }
    auto isTaken = [&](int id) { return std::find(taken.begin(), taken.end(), id) != taken.end(); };
    for (const Position& p : working->modelPositions())
        if (isTaken(p.uniqueID()))
            record.m_lstModelPositions->push_back(p);
    for (const Message& m : working->modelMessages())
        if (isTaken(m.m_uID))
            record.m_lstModelMessages->push_back(m);
}

void UserManager::RequestLoadCharacter(int iSlot)
{
    CharacterDataPtr record = LoadCharacterSlot(iSlot);
    // Only the working character falls back to the default look; an empty saved slot (or one
    // past the last) has nothing to load and must not replace what the player is wearing.
    if (!record && iSlot >= 1)
    {
        DebugEmpty::LogFormat("RequestLoadCharacter({0}) - the slot is empty", iSlot);
        return;
    }
    std::vector<EquipData> equips = CharacterData::GetPartEquipData(record.get(), characterParts());
    // Reached for slot 0 when it is empty: the record is built from the default equipment so that
    // the view has something to show. It is not stored in the slot here.
    if (!record)
        record = CharacterData::CreateSaveData(&equips);
    if (auto* view = ViewToSave())
        view->SetCharacterData(record, characterParts());
    if (iSlot >= 1)
    {
        // The loaded character becomes the working one before the skin event, so listeners that
        // read slot 0 find the new character there.
        SaveCharacterSlot(0, record);
        selectedSkinIndex(record->skinIndex());
        // The loaded character goes on with its own history.
        CopyHistory(iSlot, 0);
        // Order matters: the slot's history is copied over first, then the ready flag is dropped
        // so that EnsureHistory does not go on with the previous character's, and the listeners
        // are told last.
        State().historyReady = false;
        EnsureHistory();
        if (!onCharacterHistory.IsEmpty())
            onCharacterHistory.Invoke();
    }
}

void UserManager::RequestWearCharacter(const CharacterDataPtr& record)
{
    if (!record)
        return;
    // The working character is edited in place later, by RequestChangeParts for example; a copy
    // keeps those edits out of the caller's record.
    auto worn = std::make_shared<CharacterData>(*record);
    if (auto* view = ViewToSave())
        view->SetCharacterData(worn, characterParts());
    SaveCharacterSlot(0, worn);
    // The working history is not switched here, unlike when a saved slot is loaded.
    selectedSkinIndex(worn->skinIndex());
}

int UserManager::KeepCharacterInFreeSlot(const CharacterDataPtr& record)
{
    if (!record)
        return -1;
    // Slot 0 is the working character and not a place to keep one, so a result of 0 or less counts
    // as no room and gives -1.
    int iSlot = State().slots.FirstFree();
    return iSlot > 0 && SaveCharacterSlot(iSlot, std::make_shared<CharacterData>(*record)) ? iSlot : -1;
}

void UserManager::RequestDeleteCharacter(int iSlot)
{
    // The history goes after the slot has been emptied, so a refused deletion loses nothing.
    // Deleting slot 0 leaves its history in place.
    if (SaveCharacterSlot(iSlot, nullptr) && iSlot >= 1)
        CharacterHistory::Remove(Engine::AppFolders::PersistentDataPath(), iSlot);
}

void UserManager::RequestChangeParts(int iSlot, const PartViewLink* partView)
{
    if (!partView)
        return;
    PartModelPtr model = partView->CurrentModel();
    CharacterDataPtr record = LoadCharacterSlot(iSlot);
    // The same ownership rule as in KeepOwnedModels: a model being tried on must not enter a
    // record through this path either.
    if (!model || !record || !IsOwnedModel(*model))
        return;
    // Without an object on the view there is no position or message to read, so a zero position
    // and an empty text are stored.
    if (!partView->HasCurrentObject())
        record->SetModel(model->uniqueID(), Engine::Vec2 {}, std::string(), false);
    else
        record->SetModel(model->uniqueID(), partView->CurrentPosition(), partView->CurrentMessage(), false);
    // In memory only; every slot holding the record is encoded again at the next save.
    State().slots.MarkChanged(record.get());
}

} // namespace Plume
