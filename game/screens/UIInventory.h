#pragma once
// The inventory: a row of part tabs in display order; the open tab lists the owned models
// of its part as cells with live icons, after a reset cell. The cells are shared with the
// shop list, and every item cell of both joins the one "Shop&Bag" toggle group.
#include "game/screens/ScreenLinks.h"
#include "game/state/CharacterParts.h"
#include "game/state/ShopRandomItem.h"
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <functional>
#include <vector>

namespace Plume
{

class UIDyeMenu;
class ObjectPart;

/// The toggle group on the scene node named "Shop&Bag", or null.
Engine::ToggleGroup* ShopAndBagToggleGroup();

struct UIHandleInvenTabBtn
{
    Engine::Weak<Engine::Toggle> m_toggle;
    Engine::Weak<Engine::UIImage> m_image;
    Engine::Weak<Engine::UIImage> m_onImage;
    Engine::Weak<Engine::UIText> m_text;
    /// The badge shown while the part is locked for the surprise.
    Engine::Weak<Engine::SceneObject> m_objLock;

    void Initialize(const PartDataPtr& partData, std::function<void(bool)> onToggle, Engine::ToggleGroup* group,
                    bool isStartOn);
    static void Describe(Engine::RecordBuilder<UIHandleInvenTabBtn>& record);
};

class UIInventoryTabButton : public Engine::Component
{
public:
    UIHandleInvenTabBtn m_uiHandle;

    void Initialize(const PartDataPtr& partData, const Vireo::EventEx::On<PartDataPtr>& onToggleOn,
                    Engine::ToggleGroup* group, bool isStartOn);
    const PartDataPtr& partData() const { return m_partData; }

    static void Describe(Engine::TypeBuilder<UIInventoryTabButton>& type);

protected:
    /// Follows the part's lock (it changes from the locks panel).
    void FrameStep() override;

private:
    PartDataPtr m_partData;
};

struct UIHandleInventoryTab
{
    Engine::Weak<Engine::SceneObject> m_templateTabButton;
    Engine::Weak<Engine::ToggleGroup> m_toggleGroup;
    Engine::Weak<Engine::Button> m_btnUnequip;
    Engine::Weak<Engine::SceneObject> m_transToggleRoot;

    Engine::SceneObject* transformToggleRoot() const;
    void AddTab(const PartDataPtr& partData, const Vireo::EventEx::On<PartDataPtr>& onSelected, bool isStartOn);
    void ClearTab();
    void Initialize(std::function<void()> onClickUnequip);

    static void Describe(Engine::RecordBuilder<UIHandleInventoryTab>& record);
};

struct UIHandleInventoryPartItem
{
    Engine::Weak<Engine::UIImage> m_image;
    Engine::Weak<Engine::UIText> m_text;
    Engine::Weak<Engine::UIText> m_textPrice;
    Engine::Weak<Engine::Button> m_button;
    Engine::Weak<Engine::Toggle> m_toggle;
    Engine::Weak<Engine::ToggleGroup> m_togglegroup;
    Engine::Weak<Engine::SceneObject> m_transModel;
    Engine::Weak<Engine::SceneObject> m_objDisable;
    Engine::Weak<Engine::SceneObject> m_objReserve;
    Engine::Weak<Engine::SceneObject> m_objPrice;

    /// Fills the cell; the live icon object when one was made, else null.
    ObjectPart* Initialize(const PartModelPtr& partModelData, int iDyeIndex, std::function<void()> onSelect);
    void SetDisable(bool bDisable);
    void SetReserve(bool bReserve);
    void ShowPrice(bool bShow);
    /// A hidden cell lets go of its selection.
    void OnHide();

    static void Describe(Engine::RecordBuilder<UIHandleInventoryPartItem>& record);

private:
    Engine::Toggle::ListenerId m_toggleListener { 0 };
    Engine::Toggle::ListenerId m_reselectListener { 0 };
};

class UIInventoryPartItem : public Engine::Component
{
public:
    UIHandleInventoryPartItem m_uiHandle;
    std::string m_modelGUID;
    int m_modelUniqueID { 0 };
    Engine::Weak<ObjectPart> m_objectPart;

    /// A bag cell.
    void Initialize(const PartModelPtr& partModelData, const Vireo::EventEx::On<PartModelPtr>& onSelect);
    /// A shop cell: the icon in the slot's dye; choosing it raises the slot index.
    void Initialize(const PartModelPtr& partModelData, int iSlot, int iOption, const Vireo::EventEx::On<int>& onSelect);
    void SetDisable(bool bDisable) { m_uiHandle.SetDisable(bDisable); }
    void ShowPrice(bool bShow) { m_uiHandle.ShowPrice(bShow); }
    void OnDyeBagItem(int uniqueID);
    void OnSelectSkinIndex(int iSkinIndex);
    void OnReserveRandomShopItem(int uniqueID);

    static void Describe(Engine::TypeBuilder<UIInventoryPartItem>& type);

protected:
    void StartStep() override;
    void DisableStep() override;
    void DestructionStep() override;

private:
    /// The icon takes the model's kept free colour, when it has one.
    void ApplyFreeColor();

    Vireo::EventEx::On<int> m_dyeHandler;
    Vireo::EventEx::On<int> m_skinHandler;
    Vireo::EventEx::On<int> m_reserveHandler;
};

struct UIHandleInventoryItems
{
    /// The cell list; its template is the model cell (a UIInventoryPartItem).
    UIChildList m_rootItems;
    Engine::Weak<Engine::SceneObject> m_templatePartInitButton;
    Engine::Weak<Engine::SceneObject> m_templateEtcItem;

    void ClearPartItems();
    void ListPartItems(const std::vector<PartModelPtr>* listModels, const Vireo::EventEx::On<PartModelPtr>& onSelected,
                       std::function<void()> onReqInit);
    void ListShopItems(const CharacterPartsPtr& partsDB, const std::vector<ShopRandomItem>* listModels,
                       const Vireo::EventEx::On<int>& onSelected);

    static void Describe(Engine::RecordBuilder<UIHandleInventoryItems>& record);
};

class UIInventory : public Engine::Component
{
public:
    UIHandleInventoryTab m_uiHandleTabButtons;
    UIHandleInventoryItems m_uiHandleItems;
    Engine::Weak<UIDyeMenu> m_uiDyeMenu;
    /// The main character, framed for the open tab's part while the bag shows (may be none).
    Engine::Weak<Engine::SceneObject> m_characterView;
    PartDataPtr m_selectedPart;

    void Initialize(CharacterPartsPtr characterParts);
    void OnSelectedParts(PartDataPtr partData);
    void OnSelectedItem(PartModelPtr partModelData);
    void DeselectItem();
    void UnequipPart();
    void UnequipPartAll();
    void UnequipAll();
    /// The unequip-all button: asks, then UnequipAll.
    void AskUnequipAll();
    void OnUnequipPart(const PartDataPtr& partData, bool bAll);
    void OnChangedBagItem();

    static void Describe(Engine::TypeBuilder<UIInventory>& type);

protected:
    void StartStep() override;
    void EnableStep() override;
    void DisableStep() override;
    void DestructionStep() override;

private:
    void FrameSelectedPart();

    Vireo::EventEx::On<CharacterPartsPtr> m_partsHandler;
    Vireo::EventEx::On<> m_bagHandler;
};

} // namespace Plume
