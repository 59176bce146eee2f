/*
 * Builds the bag's part tabs and model cells and turns taps on them into equip and unequip
 * requests to UserManager. The inventory subscribes to the character parts; when they arrive it
 * sorts them, adds a tab for each part that is not the base body and switches the first on. A tab
 * switched on raises OnSelectedParts, which rebuilds the cell list for that part, and a chosen
 * cell raises OnSelectedItem, which requests the equip. A change of the bag relists the selected
 * part by the same route. Cells follow dye, skin and reservation changes through their own
 * subscriptions, and the selection is shared through one toggle group found by name.
 */
#include "game/screens/UIInventory.h"

#include "game/screens/PreviewSprite.h"

#include "game/screens/UIDyeMenu.h"
#include "game/screens/UIPopupHandles.h"
#include "game/state/UserManager.h"
#include "game/view/ObjectPart.h"
#include "lib/core/DebugEmpty.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace Plume
{

namespace
{
// Compared with the scene node's name character by character; if the node is renamed the lookup
// gives null and the cells join no group.
constexpr const char* SHOP_AND_BAG_GROUP = "Shop&Bag";

std::shared_ptr<Engine::Sprite> LoadSprite(const std::string& name)
{
    // An empty name means no picture: the caller then stores a null sprite.
    if (name.empty())
        return nullptr;
    return Engine::GetAssets().Load<Engine::Sprite>(name);
}
} // namespace

// Searches the scene again on every call and takes the first match, so a group from a reloaded
// scene is picked up without any cache to reset.
Engine::ToggleGroup* ShopAndBagToggleGroup()
{
    for (Engine::ToggleGroup* group : Engine::FindComponents<Engine::ToggleGroup>(true))
        if (group->GetSceneObject()->GetName() == SHOP_AND_BAG_GROUP)
            return group;
    return nullptr;
}

// ---- tabs ----

void UIHandleInvenTabBtn::Initialize(const PartDataPtr& partData, std::function<void(bool)> onToggle,
                                     Engine::ToggleGroup* group, bool isStartOn)
{
    // Without a part nothing is touched: icon, text and toggle keep what the copied template gave
    // them.
    if (!partData)
        return;
    auto icon = LoadSprite(partData->Icon());
    if (m_image)
        m_image->m_sprite = icon;
    if (m_onImage)
        m_onImage->m_sprite = icon;
    ScreenLinks::SetLocalizedText(m_text.Get(), partData->PartName());
    Engine::Toggle* toggle = m_toggle.Get();
    if (!toggle)
        return;
    // The copied toggle may already be on. It is switched off silently while the old listeners are
    // still attached, so that SetIsOn(true) below is a real change from off to on.
    toggle->SetIsOnWithoutNotify(false);
    toggle->m_group = group;
    if (group)
        group->Register(*toggle);
    // The new listener has to be in place before the toggle is switched on, or the start tab would
    // light up without opening its list.
    toggle->RemoveAllListeners();
    toggle->AddListener(std::move(onToggle));
    // The notifying setter is meant here: it runs onToggle(true), which is how the first tab gets
    // opened.
    if (isStartOn)
        toggle->SetIsOn(true);
}

void UIHandleInvenTabBtn::Describe(Engine::RecordBuilder<UIHandleInvenTabBtn>& record)
{
    record.Field("m_toggle", &UIHandleInvenTabBtn::m_toggle)
        .Field("m_image", &UIHandleInvenTabBtn::m_image)
        .Field("m_onImage", &UIHandleInvenTabBtn::m_onImage)
        .Field("m_text", &UIHandleInvenTabBtn::m_text)
        .Field("m_objLock", &UIHandleInvenTabBtn::m_objLock);
}

void UIInventoryTabButton::Initialize(const PartDataPtr& partData, const Vireo::EventEx::On<PartDataPtr>& onToggleOn,
                                      Engine::ToggleGroup* group, bool isStartOn)
{
    m_partData = partData;
    m_uiHandle.Initialize(
        partData,
        [onToggleOn, partData](bool isOn) {
            // Choosing another tab also switches this one off. Passing on just the on side makes
            // one tab change raise one selection, not two.
            if (isOn && !onToggleOn.IsEmpty())
                onToggleOn.Invoke(partData);
        },
        group, isStartOn);
}

void UIInventoryTabButton::FrameStep()
{
    // The lock is polled each frame; comparing with the badge's present state limits SetActive to
    // the frames where the two differ.
    if (Engine::SceneObject* badge = m_uiHandle.m_objLock.Get())
        if (const bool locked = UserManager::IsPartLocked(m_partData.get()); badge->IsActiveSelf() != locked)
            badge->SetActive(locked);
}

void UIInventoryTabButton::Describe(Engine::TypeBuilder<UIInventoryTabButton>& type)
{
    type.Name("Plume.UIInventoryTabButton").Field("m_uiHandle", &UIInventoryTabButton::m_uiHandle);
}

// An explicitly bound root wins over the toggle group's own node, and null means neither is bound.
// AddTab and ClearTab both ask here, so tabs are cleared from the place they were added to.
Engine::SceneObject* UIHandleInventoryTab::transformToggleRoot() const
{
    if (m_transToggleRoot)
        return m_transToggleRoot.Get();
    return m_toggleGroup ? m_toggleGroup->GetSceneObject() : nullptr;
}

void UIHandleInventoryTab::AddTab(const PartDataPtr& partData, const Vireo::EventEx::On<PartDataPtr>& onSelected,
                                  bool isStartOn)
{
    Engine::SceneObject* source = m_templateTabButton.Get();
    Engine::SceneObject* root = transformToggleRoot();
    if (!source || !root)
        return;
    Engine::SceneObject* copy = Engine::Instantiate(*source, root);
    if (!copy)
        return;
    // Shown before Initialize, because for the start tab Initialize already raises the selection.
    copy->SetActive(true);
    if (auto* tab = copy->GetComponent<UIInventoryTabButton>())
        tab->Initialize(partData, onSelected, m_toggleGroup.Get(), isStartOn);
}

void UIHandleInventoryTab::ClearTab()
{
    Engine::SceneObject* root = transformToggleRoot();
    if (!root)
        return;
    // The template may sit under the same root and is needed by the next AddTab, so it is spared.
    // Any other child goes, including one placed there by hand.
    for (Engine::SceneObject* child : root->GetChildren())
        if (child != m_templateTabButton.Get())
            Engine::Destroy(child);
}

// Called again with each new set of parts, hence replacing the click action: adding to it would
// make one tap ask several times.
void UIHandleInventoryTab::Initialize(std::function<void()> onClickUnequip)
{
    ReplaceClickListeners(m_btnUnequip.Get(), std::move(onClickUnequip));
}

void UIHandleInventoryTab::Describe(Engine::RecordBuilder<UIHandleInventoryTab>& record)
{
    record.Field("m_templateTabButton", &UIHandleInventoryTab::m_templateTabButton)
        .Field("m_toggleGroup", &UIHandleInventoryTab::m_toggleGroup)
        .Field("m_btnUnequip", &UIHandleInventoryTab::m_btnUnequip)
        .Field("m_transToggleRoot", &UIHandleInventoryTab::m_transToggleRoot);
}

// ---- cells ----

ObjectPart* UIHandleInventoryPartItem::Initialize(const PartModelPtr& partModelData, int iDyeIndex,
                                                  std::function<void()> onSelect)
{
    if (!partModelData)
        return nullptr;
    ObjectPart* live = nullptr;
    // The preview is looked up only when there is an image to show it; a cell without one goes
    // straight to the live model.
    std::shared_ptr<Engine::Sprite> preview =
        m_image ? LoadPreviewSprite(*partModelData, "the cell draws the model itself") : nullptr;
    // A preview makes no live object, so null is returned. The cell's later dye, skin and free
    // colour updates then find nothing to change, and the picture stays as loaded.
    if (preview)
    {
        m_image->SetEnabled(true);
        m_image->m_sprite = preview;
    }
    else
    {
        // With neither picture nor template the cell is abandoned here, before its texts and
        // listeners are set.
        if (!partModelData->objectTemplate())
        {
            Vireo::DebugEmpty::LogErrorFormat("The model '{0}' has neither a preview nor an object template.",
                                              partModelData->ToString());
            return nullptr;
        }
        // Without a node to hold the model the cell gets no icon, but still gets its texts and
        // listeners below.
        if (m_transModel)
            if (Engine::SceneObject* copy = Engine::Instantiate(*partModelData->objectTemplate(), m_transModel.Get()))
                if ((live = copy->GetComponent<ObjectPart>()))
                {
                    ScreenObjectOps::InitializeForItem(*live);
                    ScreenObjectOps::ApplyDye(*live, iDyeIndex);
                    ScreenObjectOps::ApplyIconSetting(*live);
                    // Framed on its own bounds when the cell gives its picture a size.
                    if (const auto* box = m_transModel->GetComponent<Engine::UIRect>(); box && box->m_sizeDelta.x > 0)
                        live->FrameAsIcon(box->m_sizeDelta);
                }
    }
    // Model names are text identifiers of the catalogue's table.
    ScreenLinks::SetLocalizedText(m_text.Get(), partModelData->modelName());
    if (m_textPrice)
        m_textPrice->SetText(std::to_string(partModelData->price()));
    // A cell may carry a button, a toggle or both. Each gets its own copy of onSelect, so the
    // argument must not be moved away here.
    ReplaceClickListeners(m_button.Get(), onSelect);
    if (Engine::Toggle* toggle = m_toggle.Get())
    {
        // Filling the same cell twice must not leave the previous model's callbacks behind. Just
        // the two listeners this handle added are removed, unlike the tab button, which clears
        // them all; an id of 0 means none was added yet.
        if (m_toggleListener)
            toggle->RemoveListener(m_toggleListener);
        if (m_reselectListener)
            toggle->RemoveListener(m_reselectListener);
        // Losing the selection to another cell arrives here as off and must not choose this model.
        // The check on onSelect matters because calling an empty std::function throws.
        m_toggleListener = toggle->AddListener([onSelect](bool isOn) {
            if (isOn && onSelect)
                onSelect();
        });
        // Tapping the chosen cell again chooses it again (another copy of a multi-deployable model).
        m_reselectListener = toggle->AddReselectListener([onSelect] {
            if (onSelect)
                onSelect();
        });
        // Kept in the handle because OnHide needs the same group later. Without a group the toggle
        // still works, but choosing another cell does not switch it off.
        m_togglegroup = ShopAndBagToggleGroup();
        toggle->m_group = m_togglegroup;
        if (m_togglegroup)
            m_togglegroup->Register(*toggle);
    }
    return live;
}

void UIHandleInventoryPartItem::SetDisable(bool bDisable)
{
    if (m_objDisable)
        m_objDisable->SetActive(bDisable);
}

void UIHandleInventoryPartItem::SetReserve(bool bReserve)
{
    if (m_objReserve)
        m_objReserve->SetActive(bReserve);
}

void UIHandleInventoryPartItem::ShowPrice(bool bShow)
{
    if (m_objPrice)
        m_objPrice->SetActive(bShow);
}

void UIHandleInventoryPartItem::OnHide()
{
    Engine::Toggle* toggle = m_toggle.Get();
    if (!toggle || !toggle->IsOn())
        return;
    // A group that forbids switching off would hold on to its last chosen toggle. The flag stays
    // raised after this; DeselectItem lowers it again, for instance when the inventory is enabled.
    if (Engine::ToggleGroup* group = m_togglegroup.Get())
        group->m_allowSwitchOff = true;
    // The notifying setter is harmless to the outfit: the cell's listener ignores off.
    toggle->SetIsOn(false);
}

void UIHandleInventoryPartItem::Describe(Engine::RecordBuilder<UIHandleInventoryPartItem>& record)
{
    record.Field("m_image", &UIHandleInventoryPartItem::m_image)
        .Field("m_text", &UIHandleInventoryPartItem::m_text)
        .Field("m_textPrice", &UIHandleInventoryPartItem::m_textPrice)
        .Field("m_button", &UIHandleInventoryPartItem::m_button)
        .Field("m_toggle", &UIHandleInventoryPartItem::m_toggle)
        .Field("m_transModel", &UIHandleInventoryPartItem::m_transModel)
        .Field("m_objDisable", &UIHandleInventoryPartItem::m_objDisable)
        .Field("m_objReserve", &UIHandleInventoryPartItem::m_objReserve)
        .Field("m_objPrice", &UIHandleInventoryPartItem::m_objPrice);
}

void UIInventoryPartItem::Initialize(const PartModelPtr& partModelData, const Vireo::EventEx::On<PartModelPtr>& onSelect)
{
    if (partModelData)
    {
        m_modelGUID = partModelData->guid();
        m_modelUniqueID = partModelData->uniqueID();
    }
    // The -1 merely fills the variable: for a null model the handle returns before it uses the
    // dye.
    int dye = partModelData ? UserManager::GetDyeBagItem(partModelData->uniqueID()) : -1;
    m_objectPart = m_uiHandle.Initialize(partModelData, dye, [onSelect, partModelData] {
        if (!onSelect.IsEmpty())
            onSelect.Invoke(partModelData);
    });
    // Comes after the handle has applied the indexed dye, so that the free colour goes on top of
    // it.
    ApplyFreeColor();
    OnReserveRandomShopItem(m_modelUniqueID);
}

void UIInventoryPartItem::Initialize(const PartModelPtr& partModelData, int iSlot, int iOption,
                                     const Vireo::EventEx::On<int>& onSelect)
{
    if (partModelData)
    {
        m_modelGUID = partModelData->guid();
        m_modelUniqueID = partModelData->uniqueID();
    }
    // Raises the slot, not the model, since one model can be on sale twice. The same model in
    // slots 1 and 4 with different dyes reports 1 or 4, depending on the cell tapped.
    m_objectPart = m_uiHandle.Initialize(partModelData, iOption, [onSelect, iSlot] {
        if (!onSelect.IsEmpty())
            onSelect.Invoke(iSlot);
    });
    OnReserveRandomShopItem(m_modelUniqueID);
}

void UIInventoryPartItem::OnDyeBagItem(int uniqueID)
{
    // The event goes to every listening cell, and each reacts to its own model's id alone.
    if (uniqueID != m_modelUniqueID)
        return;
    // The event carries just the id, so the new dye is read back from UserManager.
    if (ObjectPart* live = m_objectPart.Get())
        ScreenObjectOps::ApplyDye(*live, UserManager::GetDyeBagItem(uniqueID));
    ApplyFreeColor();
}

void UIInventoryPartItem::ApplyFreeColor()
{
    ObjectPart* live = m_objectPart.Get();
    // The colour is looked up only for a live icon, so a non-null custom also guarantees that live
    // is non-null in the next line.
    if (const CustomDye* custom = live ? UserManager::GetCustomDye(m_modelUniqueID) : nullptr)
        live->ApplyCustomDye(*custom);
}

void UIInventoryPartItem::OnSelectSkinIndex(int iSkinIndex)
{
    ObjectPart* live = m_objectPart.Get();
    const CharacterPartsPtr& parts = UserManager::characterParts();
    // The index means something only within the current parts, so before they are there the icon
    // keeps its skin.
    if (live && parts)
        ScreenObjectOps::ApplySkin(*live, parts->GetSkinData(iSkinIndex));
}

void UIInventoryPartItem::OnReserveRandomShopItem(int)
{
    // The id in the event is ignored: each cell reads its own model's reservation again, which is
    // right whichever item changed and lets Initialize and StartStep call this directly.
    m_uiHandle.SetReserve(UserManager::IsReservedPartItem(m_modelUniqueID));
}

void UIInventoryPartItem::StartStep()
{
    // The event reports later changes only; the skin already selected has to be applied by hand.
    OnSelectSkinIndex(UserManager::selectedSkinIndex());
    // Kept as members because DestructionStep must remove the very handlers that were combined.
    m_dyeHandler = Vireo::EventEx::On<int>(this, &UIInventoryPartItem::OnDyeBagItem);
    m_skinHandler = Vireo::EventEx::On<int>(this, &UIInventoryPartItem::OnSelectSkinIndex);
    m_reserveHandler = Vireo::EventEx::On<int>(this, &UIInventoryPartItem::OnReserveRandomShopItem);
    Vireo::EventEx::Combine(UserManager::onDyeBagItemID, m_dyeHandler);
    Vireo::EventEx::Combine(UserManager::onSelectSkinIndex, m_skinHandler);
    Vireo::EventEx::Combine(UserManager::onReserveRandomShopItem, m_reserveHandler);
    // A reservation may have changed since Initialize, before this cell listened (a purchase
    // re-lists the shop, then drops the bought slot's reservation).
    OnReserveRandomShopItem(m_modelUniqueID);
}

void UIInventoryPartItem::DisableStep() { m_uiHandle.OnHide(); }

void UIInventoryPartItem::DestructionStep()
{
    // Undoes the three Combine calls of StartStep. The events belong to UserManager, not to the
    // cell, so they would keep the handlers of a destroyed cell.
    Vireo::EventEx::Remove(UserManager::onDyeBagItemID, m_dyeHandler);
    Vireo::EventEx::Remove(UserManager::onSelectSkinIndex, m_skinHandler);
    Vireo::EventEx::Remove(UserManager::onReserveRandomShopItem, m_reserveHandler);
}

void UIInventoryPartItem::Describe(Engine::TypeBuilder<UIInventoryPartItem>& type)
{
    type.Name("Plume.UIInventoryPartItem").Field("m_uiHandle", &UIInventoryPartItem::m_uiHandle);
}

// ---- the list ----

void UIHandleInventoryItems::ClearPartItems() { m_rootItems.Clear(); }

void UIHandleInventoryItems::ListPartItems(const std::vector<PartModelPtr>* listModels,
                                           const Vireo::EventEx::On<PartModelPtr>& onSelected,
                                           std::function<void()> onReqInit)
{
    if (!m_rootItems.m_root)
        return;
    // The list is rebuilt from nothing each time, which also loses the chosen mark;
    // OnSelectedParts sets it again afterwards.
    ClearPartItems();
    // Added before the null check, so a part with no owned models can still be reset.
    if (Engine::SceneObject* reset = m_rootItems.Add(m_templatePartInitButton.Get()))
        ReplaceClickListeners(reset->GetComponentInChildren<Engine::Button>(), std::move(onReqInit));
    if (!listModels)
        return;
    // A copy: equipping from a cell may change the bag list while we walk it.
    const std::vector<PartModelPtr> models = *listModels;
    // A worn default (the starting hair, eyes, brows) is listed like any owned model, so it
    // can be chosen and dyed from its cell.
    for (const PartModelPtr& model : models)
    {
        // Checked before adding, so a null entry leaves no blank cell.
        if (!model)
            continue;
        Engine::SceneObject* cell = m_rootItems.Add();
        auto* item = cell ? cell->GetComponent<UIInventoryPartItem>() : nullptr;
        if (!item)
            continue;
        item->Initialize(model, onSelected);
        // The shop uses the same cells; in the bag they are available and carry no price.
        item->SetDisable(false);
        item->ShowPrice(false);
    }
}

void UIHandleInventoryItems::Describe(Engine::RecordBuilder<UIHandleInventoryItems>& record)
{
    record.Field("m_rootItems", &UIHandleInventoryItems::m_rootItems)
        .Field("m_templatePartInitButton", &UIHandleInventoryItems::m_templatePartInitButton)
        .Field("m_templateEtcItem", &UIHandleInventoryItems::m_templateEtcItem);
}

// ---- inventory ----

void UIInventory::Initialize(CharacterPartsPtr characterParts)
{
    // Runs again whenever new parts are delivered. Clearing comes before the null check, so null
    // parts leave an empty tab row and not stale tabs.
    m_uiHandleTabButtons.ClearTab();
    // The callback lives in the button, so it holds the inventory weakly and does nothing once
    // that is gone.
    Engine::Weak<UIInventory> self(this);
    m_uiHandleTabButtons.Initialize([self] {
        if (self)
            self->AskUnequipAll();
    });
    if (!characterParts)
        return;
    std::vector<PartDataPtr> parts;
    for (const PartDataPtr& part : characterParts->listParts())
        if (part && !PartDataExtension::IsBaseBody(part.get()))
            parts.push_back(part);
    // Stable, so parts of equal order keep the catalogue's sequence: A, B, C with orders 20, 10,
    // 20 become B, A, C.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const PartDataPtr& a, const PartDataPtr& b) { return a->uiOrder() < b->uiOrder(); });
    Vireo::EventEx::On<PartDataPtr> onSelected(this, &UIInventory::OnSelectedParts);
    // Tab 0 starts on, and that raises OnSelectedParts for the first part; no separate call fills
    // the list. With no parts nothing is selected.
    for (size_t i = 0; i < parts.size(); ++i)
        m_uiHandleTabButtons.AddTab(parts[i], onSelected, i == 0);
}

void UIInventory::DeselectItem()
{
    Engine::ToggleGroup* group = ShopAndBagToggleGroup();
    if (!group)
        return;
    // The flag is raised just long enough to clear the last toggle, then set to false whatever it
    // was before. With it down, tapping the chosen cell cannot clear it and counts as choosing it
    // again. The group is shared, so a chosen shop cell is cleared too.
    group->m_allowSwitchOff = true;
    group->SetAllTogglesOff();
    group->m_allowSwitchOff = false;
}

void UIInventory::OnSelectedParts(PartDataPtr partData)
{
    DeselectItem();
    if (UIDyeMenu* dye = m_uiDyeMenu.Get())
    {
        // Done while the old cells still exist, before the list is rebuilt. The unequip methods
        // disable the menu without restoring the dye.
        dye->RestoreDye();
        dye->SetEnable(false);
    }
    // A bag change before any tab was opened arrives here with a null part.
    if (!partData)
        return;
    // Must be compared before the assignment below, which would make the two equal and the scroll
    // reset impossible.
    const bool otherTab = partData != m_selectedPart;
    m_selectedPart = partData;
    FrameSelectedPart();
    Vireo::EventEx::On<PartModelPtr> onSelected(this, &UIInventory::OnSelectedItem);
    Engine::Weak<UIInventory> self(this);
    // The reset callback does not capture the part: it takes off whatever part is selected when
    // the cell is tapped.
    m_uiHandleItems.ListPartItems(UserManager::GetBagModels(partData.get()), onSelected, [self] {
        if (self)
            self->UnequipPartAll();
    });
    // The model the character wears in this part shows as chosen (without choosing it again).
    if (CharacterDataPtr working = UserManager::LoadCharacterSlot(0); UserManager::characterParts())
    {
        // Looks up the worn model by part, then its cell by unique id: if model 12 is worn here,
        // the cell whose m_modelUniqueID is 12 is marked. This has to follow ListPartItems, which
        // has just made the cells. The reset cell is skipped when it has no item component.
        const auto worn = CharacterData::GetPartModels(working.get(), UserManager::characterParts());
        if (auto it = worn.find(partData); it != worn.end() && it->second)
            for (Engine::SceneObject* item : m_uiHandleItems.m_rootItems.Items())
                if (auto* cell = item->GetComponent<UIInventoryPartItem>();
                    cell && cell->m_modelUniqueID == it->second->uniqueID())
                    if (Engine::Toggle* toggle = cell->m_uiHandle.m_toggle.Get())
                        toggle->SetIsOnWithoutNotify(true);
    }
    // Each tab opens at its top (a bag change relists the same tab where it was).
    if (Engine::SceneObject* root = otherTab ? m_uiHandleItems.m_rootItems.m_root.Get() : nullptr)
        if (auto* scroll = root->GetComponentInParent<Engine::ScrollView>())
            scroll->SetVerticalNormalizedPosition(1);
}

void UIInventory::OnSelectedItem(PartModelPtr partModelData)
{
    // Set before the request, so it already holds if equipping raises events at once.
    if (UIDyeMenu* dye = m_uiDyeMenu.Get())
        dye->m_bEnabled = true;
    // No callback is given: the result is not awaited here, and a changed bag comes back through
    // OnChangedBagItem.
    UserManager::RequestEquipParts(partModelData, nullptr);
}

void UIInventory::UnequipPartAll()
{
    DeselectItem();
    if (UIDyeMenu* dye = m_uiDyeMenu.Get())
        dye->SetEnable(false);
    OnUnequipPart(m_selectedPart, true);
}

// Differs from UnequipPartAll just in passing false for bAll, which matters solely for parts
// without a default model.
void UIInventory::UnequipPart()
{
    DeselectItem();
    if (UIDyeMenu* dye = m_uiDyeMenu.Get())
        dye->SetEnable(false);
    OnUnequipPart(m_selectedPart, false);
}

void UIInventory::OnUnequipPart(const PartDataPtr& partData, bool bAll)
{
    if (!partData)
        return;
    // A part with a default model is never left bare: the default is equipped in place of the worn
    // one, and bAll plays no role. Other parts are really emptied.
    if (partData->isExistDefaulModel())
        UserManager::RequestEquipParts(partData->defaultModel(), nullptr);
    else
        UserManager::RequestUnequipParts(partData, bAll, nullptr);
}

void UIInventory::AskUnequipAll()
{
    // It takes off the whole look, props and typed bubbles included: asked first.
    Engine::Weak<UIInventory> self(this);
    // The popup may still be open when the inventory is destroyed, hence the weak reference. The
    // empty last argument leaves the other answer with nothing to do.
    ScreenLinks::ShowYesNo(
        "YesNo", "UNEQUIP_ALL_CONFIRM",
        [self] {
            if (self)
                self->UnequipAll();
        },
        {});
}

// Does not ask by itself: the operation registered in Describe comes here directly, while the
// button goes through AskUnequipAll.
void UIInventory::UnequipAll()
{
    DeselectItem();
    if (UIDyeMenu* dye = m_uiDyeMenu.Get())
        dye->SetEnable(false);
    UserManager::RequestUnequipAll(nullptr);
}

// Passing the part already selected makes otherTab false, so the cells are rebuilt but the scroll
// position is not reset.
void UIInventory::OnChangedBagItem() { OnSelectedParts(m_selectedPart); }

void UIInventory::StartStep()
{
    // Both handlers are members so that DestructionStep can unsubscribe with the same ones.
    m_partsHandler = Vireo::EventEx::On<CharacterPartsPtr>(this, &UIInventory::Initialize);
    UserManager::AddDelegateCharacterParts(m_partsHandler, true);
    m_bagHandler = Vireo::EventEx::On<>(this, &UIInventory::OnChangedBagItem);
    Vireo::EventEx::Combine(UserManager::onChangedBagItems, m_bagHandler);
}

void UIInventory::EnableStep()
{
    // Besides clearing the selection this lowers the group's switch-off flag, which cells hidden
    // while chosen leave raised.
    DeselectItem();
    FrameSelectedPart();
}

void UIInventory::FrameSelectedPart()
{
    // The bag shows the part being chosen above its sheet (this object).
    if (ScreenCharacterView* view = ScreenCharacterView::Of(m_characterView.Get()))
        view->FrameForDressing(m_selectedPart.get(), GetComponent<Engine::UIRect>());
}

void UIInventory::DisableStep()
{
    // Just the dye menu is closed here; the cells let go of their selection in their own
    // DisableStep.
    if (UIDyeMenu* dye = m_uiDyeMenu.Get())
        dye->SetEnable(false);
}

void UIInventory::DestructionStep()
{
    UserManager::DelDelegateCharacterParts(m_partsHandler);
    Vireo::EventEx::Remove(UserManager::onChangedBagItems, m_bagHandler);
}

void UIInventory::Describe(Engine::TypeBuilder<UIInventory>& type)
{
    // AskUnequipAll is not registered, since Initialize binds it to the button in code.
    type.Name("Plume.UIInventory")
        .Field("m_uiHandleTabButtons", &UIInventory::m_uiHandleTabButtons)
        .Field("m_uiHandleItems", &UIInventory::m_uiHandleItems)
        .Field("m_uiDyeMenu", &UIInventory::m_uiDyeMenu)
        .Field("m_characterView", &UIInventory::m_characterView)
        .Operation("UnequipAll", &UIInventory::UnequipAll)
        .Operation("UnequipPart", &UIInventory::UnequipPart)
        .Operation("UnequipPartAll", &UIInventory::UnequipPartAll);
}

} // namespace Plume
