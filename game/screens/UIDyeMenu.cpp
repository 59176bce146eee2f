/*
 * Offers dye sets, a free colour and skin colours for the character on show. When the character
 * view reports a loaded part, UIDyeMenu puts back an unkept preview, remembers the new part and
 * fills the swatches. A swatch click only previews; OnClickDye asks first and then has UserManager
 * store the dye, whose event refreshes the button. m_partView is the shared state behind these
 * steps, so it must change only after the old piece is restored. The dye menu hides when the
 * colour picker or the skin menu opens, and hides the skin menu when it comes up for a piece.
 */
#include "game/screens/UIDyeMenu.h"

#include "game/screens/UIColorPicker.h"
#include "game/state/UserManager.h"
#include "game/view/ObjectPart.h"

#include <algorithm>

namespace Plume
{

// ---- menu handle ----

void UIHndDyeMenu::SetActive(bool bShow)
{
    // The palette below is switched off whether the menu is shown or hidden, so the menu starts
    // with it closed each time.
    if (m_objMenu)
        m_objMenu->SetActive(bShow);
    if (Engine::Toggle* palette = m_togPalette.Get())
    {
        // Notified even when it was off already, so the palette's own listeners close it.
        palette->SetIsOnWithoutNotify(true);
        palette->SetIsOn(false);
    }
}

void UIHndDyeMenu::SetDyeOptions(const std::vector<DyeData>* listDyeData, const Vireo::EventEx::On<int>& onDyeSelect)
{
    // Without a list root there is nowhere to put swatches, and the menu's visibility is left as
    // the caller set it.
    if (!m_childDyeOptions.m_root)
        return;
    // Cleared before the test for an empty list, so the swatches of the last piece do not survive
    // on one without dyes.
    m_childDyeOptions.Clear();
    if (!listDyeData || listDyeData->empty())
    {
        SetActive(false);
        return;
    }
    SetActive(true);
    // The position in the list is the dye index that onDyeSelect later receives.
    for (size_t i = 0; i < listDyeData->size(); ++i)
        if (Engine::SceneObject* swatch = m_childDyeOptions.Add())
            if (auto* item = swatch->GetComponent<UIDyeMenuItem>())
                item->Initialize((*listDyeData)[i], int(i), onDyeSelect);
}

void UIHndDyeMenu::ShowDyeAmount(bool bShow)
{
    if (m_txtDyeAmount)
        m_txtDyeAmount->GetSceneObject()->SetActive(bShow);
}

void UIHndDyeMenu::SetDyeAmount(int iAmount)
{
    if (m_txtDyeAmount)
        m_txtDyeAmount->SetText(std::to_string(iAmount));
}

void UIHndDyeMenu::ShowDyeButton(bool bShow)
{
    if (m_objDyeButton)
        m_objDyeButton->SetActive(bShow);
}

// A null colour means no free colour is kept and gives a white dot. The colour is copied, so the
// pointer need only be valid during the call.
void UIHndDyeMenu::ShowFreeColor(bool bShow, const Engine::Color* kept)
{
    if (m_objFreeColor)
        m_objFreeColor->SetActive(bShow);
    if (Engine::UIImage* dot = m_imgFreeColor.Get())
        dot->m_color = kept ? *kept : Engine::Color::White();
}

void UIHndDyeMenu::Describe(Engine::RecordBuilder<UIHndDyeMenu>& record)
{
    record.Field("m_objMenu", &UIHndDyeMenu::m_objMenu)
        .Field("m_objFreeColor", &UIHndDyeMenu::m_objFreeColor)
        .Field("m_imgFreeColor", &UIHndDyeMenu::m_imgFreeColor)
        .Field("m_togPalette", &UIHndDyeMenu::m_togPalette)
        .Field("m_objDyeButton", &UIHndDyeMenu::m_objDyeButton)
        .Field("m_txtDyeAmount", &UIHndDyeMenu::m_txtDyeAmount)
        .Field("m_childDyeOptions", &UIHndDyeMenu::m_childDyeOptions);
}

// ---- swatches ----

void UIHndColorSwatch::Initialize(const Engine::Color& color, std::function<void()> onClick)
{
    if (m_image)
        m_image->m_color = color;
    ReplaceClickListeners(m_btnSelect.Get(), std::move(onClick));
}

// Links a swatch's button to the cell: a click reaches OnClickSelect, which passes the cell's
// index to onSelect. The click holds the cell weakly, so one that arrives after the cell is gone
// does nothing.
void UIColorSwatchCell::Bind(UIHndColorSwatch& handle, const Engine::Color& color,
                             const Vireo::EventEx::On<int>& onSelect)
{
    m_onSelect = onSelect;
    Engine::Weak<UIColorSwatchCell> self(this);
    handle.Initialize(color, [self] {
        if (self)
            self->OnClickSelect();
    });
}

void UIColorSwatchCell::OnClickSelect()
{
    // The index is asked for at the click and not captured by Bind. A cell bound with an empty
    // handler only shows its colour.
    if (!m_onSelect.IsEmpty())
        m_onSelect.Invoke(SwatchIndex());
}

void UIHndDyeMenuItem::Initialize(const DyeData& dyeData, std::function<void()> onClick)
{
    UIHndColorSwatch::Initialize(dyeData.color(), std::move(onClick));
}

void UIHndDyeMenuItem::Describe(Engine::RecordBuilder<UIHndDyeMenuItem>& record) { DescribeParts(record); }

void UIDyeMenuItem::Initialize(const DyeData& dyeData, int iIndex, const Vireo::EventEx::On<int>& onSelect)
{
    // Kept for the click, which reports this position in the piece's dye list.
    m_iDyeIndex = iIndex;
    Bind(m_uiHandle, dyeData.color(), onSelect);
}

void UIDyeMenuItem::Describe(Engine::TypeBuilder<UIDyeMenuItem>& type)
{
    // OnClickSelect is defined in the swatch cell, so the cast gives the builder a member pointer
    // of this class's own type.
    type.Name("Plume.UIDyeMenuItem")
        .Field("m_uiHandle", &UIDyeMenuItem::m_uiHandle)
        .Operation("OnClickSelect", static_cast<void (UIDyeMenuItem::*)()>(&UIDyeMenuItem::OnClickSelect));
}

// ---- dye menu ----

ObjectPart* UIDyeMenu::CurrentObject() const
{
    ScreenPartView* part = m_partView.Get();
    return part ? part->objectPart() : nullptr;
}

// The flag changes first, so on disabling, Initialize skips its own RestoreDye, closes an open
// picker and hides the menu. Enabling shows nothing by itself; the menu comes back when a part is
// next passed to Initialize.
void UIDyeMenu::SetEnable(bool bEnable)
{
    m_bEnabled = bEnable;
    if (!bEnable)
        Initialize(static_cast<ScreenPartView*>(nullptr));
}

void UIDyeMenu::Initialize(ScreenPartView* partView)
{
    m_uiPopup.ClosePopup();
    // Another piece (or none): a colour being picked goes back first.
    if (UIColorPicker* picker = m_colorPicker.Get())
        picker->Close();
    // Must run before m_partView is replaced, since RestoreDye works on the view held there. A
    // shop preview keeps the dye it shows.
    if (m_bEnabled && !m_isShopPreview)
        RestoreDye();
    m_partView = ScreenRef<ScreenPartView>(partView);
    // An empty handler tells the other Initialize that the piece cannot be dyed, or that there is
    // none.
    Vireo::EventEx::On<int> handler;
    ObjectPart* object = CurrentObject();
    if (object && object->isDyeAvailable())
    {
        handler = Vireo::EventEx::On<int>(this, &UIDyeMenu::OnSelectColor);
        SetDyeButton(object->dyeIndex());
    }
    Initialize(object, handler);
}

void UIDyeMenu::Initialize(ObjectPart* objectPart, const Vireo::EventEx::On<int>& onSelect)
{
    if (!m_bEnabled || !objectPart)
    {
        m_uiHandle.SetActive(false);
        return;
    }
    // SetDyeOptions decides last and hides the menu again for an empty dye list. This call matters
    // when there is no list root, where SetDyeOptions returns early.
    if (!onSelect.IsEmpty())
        m_uiHandle.SetActive(true);
    m_uiHandle.SetDyeOptions(&objectPart->listDyeData(), onSelect);
    ShowFreeColor(onSelect.IsEmpty() ? nullptr : objectPart);
    // The menu's real state is read back because SetDyeOptions may have hidden it; the skin menu
    // gives way only to a dye menu that is on screen.
    if (const Engine::SceneObject* menu = m_uiHandle.m_objMenu.Get(); menu && menu->IsActiveSelf())
        if (UISkinMenu* skin = m_skinMenu.Get())
            skin->m_uiHandle.SetActive(false);
}

// Offers the free colour only for a piece in the bag with areas to dye, outside the shop preview
// and with a picker set. A null objectPart takes the button away.
void UIDyeMenu::ShowFreeColor(const ObjectPart* objectPart)
{
    ScreenPartView* part = m_partView.Get();
    PartModelPtr model = part ? part->modelData() : nullptr;
    const bool offered = objectPart && model && !m_isShopPreview && m_colorPicker && UserManager::IsInBag(model->uniqueID()) &&
                         !objectPart->dyeAreas().empty();
    const CustomDye* kept = offered ? UserManager::GetCustomDye(model->uniqueID()) : nullptr;
    // This local outlives the call below, which gets its address only when a free colour is kept.
    // A kept dye without areas shows as white.
    const Engine::Color color = kept && !kept->areas.empty() ? FromRgb(kept->areas.front().color) : Engine::Color::White();
    m_uiHandle.ShowFreeColor(offered, kept ? &color : nullptr);
}

void UIDyeMenu::RestoreDye()
{
    if (ScreenPartView* part = m_partView.Get())
        part->RestoreDye();
}

// Shows the dye button only when the piece looks different from what is kept, except that without
// a model to compare with it is shown.
void UIDyeMenu::SetDyeButton(int iDyeIndex)
{
    ScreenPartView* part = m_partView.Get();
    PartModelPtr model = part ? part->modelData() : nullptr;
    if (!model)
    {
        m_uiHandle.ShowDyeButton(true);
        return;
    }
    // A kept free colour goes before the stored dye index, which is not compared in that case.
    if (UserManager::GetCustomDye(model->uniqueID()))
    {
        // A free colour is kept: every dye set differs from it, the free colour itself does not.
        const ObjectPart* object = CurrentObject();
        m_uiHandle.ShowDyeButton(!(object && object->isCustomDyed()));
        return;
    }
    int stored = UserManager::GetDyeBagItem(model->uniqueID());
    // Negative indices count as 0 on both sides: -1 shown with 0 stored hides the button, while 2
    // shown with 0 stored brings it up.
    m_uiHandle.ShowDyeButton(std::max(iDyeIndex, 0) != std::max(stored, 0));
}

// Only a preview: nothing is stored or spent here, and RestoreDye can undo it.
void UIDyeMenu::OnSelectColor(int iDyeIndex)
{
    // Shown first: the button compares with what the piece shows.
    if (ObjectPart* object = CurrentObject())
        ScreenObjectOps::ApplyDye(*object, iDyeIndex);
    SetDyeButton(iDyeIndex);
}

void UIDyeMenu::OnChangedDyeAmount(Vireo::ObEncInt& dye) { m_uiHandle.SetDyeAmount(dye.Value()); }

// The event carries the id of the item that changed. Other items are ignored, since the button and
// the dot describe only the piece on show.
void UIDyeMenu::OnDyeBagItem(int argUniqueID)
{
    ScreenPartView* part = m_partView.Get();
    ObjectPart* object = CurrentObject();
    PartModelPtr model = part ? part->modelData() : nullptr;
    if (!model || model->uniqueID() != argUniqueID || !object || !object->isDyeAvailable())
        return;
    SetDyeButton(object->dyeIndex());
    ShowFreeColor(object);
}

void UIDyeMenu::OnClickDye()
{
    ScreenPartView* part = m_partView.Get();
    ObjectPart* object = CurrentObject();
    PartModelPtr model = part ? part->modelData() : nullptr;
    if (!model || !object || !object->isDyeAvailable())
        return;
    const int uniqueID = model->uniqueID();
    const int dyeIndex = object->dyeIndex();
    // With a free colour kept, a dye set shown over it is a change (the free colour itself is not).
    const bool freeKept = UserManager::GetCustomDye(uniqueID) != nullptr;
    // When the piece already shows what is kept, this ends before the amount is looked at and
    // before any question.
    if (freeKept ? object->isCustomDyed() : dyeIndex == UserManager::GetDyeBagItem(uniqueID))
        return;
    if (UserManager::userDye().Value() <= 0)
    {
        ScreenLinks::ShowOkay("Okay", "NOT_ENOUGH_DYE_ITEM");
        return;
    }
    // The question may outlast this menu, so the callbacks hold it weakly and carry their own
    // copies of the id and the index. A swatch tried in the meantime does not change what a yes
    // stores.
    Engine::Weak<UIDyeMenu> self(this);
    m_uiPopup.Open(
        [self, uniqueID, dyeIndex] {
            // The dye is stored even if the menu has gone; only the effects and the popup need it.
            const bool kept = UserManager::DyeBagItem(uniqueID, dyeIndex);
            if (kept)
                ScreenLinks::PlaySound("dye");
            if (!self)
                return;
            if (ObjectPart* dyed = self->CurrentObject(); dyed && kept)
            {
                // A splash of the new colour over the dyed piece.
                const auto& dyes = dyed->listDyeData();
                // An index outside the list, such as -1, gives a white splash.
                Engine::Color color = dyeIndex >= 0 && size_t(dyeIndex) < dyes.size() ? dyes[size_t(dyeIndex)].color()
                                                                                       : Engine::Color::White();
                // The splash is drawn opaque whatever alpha the dye's colour has.
                color.a = 1;
                ScreenLinks::PlayEffect(UIEffects::EFFECT::SPLASH, dyed->GetSceneObject(), color);
            }
            // The popup closes after a failure too, but the sound, the splash and the clip come
            // only with a dye that was kept.
            self->m_uiPopup.ClosePopup();
            if (Engine::AnimationPlayer* feedback = self->m_dyeFeedback.Get(); feedback && kept)
                feedback->PlayClip("pop");
        },
        [self] {
            if (self)
                self->m_uiPopup.ClosePopup();
        });
}

void UIDyeMenu::OnClickFreeColor()
{
    UIColorPicker* picker = m_colorPicker.Get();
    ScreenPartView* part = m_partView.Get();
    if (!picker || !part || m_isShopPreview)
        return;
    // An open question still holds the dye set that is about to be undone, so it is closed first.
    m_uiPopup.ClosePopup();
    // The picker starts from the kept look, not from a dye set being tried.
    part->RestoreDye();
    // The menu hides only if the picker did open; after a refusal it stays usable.
    if (picker->Open(part))
        m_uiHandle.SetActive(false);
}

// The return from OnClickFreeColor. The picker calls this after its own Close, so the dye index
// and the free-colour state read here belong to the restored or newly kept look. The swatches are
// still those of the same piece and are not built again.
void UIDyeMenu::OnColorPickerClosed()
{
    ScreenPartView* part = m_partView.Get();
    ObjectPart* object = CurrentObject();
    // If the menu was disabled or the piece went away in the meantime, it stays hidden.
    if (!m_bEnabled || !part || !object || !object->isDyeAvailable())
        return;
    m_uiHandle.SetActive(true);
    SetDyeButton(object->dyeIndex());
    ShowFreeColor(object);
}

void UIDyeMenu::CreationStep()
{
    // The view is remembered so that DestructionStep can take the handler off the same event it
    // was added to.
    m_view = ScreenRef<ScreenCharacterView>(ScreenCharacterView::Of(m_characterView.Get()));
    m_partHandler = Vireo::EventEx::On<ScreenPartView*>(this, [this](ScreenPartView* part) { Initialize(part); });
    if (ScreenCharacterView* view = m_view.Get())
        Vireo::EventEx::Combine(view->onLoadObjectPart(), m_partHandler);
}

void UIDyeMenu::StartStep()
{
    // A shop preview spends no dye, so it hides the amount and listens to neither the amount nor
    // the bag.
    if (m_isShopPreview)
    {
        m_uiHandle.ShowDyeAmount(false);
        return;
    }
    m_uiHandle.ShowDyeAmount(true);
    m_dyeAmountHandler = Vireo::ObEncInt::Callback(this, &UIDyeMenu::OnChangedDyeAmount);
    UserManager::userDye().AddObserver(m_dyeAmountHandler, true);
    m_dyeBagHandler = Vireo::EventEx::On<int>(this, &UIDyeMenu::OnDyeBagItem);
    Vireo::EventEx::Combine(UserManager::onDyeBagItemID, m_dyeBagHandler);
}

void UIDyeMenu::DestructionStep()
{
    if (ScreenCharacterView* view = m_view.Get())
        Vireo::EventEx::Remove(view->onLoadObjectPart(), m_partHandler);
    // Empty after a shop preview, where StartStep returned early, or when StartStep did not run.
    if (!m_dyeAmountHandler.IsEmpty())
        UserManager::userDye().DelObserver(m_dyeAmountHandler);
    Vireo::EventEx::Remove(UserManager::onDyeBagItemID, m_dyeBagHandler);
}

void UIDyeMenu::Describe(Engine::TypeBuilder<UIDyeMenu>& type)
{
    type.Name("Plume.UIDyeMenu")
        .Field("m_uiHandle", &UIDyeMenu::m_uiHandle)
        .Field("m_characterView", &UIDyeMenu::m_characterView)
        .Field("m_uiPopup", &UIDyeMenu::m_uiPopup)
        .Field("m_isShopPreview", &UIDyeMenu::m_isShopPreview)
        .Field("m_dyeFeedback", &UIDyeMenu::m_dyeFeedback)
        .Field("m_skinMenu", &UIDyeMenu::m_skinMenu)
        .Field("m_colorPicker", &UIDyeMenu::m_colorPicker)
        .Operation("OnClickDye", &UIDyeMenu::OnClickDye)
        .Operation("OnClickFreeColor", &UIDyeMenu::OnClickFreeColor)
        .Operation("RestoreDye", &UIDyeMenu::RestoreDye);
}

// ---- skin menu ----

void UIHndSkinMenuItem::Initialize(const SkinData& skinData, std::function<void()> onClick)
{
    UIHndColorSwatch::Initialize(skinData.color(), std::move(onClick));
}

void UIHndSkinMenuItem::Describe(Engine::RecordBuilder<UIHndSkinMenuItem>& record) { DescribeParts(record); }

void UISkinMenuItem::Initialize(const SkinData& skinData, int iSkinIndex, const Vireo::EventEx::On<int>& onSelect)
{
    // This position in the skin list is what OnSelectSkinIndex receives after a click.
    m_iSkinIndex = iSkinIndex;
    Bind(m_uiHandle, skinData.color(), onSelect);
}

void UISkinMenuItem::Describe(Engine::TypeBuilder<UISkinMenuItem>& type)
{
    type.Name("Plume.UISkinMenuItem")
        .Field("m_uiHandle", &UISkinMenuItem::m_uiHandle)
        .Operation("OnClickSelect", static_cast<void (UISkinMenuItem::*)()>(&UISkinMenuItem::OnClickSelect));
}

void UIHndSkinMenu::SetActive(bool bShow)
{
    if (m_objMenu)
        m_objMenu->SetActive(bShow);
}

// Flips the menu's own active flag, which IsActiveSelf reads without regard to its parents.
void UIHndSkinMenu::ToggletActive()
{
    if (m_objMenu)
        m_objMenu->SetActive(!m_objMenu->IsActiveSelf());
}

void UIHndSkinMenu::SetSkinOptions(const std::vector<SkinData>* arrSkinData, const Vireo::EventEx::On<int>& onSkinSelect)
{
    // Old swatches go first, so a second call does not add to them. A null or empty list then
    // leaves the menu empty and hidden.
    m_childOptions.Clear();
    if (!arrSkinData || arrSkinData->empty())
    {
        SetActive(false);
        return;
    }
    SetActive(true);
    for (size_t i = 0; i < arrSkinData->size(); ++i)
        if (Engine::SceneObject* swatch = m_childOptions.Add())
            if (auto* item = swatch->GetComponent<UISkinMenuItem>())
                item->Initialize((*arrSkinData)[i], int(i), onSkinSelect);
}

void UIHndSkinMenu::Describe(Engine::RecordBuilder<UIHndSkinMenu>& record)
{
    record.Field("m_objMenu", &UIHndSkinMenu::m_objMenu).Field("m_childOptions", &UIHndSkinMenu::m_childOptions);
}

void UISkinMenu::Initialize()
{
    const CharacterPartsPtr& parts = UserManager::characterParts();
    m_uiHandle.SetSkinOptions(parts ? &parts->arrSkinData() : nullptr,
                              Vireo::EventEx::On<int>(this, &UISkinMenu::OnSelectSkinIndex));
    // SetSkinOptions shows the menu whenever there are skins, so it is hidden again here and waits
    // for OnToggleMenu.
    m_uiHandle.SetActive(false);
}

void UISkinMenu::OnToggleMenu()
{
    m_uiHandle.ToggletActive();
    const Engine::SceneObject* menu = m_uiHandle.m_objMenu.Get();
    // Only a toggle that has just opened the skin menu touches the dye menu; closing the skin menu
    // does not bring the dye menu back.
    if (UIDyeMenu* dye = menu && menu->IsActiveSelf() ? m_dyeMenu.Get() : nullptr)
    {
        // An unkept dye preview goes back as the dye menu goes away.
        dye->RestoreDye();
        dye->m_uiHandle.SetActive(false);
    }
}

// The choice goes straight to UserManager; this menu neither keeps it nor changes the character
// itself.
void UISkinMenu::OnSelectSkinIndex(int iIndex) { UserManager::selectedSkinIndex(iIndex); }

// The menu starts closed each time this component is enabled, even if it was open when last
// disabled.
void UISkinMenu::EnableStep() { m_uiHandle.SetActive(false); }

void UISkinMenu::StartStep() { Initialize(); }

void UISkinMenu::Describe(Engine::TypeBuilder<UISkinMenu>& type)
{
    type.Name("Plume.UISkinMenu")
        .Field("m_uiHandle", &UISkinMenu::m_uiHandle)
        .Field("m_dyeMenu", &UISkinMenu::m_dyeMenu)
        .Operation("OnToggleMenu", &UISkinMenu::OnToggleMenu);
}

} // namespace Plume
