/*
 * Runs the wardrobe of saved characters and the buttons for cloud transfer. One row of slot
 * widgets serves two views, the numbered save slots and the recovered characters kept aside, and a
 * flag decides which one the load, delete and paging buttons act on. A widget reports a tap to the
 * row, which remembers it weakly as the selection that later button presses use. After a change
 * the widgets are filled again from UserManager, so they show what is stored. The cloud component
 * works apart from the row and pairs each transfer with a completion handler and the busy
 * indicator.
 */
#include "game/screens/UISave.h"

#include "game/state/UserManager.h"
#include "lib/ui/UIPopup.h"
#include "platform/engine/Format.h"

#include <algorithm>

namespace Plume
{

// ---- one widget ----

void UIHandleSaveSlot::SetSelected(bool bSelected)
{
    if (m_objSelected)
        m_objSelected->SetActive(bSelected);
}

void UIHandleSaveSlot::SetSlotNo(int iSlotNo)
{
    if (m_txtSlotNo)
        m_txtSlotNo->SetText(std::to_string(iSlotNo));
}

void UIHandleSaveSlot::Describe(Engine::RecordBuilder<UIHandleSaveSlot>& record)
{
    record.Field("m_objSelected", &UIHandleSaveSlot::m_objSelected).Field("m_txtSlotNo", &UIHandleSaveSlot::m_txtSlotNo);
}

// Binds the widget to a numbered slot. An empty slot still shows its number but no character, and
// the recovered index of -1 drops whatever the widget showed in the other view.
void UISaveSlot::Initialize(int iSlot, const CharacterPartsPtr& characterParts,
                            const Vireo::EventEx::On<UISaveSlot*>& onClick)
{
    m_onClick = onClick;
    m_iSlotNo = iSlot;
    m_iRecoveredIndex = -1;
    if (ScreenCharacterView* view = ScreenCharacterView::Of(m_characterView.Get()))
    {
        if (auto record = UserManager::LoadCharacterSlot(iSlot))
            view->SetCharacterData(record, characterParts);
        else
            view->ClearPartViews();
    }
    // Set outside the view check, so the number appears even without a character view.
    m_uiHandle.SetSlotNo(iSlot);
}

// Binds the widget to an entry of the recovered list. An index past the end leaves it blank: with
// 5 characters and 3 widgets, the second page asks for 3, 4 and 5, and the last one gets no
// picture, no number and a recovered index of -1.
void UISaveSlot::InitializeRecovered(int index, const CharacterPartsPtr& characterParts,
                                     const Vireo::EventEx::On<UISaveSlot*>& onClick)
{
    m_onClick = onClick;
    m_iSlotNo = -1;
    const auto& recovered = UserManager::recoveredCharacters();
    bool shown = index >= 0 && size_t(index) < recovered.size();
    m_iRecoveredIndex = shown ? index : -1;
    if (ScreenCharacterView* view = ScreenCharacterView::Of(m_characterView.Get()))
    {
        if (shown)
            view->SetCharacterData(recovered[size_t(index)], characterParts);
        else
            view->ClearPartViews();
    }
    // Indices count from 0 and the label from 1, so entry 3 reads "4".
    if (m_uiHandle.m_txtSlotNo)
        m_uiHandle.m_txtSlotNo->SetText(shown ? std::to_string(index + 1) : std::string());
}

void UISaveSlot::OnClick()
{
    // Passes itself along, so one handler in the row can serve all the widgets.
    if (!m_onClick.IsEmpty())
        m_onClick.Invoke(this);
}

void UISaveSlot::CreationStep()
{
    // Without a view set in the scene, the widget's own object is taken as the character view.
    if (!m_characterView)
        m_characterView = GetSceneObject();
}

void UISaveSlot::Describe(Engine::TypeBuilder<UISaveSlot>& type)
{
    type.Name("Plume.UISaveSlot")
        .Field("m_characterView", &UISaveSlot::m_characterView)
        .Field("m_uiHandle", &UISaveSlot::m_uiHandle)
        .Operation("OnClick", &UISaveSlot::OnClick);
}

// ---- the slot row ----

void UISave::ShowSlots(int firstSlot)
{
    // Must be set before RefreshRecoveredButton, which chooses the title and the button's words by
    // it.
    m_bShowRecovered = false;
    Vireo::EventEx::On<UISaveSlot*> onClick(this, &UISave::OnClickSlot);
    for (size_t i = 0; i < m_uISaveSlots.size(); ++i)
        if (UISaveSlot* slot = m_uISaveSlots[i].Get())
        {
            // The widget's place in the row gives its slot: with a first slot of 7, the third
            // widget shows slot 9.
            slot->Initialize(firstSlot + int(i), m_characterParts, onClick);
            slot->SetSelected(false);
        }
    RefreshRecoveredButton();
}

void UISave::ShowRecovered(int page)
{
    // The widgets are about to stand for other characters, so a kept selection would point at the
    // wrong one.
    m_selectedSlot.Reset();
    const int n = int(m_uISaveSlots.size());
    const int count = int(UserManager::recoveredCharacters().size());
    if (n == 0 || count == 0)
    {
        // Nothing (left) to show: back to the slots.
        InitializeSlot(m_iCurrentStartSlot);
        return;
    }
    m_bShowRecovered = true;
    // The last page is (count - 1) / n: 7 characters on 3 widgets give pages 0 to 2, and 6 give 0
    // to 1. Callers may therefore pass a page one too far either way, or one that vanished when
    // the list got shorter.
    m_iRecoveredPage = std::clamp(page, 0, (count - 1) / n);
    Vireo::EventEx::On<UISaveSlot*> onClick(this, &UISave::OnClickSlot);
    for (size_t i = 0; i < m_uISaveSlots.size(); ++i)
        if (UISaveSlot* slot = m_uISaveSlots[i].Get())
        {
            slot->InitializeRecovered(n * m_iRecoveredPage + int(i), m_characterParts, onClick);
            slot->SetSelected(false);
        }
    RefreshRecoveredButton();
}

void UISave::RefreshRecoveredButton()
{
    // The button hides when nothing is recovered. Otherwise it offers the way back in the
    // recovered view, or the number of characters kept in the slot view.
    const size_t count = UserManager::recoveredCharacters().size();
    if (m_objRecovered)
        m_objRecovered->SetActive(count > 0);
    if (m_txtRecovered)
        m_txtRecovered->SetText(m_bShowRecovered ? ScreenLinks::Localize("WARDROBE_BACK_TO_SLOTS")
                                                 : Engine::Format(ScreenLinks::Localize("WARDROBE_RECOVERED"), count));
    ScreenLinks::SetLocalizedText(m_txtTitle.Get(), m_bShowRecovered ? "WARDROBE_RECOVERED_TITLE" : "WARDROBE_TITLE");
}

void UISave::InitializeSlot(int iStartSlot)
{
    m_selectedSlot.Reset();
    const int n = int(m_uISaveSlots.size());
    if (n == 0)
        return;
    // The inner std::max keeps the upper bound at 1 or more, because std::clamp needs a low bound
    // that does not exceed the high one.
    m_iCurrentStartSlot = std::clamp(iStartSlot, 1, std::max(1, m_iMaxSlotCount - n));
    ShowSlots(m_iCurrentStartSlot);
}

void UISave::Initialize(int iPage)
{
    m_selectedSlot.Reset();
    const int n = int(m_uISaveSlots.size());
    if (n == 0)
        return;
    m_iCurrentPage = std::clamp(iPage, 0, m_iMaxSlotCount / n);
    // Pages count from 0 and slots from 1: with 3 widgets, page 2 starts at slot 7.
    ShowSlots(n * m_iCurrentPage + 1);
}

void UISave::OnClickSlot(UISaveSlot* saveSlot)
{
    if (!saveSlot)
        return;
    // The old mark is cleared before the new one is set, so tapping the selected slot again leaves
    // it selected.
    if (UISaveSlot* previous = m_selectedSlot.Get())
        previous->SetSelected(false);
    m_selectedSlot = saveSlot;
    saveSlot->SetSelected(true);
}

void UISave::OnClickSave()
{
    UISaveSlot* slot = m_selectedSlot.Get();
    // Saving needs a numbered slot, which the widgets do not have while they show recovered
    // characters.
    if (!slot || m_bShowRecovered)
        return;
    UserManager::RequestSaveCharacter(slot->slotNo());
    // Reads the slot back after the request, so the widget shows the stored record. The selection
    // and its mark stay.
    slot->Initialize(slot->slotNo(), m_characterParts, Vireo::EventEx::On<UISaveSlot*>(this, &UISave::OnClickSlot));
    // Hearts rise from the slot that now holds the character.
    if (UserManager::LoadCharacterSlot(slot->slotNo()))
        ScreenLinks::PlayEffect(UIEffects::EFFECT::HEARTS, slot->GetSceneObject());
}

void UISave::OnClickLoad()
{
    UISaveSlot* slot = m_selectedSlot.Get();
    if (!slot)
        return;
    // In the recovered view, a successful restore redraws the same page; ShowRecovered moves to an
    // earlier page or back to the slots if the list has become too short.
    if (!m_bShowRecovered)
        UserManager::RequestLoadCharacter(slot->slotNo());
    else if (UserManager::RestoreRecoveredCharacter(slot->m_iRecoveredIndex))
        ShowRecovered(m_iRecoveredPage);
}

void UISave::OnClickDelete()
{
    UISaveSlot* slot = m_selectedSlot.Get();
    if (!slot || !m_objDeletePopup)
        return;
    // No question is asked for an empty place: a blank recovered widget has index -1, and an empty
    // slot has no record to load.
    if (m_bShowRecovered ? slot->m_iRecoveredIndex < 0 : !UserManager::LoadCharacterSlot(slot->slotNo()))
        return;
    m_objDeletePopup->SetActive(true);
}

void UISave::OnConfirmDelete()
{
    // The question closes first, whatever becomes of the deletion after it.
    if (m_objDeletePopup)
        m_objDeletePopup->SetActive(false);
    // The selection is looked up again here, since it may have been reset while the question was
    // open.
    UISaveSlot* slot = m_selectedSlot.Get();
    if (!slot)
        return;
    if (m_bShowRecovered)
    {
        if (UserManager::DiscardRecoveredCharacter(slot->m_iRecoveredIndex))
            ShowRecovered(m_iRecoveredPage);
        return;
    }
    UserManager::RequestDeleteCharacter(slot->slotNo());
    // Draws the slot again from storage, with the selection kept, so another character can be
    // saved there at once.
    slot->Initialize(slot->slotNo(), m_characterParts, Vireo::EventEx::On<UISaveSlot*>(this, &UISave::OnClickSlot));
}

void UISave::OnCancelDelete()
{
    if (m_objDeletePopup)
        m_objDeletePopup->SetActive(false);
}

void UISave::OnClickPrevPage()
{
    // The page is passed on unchecked; both functions clamp it themselves.
    if (m_bShowRecovered)
        ShowRecovered(m_iRecoveredPage - 1);
    else
        Initialize(m_iCurrentPage - 1);
}

void UISave::OnClickNextPage()
{
    if (m_bShowRecovered)
        ShowRecovered(m_iRecoveredPage + 1);
    else
        Initialize(m_iCurrentPage + 1);
}

// `iSlot` is an offset in slots and may be negative, so the row can start between two whole pages.
void UISave::OnClickPaging(int iSlot) { InitializeSlot(m_iCurrentStartSlot + iSlot); }

void UISave::OnClickRecovered()
{
    if (m_bShowRecovered)
        InitializeSlot(m_iCurrentStartSlot);
    else
        ShowRecovered(0);
}

void UISave::OnCharacterParts(CharacterPartsPtr characterParts)
{
    m_characterParts = std::move(characterParts);
    // The slots are drawn again because their views are built from these parts. This also clears
    // the selection and leaves the recovered view.
    InitializeSlot(m_iCurrentStartSlot);
}

void UISave::OnCloudLoadComplete()
{
    // The slots were replaced (and a conflict may have kept characters aside): show the new
    // records in the same window.
    if (m_bShowRecovered)
        return ShowRecovered(m_iRecoveredPage);
    // Each widget keeps its slot number, so the row does not jump and the selection stays.
    for (const auto& weak : m_uISaveSlots)
        if (UISaveSlot* slot = weak.Get())
            slot->Initialize(slot->slotNo(), m_characterParts, Vireo::EventEx::On<UISaveSlot*>(this, &UISave::OnClickSlot));
    RefreshRecoveredButton();
}

void UISave::StartStep()
{
    // Both handlers are kept as members so that DestructionStep can take off the very ones added
    // here.
    m_partsHandler = Vireo::EventEx::On<CharacterPartsPtr>(this, &UISave::OnCharacterParts);
    UserManager::AddDelegateCharacterParts(m_partsHandler, true);
    m_loadHandler = Vireo::EventEx::On<>(this, &UISave::OnCloudLoadComplete);
    Vireo::EventEx::Combine(UserManager::onCloudLoadComplete, m_loadHandler);
    if (m_objDeletePopup)
        m_objDeletePopup->SetActive(false);
}

void UISave::DestructionStep()
{
    // After this, neither a parts change nor a finished load calls into the destroyed row.
    UserManager::DelDelegateCharacterParts(m_partsHandler);
    Vireo::EventEx::Remove(UserManager::onCloudLoadComplete, m_loadHandler);
}

void UISave::Describe(Engine::TypeBuilder<UISave>& type)
{
    type.Name("Plume.UISave")
        .Field("m_uISaveSlots", &UISave::m_uISaveSlots)
        .Field("m_iMaxSlotCount", &UISave::m_iMaxSlotCount)
        .Field("m_objDeletePopup", &UISave::m_objDeletePopup)
        .Field("m_objRecovered", &UISave::m_objRecovered)
        .Field("m_txtRecovered", &UISave::m_txtRecovered)
        .Field("m_txtTitle", &UISave::m_txtTitle)
        .Operation("OnClickSave", &UISave::OnClickSave)
        .Operation("OnClickLoad", &UISave::OnClickLoad)
        .Operation("OnClickDelete", &UISave::OnClickDelete)
        .Operation("OnConfirmDelete", &UISave::OnConfirmDelete)
        .Operation("OnCancelDelete", &UISave::OnCancelDelete)
        .Operation("OnClickPrevPage", &UISave::OnClickPrevPage)
        .Operation("OnClickNextPage", &UISave::OnClickNextPage)
        .Operation("OnClickPaging", &UISave::OnClickPaging)
        .Operation("OnClickRecovered", &UISave::OnClickRecovered);
}

// ---- cloud ----

namespace
{
// The notice of a failed transfer names its cause when the service knows it.
const char* CloudFailureMessage(bool save)
{
    // Meaningful only right after a failed transfer, as it reads the last failure. `save` matters
    // only when the cause is none of those named.
    switch (Engine::CloudSave::Get().LastFailure())
    {
    case Engine::CloudFailure::WrongPassword:
        return "CLOUD_WRONG_PASSWORD";
    case Engine::CloudFailure::Unreachable:
        return "CLOUD_UNREACHABLE";
    case Engine::CloudFailure::Refused:
        return "CLOUD_REFUSED";
    case Engine::CloudFailure::SignedOut:
        return "FAILED_TO_LOGIN_CLOUD";
    default:
        return save ? "FAILED_TO_SAVE_CLOUD" : "FAILED_TO_LOAD_CLOUD";
    }
}
} // namespace

void UICloudSave::ShowLoading(bool bShow)
{
    // The top layer's busy indicator, as one named wait however many requests are pending.
    if (bShow)
        Vireo::GlobalTopUI::IncWaiting(1, BUSY_WAIT_NAME);
    else
        Vireo::GlobalTopUI::DecWaiting(1, BUSY_WAIT_NAME);
    if (m_objLoading)
        m_objLoading->SetActive(bShow);
}

void UICloudSave::OnClickSave()
{
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    // Checked before the indicator goes up, since no completion would follow to take it down.
    if (!cloud.IsSignedIn())
    {
        ScreenLinks::ShowOkay("Okay", "FAILED_TO_LOGIN_CLOUD");
        return;
    }
    ShowLoading(true);
    Engine::Weak<UICloudSave> self(this);
    // The handler is added before the transfer starts, so even a result that comes at once is
    // caught. Its ID is kept for removal.
    m_saveHandlers.push_back(cloud.AddSaveComplete([self](bool ok) {
        if (self)
            self->OnCloudStoreSaveComplete(ok);
    }));
    UserManager::SaveCloudStore();
}

void UICloudSave::OnClickLoad()
{
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    if (!cloud.IsSignedIn())
    {
        ScreenLinks::ShowOkay("Okay", "FAILED_TO_LOGIN_CLOUD");
        return;
    }
    ShowLoading(true);
    Engine::Weak<UICloudSave> self(this);
    // Kept apart from the save handlers, so a finished load does not remove the handler of a
    // pending save.
    m_loadHandlers.push_back(cloud.AddLoadComplete([self](bool ok) {
        if (self)
            self->OnCloudStoreLoadComplete(ok);
    }));
    cloud.Download();
}

void UICloudSave::OnCloudStoreSaveComplete(bool bResult)
{
    // The indicator comes down on success and failure alike, before the notice opens.
    ShowLoading(false);
    if (!m_saveHandlers.empty())
    {
        Engine::CloudSave::Get().RemoveHandler(m_saveHandlers.back());
        m_saveHandlers.pop_back();
    }
    ScreenLinks::ShowOkay("Okay", bResult ? "SUCCESS_TO_SAVE_CLOUD" : CloudFailureMessage(true));
}

void UICloudSave::OnCloudStoreLoadComplete(bool bResult)
{
    ShowLoading(false);
    if (!m_loadHandlers.empty())
    {
        Engine::CloudSave::Get().RemoveHandler(m_loadHandlers.back());
        m_loadHandlers.pop_back();
    }
    ScreenLinks::ShowOkay("Okay", bResult ? "SUCCESS_TO_LOAD_CLOUD" : CloudFailureMessage(false));
}

void UICloudSave::DestructionStep()
{
    // A transfer still pending would leave the indicator up for good.
    if (!m_saveHandlers.empty() || !m_loadHandlers.empty())
        Vireo::GlobalTopUI::DecWaiting(1, BUSY_WAIT_NAME);
    // The components may go before the transfer ends, so their handlers are taken off the shared
    // cloud service here.
    for (Engine::CloudHandlerId id : m_saveHandlers)
        Engine::CloudSave::Get().RemoveHandler(id);
    for (Engine::CloudHandlerId id : m_loadHandlers)
        Engine::CloudSave::Get().RemoveHandler(id);
    m_saveHandlers.clear();
    m_loadHandlers.clear();
}

void UICloudSave::Describe(Engine::TypeBuilder<UICloudSave>& type)
{
    type.Name("Plume.UICloudSave")
        .Field("m_objLoading", &UICloudSave::m_objLoading)
        .Operation("OnClickSave", &UICloudSave::OnClickSave)
        .Operation("OnClickLoad", &UICloudSave::OnClickLoad);
}

} // namespace Plume
