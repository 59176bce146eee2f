// The dye menu (previewing, keeping a dye, the dye button's visibility) and the skin menu.
#include "game/screens/UIDyeMenu.h"
#include "game/state/UserManager.h"
#include "support/CatalogueBuilder.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Plume;
using namespace PlumeTest;

namespace
{

using GT = PartModelData::GET_TYPE;

// Drives the dye menu and the skin menu and checks what they leave in the widgets, on the
// character view and in UserManager. MakeDyeMenu wires the menu's nodes by hand, Start runs it as
// the screen builder and steps a frame, Equip makes the menu follow a part, and Pick presses a
// swatch to preview a dye. The previewed dye and the stored dye are separate values, and most
// checks turn on whether they differ. The tee has four dyes, the cap three and the charm none, so
// the swatch count tells which part the menu is on.
CharacterPartsPtr DyeCatalogue()
{
    return CatalogueBuilder()
        .Part("top")
        .Part("hat")
        .Part("charm")
        .Model(101, "tee", "top", GT::BEGINNING, 0, 4)
        .Model(201, "cap", "hat", GT::BEGINNING, 0, 3)
        .Model(301, "plain", "charm", GT::BEGINNING, 0, 0)
        .Skin("light", Engine::Color::White())
        .Skin("mid", Engine::Color { 0.8f, 0.6f, 0.5f, 1 })
        .Skin("dark", Engine::Color { 0.3f, 0.2f, 0.1f, 1 })
        .Build();
}

// Plain pointers into the scene, which let a test press and read widgets without searching the
// tree. The struct owns nothing, so it must not be used once the nodes are destroyed.
struct DyeWidgets
{
    UIDyeMenu* menu {};
    Engine::SceneObject* menuRoot {};
    Engine::SceneObject* dyeButton {};
    Engine::UIText* amount {};
    Engine::SceneObject* swatches {};
    Engine::SceneObject* popup {};
    Engine::Button* popupOk {};
    Engine::Button* popupCancel {};
};

DyeWidgets MakeDyeMenu(Engine::SceneObject* parent, Engine::SceneObject* characterView, bool shopPreview)
{
    DyeWidgets w;
    auto* node = ScreenFixture::Node(shopPreview ? "ShopDye" : "Dye", parent);
    w.menu = node->AddComponent<UIDyeMenu>();
    // The mode and the references below are set inside the screen builder, before Start steps the
    // first frame.
    w.menu->m_isShopPreview = shopPreview;
    w.menu->m_characterView = characterView;
    w.menuRoot = ScreenFixture::Node("Menu", node);
    w.dyeButton = ScreenFixture::MakeButton("DyeButton", w.menuRoot)->GetSceneObject();
    w.amount = ScreenFixture::MakeText("Amount", w.menuRoot);
    w.swatches = ScreenFixture::Node("Swatches", w.menuRoot);
    // The template's parent is inactive while the swatch itself is active. The template therefore
    // stays out of sight, and it is not counted among the children of Swatches.
    auto* templates = ScreenFixture::Node("Templates", node, false);
    auto* swatch = ScreenFixture::Node("Swatch", templates);
    auto* item = swatch->AddComponent<UIDyeMenuItem>();
    item->m_uiHandle.m_image = swatch->AddComponent<Engine::UIImage>();
    item->m_uiHandle.m_btnSelect = swatch->AddComponent<Engine::Button>();
    // The popup starts closed, so finding it active later proves that OnClickDye opened it.
    w.popup = ScreenFixture::Node("Confirm", node, false);
    w.popupOk = ScreenFixture::MakeButton("Ok", w.popup);
    w.popupCancel = ScreenFixture::MakeButton("Cancel", w.popup);
    w.menu->m_uiHandle.m_objMenu = w.menuRoot;
    w.menu->m_uiHandle.m_objDyeButton = w.dyeButton;
    w.menu->m_uiHandle.m_txtDyeAmount = w.amount;
    w.menu->m_uiHandle.m_childDyeOptions.m_root = w.swatches;
    w.menu->m_uiHandle.m_childDyeOptions.m_template = swatch;
    w.menu->m_uiPopup.m_objPopup = w.popup;
    w.menu->m_uiPopup.m_btnOk = w.popupOk;
    w.menu->m_uiPopup.m_btnCancel = w.popupCancel;
    return w;
}

class DyeMenuTest : public ScreenFixture
{
protected:
    // The widgets are filled in by the builder lambda through a reference to the local, then
    // returned as a copy. The 0 is the gem count; the dye menu needs only dye items.
    DyeWidgets Start(int dyeItems, bool shopPreview = false)
    {
        DyeWidgets w;
        StartScreens(DyeCatalogue(), 0, dyeItems, [&](Engine::SceneObject* root) {
            w = MakeDyeMenu(root, MainView()->GetSceneObject(), shopPreview);
        });
        StepFrames(1);
        return w;
    }
    PartModelPtr Model(int id) { return UserManager::characterParts()->GetModelData(id); }
    /// Equips (the view announces the part, the menu follows it).
    void Equip(int id) { UserManager::RequestEquipParts(Model(id), nullptr); }
    // Looks the view up by the model's part, not by the model, so the tee's view can still be read
    // after a hat is equipped.
    FakeScreenPartView* PartView(int id) { return MainView()->PartViewOf(Model(id)->partData().get()); }
    // A failed ASSERT here leaves only this helper: the test is marked failed but runs on. The
    // cast turns a negative index into a huge one, so the range check catches that as well.
    void Pick(const DyeWidgets& w, int swatch)
    {
        auto swatches = w.swatches->GetChildren();
        ASSERT_LT(size_t(swatch), swatches.size());
        swatches[size_t(swatch)]->GetComponent<Engine::Button>()->Press();
    }
};

TEST_F(DyeMenuTest, DyeButtonShowsExactlyWhenThePreviewDiffersFromTheStoredDye)
{
    struct Case
    {
        int stored; // -1: none stored
        int preview;
        bool shown;
    };
    // With nothing stored, dye 0 counts as the current one: (-1, 0) hides the button and (-1, 1)
    // shows it. With 2 stored, going back to 0 is a change too, so (2, 0) shows it.
    const Case cases[] = { { -1, 0, false }, { -1, 1, true }, { 2, 2, false }, { 2, 3, true }, { 2, 0, true },
                           { 0, 0, false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << ", preview " << c.preview);
        DyeWidgets w = Start(5);
        // The dye is stored before the part is equipped, so the menu already finds it when it
        // starts to follow the part.
        if (c.stored >= 0)
        {
            ASSERT_TRUE(UserManager::DyeBagItem(101, c.stored));
        }
        Equip(101);
        ASSERT_TRUE(w.menuRoot->IsActiveSelf());
        ASSERT_EQ(4u, w.swatches->GetChildCount());
        Pick(w, c.preview);
        // The press alone puts the dye on the piece; nothing has been confirmed or paid for at
        // this point.
        EXPECT_EQ(c.preview, PartView(101)->object->dyeIndex());
        EXPECT_EQ(c.shown, w.dyeButton->IsActiveSelf());
    }
}

TEST_F(DyeMenuTest, KeepingADyeSpendsOneItemStoresItAndHidesTheButton)
{
    DyeWidgets w = Start(2);
    EXPECT_EQ("2", w.amount->GetText());
    Equip(101);
    Pick(w, 3);
    ASSERT_TRUE(w.dyeButton->IsActiveSelf());
    // The half-transparent alpha is deliberate: the splash is expected with alpha 1, so a tint
    // copied straight from the dye would fail the comparison below.
    PartView(101)->object->m_listDyeData[3].m_color = { 0.2f, 0.4f, 0.6f, 0.5f };
    w.menu->OnClickDye();
    ASSERT_TRUE(w.popup->IsActiveSelf());
    EXPECT_TRUE(effects.empty()); // asking is not keeping
    w.popupOk->Press();
    // A splash in the kept colour (opaque) over the dyed piece.
    ASSERT_EQ(1u, effects.size());
    EXPECT_EQ(UIEffects::EFFECT::SPLASH, effects[0].effect);
    EXPECT_EQ(PartView(101)->object->GetSceneObject(), effects[0].over);
    EXPECT_EQ((Engine::Color { 0.2f, 0.4f, 0.6f, 1 }), effects[0].tint);
    EXPECT_FALSE(w.popup->IsActiveSelf());
    EXPECT_EQ(3, UserManager::GetDyeBagItem(101));
    // Two items at the start less one spent leaves 1, which the amount text must follow.
    EXPECT_EQ(1, UserManager::userDye().Value());
    EXPECT_EQ("1", w.amount->GetText());
    EXPECT_FALSE(w.dyeButton->IsActiveSelf());
    EXPECT_EQ((std::vector<std::string> { "DYE_FINISHED" }), PopupMessages());
    EXPECT_EQ((std::vector<std::string> { "dye" }), sounds);

    // The same dye again: nothing happens.
    w.menu->OnClickDye();
    // One item is still left, so it is the equality of preview and stored dye that keeps the popup
    // shut here, not a lack of items.
    EXPECT_FALSE(w.popup->IsActiveSelf());
    EXPECT_EQ(1u, effects.size());
}

TEST_F(DyeMenuTest, CancelKeepsEverything)
{
    DyeWidgets w = Start(2);
    Equip(101);
    Pick(w, 1);
    w.menu->OnClickDye();
    w.popupCancel->Press();
    EXPECT_FALSE(w.popup->IsActiveSelf());
    // -1 is the answer for a part with no stored dye, which differs from a stored dye 0.
    EXPECT_EQ(-1, UserManager::GetDyeBagItem(101));
    EXPECT_EQ(2, UserManager::userDye().Value());
}

TEST_F(DyeMenuTest, WithoutDyeItemsTheButtonTellsAndSpendsNothing)
{
    DyeWidgets w = Start(0);
    Equip(101);
    Pick(w, 2);
    w.menu->OnClickDye();
    // The item count is checked before the question is asked: with none left the confirm popup
    // stays closed and a notice comes instead.
    EXPECT_FALSE(w.popup->IsActiveSelf());
    EXPECT_EQ((std::vector<std::string> { "NOT_ENOUGH_DYE_ITEM" }), PopupMessages());
    EXPECT_EQ("Okay", popups[0].name);
    EXPECT_EQ(-1, UserManager::GetDyeBagItem(101));
}

TEST_F(DyeMenuTest, TouchingAnotherPartRestoresTheUnkeptPreview)
{
    DyeWidgets w = Start(3);
    ASSERT_TRUE(UserManager::DyeBagItem(101, 1));
    // The hat goes on first so that it can be touched later, and the tee last so that the menu is
    // on it when the swatch is picked.
    Equip(201);
    Equip(101);
    Pick(w, 3);
    ASSERT_EQ(3, PartView(101)->object->dyeIndex());
    MainView()->Touch(Model(201)->partData().get());
    // The piece returns to the stored dye 1, not to the default 0, which is why a dye other than 0
    // was stored at the start.
    EXPECT_EQ(1, PartView(101)->object->dyeIndex());
    // Three swatches are the cap's, so the same touch also moved the menu to the hat.
    EXPECT_EQ(3u, w.swatches->GetChildCount());
}

TEST_F(DyeMenuTest, PartsWithoutDyeSetsAndADisabledMenuHideIt)
{
    DyeWidgets w = Start(3);
    // The charm has zero dyes, so there is nothing to choose and the whole menu is hidden, not
    // just its swatches.
    Equip(301);
    EXPECT_FALSE(w.menuRoot->IsActiveSelf());
    Equip(101);
    EXPECT_TRUE(w.menuRoot->IsActiveSelf());
    Pick(w, 2);
    w.menu->SetEnable(false);
    EXPECT_FALSE(w.menuRoot->IsActiveSelf());
    // Switching off undoes no preview by itself.
    EXPECT_EQ(2, PartView(101)->object->dyeIndex());
    // The cap does have dyes, yet equipping it must not bring back a menu that was switched off.
    Equip(201);
    EXPECT_FALSE(w.menuRoot->IsActiveSelf());
}

TEST_F(DyeMenuTest, ShopPreviewMenuNeverRestoresAndHidesTheCount)
{
    DyeWidgets w = Start(3, true);
    EXPECT_FALSE(w.amount->GetSceneObject()->IsActiveSelf());
    Equip(101);
    Pick(w, 2);
    // Touching and then equipping another part covers both ways of leaving the tee. In the
    // ordinary menu the touch alone would put the stored dye back.
    MainView()->Touch(Model(201)->partData().get());
    Equip(201);
    EXPECT_EQ(0, PartView(101)->restoreCalls);
    EXPECT_EQ(2, PartView(101)->object->dyeIndex());
}

// ---- skin menu ----

TEST_F(DyeMenuTest, SkinMenuListsEverySkinAndSetsTheChoice)
{
    UISkinMenu* menu = nullptr;
    Engine::SceneObject* menuRoot = nullptr;
    Engine::SceneObject* options = nullptr;
    StartScreens(DyeCatalogue(), 0, 0, [&](Engine::SceneObject* root) {
        auto* node = Node("Skin", root);
        menu = node->AddComponent<UISkinMenu>();
        menuRoot = Node("Menu", node);
        options = Node("Options", menuRoot);
        auto* templates = Node("Templates", node, false);
        auto* swatch = Node("Swatch", templates);
        auto* item = swatch->AddComponent<UISkinMenuItem>();
        item->m_uiHandle.m_image = swatch->AddComponent<Engine::UIImage>();
        item->m_uiHandle.m_btnSelect = swatch->AddComponent<Engine::Button>();
        menu->m_uiHandle.m_objMenu = menuRoot;
        menu->m_uiHandle.m_childOptions.m_root = options;
        menu->m_uiHandle.m_childOptions.m_template = swatch;
    });
    StepFrames(1);
    // The swatches are built at the start although the menu is closed, so the count below holds
    // before the first toggle.
    EXPECT_FALSE(menuRoot->IsActiveSelf());
    ASSERT_EQ(3u, options->GetChildCount());
    // The red values are 1, 0.8 and 0.3 in catalogue order, so 0.3 on the third swatch shows that
    // the order is kept.
    EXPECT_FLOAT_EQ(0.3f, options->GetChild(2)->GetComponent<Engine::UIImage>()->m_color.r);
    menu->OnToggleMenu();
    EXPECT_TRUE(menuRoot->IsActiveSelf());

    int raised = 0;
    // The handler refers to a local and the event is static, so it must be removed before this
    // test returns.
    Vireo::EventEx::On<int> counter([&](int) { ++raised; });
    Vireo::EventEx::Combine(UserManager::onSelectSkinIndex, counter);
    options->GetChild(2)->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(2, UserManager::selectedSkinIndex());
    EXPECT_EQ(2, MainView()->skin);
    // Choosing a skin leaves the menu open, so the player can try several in a row.
    EXPECT_TRUE(menuRoot->IsActiveSelf());
    // The same skin again still raises the event.
    options->GetChild(2)->GetComponent<Engine::Button>()->Press();
    EXPECT_EQ(2, raised);
    Vireo::EventEx::Remove(UserManager::onSelectSkinIndex, counter);

    // The menu is still open at this point, so finding it closed afterwards shows that switching
    // its node off and on resets it.
    menu->GetSceneObject()->SetActive(false);
    menu->GetSceneObject()->SetActive(true);
    EXPECT_FALSE(menuRoot->IsActiveSelf());
}

} // namespace
