// The shop: listing the offer, previewing, buying, reserving, early re-draw, countdown.
#include "InventoryWidgets.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIShop.h"
#include "game/state/UserManager.h"
#include "platform/engine/Clock.h"
#include "support/CatalogueBuilder.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Plume;
using namespace PlumeTest;

namespace
{

using GT = PartModelData::GET_TYPE;

// A body, an owned tee and `count` shop tops (ids 100..) priced 5 with 3 dye sets; `without`
// leaves one id out (a model that left the catalogue).
CharacterPartsPtr ShopCatalogue(int count = 12, int without = 0)
{
    CatalogueBuilder builder;
    // The order of the parts matters: the test with the bag list takes listParts()[1] to be the
    // top.
    builder.Part("_def_body", "body").Part("top").Part("hat");
    builder.Model(1, "body", "_def_body", GT::BEGINNING).Model(50, "tee", "top", GT::BEGINNING, 0, 3);
    // Even ids become tops and odd ids hats, so the default twelve run from 100 to 111 with six of
    // each. The default 0 for the id to leave out matches none of them, because shop ids start at
    // 100.
    for (int i = 0; i < count; ++i)
        if (100 + i != without)
            builder.Model(100 + i, "shop" + std::to_string(100 + i), i % 2 ? "hat" : "top", GT::SHOP, 5, 3);
    return builder.Build();
}

// Plain pointers to the widgets of the current scene. They go stale when the scene is replaced,
// until Build fills the struct again.
struct ShopWidgets
{
    UIShop* shop {};
    Engine::SceneObject* panel {};
    Engine::Button* purchase {};
    Engine::Button* reserve {};
    Engine::Button* refresh {};
    Engine::UIText* countdown {};
    Engine::SceneObject* notice {};
    Engine::SceneObject* marker {};
    Engine::SceneObject* popup {};
    Engine::UIText* popupText {};
    Engine::Button* popupOk {};
    ItemListWidgets list;
    ItemListWidgets bagList;
};

class ShopScreenTest : public ScreenFixture
{
protected:
    // Starts the screens but stays outside the shop, for tests that need to look at the closed
    // panel or prepare something before entering. Enter goes on into the shop.
    ShopWidgets Start(int gems, CharacterPartsPtr parts = ShopCatalogue())
    {
        ShopWidgets w;
        StartScreens(parts, gems, 0, [&](Engine::SceneObject* root) { Build(root, w); });
        StepFrames(1);
        return w;
    }
    /// The screens started with `gems` and the shop entered from home.
    ShopWidgets Enter(int gems, CharacterPartsPtr parts = ShopCatalogue())
    {
        ShopWidgets w = Start(gems, std::move(parts));
        EnterShop();
        return w;
    }
    void EnterShop()
    {
        UIHome::OnClickShop();
        StepFrames(1);
    }
    /// Chooses the first slot that offers a model and returns it (the test fails without one).
    int ChooseFirstModel(const ShopWidgets& w)
    {
        const int slot = FirstModelSlot();
        // Special slots have negative ids, so an offer may hold no model at all. An exception ends
        // the test here, because the fatal test assertions cannot be used in a function that
        // returns a value.
        if (slot < 0)
            throw std::runtime_error("the offer has no model");
        Choose(w, slot);
        return slot;
    }
    // Plays a new process over the data already stored, with whatever catalogue the caller passes.
    // The widgets are refilled in place, so a test can go on with the same struct, but a cell or
    // widget pointer copied out of it earlier belongs to the old scene.
    void Restart(CharacterPartsPtr parts, int gems, ShopWidgets& w)
    {
        GameStateFixture::Restart(parts, gems, 0);
        // A new process starts at home.
        UIHome::ResetClassState();
        // Restart made a plain scene; the screens come with the next start.
        StartScreens(parts, gems, 0, [&](Engine::SceneObject* root) { Build(root, w); });
        StepFrames(1);
    }
    void Build(Engine::SceneObject* root, ShopWidgets& w)
    {
        MakeShopAndBagGroup(root);
        Node("Home", root)->AddComponent<UIHome>()->m_uiHandle.m_characterView = MainView()->GetSceneObject();
        auto* node = Node("Shop", root);
        w.shop = node->AddComponent<UIShop>();
        w.panel = Node("Panel", node);
        w.purchase = MakeButton("Purchase", w.panel);
        w.reserve = MakeButton("Reserve", w.panel);
        w.refresh = MakeButton("Refresh", w.panel);
        w.countdown = MakeText("Countdown", w.panel);
        // The last argument leaves the notice, the marker and the popup inactive, so a test that
        // finds one of them active knows that it was shown after the build.
        w.notice = Node("Notice", w.panel, false);
        w.marker = Node("Marker", w.panel, false);
        w.popup = Node("Popup", w.panel, false);
        w.popupText = MakeText("Text", w.popup);
        w.popupOk = MakeButton("Ok", w.popup);
        w.list = MakeItemList("Offer", w.panel);
        // The bag list hangs beside the shop, not inside its panel, and is not handed to the shop.
        // It stays unused until a test lists something in it.
        w.bagList = MakeItemList("BagItems", root);
        w.shop->m_uiHandle.m_objShop = w.panel;
        w.shop->m_uiHandle.m_btnPurchase = w.purchase;
        w.shop->m_uiHandle.m_btnReserve = w.reserve;
        w.shop->m_uiHandle.m_btnRefresh = w.refresh;
        w.shop->m_uiHandle.m_txtRefreshTime = w.countdown;
        w.shop->m_uiHandle.m_objRefreshNotice = w.notice;
        w.shop->m_objPreviewOnCharacter = w.marker;
        w.shop->m_uiHandlePopup.m_objPopup = w.popup;
        w.shop->m_uiHandlePopup.m_txtMessage = w.popupText;
        w.shop->m_uiHandlePopup.m_btnOk = w.popupOk;
        w.shop->m_uiHandleItems = w.list.handle;
        w.shop->m_characterView = MainView()->GetSceneObject();
    }
    // Needs an offer to have been drawn, since the result is dereferenced unchecked. The reference
    // follows the current offer, so a test copies an id out before it draws again or restarts.
    static const std::vector<ShopRandomItem>& Offer() { return *UserManager::listRandomShopIDs(); }
    // Finds the next slot with a model at or after the given one. Ids below zero mark special
    // slots and are passed over; -1 means that none is left, so callers check the result before
    // using it as an index.
    static int FirstModelSlot(int from = 0)
    {
        for (int i = from; i < int(Offer().size()); ++i)
            if (Offer()[size_t(i)].m_iID >= 0)
                return i;
        return -1;
    }
    // Finds the cell by model id and not by position, because special slots have cells of another
    // type and a vanished model has none. Gives null for such slots. Listing the shop again makes
    // new cells, so tests look the cell up anew after a purchase or a re-draw instead of keeping
    // the pointer.
    static UIInventoryPartItem* CellForSlot(const ShopWidgets& w, int slot)
    {
        for (auto* cell : w.list.Cells())
            if (cell->m_modelUniqueID == Offer()[size_t(slot)].m_iID)
                return cell;
        return nullptr;
    }
    // Switches the cell's toggle on, as a player's tap would. The assertion leaves only this
    // helper when it fails; the calling test runs on.
    void Choose(const ShopWidgets& w, int slot)
    {
        UIInventoryPartItem* cell = CellForSlot(w, slot);
        ASSERT_NE(nullptr, cell);
        cell->m_uiHandle.m_toggle->SetIsOn(true);
    }
    std::vector<std::string> Shown() const { return MainView()->ShownGuids(); }
};

TEST(ShopCountdown, ReadsAsATimeRoundedUpToWholeSecondsAndStopsAtZero)
{
    struct Case
    {
        float left;
        const char* text;
    };
    // Part seconds count as whole ones, and the carry goes through to the minutes: 599.5 becomes
    // 600 seconds and reads 10:00, not 09:60. From an hour on a third field appears without a
    // leading zero: 3725 is 3600 + 2 * 60 + 5, so 1:02:05. Time already past reads as zero instead
    // of going negative.
    for (const Case& c : { Case { 30.0f, "00:30" }, Case { 29.2f, "00:30" }, Case { 0.01f, "00:01" },
                           Case { 0.0f, "00:00" }, Case { -4.5f, "00:00" }, Case { 180.0f, "03:00" },
                           Case { 599.5f, "10:00" }, Case { 3599.0f, "59:59" }, Case { 3725.0f, "1:02:05" } })
        EXPECT_EQ(c.text, FormatRefreshCountdown(c.left)) << c.left;
}

TEST_F(ShopScreenTest, EnteringListsTheOfferAndTheCountdownRuns)
{
    ShopWidgets w = Start(10);
    EXPECT_FALSE(w.panel->IsActiveSelf());
    UIHome::OnClickShop();
    StepFrames(1);
    EXPECT_TRUE(w.panel->IsActiveSelf());
    ASSERT_TRUE(UserManager::listRandomShopIDs());
    EXPECT_EQ(8u, Offer().size());
    EXPECT_EQ(8u, w.list.handle.m_rootItems.Items().size());
    EXPECT_FALSE(w.purchase->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(w.marker->IsActiveSelf());

    const float target = UserManager::shopRefreshTime();
    // Stops 30.125 seconds before the re-draw; the frame stepped next takes up the small
    // remainder, so the label reads 00:30. Another 0.7 seconds leave a little over 29, which still
    // rounds up to the same text.
    m_time->Advance(target - Engine::GetClock().RealtimeSinceStartup() - 30.0f - 0.125f);
    StepFrames(1);
    EXPECT_EQ("00:30", w.countdown->GetText());
    m_time->Advance(0.7f);
    StepFrames(1);
    EXPECT_EQ("00:30", w.countdown->GetText());
    // Past the moment the re-draw happens in the same frame and the countdown starts again.
    m_time->Advance(40.0f);
    StepFrames(1);
    EXPECT_GT(UserManager::shopRefreshTime(), target);
    // The label is read one frame after the re-draw. A little of the 180 seconds has gone by then,
    // and rounding up still gives the full 03:00.
    StepFrames(1);
    EXPECT_EQ("03:00", w.countdown->GetText());
    EXPECT_TRUE(w.notice->IsActiveSelf());
}

TEST_F(ShopScreenTest, ChoosingASlotPreviewsItsModelInTheSlotsDyeOnTheWorkingCharacter)
{
    ShopWidgets w = Enter(10);
    int slot = FirstModelSlot();
    ASSERT_GE(slot, 0);
    Choose(w, slot);
    EXPECT_EQ(slot, w.shop->m_iSelectedSlot);
    EXPECT_TRUE(w.purchase->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(w.reserve->GetSceneObject()->IsActiveSelf());
    auto model = UserManager::characterParts()->GetModelData(Offer()[size_t(slot)].m_iID);
    auto* partView = MainView()->PartViewOf(model->partData().get());
    ASSERT_TRUE(partView && partView->model == model);
    // The option stored with a slot is the index of its dye set, and the preview has to wear
    // exactly that one.
    EXPECT_EQ(Offer()[size_t(slot)].m_iOption, partView->object->dyeIndex());
    // Nothing is stored while previewing.
    auto stored = CharacterData::GetPartEquipData(UserManager::LoadCharacterSlot(0).get(), UserManager::characterParts());
    for (const auto& equip : stored)
        EXPECT_NE(model, equip.modelData());

    // Home brings the stored working character back.
    UIHome::OnClickHome();
    partView = MainView()->PartViewOf(model->partData().get());
    // Both outcomes are right: the part may show the model worn before, or nothing when the
    // character wears none of that part.
    EXPECT_TRUE(!partView || partView->model != model);
}

TEST_F(ShopScreenTest, BuyingAsksFirstThenTheModelIsInTheBagAndMarked)
{
    ShopWidgets w = Enter(10);
    int slot = ChooseFirstModel(w);
    const int id = Offer()[size_t(slot)].m_iID;
    w.purchase->Press();
    ASSERT_TRUE(w.popup->IsActiveSelf());
    // No texts are loaded in this test, so the message starts with its key. The key is 24
    // characters long; the price and balance follow it.
    EXPECT_EQ("CONFIRM_PURCHASE_ITEM_A0", w.popupText->GetText().substr(0, 24));
    EXPECT_FALSE(UserManager::IsInBag(id));
    w.popupOk->Press();
    EXPECT_FALSE(w.popup->IsActiveSelf());
    EXPECT_TRUE(UserManager::IsInBag(id));
    // Ten gems less the price of 5.
    EXPECT_EQ(5, UserManager::userGem().Value());
    EXPECT_EQ((std::vector<std::string> { "purchase" }), sounds);
    // A sparkle over the bought model where it shows on the character (the buy button without one).
    ASSERT_EQ(1u, effects.size());
    EXPECT_EQ(UIEffects::EFFECT::SPARKLE, effects[0].effect);
    EXPECT_TRUE(effects[0].over);
    // The purchase lists the shop again, so the cell is looked up afresh here.
    EXPECT_TRUE(CellForSlot(w, slot)->m_uiHandle.m_objDisable->IsActiveSelf());
    EXPECT_FALSE(w.purchase->GetSceneObject()->IsActiveSelf());
}

TEST_F(ShopScreenTest, BuyingAKeptSlotTakesItsKeptMarkAway)
{
    // The purchase re-lists the shop before it drops the reservation: the new cells must not
    // keep the mark they were made with.
    ShopWidgets w = Enter(10);
    int slot = ChooseFirstModel(w);
    w.reserve->Press();
    ASSERT_TRUE(CellForSlot(w, slot)->m_uiHandle.m_objReserve->IsActiveSelf());
    w.purchase->Press();
    w.popupOk->Press();
    StepFrames(1);
    ASSERT_TRUE(UserManager::IsInBag(Offer()[size_t(slot)].m_iID));
    EXPECT_FALSE(UserManager::IsReservedShopItem(slot));
    EXPECT_TRUE(CellForSlot(w, slot)->m_uiHandle.m_objDisable->IsActiveSelf());
    EXPECT_FALSE(CellForSlot(w, slot)->m_uiHandle.m_objReserve->IsActiveSelf());
}

TEST_F(ShopScreenTest, TheConfirmationNamesTheItemInTheCurrentLanguage)
{
    // Wraps keys without a text of their own in «», which shows that the model's name went through
    // the localiser. For shop100 the whole message is "Buy «shop100»?", then "5 gems, 5 left" on
    // the next line.
    ScreenLinks::localize = [](const std::string& key) {
        if (key == "PURCHASE_PRICE_BALANCE_A1")
            return std::string("{0} gems, {1} left");
        return key == "CONFIRM_PURCHASE_ITEM_A0" ? std::string("Buy {0}?") : "«" + key + "»";
    };
    ShopWidgets w = Enter(10);
    int slot = ChooseFirstModel(w);
    w.purchase->Press();
    auto model = UserManager::characterParts()->GetModelData(Offer()[size_t(slot)].m_iID);
    // The price and the balance after it, from the ten gems the player has.
    EXPECT_EQ("Buy «" + model->modelName() + "»?\n" + std::to_string(model->price()) + " gems, " +
                  std::to_string(10 - model->price()) + " left",
              w.popupText->GetText());
}

TEST_F(ShopScreenTest, TooFewGemsTemptTheShopAndBuyNothing)
{
    // One gem short of the price of 5. The balance is checked before the player is asked, so the
    // confirmation stays closed and the fixture records the offer to get more gems instead.
    ShopWidgets w = Enter(4);
    ChooseFirstModel(w);
    w.purchase->Press();
    EXPECT_FALSE(w.popup->IsActiveSelf());
    EXPECT_EQ((std::vector<std::string> { "NOT_ENOUGH_GEM_TEMPTS_SHOP" }), PopupMessages());
    EXPECT_EQ("YesNo", popups[0].name);
    EXPECT_EQ(4, UserManager::userGem().Value());
}

TEST_F(ShopScreenTest, ABoughtSlotPreviewsButOffersNoActionAndNoDye)
{
    ShopWidgets w = Enter(10);
    int slot = FirstModelSlot();
    const int id = Offer()[size_t(slot)].m_iID;
    // Bought directly through the user state, before the slot is chosen, so the shop meets a model
    // that is already in the bag.
    ASSERT_TRUE(UserManager::PurchasePartItem(id, 1));
    Choose(w, slot);
    auto model = UserManager::characterParts()->GetModelData(id);
    EXPECT_EQ(model, MainView()->PartViewOf(model->partData().get())->model);
    EXPECT_FALSE(w.purchase->GetSceneObject()->IsActiveSelf());
    EXPECT_FALSE(w.reserve->GetSceneObject()->IsActiveSelf());
}

TEST_F(ShopScreenTest, EarlyRedrawForOneGemAndNoneWithoutGems)
{
    ShopWidgets w = Enter(1);
    const float before = UserManager::shopRefreshTime();
    // A re-draw sets the next one a fixed time ahead. Without these ten seconds the new moment
    // could equal the old one, and the comparison below would prove nothing.
    m_time->Advance(10);
    StepFrames(1);
    w.refresh->Press();
    ASSERT_EQ((std::vector<std::string> { "CONFIRM_REFRESH_SHOP" }), PopupMessages());
    ASSERT_TRUE(popups[0].ok);
    // The fixture only records the popup, so the player's yes is given by calling its handler.
    // Until then nothing is spent.
    popups[0].ok();
    EXPECT_EQ(0, UserManager::userGem().Value());
    EXPECT_GT(UserManager::shopRefreshTime(), before);
    EXPECT_TRUE(w.notice->IsActiveSelf());

    // Cleared so that the list below holds just the answer to the second press, made with no gems
    // left.
    popups.clear();
    const float after = UserManager::shopRefreshTime();
    w.refresh->Press();
    EXPECT_EQ((std::vector<std::string> { "NOT_ENOUGH_GEM_TEMPTS_SHOP" }), PopupMessages());
    // This popup carries no ok handler, so there is nothing that could start a re-draw without
    // gems.
    EXPECT_FALSE(popups[0].ok);
    EXPECT_EQ(after, UserManager::shopRefreshTime());
}

TEST_F(ShopScreenTest, PreviewModeSwitchesBetweenTheDefaultAndTheOwnCharacter)
{
    ShopWidgets w = Start(10);
    // Model 50 is the owned tee. It is put on before entering, so its presence tells the player's
    // own character from the default one.
    UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(50), nullptr);
    EnterShop();
    // A top would replace the tee in the preview and hide the difference being tested, so the
    // search goes on from slot to slot until it meets a hat.
    int slot = FirstModelSlot();
    // A hat slot keeps the top visible on the own character.
    while (slot >= 0 && UserManager::characterParts()->GetModelData(Offer()[size_t(slot)].m_iID)->partData()->assetName() != "hat")
        slot = FirstModelSlot(slot + 1);
    ASSERT_GE(slot, 0);
    Choose(w, slot);
    auto shown = Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "tee"), shown.end());
    w.shop->OnClickPreviewMode();
    EXPECT_FALSE(w.marker->IsActiveSelf());
    shown = Shown();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "tee"), shown.end());
    // The default character loses the tee but keeps the chosen hat: switching the mode changes who
    // wears the preview, not the choice.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "shop" + std::to_string(Offer()[size_t(slot)].m_iID)), shown.end());
    w.shop->OnClickPreviewMode();
    EXPECT_TRUE(w.marker->IsActiveSelf());
    shown = Shown();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "tee"), shown.end());
}

TEST_F(ShopScreenTest, ReEnteringClearsTheChoiceAndReloadsTheWorkingCharacter)
{
    ShopWidgets w = Enter(10);
    ChooseFirstModel(w);
    // Leaves the shop in the other preview mode, so that entering again has something to put back
    // besides the selection.
    w.shop->OnClickPreviewMode();
    UIHome::OnClickHome();
    EnterShop();
    EXPECT_EQ(-1, w.shop->m_iSelectedSlot);
    EXPECT_TRUE(w.shop->m_bPreviewOnCharcterView);
    EXPECT_TRUE(w.marker->IsActiveSelf());
    EXPECT_FALSE(w.purchase->GetSceneObject()->IsActiveSelf());
    for (auto* cell : w.list.Cells())
        EXPECT_FALSE(cell->m_uiHandle.m_toggle->IsOn());
}

TEST_F(ShopScreenTest, ReservedSlotIsMarkedAndSurvivesARedrawAndARestart)
{
    ShopWidgets w = Enter(10);
    int slot = FirstModelSlot();
    const int id = Offer()[size_t(slot)].m_iID;
    Choose(w, slot);
    w.reserve->Press();
    EXPECT_TRUE(CellForSlot(w, slot)->m_uiHandle.m_objReserve->IsActiveSelf());
    // Draws eight slots again. The others may change, while the reserved one has to keep both its
    // place and its model.
    UserManager::RefreshRandomShopList(8, true);
    EXPECT_EQ(id, Offer()[size_t(slot)].m_iID);
    EXPECT_TRUE(CellForSlot(w, slot)->m_uiHandle.m_objReserve->IsActiveSelf());

    Restart(ShopCatalogue(), 10, w);
    EnterShop();
    ASSERT_TRUE(UserManager::listRandomShopIDs());
    EXPECT_EQ(id, Offer()[size_t(slot)].m_iID);
    EXPECT_TRUE(CellForSlot(w, slot)->m_uiHandle.m_objReserve->IsActiveSelf());
}

TEST_F(ShopScreenTest, AVanishedModelGetsNoCellAndLaterCellsKeepTheirSlots)
{
    ShopWidgets w = Enter(10);
    // The search starts at slot 1, so at least one cell stands before the gap and a shift behind
    // it can be seen.
    int vanished = FirstModelSlot(1);
    ASSERT_GE(vanished, 1);
    const int vanishedId = Offer()[size_t(vanished)].m_iID;
    // The reservation carries this slot's id through the restart. Otherwise a fresh draw from the
    // smaller catalogue would not contain the missing model at all.
    ASSERT_TRUE(UserManager::ReserveShopItem(vanished));

    Restart(ShopCatalogue(12, vanishedId), 10, w);
    EnterShop();
    ASSERT_EQ(8u, Offer().size());
    ASSERT_EQ(vanishedId, Offer()[size_t(vanished)].m_iID);
    auto items = w.list.handle.m_rootItems.Items();
    // Eight slots but seven cells. With slot 1 vanished, cell 0 stands for slot 0 and cell 1 for
    // slot 2, so a cell's position is no longer its slot number.
    ASSERT_EQ(7u, items.size());
    // The cell after the gap stands for the slot after the vanished one.
    Engine::SceneObject* next = items[size_t(vanished)];
    // The slot after the gap may hold a model or a special item, and the two have different cell
    // components with a toggle of their own.
    if (auto* cell = next->GetComponent<UIInventoryPartItem>())
        cell->m_uiHandle.m_toggle->SetIsOn(true);
    else
        next->GetComponent<UIInventoryShopItem>()->m_toggle->SetIsOn(true);
    EXPECT_EQ(vanished + 1, w.shop->m_iSelectedSlot);

    // Choosing the vanished slot itself previews nothing and buys nothing.
    w.shop->OnClickItem(-1);
    // Taken after the selection has been cleared, so a preview of the vanished slot would show up
    // as a difference.
    auto before = Shown();
    w.shop->OnClickItem(vanished);
    EXPECT_EQ(before, Shown());
    w.purchase->Press();
    EXPECT_FALSE(w.popup->IsActiveSelf());
    EXPECT_TRUE(popups.empty());
}

TEST_F(ShopScreenTest, OneSelectionAcrossTheBagAndTheShopLists)
{
    ShopWidgets w = Enter(10);
    ChooseFirstModel(w);
    // Lists the top part's models from the bag, which holds just the tee the player starts with;
    // hence the single cell below. The listener does nothing, as only the toggles matter here.
    w.bagList.handle.ListPartItems(UserManager::GetBagModels(UserManager::characterParts()->listParts()[1].get()),
                                   Vireo::EventEx::On<PartModelPtr>([](PartModelPtr) {}), {});
    StepFrames(1);
    ASSERT_EQ(1u, w.bagList.Cells().size());
    auto* shopCell = CellForSlot(w, FirstModelSlot());
    ASSERT_TRUE(shopCell->m_uiHandle.m_toggle->IsOn());
    // Tried in both directions, since either list could clear the other without being cleared by
    // it.
    w.bagList.Cells()[0]->m_uiHandle.m_toggle->SetIsOn(true);
    EXPECT_FALSE(shopCell->m_uiHandle.m_toggle->IsOn());
    shopCell->m_uiHandle.m_toggle->SetIsOn(true);
    EXPECT_FALSE(w.bagList.Cells()[0]->m_uiHandle.m_toggle->IsOn());
}

TEST_F(ShopScreenTest, SpecialSlotsShowTheirLookAndSellAtTheirPrice)
{
    // Three candidates for eight slots: the shortfall is filled with special slots.
    ShopWidgets w = Enter(20, ShopCatalogue(3));
    auto specials = w.list.SpecialCells();
    ASSERT_FALSE(specials.empty());
    UIInventoryShopItem* dye = nullptr;
    for (auto* cell : specials)
        if (cell->m_iID == UserManager::SHOP_LIST_DYE_ID)
            dye = cell;
    // The special slots are drawn at random, so a draw without a dye slot says nothing about the
    // shop and skips the test instead of failing it.
    if (!dye)
        GTEST_SKIP() << "no dye slot in this draw";
    EXPECT_EQ("3", dye->m_txtPrice->GetText());
    // A special cell holds one object per look and shows the one that fits its item; for a dye
    // that is the first.
    EXPECT_TRUE(dye->m_arrItems[0].m_sceneObject->IsActiveSelf());
    EXPECT_FALSE(dye->m_arrItems[1].m_sceneObject->IsActiveSelf());
    dye->m_toggle->SetIsOn(true);
    EXPECT_EQ(dye->m_iSlot, w.shop->m_iSelectedSlot);
    EXPECT_EQ(ShopItem::TYPE::DYE, UIShop::selectedShopItem.type());
    w.purchase->Press();
    ASSERT_TRUE(w.popup->IsActiveSelf());
    // Read before the confirmation, because the starting number of dyes is not set here. The price
    // of 3 takes the gems from 20 to 17.
    const int dyes = UserManager::userDye().Value();
    w.popupOk->Press();
    EXPECT_EQ(17, UserManager::userGem().Value());
    EXPECT_EQ(dyes + 1, UserManager::userDye().Value());
    EXPECT_TRUE(dye->m_objDisable->IsActiveSelf());
}

TEST_F(ShopScreenTest, TheEmptyAndGiftSlotsOfferNoPurchaseTheGiftSlotOpensItsBox)
{
    // One candidate for eight slots: the rest are special slots, the empty and gift ones among them.
    ShopWidgets w = Start(20, ShopCatalogue(1));
    int giftOpened = 0;
    // The listener is in place before the shop is entered, so a box opened merely by listing or
    // entering would be counted too.
    w.shop->m_onClickGiftSlot.AddListener([&giftOpened] { ++giftOpened; });
    EnterShop();
    int tried = 0;
    for (UIInventoryShopItem* cell : w.list.SpecialCells())
    {
        if (cell->m_iID != UserManager::SHOP_LIST_EMPTY_ID && cell->m_iID != UserManager::SHOP_LIST_GIFT_ID)
            continue;
        ++tried;
        // Counts are compared around this one switch: the gift slot has to add exactly one
        // opening, and the empty slot none.
        const int opened = giftOpened;
        cell->m_toggle->SetIsOn(true);
        EXPECT_FALSE(w.purchase->GetSceneObject()->IsActiveSelf()) << cell->m_iID;
        EXPECT_FALSE(w.reserve->GetSceneObject()->IsActiveSelf()) << cell->m_iID;
        EXPECT_EQ(opened + (cell->m_iID == UserManager::SHOP_LIST_GIFT_ID ? 1 : 0), giftOpened) << cell->m_iID;
        // Even pressed (a stale button), nothing is asked or spent.
        w.purchase->Press();
        EXPECT_FALSE(w.popup->IsActiveSelf());
        EXPECT_EQ(20, UserManager::userGem().Value());
    }
    if (tried == 0)
        GTEST_SKIP() << "no empty or gift slot in this draw";
}

} // namespace
