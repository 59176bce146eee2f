// The home state, its panels, the gem display, the back key, the one-time notices, the
// title overlay and the two embedded popups.
#include "game/screens/UIHome.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIPopupHandles.h"
#include "game/state/StoreSchema.h"
#include "game/state/UserManager.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/ui/Input.h"
#include "support/CatalogueBuilder.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Plume;
using namespace PlumeTest;

namespace
{

// Tests the home state and the parts that react to it: UIHome, UIBag and UIWardrobe switch their
// panels, UIManager shows notices, the title and the back key, and the popup handles wire their
// buttons. Each fixture builds a small scene inside StartScreens and wires the references by hand.
// State changes and gem changes reach the widgets through static events, so handlers added by a
// test are removed before it ends. Notices are followed through the recorded popups and the stored
// counter of the last confirmed number.
CharacterPartsPtr SmallCatalogue()
{
    return CatalogueBuilder()
        .Part("_def_body", "body")
        .Part("top")
        .Model(1, "body", "_def_body", PartModelData::GET_TYPE::BEGINNING)
        .Model(101, "tee", "top", PartModelData::GET_TYPE::BEGINNING)
        .Model(102, "blouse", "top", PartModelData::GET_TYPE::SHOP, 5)
        .Build();
}

class HomeScreenTest : public ScreenFixture
{
protected:
    // Pointers to the wired nodes, valid as long as the scene keeps them.
    struct Panels
    {
        UIHome* home {};
        Engine::SceneObject* homePanel {};
        Engine::SceneObject* bagPanel {};
        Engine::SceneObject* wardrobePanel {};
        Engine::UIText* gem {};
        Engine::Button* bagButton {};
        Engine::Button* bagHome {};
    };

    // Each component sits on a node above its panel. The panel can thus be switched off while the
    // component stays active and goes on hearing state changes.
    Panels StartHome(int gems = 7)
    {
        Panels p;
        StartScreens(SmallCatalogue(), gems, 0, [&](Engine::SceneObject* root) {
            auto* homeNode = Node("Home", root);
            p.home = homeNode->AddComponent<UIHome>();
            p.homePanel = Node("HomePanel", homeNode);
            p.gem = MakeText("Gem", p.homePanel);
            p.bagButton = MakeButton("Bag", p.homePanel);
            p.home->m_uiHandle.m_objHome = p.homePanel;
            p.home->m_uiHandle.m_txtGem = p.gem;
            p.home->m_uiHandle.m_btnBag = p.bagButton;
            p.home->m_uiHandle.m_characterView = MainView()->GetSceneObject();

            auto* bagNode = Node("Bag", root);
            auto* bag = bagNode->AddComponent<UIBag>();
            p.bagPanel = Node("BagPanel", bagNode);
            p.bagHome = MakeButton("Home", p.bagPanel);
            bag->m_uiHandle.m_objBag = p.bagPanel;
            bag->m_uiHandle.m_btnHome = p.bagHome;

            auto* wardrobeNode = Node("Wardrobe", root);
            auto* wardrobe = wardrobeNode->AddComponent<UIWardrobe>();
            p.wardrobePanel = Node("WardrobePanel", wardrobeNode);
            wardrobe->m_uiHandle.m_objWardrobe = p.wardrobePanel;
        });
        StepFrames(1);
        return p;
    }
};

TEST_F(HomeScreenTest, EachStateShowsExactlyItsOwnPanel)
{
    Panels p = StartHome();
    EXPECT_TRUE(p.homePanel->IsActiveSelf());
    EXPECT_FALSE(p.bagPanel->IsActiveSelf());
    EXPECT_FALSE(p.wardrobePanel->IsActiveSelf());

    // The bag is entered by its wired button and the wardrobe by the static call, so both ways
    // into a state are covered.
    p.bagButton->Press();
    EXPECT_EQ(UIHome::STATE::BAG, UIHome::state());
    EXPECT_FALSE(p.homePanel->IsActiveSelf());
    EXPECT_TRUE(p.bagPanel->IsActiveSelf());

    UIHome::OnClickWardrobe();
    EXPECT_FALSE(p.bagPanel->IsActiveSelf());
    EXPECT_TRUE(p.wardrobePanel->IsActiveSelf());

    UIHome::OnClickBag();
    p.bagHome->Press();
    EXPECT_EQ(UIHome::STATE::HOME, UIHome::state());
    EXPECT_TRUE(p.homePanel->IsActiveSelf());
    EXPECT_FALSE(p.bagPanel->IsActiveSelf());
}

TEST_F(HomeScreenTest, WritingTheCurrentStateRaisesNothingAndReloadsNothing)
{
    StartHome();
    int raised = 0;
    Vireo::EventEx::On<UIHome::STATE> counter([&](UIHome::STATE) { ++raised; });
    Vireo::EventEx::Combine(UIHome::onChangedState, counter);
    // Starting the screen may already have loaded and flattened the character, so the checks
    // compare with the counts taken here rather than with zero.
    const int loads = MainView()->setCharacterDataCalls;
    const int flats = MainView()->flatCalls;

    UIHome::state(UIHome::STATE::HOME);
    EXPECT_EQ(0, raised);
    EXPECT_EQ(loads, MainView()->setCharacterDataCalls);
    EXPECT_EQ(flats, MainView()->flatCalls);

    UIHome::OnClickBag();
    // The second click writes the state that is already set, so the two clicks together raise one
    // event.
    UIHome::OnClickBag();
    EXPECT_EQ(1, raised);
    // Back home: the working character is reloaded and flattened.
    UIHome::OnClickHome();
    EXPECT_EQ(2, raised);
    EXPECT_EQ(loads + 1, MainView()->setCharacterDataCalls);
    EXPECT_EQ(flats + 1, MainView()->flatCalls);
    // The handler refers to the local counter, which is gone once the test returns, while the
    // event is static.
    Vireo::EventEx::Remove(UIHome::onChangedState, counter);
}

TEST_F(HomeScreenTest, ListenersSeeTheNewStateWhileTheEventRuns)
{
    StartHome();
    // Begins as HOME, so SHOP can only have come from the handler reading the state during the
    // event. This requires the state to be written before the event is raised.
    UIHome::STATE seen = UIHome::STATE::HOME;
    Vireo::EventEx::On<UIHome::STATE> reader([&](UIHome::STATE) { seen = UIHome::state(); });
    Vireo::EventEx::Combine(UIHome::onChangedState, reader);
    UIHome::OnClickShop();
    EXPECT_EQ(UIHome::STATE::SHOP, seen);
    Vireo::EventEx::Remove(UIHome::onChangedState, reader);
}

TEST_F(HomeScreenTest, GemTextFollowsTheGemCount)
{
    Panels p = StartHome(7);
    EXPECT_EQ("7", p.gem->GetText());
    UserManager::AddUserGem(-3);
    // No frame is stepped in between: the text is updated by the change itself, 7 - 3 = 4.
    EXPECT_EQ("4", p.gem->GetText());
}

TEST_F(HomeScreenTest, DestroyedHomeStopsListening)
{
    Panels p = StartHome();
    // The state and the gem count change after the home is gone. A handler left behind would run
    // on a destroyed object, so getting to the end is the check.
    Engine::Destroy(p.home->GetSceneObject());
    StepFrames(1);
    UIHome::OnClickBag();
    UserManager::AddUserGem(1);
    SUCCEED();
}

TEST_F(HomeScreenTest, UnsetReferencesAreNoOps)
{
    // None of the home's references is set, so each of the calls below has to skip the missing
    // widgets.
    StartScreens(SmallCatalogue(), 3, 0, [&](Engine::SceneObject* root) { Node("Home", root)->AddComponent<UIHome>(); });
    StepFrames(1);
    UIHome::OnClickBag();
    UIHome::OnClickHome();
    UserManager::AddUserGem(2);
    SUCCEED();
}

// ---- UIManager ----

class NoticeTest : public ScreenFixture
{
protected:
    // Sets the counter after the start, drops any popups recorded so far and asks for the notices
    // by hand, with no frame stepped. Texts are numbered by position in the list, not by notice
    // number: for { 3, 1, 2 }, notice 3 is NOTICE_0.
    UIManager* StartWithNotices(std::vector<int> numbers, int checked)
    {
        UIManager* manager = nullptr;
        StartScreens(SmallCatalogue(), 0, 0, [&](Engine::SceneObject* root) {
            manager = Node("UI", root)->AddComponent<UIManager>();
            for (size_t i = 0; i < numbers.size(); ++i)
                manager->m_lstPopupDisposableData.push_back(
                    { numbers[i], "TITLE_" + std::to_string(i), "NOTICE_" + std::to_string(i), nullptr });
        });
        UserManager::userPopupCheckNo().Value(checked);
        popups.clear();
        manager->InitDisposablePopup();
        return manager;
    }
    void ConfirmLast()
    {
        ASSERT_FALSE(popups.empty());
        // The callback is copied out first. Confirming may record the next popup, which can move
        // the vector's contents and destroy the function while it runs.
        auto ok = popups.back().ok;
        ASSERT_TRUE(ok);
        ok();
    }
};

TEST_F(NoticeTest, NoticesFollowInNumberOrderAboveTheCounter)
{
    // Listed 3, 1, 2 with the counter at 1: notice 2, then 3, then nothing.
    StartWithNotices({ 3, 1, 2 }, 1);
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ("Image", popups[0].kind);
    EXPECT_EQ("Disposable", popups[0].name);
    // Position 2 holds notice number 2, the lowest above the counter of 1; notice 1 is skipped as
    // already seen.
    EXPECT_EQ("NOTICE_2", popups[0].message);
    EXPECT_EQ("TITLE_2", popups[0].title);
    ConfirmLast();
    ASSERT_EQ(2u, popups.size());
    // Position 0 holds number 3, shown straight from the confirmation of number 2.
    EXPECT_EQ("NOTICE_0", popups[1].message);
    ConfirmLast();
    EXPECT_EQ(2u, popups.size());
    EXPECT_EQ(3, UserManager::userPopupCheckNo().Value());
}

TEST_F(NoticeTest, EqualNumbersShowTheFirstListedOnly)
{
    StartWithNotices({ 4, 4 }, 0);
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ("NOTICE_0", popups[0].message);
    // Confirming moves the counter to 4, and the second notice is not above 4, so it can no longer
    // show.
    ConfirmLast();
    EXPECT_EQ(1u, popups.size());
    EXPECT_EQ(4, UserManager::userPopupCheckNo().Value());
}

TEST_F(NoticeTest, NothingAtOrAboveEveryNumberOrWithoutNotices)
{
    // A notice must be strictly above the counter; with the counter at 2, number 2 itself no
    // longer qualifies.
    StartWithNotices({ 1, 2 }, 2);
    EXPECT_TRUE(popups.empty());
    StartWithNotices({}, 0);
    EXPECT_TRUE(popups.empty());
}

TEST_F(NoticeTest, ShownOnceTheLoadCompletesAndAgainOnEveryLoad)
{
    UIManager* manager = nullptr;
    StartScreens(SmallCatalogue(), 0, 0, [&](Engine::SceneObject* root) {
        manager = Node("UI", root)->AddComponent<UIManager>();
        manager->m_lstPopupDisposableData.push_back({ 1, "WELCOME_TITLE", "WELCOME", nullptr });
    });
    StepFrames(1);
    // The load completed before the manager started: it shows at start.
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ("WELCOME", popups[0].message);
    // The notice has not been confirmed, so the counter has not moved and another load shows it
    // again. After the confirmation below, a further load adds nothing.
    UserManager::onCloudLoadComplete.Invoke();
    EXPECT_EQ(2u, popups.size());
    popups.back().ok();
    UserManager::onCloudLoadComplete.Invoke();
    EXPECT_EQ(2u, popups.size());
}

TEST_F(NoticeTest, ConfirmedNoticeIsStoredByTheEndOfItsFrame)
{
    StartWithNotices({ 1 }, 0);
    // Lets the start settle first, so that the saves counted next do not include its own.
    StepFrames(1);
    const size_t savesBefore = Store().GetSaveCount();
    ConfirmLast();
    StepFrames(1);
    // On disk before any quit save: a game killed now must not show the notice again.
    EXPECT_EQ(1, Vireo::EncryptPrefs::GetInt(StoreSchema::kPopupCheckNoKey, -1));
    // The value being right is not enough: the store must also have been saved since the
    // confirmation.
    EXPECT_GT(Store().GetSaveCount(), savesBefore);
    // Starts over from what was stored, so the 1 below does not come from memory.
    Restart(SmallCatalogue());
    EXPECT_EQ(1, UserManager::userPopupCheckNo().Value());
}

TEST_F(NoticeTest, BackKeyReachesTheFocusSystemOncePerPress)
{
    StartWithNotices({}, 0);
    // The UI system's event stage moves the key to the next frame; here the test does.
    auto frames = [this](int count) {
        for (int i = 0; i < count; ++i)
        {
            // The key stage has to run before the frame in which the manager looks at the key.
            Engine::BackKey::BeginFrame();
            StepFrames(1);
        }
    };
    frames(1);
    Engine::BackKey::Inject();
    frames(5);
    // Five frames pass after one press, so a key that stayed down for more than a frame would be
    // counted more than once.
    EXPECT_EQ(1, escapeCalls);
    Engine::BackKey::Inject();
    // Two presses injected together must both arrive: one earlier call plus two makes 3.
    Engine::BackKey::Inject();
    frames(5);
    EXPECT_EQ(3, escapeCalls);
}

TEST_F(NoticeTest, TitleOverlayIsShownAndPlaysItsDefaultClipByName)
{
    Engine::AnimationPlayer* player = nullptr;
    Engine::SceneObject* title = nullptr;
    StartScreens(SmallCatalogue(), 0, 0, [&](Engine::SceneObject* root) {
        title = Node("Title", root, false);
        player = title->AddComponent<Engine::AnimationPlayer>();
        // The player does not start on its own when the title is switched on, so a running clip
        // was started by the manager.
        player->m_playOnEnable = false;
        player->m_clips = { { "blink", { { 0, {}, { 1, 1 }, 1 }, { 0.1f, {}, { 1, 1 }, 0 } }, false },
                            { "fade", { { 0, {}, { 1, 1 }, 1 }, { 0.5f, {}, { 1, 1 }, 0 } }, false } };
        // The default is the second clip in the list. Playing the first one instead would show up
        // as "blink" and as a length of 0.1.
        player->m_defaultClip = "fade";
        title->AddComponent<FakeTitle>();
        Node("UI", root)->AddComponent<UIManager>()->m_fakeTitle = title;
    });
    StepFrames(1);
    EXPECT_TRUE(title->IsActiveSelf());
    EXPECT_EQ("fade", player->CurrentClipName());
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_FLOAT_EQ(0.5f, player->GetDuration());
}

// ---- popup handles ----

class PopupHandleTest : public ScreenFixture
{
};

TEST_F(PopupHandleTest, YesNoWritesTextAsGivenAndReplacesEarlierActions)
{
    // An empty builder: the popup handles need no screen, only the nodes made below.
    StartScreens(SmallCatalogue(), 0, 0, {});
    auto* root = Node("Popup", nullptr, false);
    UIHndPopupYesNo handle;
    handle.m_objPopup = root;
    handle.m_txtMessage = MakeText("Text", root);
    handle.m_btnOk = MakeButton("Ok", root);
    handle.m_btnCancel = MakeButton("Cancel", root);
    int first = 0, second = 0, cancels = 0;
    handle.OpenPopup("KEY_NOT_LOOKED_UP", [&] { ++first; }, [&] { ++cancels; });
    // The second opening replaces both actions, and the null cancel clears the earlier one. That
    // is why pressing Cancel counts nothing below.
    handle.OpenPopup("Again", [&] { ++second; }, nullptr);
    EXPECT_TRUE(root->IsActiveSelf());
    EXPECT_EQ("Again", handle.m_txtMessage->GetText());
    handle.m_btnOk->Press();
    handle.m_btnCancel->Press();
    EXPECT_EQ(0, first);
    EXPECT_EQ(1, second);
    EXPECT_EQ(0, cancels);
    // It does not close by itself.
    EXPECT_TRUE(root->IsActiveSelf());
    handle.ClosePopup();
    EXPECT_FALSE(root->IsActiveSelf());

    UIHndPopupOkay okay;
    okay.m_objPopup = root;
    // Shares the button with the yes/no handle, which still has an action on it. Opening must
    // remove that action, so the press counts one okay and leaves second at 1.
    okay.m_btnOk = handle.m_btnOk;
    int okays = 0;
    okay.OpenPopup("Done", [&] { ++okays; });
    okay.m_btnOk->Press();
    EXPECT_EQ(1, okays);
    EXPECT_EQ(1, second);
}

} // namespace
