/*
 * Checks how named windows, window focus, the back key, global popups and the busy indicator
 * behave, mostly through static calls that find their target in shared registries. Scene objects
 * that must be wired first are built inactive, given their fields and then activated, because
 * managers and global popups register on activation. Focus is followed through callbacks that
 * record their order, and popups are driven by raising their buttons' click events. The focus
 * stack, popup table and waiting count are static, so a test sees whatever state is left in them.
 */
#include "lib/ui/UIFocus.h"
#include "lib/ui/UIPopup.h"
#include "lib/ui/UIWindowManager.h"

#include "support/LocalisationFixture.h"

#include <gtest/gtest.h>

using namespace Vireo;
using Engine::SceneObject;

namespace
{

class WindowsTest : public PlumeTest::LocalisationFixture
{
protected:
    /// A window template with a marker component type (a focus window).
    static std::shared_ptr<Engine::Template> WindowTemplate(const std::string& name, bool focus = true)
    {
        auto tmpl = std::make_shared<Engine::Template>(name);
        tmpl->Root().AddComponent<Engine::UIRect>();
        if (focus)
            tmpl->Root().AddComponent<UIFocusWindow>();
        return tmpl;
    }
    // Activates the object last, so that the root and the window infos are in place when the
    // manager fills m_dicWindowInfos from the array. Adding the component to an active object
    // would let it start with an empty list.
    UIWindowManager* MakeManager(const std::string& name, std::vector<UIWindowManager::WindowInfo> infos)
    {
        auto* object = SceneObject::Create(name);
        object->SetActive(false);
        auto* root = SceneObject::Create("Root", object);
        auto* manager = object->AddComponent<UIWindowManager>();
        manager->m_transRootWindows = root;
        manager->m_arrWindowInfos = std::move(infos);
        object->SetActive(true);
        return manager;
    }
    // An entry carries either a ready template or, with a null template, a resource path.
    static UIWindowManager::WindowInfo Info(const std::string& name, std::shared_ptr<Engine::Template> tmpl,
                                            const std::string& path = {})
    {
        UIWindowManager::WindowInfo info;
        info.m_szWindowName = name;
        info.m_templateResource = std::move(tmpl);
        info.m_szResourcePath = path;
        return info;
    }
};

} // namespace

TEST_F(WindowsTest, NewestManagerWinsUntilItGoes)
{
    // Both managers offer "Shop", so the parent of the opened window tells which of them answered.
    auto older = MakeManager("Older", { Info("Shop", WindowTemplate("OldShop")) });
    auto newer = MakeManager("Newer", { Info("Shop", WindowTemplate("NewShop")), Info("", WindowTemplate("X")) });
    EXPECT_EQ(newer->m_dicWindowInfos.size(), 1u); // the entry without a name is skipped
    UIFocusWindow* shown = UIWindowManager::Open<UIFocusWindow>("Shop");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSceneObject()->GetParent(), newer->m_transRootWindows.Get());
    EXPECT_TRUE(shown->isFocused());
    // No frame is stepped after this, so the newer manager must stop answering as soon as Destroy
    // is called, and the same name then falls back to the older one.
    Engine::Destroy(newer->GetSceneObject());
    UIFocusWindow* again = UIWindowManager::Open<UIFocusWindow>("Shop");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSceneObject()->GetParent(), older->m_transRootWindows.Get());
}

TEST_F(WindowsTest, FindNeverLoadsAndCloseOfAClosedWindowChangesNothing)
{
    Engine::LogCapture log;
    // The entry has only a path, so loading would be the one way to obtain this window. The checks
    // below see that Find reports it as not existing, logs no GetInstance failure and leaves the
    // entry's template empty.
    auto* manager = MakeManager("M", { Info("Bag", nullptr, "ui/no_such_window") });
    EXPECT_EQ(UIWindowManager::Find<UIFocusWindow>("Bag"), nullptr);
    EXPECT_TRUE(log.Contains("UIWindowManager.Find<Vireo.UIFocusWindow>(Bag) is failed. 'Bag' is not exist window."));
    EXPECT_FALSE(log.Contains("GetInstance() is failed"));
    EXPECT_FALSE(manager->GetWindow("Bag")->m_templateResource);

    auto* other = MakeManager("N", { Info("Shop", WindowTemplate("Shop")) });
    UIWindowManager::Open<UIFocusWindow>("Shop");
    UIWindowManager::Close("Shop");
    // Close hides the instance instead of destroying it, so the lookup still returns it, inactive.
    SceneObject* shop = other->GetWindowInstance("Shop", false);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->IsActiveSelf());
    // Both calls answer false for different reasons: the first manager has no "Shop" entry, and
    // the second has one whose window is already hidden.
    EXPECT_FALSE(manager->CloseWindow("Shop"));
    EXPECT_FALSE(other->CloseWindow("Shop"));
    EXPECT_EQ(UIWindowManager::Open<UIPopup>("Shop"), nullptr); // shown, but without the type asked for
    EXPECT_TRUE(log.Contains("UIWindowManager.Open<Vireo.UIPopup>(Shop) is failed."));
}

TEST_F(WindowsTest, FocusReturnsToTheWindowBelow)
{
    auto* parent = SceneObject::Create("Windows");
    auto make = [&](const char* name) {
        auto* object = SceneObject::Create(name, parent);
        // Inactive before the component is added, so that neither window takes the focus until
        // OpenWindow is called and the callbacks below are set.
        object->SetActive(false);
        return object->AddComponent<UIFocusWindow>();
    };
    UIFocusWindow* a = make("A");
    UIFocusWindow* b = make("B");
    std::vector<std::string> events;
    a->onFocused = EventEx::On<>([&] { events.push_back("A+"); });
    a->onUnfocused = EventEx::On<>([&] { events.push_back("A-"); });
    b->onFocused = EventEx::On<>([&] { events.push_back("B+"); });
    b->onUnfocused = EventEx::On<>([&] { events.push_back("B-"); });
    // Opening A gives A+. Opening B takes the focus from A before B receives it (A-, B+), and
    // closing B gives it back in the same order (B-, A+).
    a->OpenWindow();
    b->OpenWindow();
    b->CloseWindow();
    EXPECT_EQ(events, (std::vector<std::string> { "A+", "A-", "B+", "B-", "A+" }));
    EXPECT_EQ(UIFocusWindow::GetFocusedWindow(), a);

    // Closing a window that is not focused: no events, it leaves the stack.
    b->OpenWindow();
    events.clear();
    a->CloseWindow();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(UIFocusWindow::s_lstFocusedUI.size(), 1u);

    // A window shown below an active sibling is neither focused nor moved.
    a->GetSceneObject()->SetActive(true);
    EXPECT_EQ(UIFocusWindow::GetFocusedWindow(), b);
    EXPECT_EQ(a->GetSceneObject()->GetSiblingIndex(), 0);
    // ... and one whose later siblings are all hidden moves to the end and takes the focus.
    a->GetSceneObject()->SetActive(false);
    b->CloseWindow();
    a->GetSceneObject()->SetActive(true);
    // The parent has two children, so index 1 is the end: A has moved past the hidden B.
    EXPECT_EQ(a->GetSceneObject()->GetSiblingIndex(), 1);
    EXPECT_EQ(UIFocusWindow::GetFocusedWindow(), a);

    // Closing all leaves the windows that opt out.
    b->m_bCloseAll = false;
    b->OpenWindow();
    UIFocusWindow::CloseAllWindow();
    EXPECT_TRUE(b->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(a->GetSceneObject()->IsActiveSelf());
    EXPECT_EQ(UIFocusWindow::GetFocusedWindow(), b);
    // The callbacks capture the local events vector by reference, so a focus change raised after
    // this test body ends would write to a destroyed object.
    for (UIFocusWindow* window : { a, b })
        window->onFocused = window->onUnfocused = nullptr; // the test's record goes before the windows
}

TEST_F(WindowsTest, BackKeyGoesToTheMostRecentlyEnabledFocusObject)
{
    std::vector<std::string> got;
    auto make = [&](const char* name) {
        auto* object = SceneObject::Create(name);
        auto* focus = object->AddComponent<UIFocusObject>();
        focus->onEscapeKey.AddListener([&got, name] { got.push_back(name); });
        return focus;
    };
    // Both objects are active from creation, so the order of these two calls is the order of
    // enabling, and "second" is asked first. Once it is disabled the key falls to "first", which
    // gives the recorded pair.
    UIFocusObject* first = make("first");
    UIFocusObject* second = make("second");
    EXPECT_TRUE(UIFocusObject::ProcessEscapeObjects());
    second->GetSceneObject()->SetActive(false);
    EXPECT_TRUE(UIFocusObject::ProcessEscapeObjects());
    EXPECT_EQ(got, (std::vector<std::string> { "second", "first" }));

    // One with neither an escape event nor a button passes the key on; a button is clicked.
    auto* silent = SceneObject::Create("silent")->AddComponent<UIFocusObject>();
    // Now the newest focus object, but with nothing to handle the key. Since "second" is still
    // inactive, the key passes on to "first" and got grows to three entries.
    silent->m_hasEscapeKey = false;
    EXPECT_TRUE(UIFocusObject::ProcessEscapeObjects());
    EXPECT_EQ(got.back(), "first");
    auto* button = SceneObject::Create("Close")->AddComponent<Engine::Button>();
    int clicks = 0;
    button->m_onClick.AddListener([&clicks] { ++clicks; });
    silent->onEscapeButton = button;
    EXPECT_TRUE(UIFocusObject::ProcessEscapeObjects());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(got.size(), 3u); // the button took it; nothing reached "first"
    // "second" was disabled earlier, so with these two gone no focus object remains and the key is
    // reported as not handled.
    first->GetSceneObject()->SetActive(false);
    Engine::Destroy(silent->GetSceneObject());
    EXPECT_FALSE(UIFocusObject::ProcessEscapeObjects());
}

namespace
{

/// A global yes/no popup as a scene holds it: its root, texts and two buttons.
UIPopupGlobalYesNo* MakeYesNo(const std::string& key)
{
    auto* holder = SceneObject::Create("Global" + key);
    holder->SetActive(false);
    auto* root = SceneObject::Create("Popup", holder);
    root->SetActive(false);
    auto* popup = holder->AddComponent<UIPopupGlobalYesNo>();
    popup->m_popupName = key;
    popup->m_handle.m_objPopup = root;
    popup->m_handle.m_txtMessage = SceneObject::Create("Message", root)->AddComponent<Engine::UIText>();
    popup->m_handle.m_txtTitle = SceneObject::Create("Title", root)->AddComponent<Engine::UIText>();
    popup->m_handle.m_btnOk = SceneObject::Create("Ok", root)->AddComponent<Engine::Button>();
    popup->m_handle.m_btnCancel = SceneObject::Create("Cancel", root)->AddComponent<Engine::Button>();
    holder->SetActive(true);
    return popup;
}

} // namespace

TEST_F(WindowsTest, YesNoPopupClosesFirstAndReplacesItsListeners)
{
    MakeLocalizer(Table());
    UIPopupGlobalYesNo* popup = MakeYesNo("YesNo");
    std::vector<std::string> calls;
    ASSERT_EQ(UIPopupGlobalYesNo::ShowPopup("YesNo", "HELLO", [&] { calls.push_back("first"); }), popup);
    // Shown a second time without closing, so the callback of the first call must be replaced and
    // not added to.
    UIPopupGlobalYesNo::ShowPopup("YesNo", "OK", [&] {
        // The popup is already hidden when the caller's callback runs.
        calls.push_back(popup->IsOpen() ? "second while open" : "second");
    });
    EXPECT_TRUE(popup->IsOpen());
    // A frame passes before the label is read, to let it take up the new message.
    StepFrames(1);
    EXPECT_EQ(popup->m_handle.m_txtMessage.Get()->GetText(), "OK");
    popup->m_handle.m_btnOk.Get()->m_onClick.Raise();
    // A single entry shows that "first" was dropped, and the plain "second" shows that IsOpen was
    // already false inside the callback.
    EXPECT_EQ(calls, std::vector<std::string> { "second" });
    EXPECT_FALSE(popup->IsOpen());

    UIPopupGlobalYesNo::ShowPopup("YesNo", "HELLO", [&] { calls.push_back("ok"); });
    // No cancel callback was passed, so Cancel just closes the popup: calls keeps its one entry
    // and "ok" is not added.
    popup->m_handle.m_btnCancel.Get()->m_onClick.Raise();
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_EQ(calls.size(), 1u);

    // A notice without actions, a key that is not registered, a key of another type.
    EXPECT_EQ(UIPopupGlobalYesNo::ShowPopup("YesNo", "DYE_FINISHED", nullptr, nullptr), popup);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_EQ(UIPopupGlobalYesNo::ShowPopup("Nobody", "X", nullptr), nullptr);
    EXPECT_EQ(UIPopupGlobalImage::ShowPopup("YesNo", "T", "M", nullptr, nullptr), nullptr);
}

TEST_F(WindowsTest, NeverActiveGlobalPopupIsNotRegistered)
{
    auto* holder = SceneObject::Create("Hidden");
    holder->SetActive(false);
    // The name is set as for a usable popup, so the missing activation of the holder is the reason
    // the lookup finds nothing.
    holder->AddComponent<UIPopupGlobalYesNo>()->m_popupName = "Okay";
    EXPECT_EQ(UIPopupGlobal::GetPopup<UIPopupGlobalYesNo>("Okay"), nullptr);
}

TEST_F(WindowsTest, NamedWaitsCountOnceAndTheCountNeverGoesBelowZero)
{
    // The expected values are absolute, so the static count must be 0 on entry. The second "cloud"
    // adds nothing, a name that was not raised removes nothing, and one DecWaiting for "cloud"
    // brings the count from 1 back to 0.
    GlobalTopUI::IncWaiting(1, "cloud");
    GlobalTopUI::IncWaiting(1, "cloud");
    EXPECT_EQ(GlobalTopUI::s_waitingCount, 1);
    GlobalTopUI::DecWaiting(1, "never raised");
    EXPECT_EQ(GlobalTopUI::s_waitingCount, 1);
    GlobalTopUI::DecWaiting(1, "cloud");
    EXPECT_EQ(GlobalTopUI::s_waitingCount, 0);
    // Unnamed waits add their amount, but zero and negative amounts are ignored: the count stays
    // at 2 instead of falling to -1. Taking 5 from 2 then stops at 0.
    GlobalTopUI::IncWaiting(2);
    GlobalTopUI::IncWaiting(0);
    GlobalTopUI::IncWaiting(-3);
    EXPECT_EQ(GlobalTopUI::s_waitingCount, 2);
    GlobalTopUI::DecWaiting(5);
    EXPECT_EQ(GlobalTopUI::s_waitingCount, 0);
    EXPECT_FALSE(GlobalTopUI::isWaiting());
}

TEST_F(WindowsTest, BusyIndicatorFollowsTheCountOnFixedSteps)
{
    auto* top = SceneObject::Create("Top");
    top->SetActive(false);
    auto* indicator = SceneObject::Create("Indicator", top);
    indicator->SetActive(false);
    auto* ui = top->AddComponent<GlobalTopUI>();
    ui->objIndicator = indicator;
    top->SetActive(true);
    // Each change of the count gets two frames to reach the indicator before it is checked. This
    // first pair shows that the indicator stays hidden while nothing is waiting.
    StepFrames(2);
    EXPECT_FALSE(indicator->IsActiveSelf());
    GlobalTopUI::IncWaiting();
    StepFrames(2);
    EXPECT_TRUE(indicator->IsActiveSelf());
    EXPECT_TRUE(ui->isIndicating);
    GlobalTopUI::DecWaiting();
    StepFrames(2);
    EXPECT_FALSE(indicator->IsActiveSelf());
}

TEST_F(WindowsTest, OkPopupIsMadeOnceAndReusedUnderItsNewParent)
{
    MakeLocalizer(Table());
    auto tmpl = std::make_shared<Engine::Template>("OkPopup");
    tmpl->Root().AddComponent<Engine::UIRect>();
    tmpl->Root().AddComponent<UIFocusWindow>();
    auto* single = tmpl->Root().AddComponent<UIPopupSingle>();
    auto* text = SceneObject::Create("Message", &tmpl->Root())->AddComponent<Engine::UIText>();
    auto* button = SceneObject::Create("Ok", &tmpl->Root())->AddComponent<Engine::Button>();
    // These references point into the template. The test reaches the copies in the opened popup by
    // name, with Find, so the object names "Message" and "Ok" matter below.
    single->m_uiPopup.m_txtMessage = text;
    single->m_uiButton.m_btnOK = button;

    auto* top = SceneObject::Create("Top");
    top->SetActive(false);
    auto* panel = SceneObject::Create("Panel", top);
    auto* ui = top->AddComponent<GlobalTopUI>();
    ui->transformParentPanel = panel;
    ui->templateOkPopup = tmpl;
    top->SetActive(true);

    int okays = 0;
    ui->OpenOkPopUp("HELLO", EventEx::On<>([&okays] { ++okays; }));
    ASSERT_TRUE(UIPopup::IsPopupOpened(GlobalTopUI::DEFAULT_OK_POPUP_NAME));
    // Kept to compare with the entry after the second opening, which must be the same object and
    // not a new copy.
    UIPopup* first = UIPopup::s_dicPopUp[GlobalTopUI::DEFAULT_OK_POPUP_NAME].Get();
    StepFrames(1);
    auto* shownText = first->GetSceneObject()->Find("Message")->GetComponent<Engine::UIText>();
    // "HELLO" is a text key, and the label shows what the localizer made at the start of the test
    // gives for it.
    EXPECT_EQ(shownText->GetText(), "Hello");
    // Pressing Ok runs the callback once and closes the popup, but the object lives on and can be
    // opened again.
    first->GetSceneObject()->Find("Ok")->GetComponent<Engine::Button>()->m_onClick.Raise();
    EXPECT_EQ(okays, 1);
    EXPECT_FALSE(UIPopup::IsPopupOpened(GlobalTopUI::DEFAULT_OK_POPUP_NAME));

    // Opened again under a popup root: the same object moves there, on top, shown.
    auto* rootHolder = SceneObject::Create("Managers");
    rootHolder->SetActive(false);
    auto* popupRoot = SceneObject::Create("Root_Popup", rootHolder);
    // Takes index 0 under the new root, so that index 1 below shows the popup was placed last,
    // which is on top.
    SceneObject::Create("Earlier", popupRoot);
    rootHolder->AddComponent<UIWindowManager>()->m_transRootWindows = popupRoot;
    // From here an active window manager supplies the popup's parent, and its root is used instead
    // of transformParentPanel.
    rootHolder->SetActive(true);
    // A null callback is accepted: the popup opens and can be closed without one.
    ui->OpenOkPopUp("OK", nullptr);
    EXPECT_EQ(UIPopup::s_dicPopUp[GlobalTopUI::DEFAULT_OK_POPUP_NAME].Get(), first);
    EXPECT_EQ(first->GetSceneObject()->GetParent(), popupRoot);
    EXPECT_EQ(first->GetSceneObject()->GetSiblingIndex(), 1);
    EXPECT_TRUE(first->isOpened());
    ui->CloseOkPopup();
    EXPECT_FALSE(first->isOpened());
}
