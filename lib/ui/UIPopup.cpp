/*
 * Runs popups that are found by name, and the waiting indicator above the UI. Requested popups are
 * registered in a static map of weak references, so a closed popup stays hidden and is shown again
 * on the next request, until it is destroyed or the map is cleared. The global question popup
 * picks a picture, opens its handle and then shrinks its card to the message, in that order.
 * Waiting requests only change a static count; the fixed step compares it with the indicator and
 * switches that on or off.
 */
#include "lib/ui/UIPopup.h"

#include "platform/engine/SceneObject.h"

namespace Vireo
{

std::map<std::string, Engine::Weak<UIPopup>> UIPopup::s_dicPopUp;
int GlobalTopUI::s_waitingCount = 0;
std::set<std::string> GlobalTopUI::s_waitingSet;

namespace
{

// The popup map and the waiting state are static, so without this hook a reset would leave old
// names and counts behind.
const bool s_UIPopupResetRegistered = [] {
    Engine::AddResetHook([] {
        UIPopup::s_dicPopUp.clear();
        GlobalTopUI::s_waitingCount = 0;
        GlobalTopUI::s_waitingSet.clear();
    });
    return true;
}();

} // namespace

// ---- UIPopup

void UIPopup::Describe(Engine::TypeBuilder<UIPopup>& type)
{
    type.Name("Vireo.UIPopup")
        .Field("m_focusWindow", &UIPopup::m_focusWindow)
        .Field("m_szPopupName", &UIPopup::m_szPopupName)
        .Field("m_uiPopup", &UIPopup::m_uiPopup)
        .Operation("ClosePopup", static_cast<void (UIPopup::*)()>(&UIPopup::ClosePopup));
}

bool UIPopup::isOpened() const { return GetSceneObject()->IsActiveSelf(); }

// Answers the popup registered under `popupName`, or makes and registers one. `copy` creates the
// object under `parent` and `take` finds the popup component on it; neither is called when a live
// popup exists. The name alone is the key, so an existing popup is reused whatever template the
// caller has in mind. Null means that no copy was made or that it had no fitting component, and
// then nothing is registered.
UIPopup* UIPopup::InitPopupErased(const std::function<Engine::SceneObject*(Engine::SceneObject*)>& copy,
                                  const std::string& popupName, Engine::SceneObject* parent,
                                  const std::function<UIPopup*(Engine::SceneObject*)>& take)
{
    if (auto it = s_dicPopUp.find(popupName); it != s_dicPopUp.end())
    {
        if (UIPopup* popup = it->second.Get())
        {
            Engine::SceneObject* object = popup->GetSceneObject();
            if (object->GetParent() != parent)
                object->SetParent(parent);
            // Comes after the parent change, because the sibling order belongs to the new parent.
            // Together with the activation below it brings back a popup that ClosePopup() had
            // hidden.
            object->SetAsLastSibling();
            object->SetActive(true);
            return popup;
        }
        // The popup was destroyed but its entry remained; a new one takes the name below.
        s_dicPopUp.erase(it);
    }
    Engine::SceneObject* made = copy(parent);
    if (!made)
        return nullptr;
    UIPopup* popup = take(made);
    if (!popup)
    {
        DebugEmpty::LogErrorFormat("UIPopup.InitPopup({0}) : the template '{1}' has no popup component of that type.",
                                   popupName, made->GetName());
        return nullptr;
    }
    // DestructionStep() finds the map entry through this name, so it must match the key used on
    // the next line.
    popup->m_szPopupName = popupName;
    s_dicPopUp[popupName] = popup;
    return popup;
}

// False for an unknown name, a destroyed popup and a hidden one. Searching with find() keeps a
// mere question from adding an empty entry.
bool UIPopup::IsPopupOpened(const std::string& popupName)
{
    auto it = s_dicPopUp.find(popupName);
    UIPopup* popup = it == s_dicPopUp.end() ? nullptr : it->second.Get();
    return popup && popup->isOpened();
}

// Does nothing for a name without a live popup. The entry stays, so the popup can be reused.
void UIPopup::ClosePopup(const std::string& popupName)
{
    auto it = s_dicPopUp.find(popupName);
    if (UIPopup* popup = it == s_dicPopUp.end() ? nullptr : it->second.Get())
        popup->ClosePopup();
}

// Forgets the names only; the popups themselves are neither closed nor destroyed, and a later
// request under the same name makes a new one.
void UIPopup::ClearPopup() { s_dicPopUp.clear(); }

// Hides the object and empties its contents, but does not destroy it.
void UIPopup::ClosePopup()
{
    GetSceneObject()->SetActive(false);
    Clear();
}

void UIPopup::Clear() { m_uiPopup.ClearUIHandle(); }

void UIPopup::DestructionStep()
{
    UIWindowComponent::DestructionStep();
    auto it = s_dicPopUp.find(m_szPopupName);
    // After ClearPopup() a newer popup may have registered under the same name; its live entry
    // must survive the destruction of the older one. An entry that already reads as dead can go in
    // either case.
    if (it != s_dicPopUp.end() && (!it->second || it->second.Get() == this))
        s_dicPopUp.erase(it);
}

// ---- UIPopupSingle

void UIPopupSingle::Describe(Engine::TypeBuilder<UIPopupSingle>& type)
{
    type.Name("Vireo.UIPopupSingle").Base<UIPopup>().Field("m_uiButton", &UIPopupSingle::m_uiButton);
}

// Sets the texts and binds the button to close the popup first and run `callback` second. In the
// opposite order, a callback that shows this same popup again would see it closed straight
// afterwards.
void UIPopupSingle::InitPopupSingle(const std::string& szTitle, const std::string& szMessage,
                                    const std::string& szButton, EventEx::On<> callback)
{
    m_uiPopup.InitUIHandle(szTitle, szMessage);
    Engine::Weak<UIPopupSingle> self(this);
    m_uiButton.InitUIHandle(szButton, [self, callback] {
        // The popup may be gone by the time of the press; the callback still runs.
        if (UIPopupSingle* popup = self.Get())
            popup->ClosePopup();
        if (callback)
            callback.Invoke();
    });
}

// Keeps the same order as the button's listener: close, then call.
void UIPopupSingle::OnClickOK(const EventEx::On<>& onClickOk)
{
    ClosePopup();
    if (onClickOk)
        onClickOk.Invoke();
}

// Clears the button as well as the texts, so the previous caller's callback does not stay bound to
// a hidden popup.
void UIPopupSingle::Clear()
{
    m_uiPopup.ClearUIHandle();
    m_uiButton.ClearUIHandle();
}

// ---- Global popups

void UIPopupGlobal::Describe(Engine::TypeBuilder<UIPopupGlobal>& type)
{
    type.Name("Vireo.UIPopupGlobal").Field("m_popupName", &UIPopupGlobal::m_popupName);
}

void PopupPicture::Describe(Engine::RecordBuilder<PopupPicture>& record)
{
    record.Field("m_szMessage", &PopupPicture::m_szMessage).Field("m_sprite", &PopupPicture::m_sprite);
}

void UIPopupGlobalYesNo::Describe(Engine::TypeBuilder<UIPopupGlobalYesNo>& type)
{
    type.Name("Vireo.UIPopupGlobalYesNo")
        .Base<UIPopupGlobal>()
        .Field("m_handle", &UIPopupGlobalYesNo::m_handle)
        .Field("m_imgPopup", &UIPopupGlobalYesNo::m_imgPopup)
        .Field("m_spriteDefault", &UIPopupGlobalYesNo::m_spriteDefault)
        .Field("m_lstPicture", &UIPopupGlobalYesNo::m_lstPicture)
        .Field("m_imgItem", &UIPopupGlobalYesNo::m_imgItem)
        .Field("m_rectPanel", &UIPopupGlobalYesNo::m_rectPanel)
        .Field("m_rectShadow", &UIPopupGlobalYesNo::m_rectShadow)
        .Operation("ClosePopup", &UIPopupGlobalYesNo::ClosePopup)
        .Operation("OpenNotice", &UIPopupGlobalYesNo::OpenNotice);
}

// Compares the message as the caller passed it, before any localisation. The first entry with the
// same text and a sprite wins; a matching entry without a sprite is passed over. The default
// sprite may itself be unset, which ShowPicture() handles by hiding the image.
std::shared_ptr<Engine::Sprite> UIPopupGlobalYesNo::PictureFor(const std::string& szMessage) const
{
    for (const PopupPicture& picture : m_lstPicture)
        if (picture.m_szMessage == szMessage && picture.m_sprite)
            return picture.m_sprite;
    return m_spriteDefault;
}

void UIPopupGlobalYesNo::ShowPicture(const std::string& szMessage, std::shared_ptr<Engine::Sprite> spriteItem)
{
    Engine::UIImage* item = m_imgItem.Get();
    // An item sprite counts only if there is an image to show it in; otherwise the message's
    // picture is used. The result is stored because `spriteItem` is moved from below.
    const bool showItem = item && spriteItem;
    if (item)
    {
        item->m_sprite = showItem ? std::move(spriteItem) : nullptr;
        // The item image's parent is switched, not the image itself, so whatever else sits in that
        // tile appears and disappears with it.
        if (Engine::SceneObject* tile = item->GetSceneObject() ? item->GetSceneObject()->GetParent() : nullptr)
            tile->SetActive(showItem);
    }
    Engine::UIImage* image = m_imgPopup.Get();
    if (!image)
        return;
    // Item and message picture exclude each other: a shown item empties this image, which then
    // hides its object below.
    image->m_sprite = showItem ? nullptr : PictureFor(szMessage);
    // No picture: no blank frame either.
    if (Engine::SceneObject* object = image->GetSceneObject())
        object->SetActive(image->m_sprite != nullptr);
}

// Shrinks the card by the room its message does not need. With a full height of 600, a message
// area of 300 and a text of 100, the text needs 100 + 64 = 164, so the card loses 136 and becomes
// 464 high; a shadow of 640 becomes 504. Call it after the popup is shown and its texts are set,
// since it measures the text and checks whether the title is visible.
void UIPopupGlobalYesNo::FitToMessage()
{
    Engine::UIRect* panel = m_rectPanel.Get();
    Engine::UIText* message = m_handle.m_txtMessage.Get();
    if (!panel || !message)
        return;
    // The first call records the heights the card and shadow came with. Later calls must start
    // from these, because the fields they were read from are overwritten below.
    if (m_fFullHeight <= 0)
    {
        m_fFullHeight = panel->m_sizeDelta.y;
        if (Engine::UIRect* shadow = m_rectShadow.Get())
            m_fShadowFullHeight = shadow->m_sizeDelta.y;
    }
    // Every message is measured in the full card, so a long one never loses room to a short one.
    float height = m_fFullHeight;
    panel->m_sizeDelta.y = height;
    const Engine::UIRect* area = message->GetRect();
    const float room = area ? area->GetSize().y : 0.0f;
    const float need = message->GetPreferredSize().y;
    // About a line of air shared above and below the text.
    constexpr float MESSAGE_AIR = 64.0f;
    // A title shares the message's band at its top: such a card keeps its height.
    const Engine::UIText* title = m_handle.m_txtTitle.Get();
    // Only a title that has text and is active in the hierarchy counts, which is why the popup has
    // to be open by now.
    const bool titled = title && !title->GetText().empty() && title->GetSceneObject()->IsActiveInHierarchy();
    // The card only ever shrinks. A missing area, an empty measurement or a text that fills the
    // area keeps the full height.
    if (!titled && room > 0 && need > 0 && need + MESSAGE_AIR < room)
        height -= room - (need + MESSAGE_AIR);
    panel->m_sizeDelta.y = height;
    // The shadow loses as many units as the card, so its overhang stays the same.
    if (Engine::UIRect* shadow = m_rectShadow.Get(); shadow && m_fShadowFullHeight > 0)
        shadow->m_sizeDelta.y = m_fShadowFullHeight - (m_fFullHeight - height);
}

// Asks about an item: its sprite takes the place of the message's picture. Returns null, with
// neither callback bound, when there is no popup for the name.
UIPopupGlobalYesNo* UIPopupGlobalYesNo::ShowItemQuestion(const std::string& popupName, const std::string& szMessage,
                                                         std::shared_ptr<Engine::Sprite> spriteItem,
                                                         UIAction onClickOk, UIAction onClickCancel)
{
    UIPopupGlobalYesNo* popup = GetPopup<UIPopupGlobalYesNo>(popupName);
    if (!popup)
        return nullptr;
    popup->ShowPicture(szMessage, std::move(spriteItem));
    popup->m_handle.OpenPopup(szMessage, std::move(onClickOk), std::move(onClickCancel));
    popup->FitToMessage();
    return popup;
}

// The callbacks are bound only if the popup is found; a null result tells the caller that nothing
// was shown.
UIPopupGlobalYesNo* UIPopupGlobalYesNo::ShowPopup(const std::string& popupName, const std::string& szTitle,
                                                  const std::string& szMessage, UIAction onClickOk,
                                                  UIAction onClickCancel)
{
    UIPopupGlobalYesNo* popup = GetPopup<UIPopupGlobalYesNo>(popupName);
    if (popup)
        popup->OpenPopup(szTitle, szMessage, std::move(onClickOk), std::move(onClickCancel));
    return popup;
}

UIPopupGlobalYesNo* UIPopupGlobalYesNo::ShowPopup(const std::string& popupName, const std::string& szMessage,
                                                  UIAction onClickOk, UIAction onClickCancel)
{
    return ShowPopup(popupName, std::string(), szMessage, std::move(onClickOk), std::move(onClickCancel));
}

void UIPopupGlobalYesNo::OpenPopup(const std::string& szTitle, const std::string& szMessage, UIAction onClickOk,
                                   UIAction onClickCancel)
{
    // No item sprite is given, so an item tile left from ShowItemQuestion() is hidden and the
    // message's own picture returns.
    ShowPicture(szMessage);
    m_handle.OpenPopup(szTitle, szMessage, std::move(onClickOk), std::move(onClickCancel));
    FitToMessage();
}

// Leaves the title as it is, and a visible title still keeps the card at full height in
// FitToMessage().
void UIPopupGlobalYesNo::OpenPopup(const std::string& szMessage, UIAction onClickOk, UIAction onClickCancel)
{
    ShowPicture(szMessage);
    m_handle.OpenPopup(szMessage, std::move(onClickOk), std::move(onClickCancel));
    FitToMessage();
}

// Rebinds OK only; the cancel button keeps its earlier action.
void UIPopupGlobalYesNo::OpenPopup(const std::string& szMessage, UIAction onClickOk)
{
    ShowPicture(szMessage);
    m_handle.OpenPopup(szMessage, std::move(onClickOk));
    FitToMessage();
}

void UIPopupGlobalImage::Describe(Engine::TypeBuilder<UIPopupGlobalImage>& type)
{
    type.Name("Vireo.UIPopupGlobalImage")
        .Base<UIPopupGlobal>()
        .Field("m_handle", &UIPopupGlobalImage::m_handle)
        .Field("m_imgPopup", &UIPopupGlobalImage::m_imgPopup)
        .Operation("ClosePopup", &UIPopupGlobalImage::ClosePopup);
}

UIPopupGlobalImage* UIPopupGlobalImage::ShowPopup(const std::string& popupName, const std::string& szTitle,
                                                  const std::string& szMessage,
                                                  std::shared_ptr<Engine::Sprite> spriteImage, UIAction onClickOk,
                                                  UIAction onClickCancel)
{
    UIPopupGlobalImage* popup = GetPopup<UIPopupGlobalImage>(popupName);
    if (popup)
        popup->OpenPopup(szTitle, szMessage, std::move(spriteImage), std::move(onClickOk), std::move(onClickCancel));
    return popup;
}

void UIPopupGlobalImage::OpenPopup(const std::string& szTitle, const std::string& szMessage,
                                   std::shared_ptr<Engine::Sprite> spriteImage, UIAction onClickOk,
                                   UIAction onClickCancel)
{
    // Assigned even when null, so the picture of an earlier opening does not remain.
    if (Engine::UIImage* image = m_imgPopup.Get())
        image->m_sprite = std::move(spriteImage);
    m_handle.OpenPopup(szTitle, szMessage, std::move(onClickOk), std::move(onClickCancel));
}

// Changes the message and OK only; picture, title and cancel action stay from the previous
// opening.
void UIPopupGlobalImage::OpenPopup(const std::string& szMessage, UIAction onClickOk)
{
    m_handle.OpenPopup(szMessage, std::move(onClickOk));
}

// ---- GlobalTopUI

void GlobalTopUI::Describe(Engine::TypeBuilder<GlobalTopUI>& type)
{
    type.Name("Vireo.GlobalTopUI")
        .Field("objIndicator", &GlobalTopUI::objIndicator)
        .Field("transformParentPanel", &GlobalTopUI::transformParentPanel)
        .Field("templateOkPopup", &GlobalTopUI::templateOkPopup);
}

// Adds to the waiting count. A named request counts once while its name is held: two calls with
// amount 1 and the same name give 1, while two unnamed calls give 2. Amounts of zero or less are
// ignored before the name is recorded.
void GlobalTopUI::IncWaiting(int amount, const std::string& name)
{
    if (amount <= 0)
        return;
    if (!name.empty() && !s_waitingSet.insert(name).second)
        return;
    s_waitingCount += amount;
}

// Takes a request back; a name that is not held changes nothing. The set stores no amounts, so a
// named request has to be released with the amount it was added with.
void GlobalTopUI::DecWaiting(int amount, const std::string& name)
{
    if (amount <= 0 || s_waitingCount <= 0)
        return;
    if (!name.empty() && s_waitingSet.erase(name) == 0)
        return;
    // Stops at zero: a count of 2 less 5 gives 0, which FixedStep() needs, as it hides the
    // indicator only at exactly zero.
    s_waitingCount = std::max(s_waitingCount - amount, 0);
}

void GlobalTopUI::StartStep()
{
    // Starting from the scene's actual state lets FixedStep() switch off an indicator that was
    // left active while nothing is waiting.
    if (Engine::SceneObject* indicator = objIndicator.Get())
        isIndicating = indicator->IsActiveSelf();
    else
        DebugEmpty::LogError("GlobalTopUI.Start() - objIndicator is null");
}

// Touches the indicator only when the count and `isIndicating` disagree. A wait that begins and
// ends between two steps therefore never shows it.
void GlobalTopUI::FixedStep()
{
    Engine::SceneObject* indicator = objIndicator.Get();
    if (!indicator)
        return;
    if (s_waitingCount > 0 && !isIndicating)
    {
        indicator->SetActive(true);
        isIndicating = true;
    }
    else if (s_waitingCount == 0 && isIndicating)
    {
        indicator->SetActive(false);
        isIndicating = false;
    }
}

// Without a template nothing opens and the callback is not run.
void GlobalTopUI::OpenOkPopUp(const std::string& popupName, const std::string& title, const std::string& szContext,
                              EventEx::On<> OnOkClickEvent, bool bForceShowOnTopUI)
{
    if (!templateOkPopup)
        return;
    // Popups normally go under the window manager's popup root; the panel of this component serves
    // when there is no such root or the caller insists on it.
    Engine::SceneObject* parent = UIWindowManager::PopupRootTransform();
    if (!parent || bForceShowOnTopUI)
        parent = transformParentPanel.Get();
    UIPopupSingle::CreatePopup(*templateOkPopup, parent, popupName, title, szContext, std::move(OnOkClickEvent));
}

// Uses the default name, which is what lets CloseOkPopup() find the popup later.
void GlobalTopUI::OpenOkPopUp(const std::string& szContext, EventEx::On<> OkBtnFunc, bool bForceShowOnTopUI)
{
    OpenOkPopUp(DEFAULT_OK_POPUP_NAME, "Notice", szContext, std::move(OkBtnFunc), bForceShowOnTopUI);
}

void GlobalTopUI::CloseOkPopup() { UIPopup::ClosePopup(DEFAULT_OK_POPUP_NAME); }

void GlobalTopUI::CloseYesNoPopup() { UIPopup::ClosePopup(DEFAULT_YES_NO_POPUP_NAME); }

// Drops the registered names without closing any popup.
void GlobalTopUI::OnQuit() { UIPopup::ClearPopup(); }

} // namespace Vireo
