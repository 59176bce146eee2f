// Save slots (paging, save, load, delete with confirmation) and the cloud save screen.
#include "game/screens/UISave.h"
#include "game/state/UserManager.h"
#include "support/CatalogueBuilder.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Plume;
using namespace PlumeTest;

namespace
{

using GT = PartModelData::GET_TYPE;

// Every model here is a BEGINNING one, so the tests can wear them without buying anything. Three
// skins are needed because the skin test uses index 2.
CharacterPartsPtr SlotCatalogue()
{
    return CatalogueBuilder()
        .Part("top")
        .Part("hat")
        .Model(101, "tee", "top", GT::BEGINNING)
        .Model(102, "blouse", "top", GT::BEGINNING)
        .Model(201, "cap", "hat", GT::BEGINNING)
        .Skin("light", Engine::Color::White())
        .Skin("mid", Engine::Color { 0.8f, 0.6f, 0.5f, 1 })
        .Skin("dark", Engine::Color { 0.3f, 0.2f, 0.1f, 1 })
        .Build();
}

// widgets and previews run in parallel: entry i of both belongs to the same slot node. Start
// appends to them, so a test that starts the screens a second time must clear both first, or index
// 0 still points into the earlier scene.
class SaveScreenTest : public ScreenFixture
{
protected:
    UISave* save {};
    Engine::SceneObject* deletePopup {};
    Engine::SceneObject* recoveredButton {};
    std::vector<UISaveSlot*> widgets;
    std::vector<FakeScreenView*> previews;

    void Start(int widgetCount = 6)
    {
        StartScreens(SlotCatalogue(), 0, 0, [&](Engine::SceneObject* root) {
            auto* node = Node("Save", root);
            save = node->AddComponent<UISave>();
            deletePopup = Node("DeletePopup", node);
            save->m_objDeletePopup = deletePopup;
            recoveredButton = Node("Recovered", node, false);
            save->m_objRecovered = recoveredButton;
            save->m_txtRecovered = MakeText("Label", recoveredButton);
            for (int i = 0; i < widgetCount; ++i)
            {
                auto* slotNode = Node("Slot" + std::to_string(i), node);
                auto* slot = slotNode->AddComponent<UISaveSlot>();
                auto* preview = slotNode->AddComponent<FakeScreenView>();
                // The previews sit in the same scene as the main view. With listening off, what
                // they show is expected to come from their slot and not from the character being
                // dressed by Wear.
                preview->listens = false;
                slot->m_uiHandle.m_objSelected = Node("Selected", slotNode, false);
                slot->m_uiHandle.m_txtSlotNo = MakeText("No", slotNode);
                save->m_uISaveSlots.emplace_back(slot);
                widgets.push_back(slot);
                previews.push_back(preview);
            }
        });
        StepFrames(1);
    }
    std::vector<int> ShownSlots() const
    {
        std::vector<int> slots;
        for (auto* w : widgets)
            slots.push_back(w->slotNo());
        return slots;
    }
    // The id must exist in SlotCatalogue, since the lookup result is passed on unchecked.
    void Wear(int id) { UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(id), nullptr); }
};

// Consecutive slot numbers, for example Range(93, 6) is 93 to 98.
std::vector<int> Range(int first, int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        v.push_back(first + i);
    return v;
}

TEST_F(SaveScreenTest, SlotStepPagingStartsAtOneAndStopsAtTheLastSlots)
{
    Start();
    EXPECT_EQ(Range(1, 6), ShownSlots());
    EXPECT_FALSE(deletePopup->IsActiveSelf());
    EXPECT_EQ("1", widgets[0]->m_uiHandle.m_txtSlotNo->GetText());
    // Step paging is clamped so that the row stays full. With 98 slots and 6 widgets the last
    // possible start is 98 - 6 + 1 = 93. A step of -500 ends at 1, and 3 from there gives 4.
    save->OnClickPaging(200);
    EXPECT_EQ(Range(93, 6), ShownSlots());
    save->OnClickPaging(-500);
    EXPECT_EQ(Range(1, 6), ShownSlots());
    save->OnClickPaging(3);
    EXPECT_EQ(Range(4, 6), ShownSlots());
}

TEST_F(SaveScreenTest, PageButtonsReachPageSixteenWhoseTailStoresNothing)
{
    Start();
    // More presses than there are pages, to show that paging stops. Pages count from 0, so page 16
    // starts at 16 * 6 + 1 = 97. Unlike step paging, this row runs past the last slot, up to 102.
    for (int i = 0; i < 30; ++i)
        save->OnClickNextPage();
    EXPECT_EQ(16, save->m_iCurrentPage);
    EXPECT_EQ(Range(97, 6), ShownSlots());
    Wear(101);
    // Widgets 2 to 5 stand for slots 99 to 102, which do not exist. Saving there must leave no
    // stored character, no effect and no preview.
    for (int i = 2; i < 6; ++i)
    {
        save->OnClickSlot(widgets[size_t(i)]);
        save->OnClickSave();
        EXPECT_FALSE(UserManager::LoadCharacterSlot(97 + i)) << 97 + i;
        EXPECT_TRUE(effects.empty()) << "no hearts for a slot that stores nothing";
        EXPECT_TRUE(previews[size_t(i)]->ShownGuids().empty());
    }
    // Widget 1 is slot 98, the last real one, so saving works again on the same page.
    save->OnClickSlot(widgets[1]);
    save->OnClickSave();
    EXPECT_TRUE(UserManager::LoadCharacterSlot(98));
    for (int i = 0; i < 30; ++i)
        save->OnClickPrevPage();
    EXPECT_EQ(0, save->m_iCurrentPage);
    EXPECT_EQ(Range(1, 6), ShownSlots());
}

TEST_F(SaveScreenTest, SaveChangeLoadAndDeleteWithConfirmation)
{
    Start();
    Wear(102);
    Wear(201);
    // Nothing selected: nothing happens.
    save->OnClickSave();
    save->OnClickDelete();
    EXPECT_FALSE(deletePopup->IsActiveSelf());
    EXPECT_FALSE(UserManager::LoadCharacterSlot(3));

    save->OnClickSlot(widgets[2]);
    EXPECT_TRUE(widgets[2]->m_uiHandle.m_objSelected->IsActiveSelf());
    save->OnClickSave();
    ASSERT_TRUE(UserManager::LoadCharacterSlot(3));
    // Hearts rise from the slot that was saved.
    ASSERT_EQ(1u, effects.size());
    EXPECT_EQ(UIEffects::EFFECT::HEARTS, effects[0].effect);
    EXPECT_EQ(widgets[2]->GetSceneObject(), effects[0].over);
    EXPECT_EQ((std::vector<std::string> { "blouse", "cap" }), previews[2]->ShownGuids());
    EXPECT_TRUE(widgets[2]->m_uiHandle.m_objSelected->IsActiveSelf());

    // Change the character, then load slot 3 back.
    Wear(101);
    // Part 1 is the hat. Together with the change to "tee", the character now differs from slot 3
    // in both parts, so the load has to restore both to pass.
    UserManager::RequestUnequipParts(UserManager::characterParts()->listParts()[1], true, nullptr);
    // Slot 3 is still selected after the save, so no new click is needed before loading.
    save->OnClickLoad();
    EXPECT_EQ((std::vector<std::string> { "blouse", "cap" }), MainView()->ShownGuids());

    save->OnClickSlot(widgets[0]);
    EXPECT_FALSE(widgets[2]->m_uiHandle.m_objSelected->IsActiveSelf());
    save->OnClickDelete();
    EXPECT_FALSE(deletePopup->IsActiveSelf()) << "an empty slot offers no delete";

    save->OnClickSlot(widgets[2]);
    save->OnClickDelete();
    ASSERT_TRUE(deletePopup->IsActiveSelf());
    save->OnCancelDelete();
    EXPECT_TRUE(UserManager::LoadCharacterSlot(3));
    // Cancelling keeps the selection, so the question can be asked again at once.
    save->OnClickDelete();
    save->OnConfirmDelete();
    EXPECT_FALSE(deletePopup->IsActiveSelf());
    EXPECT_FALSE(UserManager::LoadCharacterSlot(3));
    EXPECT_TRUE(previews[2]->ShownGuids().empty());
    // The slot is still selected but now empty, so asking to delete must not open the popup.
    save->OnClickDelete();
    EXPECT_FALSE(deletePopup->IsActiveSelf());
}

TEST_F(SaveScreenTest, LoadingASlotTakesItsSkin)
{
    Start();
    UserManager::selectedSkinIndex(2);
    // The skin lives in two places here, the selected index and the field of the fake main view.
    // Both are moved to 2 before saving and both back to 0 before loading, so the 2 checked at the
    // end has to come from the slot.
    MainView()->skin = 2;
    Wear(101);
    save->OnClickSlot(widgets[0]);
    save->OnClickSave();
    UserManager::selectedSkinIndex(0);
    MainView()->skin = 0;
    save->OnClickLoad();
    EXPECT_EQ(2, UserManager::selectedSkinIndex());
}

TEST_F(SaveScreenTest, StoredSlotsShowAfterARestart)
{
    Start();
    Wear(201);
    save->OnClickSlot(widgets[4]);
    save->OnClickSave();
    // Cleared before the second Start, which appends new widgets; otherwise index 4 would still be
    // the widget from before the restart.
    widgets.clear();
    previews.clear();
    Restart(SlotCatalogue());
    Start();
    // Widget 4 is slot 5. Its empty neighbour shows that the stored character did not land in the
    // wrong place.
    EXPECT_EQ((std::vector<std::string> { "cap" }), previews[4]->ShownGuids());
    EXPECT_TRUE(previews[3]->ShownGuids().empty());
}

TEST_F(SaveScreenTest, RecoveredCharactersShowInTheRowAndCanBeRestoredOrDropped)
{
    // Two characters a cloud conflict kept aside on this device, oldest first.
    Start();
    EXPECT_FALSE(recoveredButton->IsActiveSelf()) << "nothing recovered, no button";
    const std::filesystem::path folder = DataFolder().Path() / UserManager::RECOVERED_FOLDER_NAME;
    std::filesystem::create_directories(folder);
    // Slot 0 follows what is worn, so it serves as the source for the files. The first file holds
    // the cap, and the second holds cap and blouse, because the cap is still on when the blouse is
    // added.
    Wear(201);
    std::ofstream(folder / "1000_saveData005.txt") << CustomCloudData::ToCloudString(*UserManager::LoadCharacterSlot(0));
    Wear(102);
    std::ofstream(folder / "2000_saveData007.txt") << CustomCloudData::ToCloudString(*UserManager::LoadCharacterSlot(0));
    // Leaves the main character in an outfit that matches neither file, so a later restore is
    // visible.
    Wear(101);
    widgets.clear();
    previews.clear();
    // The files were written while the screens were already running; the restart lets the
    // recovered characters be picked up from the folder.
    Restart(SlotCatalogue());
    Start();
    ASSERT_EQ(2u, UserManager::recoveredCharacters().size());
    EXPECT_TRUE(recoveredButton->IsActiveSelf());

    // The row now shows the recovered list in place of the slots, numbered from 1, with 1000
    // before 2000.
    save->OnClickRecovered();
    EXPECT_EQ((std::vector<std::string> { "cap" }), previews[0]->ShownGuids());
    EXPECT_EQ((std::vector<std::string> { "cap", "blouse" }), previews[1]->ShownGuids());
    EXPECT_TRUE(previews[2]->ShownGuids().empty());
    EXPECT_EQ("2", widgets[1]->m_uiHandle.m_txtSlotNo->GetText());
    save->OnClickSlot(widgets[2]);
    save->OnClickDelete();
    EXPECT_FALSE(deletePopup->IsActiveSelf()) << "an empty widget offers no delete";
    save->OnClickSave();
    EXPECT_EQ(2u, UserManager::recoveredCharacters().size()) << "nothing is saved into the recovered list";

    // Load restores one onto the main character and slot 0; it leaves the list, not the disk.
    save->OnClickSlot(widgets[1]);
    save->OnClickLoad();
    EXPECT_EQ((std::vector<std::string> { "cap", "blouse" }), MainView()->ShownGuids());
    // The ids are stored in the order they were put on: 201, then 102.
    EXPECT_EQ((std::vector<int32_t> { 201, 102 }), *UserManager::LoadCharacterSlot(0)->m_listEquippedModelUIDs);
    ASSERT_EQ(1u, UserManager::recoveredCharacters().size());
    // The restored entry has left the list, so the remaining character is still in widget 0 and
    // widget 1 is empty.
    EXPECT_EQ((std::vector<std::string> { "cap" }), previews[0]->ShownGuids());
    EXPECT_TRUE(previews[1]->ShownGuids().empty());
    // The file gets a new extension instead of being erased. It stays on disk, yet the restart
    // below does not list it again.
    EXPECT_TRUE(std::filesystem::exists(folder / "2000_saveData007.restored"));

    // Delete (confirmed) drops the other; with none left the row is the slots again.
    save->OnClickSlot(widgets[0]);
    save->OnClickDelete();
    ASSERT_TRUE(deletePopup->IsActiveSelf());
    save->OnConfirmDelete();
    EXPECT_TRUE(UserManager::recoveredCharacters().empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "1000_saveData005.txt"));
    // With the recovered list empty the row must return to slots by itself, without another click.
    EXPECT_EQ(Range(1, 6), ShownSlots());
    EXPECT_FALSE(recoveredButton->IsActiveSelf());

    widgets.clear();
    previews.clear();
    Restart(SlotCatalogue());
    Start();
    EXPECT_TRUE(UserManager::recoveredCharacters().empty()) << "restored and dropped stay so after a restart";
    EXPECT_EQ((std::vector<int32_t> { 201, 102 }), *UserManager::LoadCharacterSlot(0)->m_listEquippedModelUIDs);
}

TEST_F(SaveScreenTest, NoWidgetsIsHarmless)
{
    // With no widgets a page has size zero, so paging must cope without dividing by it or indexing
    // into an empty row. Save and confirmed delete run with nothing selected. Reaching the end is
    // the check.
    Start(0);
    save->OnClickNextPage();
    save->OnClickPaging(4);
    save->OnClickSave();
    save->OnConfirmDelete();
    SUCCEED();
}

// ---- cloud ----

class CloudSaveTest : public ScreenFixture
{
protected:
    UICloudSave* cloud {};
    // Starts inactive, so finding it active proves that a transfer switched it on.
    Engine::SceneObject* busy {};
    void Start()
    {
        StartScreens(SlotCatalogue(), 0, 0, [&](Engine::SceneObject* root) {
            cloud = Node("Cloud", root)->AddComponent<UICloudSave>();
            busy = Node("Busy", root, false);
            cloud->m_objLoading = busy;
        });
        StepFrames(1);
    }
};

TEST_F(CloudSaveTest, SignedOutShowsTheLoginFailureWithoutTheBusyIndicator)
{
    Start();
    Cloud().SetSignedIn(false);
    cloud->OnClickSave();
    EXPECT_FALSE(busy->IsActiveSelf());
    cloud->OnClickLoad();
    EXPECT_FALSE(busy->IsActiveSelf());
    // One message per click, the same for saving and loading.
    EXPECT_EQ((std::vector<std::string> { "FAILED_TO_LOGIN_CLOUD", "FAILED_TO_LOGIN_CLOUD" }), PopupMessages());
    EXPECT_EQ("Okay", popups[0].name);
}

TEST_F(CloudSaveTest, NoCloudServiceAlwaysFailsToLogin)
{
    // Removed before Start, so the screen has no service from its first frame. The player gets the
    // same message as when signed out.
    Engine::CloudSave::SetService(nullptr);
    Start();
    cloud->OnClickSave();
    cloud->OnClickLoad();
    EXPECT_EQ((std::vector<std::string> { "FAILED_TO_LOGIN_CLOUD", "FAILED_TO_LOGIN_CLOUD" }), PopupMessages());
}

TEST_F(CloudSaveTest, TransfersShowTheBusyIndicatorUntilTheirResult)
{
    Start();
    Cloud().SetSignedIn(true);
    cloud->OnClickSave();
    // The fake service holds the request until the test completes it, which makes the waiting
    // state observable.
    EXPECT_TRUE(busy->IsActiveSelf());
    Cloud().CompleteUpload(true);
    EXPECT_FALSE(busy->IsActiveSelf());
    cloud->OnClickLoad();
    EXPECT_TRUE(busy->IsActiveSelf());
    Cloud().CompleteLoad(false);
    EXPECT_FALSE(busy->IsActiveSelf());
    EXPECT_EQ((std::vector<std::string> { "SUCCESS_TO_SAVE_CLOUD", "FAILED_TO_LOAD_CLOUD" }), PopupMessages());
    // Unsubscribed after each result.
    Cloud().CompleteUpload(false);
    // A late result arrives when no transfer is running. The count stays at the two messages
    // already shown.
    EXPECT_EQ(2u, popups.size());
}

} // namespace
