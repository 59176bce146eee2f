/*
 * Fills three popups on request and routes the back key to the one that is open. CreationStep puts
 * lambdas into static hooks of ScreenLinks and UserManager, so callers reach the popups without
 * holding this component, and DestructionStep empties those hooks. The Show methods store a
 * popup's cancel answer before opening it, and Escape runs that stored answer, so the key and the
 * button take the same path. UISafeArea works apart from this and refits its rectangle to the
 * screen's safe area.
 */
#include "game/screens/UIScenePopups.h"

#include "game/screens/ScreenLinks.h"
#include "game/screens/UIHome.h"
#include "game/state/UserManager.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRect.h"

namespace Plume
{

namespace
{
// Each button closes its popup, then runs its action.
std::function<void()> Closing(UIHndPopupYesNo* handle, Engine::Weak<UIScenePopups> owner, std::function<void()> action)
{
    // The raw handle points into the owner, so the weak owner is tested before the handle is used;
    // the action runs even when the owner is gone. Closing comes first because the action may open
    // the same popup again, and closing afterwards would shut the new question.
    return [handle, owner, action] {
        if (owner)
            handle->ClosePopup();
        if (action)
            action();
        ScreenLinks::PlaySound("tap");
    };
}
} // namespace

void UIScenePopups::ShowYesNo(const std::string& messageKey, std::function<void()> onClickOk,
                              std::function<void()> onClickCancel)
{
    Engine::Weak<UIScenePopups> self(this);
    m_cancelYesNo = Closing(&m_yesNo, self, onClickCancel);
    m_yesNo.OpenPopup(ScreenLinks::Localize(messageKey), Closing(&m_yesNo, self, std::move(onClickOk)), m_cancelYesNo);
}

void UIScenePopups::ShowOkay(const std::string& messageKey, std::function<void()> onClickOk)
{
    Engine::Weak<UIScenePopups> self(this);
    // With a single answer, one closure serves both the button and the back key. It reaches m_okay
    // through this, hence the test of self.
    auto close = [this, self, onClickOk] {
        if (self)
            m_okay.ClosePopup();
        if (onClickOk)
            onClickOk();
    };
    m_cancelOkay = close;
    m_okay.OpenPopup(ScreenLinks::Localize(messageKey), close);
}

void UIScenePopups::ShowImage(const std::string& title, const std::string& message,
                              const std::shared_ptr<Engine::Sprite>& image, std::function<void()> onClickOk,
                              std::function<void()> onClickCancel)
{
    Engine::Weak<UIScenePopups> self(this);
    if (m_txtImageTitle)
        m_txtImageTitle->SetText(ScreenLinks::Localize(title));
    if (m_imgImage)
    {
        m_imgImage->m_sprite = image;
        // A null image hides the node, so an earlier notice's picture does not stay on screen.
        m_imgImage->GetSceneObject()->SetActive(image != nullptr);
    }
    // The notice has one answer: its back key confirms it too, so it is never lost.
    auto ok = Closing(&m_image, self, std::move(onClickOk));
    m_cancelImage = onClickCancel ? Closing(&m_image, self, std::move(onClickCancel)) : ok;
    m_image.OpenPopup(ScreenLinks::Localize(message), ok, m_cancelImage);
}

// Each call does one thing: it answers one open popup, or goes home when none is open. It returns
// true in both cases, and false only at home with no popup open.
bool UIScenePopups::Escape()
{
    // Topmost first: the notice, then the questions.
    if (m_yesNo.IsOpened())
    {
        // Runs a copy, because the cancel action may show another question. That would assign
        // m_cancelYesNo and destroy the function while it is still running.
        auto cancel = m_cancelYesNo;
        if (cancel)
            cancel();
        else
            m_yesNo.ClosePopup();
        return true;
    }
    if (m_okay.IsOpened())
    {
        auto cancel = m_cancelOkay;
        cancel ? cancel() : m_okay.ClosePopup();
        return true;
    }
    if (m_image.IsOpened())
    {
        auto cancel = m_cancelImage;
        cancel ? cancel() : m_image.ClosePopup();
        return true;
    }
    if (UIHome::state() != UIHome::STATE::HOME)
    {
        UIHome::OnClickHome();
        return true;
    }
    return false;
}

void UIScenePopups::CreationStep()
{
    m_yesNo.ClosePopup();
    m_okay.ClosePopup();
    m_image.ClosePopup();
    Engine::Weak<UIScenePopups> self(this);
    // The first string, the popup's name, goes unused because each hook already stands for one
    // popup. The weak self turns a late call into a no-op.
    ScreenLinks::showYesNo = [self](const std::string&, const std::string& key, ScreenAction ok, ScreenAction cancel) {
        if (self)
            self->ShowYesNo(key, std::move(ok), std::move(cancel));
    };
    ScreenLinks::showOkay = [self](const std::string&, const std::string& key, ScreenAction ok) {
        if (self)
            self->ShowOkay(key, std::move(ok));
    };
    ScreenLinks::showImage = [self](const std::string&, const std::string& title, const std::string& message,
                                    const std::shared_ptr<Engine::Sprite>& image, ScreenAction ok, ScreenAction cancel) {
        if (self)
            self->ShowImage(title, message, image, std::move(ok), std::move(cancel));
    };
    ScreenLinks::processEscape = [self] {
        if (self)
            self->Escape();
    };
    UserManager::s_showGlobalPopup = [self](const std::string&, const std::string& key) {
        if (self)
            self->ShowOkay(key, {});
    };
}

void UIScenePopups::DestructionStep()
{
    ScreenLinks::showYesNo = {};
    ScreenLinks::showOkay = {};
    ScreenLinks::showImage = {};
    ScreenLinks::processEscape = {};
    UserManager::s_showGlobalPopup = {};
}

void UIScenePopups::Describe(Engine::TypeBuilder<UIScenePopups>& type)
{
    type.Name("Plume.UIScenePopups")
        .Field("m_yesNo", &UIScenePopups::m_yesNo)
        .Field("m_okay", &UIScenePopups::m_okay)
        .Field("m_image", &UIScenePopups::m_image)
        .Field("m_txtImageTitle", &UIScenePopups::m_txtImageTitle)
        .Field("m_imgImage", &UIScenePopups::m_imgImage);
}

// Turns the safe area from pixels into anchor fractions. On a screen 2000 high, an area with y 100
// and height 1800 gives anchors 0.05 and 0.95. A screen size of zero would divide by zero, so the
// rectangle is then left as it was.
void UISafeArea::Apply()
{
    auto* rect = GetComponent<Engine::UIRect>();
    const float w = float(Engine::Screen::GetWidth());
    const float h = float(Engine::Screen::GetHeight());
    if (!rect || w <= 0 || h <= 0)
        return;
    Engine::Rect area = Engine::Screen::GetSafeArea();
    rect->m_anchorMin = { area.x / w, area.y / h };
    rect->m_anchorMax = { (area.x + area.width) / w, (area.y + area.height) / h };
    // With no size delta or offset, the rectangle spans exactly the space between its anchors.
    rect->m_sizeDelta = { 0, 0 };
    rect->m_anchoredPosition = { 0, 0 };
}

void UISafeArea::Describe(Engine::TypeBuilder<UISafeArea>& type) { type.Name("Plume.UISafeArea"); }

} // namespace Plume
