// The inventory: tab order, listing owned models, equipping and unequipping, live cells.
#include "InventoryWidgets.h"
#include "game/screens/UIDyeMenu.h"
#include "game/screens/UIInventory.h"
#include "game/state/UserManager.h"
#include "support/CatalogueBuilder.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Plume;
using namespace PlumeTest;

namespace
{

using GT = PartModelData::GET_TYPE;

// Each test gets a fresh catalogue. Models marked BEGINNING count as owned from the start, while
// SHOP models are absent from the bag until AddBagItem is called, so the top tab first lists "tee"
// alone. Hat and shoes share uiOrder 5 on purpose, which lets the tab test check how a tie is
// settled. Changing an order, a default or an ownership kind here shifts the cell positions that
// the tests index by number.
CharacterPartsPtr Wardrobe()
{
    // Catalogue order: body, hat (uiOrder 5), top (1), shoes (5), hair (3, default "bob").
    return CatalogueBuilder()
        .Part("_def_body", "body", 0, 0)
        .Part("hat", "", 0, 5)
        .Part("top", "", 0, 1)
        .Part("shoes", "", 0, 5)
        .Part("hair", "bob", 0, 3)
        .Model(1, "body", "_def_body", GT::BEGINNING)
        .Model(101, "tee", "top", GT::BEGINNING, 0, 3)
        .Model(102, "blouse", "top", GT::SHOP, 5, 3)
        .Model(201, "cap", "hat", GT::BEGINNING)
        .Model(202, "beret", "hat", GT::BEGINNING)
        .Model(301, "boots", "shoes", GT::SHOP, 4)
        .Model(401, "bob", "hair", GT::BEGINNING)
        .Model(402, "braid", "hair", GT::SHOP, 2)
        .Skin("light", Engine::Color::White())
        .Skin("dark", Engine::Color { 0.3f, 0.2f, 0.1f, 1 })
        .Build();
}

// Plain pointers into the scene that StartInventory builds. The struct owns none of these nodes
// and can be returned by value; the pointers are useful while that scene exists.
struct InventoryWidgets
{
    UIInventory* inventory {};
    Engine::SceneObject* tabRoot {};
    Engine::Button* unequipAll {};
    ItemListWidgets list;
};

class InventoryScreenTest : public ScreenFixture
{
protected:
    // The callback fills w by reference, so it has to run before this method returns. It wires the
    // handles of the screen by hand: a toggle group on the tab root, a tab template, the unequip
    // button and the item list.
    InventoryWidgets StartInventory(int gems = 20)
    {
        InventoryWidgets w;
        StartScreens(Wardrobe(), gems, 0, [&](Engine::SceneObject* root) {
            MakeShopAndBagGroup(root);
            auto* bag = Node("Bag", root);
            w.inventory = bag->AddComponent<UIInventory>();
            w.tabRoot = Node("Tabs", bag);
            auto* group = w.tabRoot->AddComponent<Engine::ToggleGroup>();
            // The template sits beside "Tabs" under an inactive node. TabParts and Tab look at
            // direct children of tabRoot, so they do not count the template as a real tab.
            auto* templates = Node("TabTemplates", bag, false);
            auto* tab = Node("Tab", templates);
            auto* tabButton = tab->AddComponent<UIInventoryTabButton>();
            tabButton->m_uiHandle.m_toggle = MakeToggle("Toggle", tab);
            tabButton->m_uiHandle.m_text = MakeText("Name", tab);
            w.unequipAll = MakeButton("UnequipAll", bag);
            w.inventory->m_uiHandleTabButtons.m_templateTabButton = tab;
            w.inventory->m_uiHandleTabButtons.m_toggleGroup = group;
            w.inventory->m_uiHandleTabButtons.m_btnUnequip = w.unequipAll;
            w.list = MakeItemList("Items", bag);
            w.inventory->m_uiHandleItems = w.list.handle;
        });
        // The tests look at tabs and cells straight away, so one frame runs before the widgets are
        // handed back.
        StepFrames(1);
        return w;
    }

    // A tab without part data is reported as "?", so a badly set up tab fails the comparison in
    // the test instead of crashing here.
    static std::vector<std::string> TabParts(const InventoryWidgets& w)
    {
        std::vector<std::string> parts;
        for (Engine::SceneObject* child : w.tabRoot->GetChildren())
            if (auto* tab = child->GetComponent<UIInventoryTabButton>())
                parts.push_back(tab->partData() ? tab->partData()->assetName() : "?");
        return parts;
    }
    // Returns null when the part has no tab. OpenTab uses the result unchecked, so pass it a part
    // that is listed; "body" has no tab in this catalogue.
    static UIInventoryTabButton* Tab(const InventoryWidgets& w, const std::string& part)
    {
        for (Engine::SceneObject* child : w.tabRoot->GetChildren())
            if (auto* tab = child->GetComponent<UIInventoryTabButton>())
                if (tab->partData() && tab->partData()->assetName() == part)
                    return tab;
        return nullptr;
    }
    // Switches tabs through the toggle, so the screen reacts through its own handler and the test
    // does not set the selected part directly.
    static void OpenTab(const InventoryWidgets& w, const std::string& part)
    {
        Tab(w, part)->m_uiHandle.m_toggle->SetIsOn(true);
    }
    // Looks in the catalogue UserManager holds at the moment, so the screens must have been
    // started first. An unknown name gives null.
    static PartDataPtr PartOf(const std::string& asset)
    {
        for (const auto& part : UserManager::characterParts()->listParts())
            if (part->assetName() == asset)
                return part;
        return nullptr;
    }
};

TEST_F(InventoryScreenTest, TabsFollowUiOrderWithTiesInCatalogueOrderAndTheFirstIsListed)
{
    InventoryWidgets w = StartInventory();
    // uiOrder: top 1, hair 3, hat 5, shoes 5 (hat before shoes in the catalogue); no body tab.
    EXPECT_EQ((std::vector<std::string> { "top", "hair", "hat", "shoes" }), TabParts(w));
    EXPECT_TRUE(Tab(w, "top")->m_uiHandle.m_toggle->IsOn());
    // The toggle, the selected part and the listed cells are checked separately, because they
    // could disagree after the first build.
    EXPECT_EQ(PartOf("top"), w.inventory->m_selectedPart);
    EXPECT_EQ((std::vector<std::string> { "tee" }), w.list.CellGuids());
    // The reset cell is not part of CellGuids, so it needs its own check.
    ASSERT_NE(nullptr, w.list.ResetButton());
    EXPECT_EQ("top", Tab(w, "top")->m_uiHandle.m_text->GetText());
}

TEST_F(InventoryScreenTest, CatalogueSetAgainRebuildsTheTabsOnce)
{
    InventoryWidgets w = StartInventory();
    // The same catalogue is handed back to trigger a rebuild. Old tabs must go away first: a
    // rebuild that merely appended would leave 8 instead of 4.
    UserManager::SetCharacterParts(UserManager::characterParts());
    StepFrames(1);
    EXPECT_EQ(4u, TabParts(w).size());
}

TEST_F(InventoryScreenTest, ListsOwnedModelsTheWornDefaultAmongThemAsChosen)
{
    InventoryWidgets w = StartInventory();
    UserManager::RequestLoadCharacter(0);
    OpenTab(w, "hair");
    // "bob" is owned, the default and worn: listed after the reset cell, shown as chosen.
    ASSERT_EQ((std::vector<std::string> { "bob" }), w.list.CellGuids());
    EXPECT_NE(nullptr, w.list.ResetButton());
    EXPECT_TRUE(w.list.Cells()[0]->m_uiHandle.m_toggle->IsOn());
    OpenTab(w, "hat");
    EXPECT_EQ((std::vector<std::string> { "cap", "beret" }), w.list.CellGuids());
    // Both hat models are owned, so neither the disabled overlay nor the price may show on their
    // cells.
    for (auto* cell : w.list.Cells())
    {
        EXPECT_FALSE(cell->m_uiHandle.m_objDisable->IsActiveSelf());
        EXPECT_FALSE(cell->m_uiHandle.m_objPrice->IsActiveSelf());
    }
}

TEST_F(InventoryScreenTest, ChoosingCellsEquipsAndSavesFromTwoTabs)
{
    InventoryWidgets w = StartInventory();
    w.list.Cells()[0]->m_uiHandle.m_toggle->SetIsOn(true);
    OpenTab(w, "hat");
    // Cells() is read again after the tab change because the list now holds the hats. Index 1 is
    // "beret", model 202, while index 0 on the previous tab was "tee", model 101.
    w.list.Cells()[1]->m_uiHandle.m_toggle->SetIsOn(true);
    auto shown = MainView()->ShownGuids();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "tee"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "beret"), shown.end());
    // No save is requested by the test; choosing a cell must have written slot 0 by itself.
    // Finding both 101 and 202 there shows that the second choice did not overwrite the first. The
    // order of the ids is left open.
    auto stored = UserManager::LoadCharacterSlot(0);
    ASSERT_TRUE(stored);
    auto equips = CharacterData::GetPartEquipData(stored.get(), UserManager::characterParts());
    std::vector<int> ids;
    for (const auto& e : equips)
        ids.push_back(e.modelData()->uniqueID());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 101), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), 202), ids.end());
}

TEST_F(InventoryScreenTest, ResetCellEquipsTheDefaultOrEmptiesThePart)
{
    InventoryWidgets w = StartInventory(20);
    // "braid" is a SHOP model, so it is put in the bag before the hair tab opens and then appears
    // as the second cell, after "bob".
    ASSERT_TRUE(UserManager::AddBagItem(402, -1));
    OpenTab(w, "hair");
    ASSERT_EQ((std::vector<std::string> { "bob", "braid" }), w.list.CellGuids());
    w.list.Cells()[1]->m_uiHandle.m_toggle->SetIsOn(true);
    EXPECT_EQ("braid", MainView()->PartViewOf(PartOf("hair").get())->model->guid());
    // The reset cell has two outcomes. Hair names "bob" as its default, so "braid" is replaced by
    // "bob". For the hat, the part view stays but its model becomes null.
    w.list.ResetButton()->Press();
    EXPECT_EQ("bob", MainView()->PartViewOf(PartOf("hair").get())->model->guid());

    OpenTab(w, "hat");
    w.list.Cells()[0]->m_uiHandle.m_toggle->SetIsOn(true);
    w.list.ResetButton()->Press();
    EXPECT_EQ(nullptr, MainView()->PartViewOf(PartOf("hat").get())->model);
}

TEST_F(InventoryScreenTest, UnequipAllAsksThenReturnsEveryPartToItsDefault)
{
    InventoryWidgets w = StartInventory();
    w.list.Cells()[0]->m_uiHandle.m_toggle->SetIsOn(true);
    OpenTab(w, "hat");
    w.list.Cells()[0]->m_uiHandle.m_toggle->SetIsOn(true);
    // Taken before the button is pressed, so the comparison after cancelling covers the whole look
    // and not just the two chosen models.
    const auto dressed = MainView()->ShownGuids();
    // Asked first; cancelling keeps the look.
    w.unequipAll->Press();
    ASSERT_EQ(1u, popups.size());
    EXPECT_EQ("UNEQUIP_ALL_CONFIRM", popups[0].message);
    // A popup may come without a cancel callback, and calling an empty std::function throws. The
    // ok callback is asserted further down because the test cannot go on without it.
    if (popups[0].cancel)
        popups[0].cancel();
    EXPECT_EQ(dressed, MainView()->ShownGuids());
    w.unequipAll->Press();
    ASSERT_EQ(2u, popups.size());
    ASSERT_TRUE(popups[1].ok);
    // The fixture records popups, so the test answers by calling the stored callback. The first
    // press left entry 0, which makes the second question entry 1.
    popups[1].ok();
    auto shown = MainView()->ShownGuids();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "tee"), shown.end());
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "cap"), shown.end());
    // "bob" was not chosen in this test. Its presence shows that unequipping falls back to
    // defaults and does not just clear the parts.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "bob"), shown.end());
    // Nothing stays selected.
    for (auto* cell : w.list.Cells())
        EXPECT_FALSE(cell->m_uiHandle.m_toggle->IsOn());
}

TEST_F(InventoryScreenTest, ABoughtModelOfTheOpenTabIsListedAtOnce)
{
    InventoryWidgets w = StartInventory(20);
    ASSERT_EQ(1u, w.list.Cells().size());
    ASSERT_TRUE(UserManager::AddBagItem(102, -1));
    // No frame is stepped and no tab reopened after the purchase, so the list has to refresh in
    // response to the bag change itself. "blouse" belongs to the top tab, which is the one open at
    // the start.
    EXPECT_EQ((std::vector<std::string> { "tee", "blouse" }), w.list.CellGuids());
}

TEST_F(InventoryScreenTest, LiveIconsFollowStoredDyeAndSkin)
{
    std::vector<std::string> skins;
    // The hook is replaced before the screen starts, so icons made during the start already go
    // through the recorder. The names gathered up to the skin change are cleared below.
    ScreenObjectOps::applySkin = [&](ObjectPart&, const SkinData& skin) { skins.push_back(skin.name()); };
    InventoryWidgets w = StartInventory();
    auto* cell = w.list.Cells()[0];
    ASSERT_TRUE(cell->m_objectPart);
    EXPECT_EQ(-1, cell->m_objectPart->dyeIndex());
    UserManager::AddUserDye(1);
    ASSERT_TRUE(UserManager::DyeBagItem(101, 2));
    // The cell pointer was taken before the dye was stored. The same live icon must go from -1 to
    // 2 in place, without the list being rebuilt.
    EXPECT_EQ(2, cell->m_objectPart->dyeIndex());

    skins.clear();
    UserManager::selectedSkinIndex(1);
    // Skin index 1 is "dark" in this catalogue. One live icon is listed, so exactly one
    // application is expected; a second entry would mean the skin was applied twice.
    EXPECT_EQ((std::vector<std::string> { "dark" }), skins);
}

TEST_F(InventoryScreenTest, APreviewPictureReplacesTheLiveIcon)
{
    // A model with a preview sprite that cannot be loaded falls back to the live icon; one
    // without a template and preview makes an empty cell and a diagnostic.
    auto parts = CatalogueBuilder()
                     .Part("top")
                     .Model(101, "tee", "top", GT::BEGINNING)
                     .Model(102, "ghost", "top", GT::BEGINNING, 0, 0, {}, false)
                     .Build();
    // This test has no UIInventory. It drives the item list handle directly with its own callback,
    // so it sees what the list does without the equip logic.
    ItemListWidgets list;
    StartScreens(parts, 0, 0, [&](Engine::SceneObject* root) {
        MakeShopAndBagGroup(root);
        list = MakeItemList("Items", root);
    });
    StepFrames(1);
    // The capture must exist before the cells are made, since the diagnostic is logged while they
    // are being listed.
    Engine::LogCapture capture;
    int chosen = 0;
    list.handle.ListPartItems(UserManager::GetBagModels(parts->listParts()[0].get()),
                              Vireo::EventEx::On<PartModelPtr>([&](PartModelPtr) { ++chosen; }), {});
    auto cells = list.Cells();
    ASSERT_EQ(2u, cells.size());
    EXPECT_TRUE(cells[0]->m_objectPart);
    EXPECT_EQ("model tee", cells[0]->m_uiHandle.m_text->GetText());
    EXPECT_FALSE(cells[1]->m_objectPart);
    EXPECT_EQ("", cells[1]->m_uiHandle.m_text->GetText());
    EXPECT_TRUE(capture.Contains("neither a preview nor an object template"));
    cells[1]->m_uiHandle.m_toggle->SetIsOn(true);
    // Turning on the empty cell must not report a choice, so the count stays 0. The following
    // "tee" cell raises it to 1, which shows that the callback was connected.
    EXPECT_EQ(0, chosen);
    cells[0]->m_uiHandle.m_toggle->SetIsOn(true);
    EXPECT_EQ(1, chosen);
}

} // namespace
