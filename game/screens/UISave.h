#pragma once
// The wardrobe's save slots: a row of widgets showing a window onto slots 1 to 98, each
// with its own small preview character; save into, load from, or delete (confirmed) the
// selected one. The same row can show the recovered characters (kept aside when a cloud load
// found a slot changed on both sides): load restores one, delete drops it. The cloud save
// screen uploads or replaces the whole state.
// Owns the slot widgets and their preview characters only: the slots and the recovered
// characters are the user manager's, which stores every change. Main thread. A cloud transfer
// that fails shows a notice naming the cause when the service knows it; the state is unchanged.
#include "game/screens/ScreenLinks.h"
#include "game/state/CharacterParts.h"
#include "lib/core/EventEx.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Graphic.h"

#include <vector>

namespace Plume
{

struct UIHandleSaveSlot
{
    Engine::Weak<Engine::SceneObject> m_objSelected;
    Engine::Weak<Engine::UIText> m_txtSlotNo;

    void SetSelected(bool bSelected);
    void SetSlotNo(int iSlotNo);

    static void Describe(Engine::RecordBuilder<UIHandleSaveSlot>& record);
};

class UISaveSlot : public Engine::Component
{
public:
    /// The node of the widget's own preview character view (this node when unset).
    Engine::Weak<Engine::SceneObject> m_characterView;
    UIHandleSaveSlot m_uiHandle;
    int m_iSlotNo { -1 };
    Vireo::EventEx::On<UISaveSlot*> m_onClick;
    /// Which recovered character the widget shows (-1: it shows a slot).
    int m_iRecoveredIndex { -1 };

    int slotNo() const { return m_iSlotNo; }
    void Initialize(int iSlot, const CharacterPartsPtr& characterParts, const Vireo::EventEx::On<UISaveSlot*>& onClick);
    /// Shows recovered character `index` (none past the list's end: an empty widget).
    void InitializeRecovered(int index, const CharacterPartsPtr& characterParts, const Vireo::EventEx::On<UISaveSlot*>& onClick);
    void SetSelected(bool bSelected) { m_uiHandle.SetSelected(bSelected); }
    void OnClick();

    static void Describe(Engine::TypeBuilder<UISaveSlot>& type);

protected:
    void CreationStep() override;
};

class UISave : public Engine::Component
{
public:
    std::vector<Engine::Weak<UISaveSlot>> m_uISaveSlots;
    int m_iMaxSlotCount { 99 };
    Engine::Weak<Engine::SceneObject> m_objDeletePopup;
    int m_iCurrentPage { 0 };
    int m_iCurrentStartSlot { 0 };
    Engine::Weak<UISaveSlot> m_selectedSlot;
    /// The button that switches between the slots and the recovered characters (shown only
    /// while there are any), its label and the sheet's title.
    Engine::Weak<Engine::SceneObject> m_objRecovered;
    Engine::Weak<Engine::UIText> m_txtRecovered;
    Engine::Weak<Engine::UIText> m_txtTitle;
    bool m_bShowRecovered { false };
    int m_iRecoveredPage { 0 };

    void Initialize(int iPage);
    void InitializeSlot(int iStartSlot);
    void OnClickSlot(UISaveSlot* saveSlot);
    void OnClickSave();
    void OnClickLoad();
    void OnClickDelete();
    void OnConfirmDelete();
    void OnCancelDelete();
    void OnClickPrevPage();
    void OnClickNextPage();
    void OnClickPaging(int iSlot);
    void OnClickRecovered();
    void OnCharacterParts(CharacterPartsPtr characterParts);

    static void Describe(Engine::TypeBuilder<UISave>& type);

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    void ShowSlots(int firstSlot);
    void ShowRecovered(int page);
    void RefreshRecoveredButton();
    void OnCloudLoadComplete();

    CharacterPartsPtr m_characterParts;
    Vireo::EventEx::On<CharacterPartsPtr> m_partsHandler;
    Vireo::EventEx::On<> m_loadHandler;
};

class UICloudSave : public Engine::Component
{
public:
    /// The name of the busy indicator's wait while a transfer is pending.
    static constexpr const char* BUSY_WAIT_NAME = "UICloudSave";

    /// An own busy node (optional); the top layer's indicator shows in any case.
    Engine::Weak<Engine::SceneObject> m_objLoading;

    void ShowLoading(bool bShow);
    void OnClickSave();
    void OnClickLoad();
    void OnCloudStoreSaveComplete(bool bResult);
    void OnCloudStoreLoadComplete(bool bResult);

    static void Describe(Engine::TypeBuilder<UICloudSave>& type);

protected:
    void DestructionStep() override;

private:
    std::vector<Engine::CloudHandlerId> m_saveHandlers;
    std::vector<Engine::CloudHandlerId> m_loadHandlers;
};

} // namespace Plume
