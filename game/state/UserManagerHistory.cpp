// The working character's undo history: recorded at the end of every frame in which the
// working character changed, shown again on undo and redo, kept per wardrobe slot.
#include "game/state/CharacterViewLink.h"
#include "game/state/UserManager.h"
#include "game/state/PlayerState.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/ui/Input.h"
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <set>
#include <utility>

namespace Plume
{

namespace
{

/// Whether the player is in the middle of a change: a finger or button held (a drag) or a
/// text being typed. Such a change becomes one step once it ends.
bool ChangeInProgress()
{
    // An open keyboard counts as a change in progress even while the player pauses, so a typed
    // text is one step and not one per letter.
    if (Engine::TouchKeyboard::GetActive())
        return true;
    // Without a UI system no pointer can be held, so a change is recorded in the frame it is seen.
    Engine::UISystem* ui = Engine::UISystem::Get();
    return ui && ui->GetPointer().IsPressed();
}

} // namespace

// Gathers the state from where its pieces live: the record of slot 0, the selected skin, the main
// view's direction, and the dye choices and free colours of the worn models. An empty slot 0 gives
// a default record. Whatever is added here must be compared in IsWorkingState too, or a change to
// it alone makes no step in LateStep.
CharacterSnapshot UserManager::WorkingSnapshot()
{
    CharacterSnapshot state;
    if (const CharacterDataPtr& record = PlayerState::Current().slots.At(0))
        state.record = *record;
    // The skin travels in state.skin. Clearing the record's own index keeps two equal looks from
    // differing by a leftover number.
    state.record.m_iSkinIndex = 0;
    state.skin = std::max(0, selectedSkinIndex());
    if (const CharacterViewLink* view = ViewToSave())
        state.reverse = view->isReverse();
    if (PlayerState::Current().bag.saveData() && PlayerState::Current().bag.saveData()->m_dicUserDyeIDs)
    {
        // The set gives one entry per model in rising order, however often it is worn: equipped 7,
        // 3, 7 looks up 3, then 7. A model without a dye choice gets no entry, which ShowSnapshot
        // reads as "had none".
        std::set<int> models(state.record.equippedModelList().begin(), state.record.equippedModelList().end());
        for (int model : models)
            if (const auto* dye = std::as_const(*PlayerState::Current().bag.saveData()->m_dicUserDyeIDs).Find(model))
                state.dyes.emplace_back(model, *dye);
    }
    std::set<int> models(state.record.equippedModelList().begin(), state.record.equippedModelList().end());
    for (int model : models)
        if (const CustomDye* custom = GetCustomDye(model))
            state.customDyes.emplace_back(model, *custom);
    return state;
}

bool UserManager::IsWorkingState(const CharacterSnapshot& state)
{
    // Compares in place: this runs every frame, and a copy of the record would allocate.
    const CharacterDataPtr& record = PlayerState::Current().slots.At(0);
    // Stands in for an empty slot 0, matching the default record WorkingSnapshot gives then.
    const CharacterData empty;
    const CharacterData& working = record ? *record : empty;
    if (working.m_listEquippedModelUIDs != state.record.m_listEquippedModelUIDs ||
        working.m_lstModelPositions != state.record.m_lstModelPositions ||
        working.m_lstModelMessages != state.record.m_lstModelMessages || std::max(0, selectedSkinIndex()) != state.skin)
        return false;
    if (const CharacterViewLink* view = ViewToSave(); (view && view->isReverse()) != state.reverse)
        return false;
    const auto* dyes = PlayerState::Current().bag.saveData() && PlayerState::Current().bag.saveData()->m_dicUserDyeIDs ? &*PlayerState::Current().bag.saveData()->m_dicUserDyeIDs : nullptr;
    for (int model : working.equippedModelList())
    {
        const auto* dye = dyes ? dyes->Find(model) : nullptr;
        auto kept = std::find_if(state.dyes.begin(), state.dyes.end(), [&](const auto& d) { return d.first == model; });
        // The first test catches a dye present on one side only. Once it passes, a non-null dye
        // means an entry was found, so kept->second is not read at the end of the list.
        if ((dye != nullptr) != (kept != state.dyes.end()) || (dye && *dye != kept->second))
            return false;
        const CustomDye* custom = GetCustomDye(model);
        auto free = std::find_if(state.customDyes.begin(), state.customDyes.end(),
                                 [&](const auto& d) { return d.first == model; });
        if ((custom != nullptr) != (free != state.customDyes.end()) || (custom && *custom != free->second))
            return false;
    }
    return true;
}

void UserManager::ShowSnapshot(const CharacterSnapshot& state)
{
    // Works on a copy, so the filtering below leaves the given state untouched.
    auto record = std::make_shared<CharacterData>(state.record);
    // A history file is outside input: only what the player owns (or a part's default) is shown.
    auto owned = [](int model) {
        if (IsInBag(model))
            return true;
        PartModelPtr data = characterParts() ? characterParts()->GetModelData(model) : nullptr;
        return data && data->isDefaultModel();
    };
    // The same ownership test runs over all three lists, so no position or message stays behind
    // for a model that was dropped.
    if (record->m_listEquippedModelUIDs)
        std::erase_if(*record->m_listEquippedModelUIDs, [&](int model) { return !owned(model); });
    if (record->m_lstModelPositions)
        std::erase_if(*record->m_lstModelPositions, [&](const Position& p) { return !owned(p.m_uID); });
    if (record->m_lstModelMessages)
        std::erase_if(*record->m_lstModelMessages, [&](const Message& m) { return !owned(m.m_uID); });
    const int skinCount = characterParts() ? int(characterParts()->arrSkinData().size()) : 0;
    // With 5 skins, a stored 7 becomes 4 and a negative number 0; with no catalogue or no skins it
    // is 0.
    record->m_iSkinIndex = skinCount > 0 ? std::clamp(state.skin, 0, skinCount - 1) : 0;

    // The dye choices and free colours the step had, set without a charge: the dye item was paid when it was chosen.
    if (PlayerState::Current().bag.saveData())
    {
        if (!PlayerState::Current().bag.saveData()->m_dicUserDyeIDs)
            PlayerState::Current().bag.saveData()->m_dicUserDyeIDs.emplace();
        for (int model : record->equippedModelList())
        {
            // A part's default can be worn without being in the bag; its dye entries are left
            // alone.
            if (!IsInBag(model))
                continue;
            // No entry in the step means the model had no choice then, so the present one is
            // removed. Leaving it would show the old outfit in a later dye. The free colour below
            // follows the same rule through a null pointer.
            auto it = std::find_if(state.dyes.begin(), state.dyes.end(), [&](const auto& d) { return d.first == model; });
            if (it != state.dyes.end())
                PlayerState::Current().bag.saveData()->m_dicUserDyeIDs->Set(model, it->second);
            else
                PlayerState::Current().bag.saveData()->m_dicUserDyeIDs->Remove(model);
            auto free = std::find_if(state.customDyes.begin(), state.customDyes.end(),
                                     [&](const auto& d) { return d.first == model; });
            SetCustomDye(model, free != state.customDyes.end() ? &free->second : nullptr);
        }
    }
    selectedSkinIndex(record->m_iSkinIndex);
    if (CharacterViewLink* view = ViewToSave())
    {
        view->SetReverse(state.reverse);
        view->SetCharacterData(record, characterParts());
    }
    SaveCharacterSlot(0, record);
    // Gives the view time to settle: the next two LateStep calls that get past the input check
    // fold differences into this step instead of recording a new one.
    PlayerState::Current().historySettle = 2;
    // The bag's cells show what is worn and each model's dye: list them again.
    if (!onChangedBagItems.IsEmpty())
        onChangedBagItems.Invoke();
}

void UserManager::EnsureHistory()
{
    if (PlayerState::Current().historyReady || !PlayerState::Current().isCloudLoaded)
        return;
    // Set before the load, so a damaged file is read and reported once and not again every frame.
    PlayerState::Current().historyReady = true;
    std::string diagnostic;
    if (PlayerState::Current().history.Load(Engine::AppFolders::PersistentDataPath(), 0, &diagnostic) == CharacterHistory::LoadResult::Damaged)
        Engine::Log::Report(Engine::LogLevel::Warning, diagnostic + "; the undo history starts again from the character as it is");
    // The character as stored is the truth; a history that ends elsewhere (an older build, a
    // cloud load) goes on from it.
    if (PlayerState::Current().history.Record(WorkingSnapshot()))
        SaveHistory();
}

void UserManager::SaveHistory()
{
    std::string error;
    if (!PlayerState::Current().history.Save(Engine::AppFolders::PersistentDataPath(), 0, &error))
        Engine::Log::Report(Engine::LogLevel::Warning, "The undo history could not be written: " + error);
    // Raised even when the write failed, because the history in memory has moved and the buttons
    // follow that one.
    if (!onCharacterHistory.IsEmpty())
        onCharacterHistory.Invoke();
}

void UserManager::CopyHistory(int fromSlot, int toSlot)
{
    const std::filesystem::path folder = Engine::AppFolders::PersistentDataPath();
    CharacterHistory history;
    if (fromSlot == 0)
    {
        // The working history is taken from memory, so it must have been read first; other slots
        // are read from their files.
        EnsureHistory();
        history = PlayerState::Current().history;
    }
    else if (history.Load(folder, fromSlot) != CharacterHistory::LoadResult::Loaded)
    {
        // A source without a readable history also clears the target's. Otherwise the target slot
        // would keep the steps of the character it held before.
        CharacterHistory::Remove(folder, toSlot);
        return;
    }
    std::string error;
    // Writes the file only: a copy into slot 0 does not change the history held in memory.
    if (!history.Save(folder, toSlot, &error))
        Engine::Log::Report(Engine::LogLevel::Warning, "The undo history could not be written: " + error);
}

void UserManager::LateStep()
{
    if (!PlayerState::Current().isCloudLoaded)
        return;
    EnsureHistory();
    // Leaving before the countdown means frames with a finger down do not use up the settling: a
    // count of 2 is still 2 when the drag ends.
    if (ChangeInProgress())
        return;
    const CharacterSnapshot* current = PlayerState::Current().history.Current();
    // A history without a current step counts as changed, so the first state gets recorded.
    const bool changed = !current || !IsWorkingState(*current);
    if (PlayerState::Current().historySettle > 0)
    {
        // After an undo the count goes 2, 1, 0 over two calls, and the third call can record a
        // step again. A difference seen meanwhile replaces the current step.
        --PlayerState::Current().historySettle;
        if (current && changed)
        {
            PlayerState::Current().history.ReplaceCurrent(WorkingSnapshot());
            SaveHistory();
        }
        return;
    }
    // The cheap comparison comes first, so a full snapshot is built only when something differs.
    if (changed && PlayerState::Current().history.Record(WorkingSnapshot()))
        SaveHistory();
}

const CharacterHistory& UserManager::characterHistory() { return PlayerState::Current().history; }

// False until the history has been read; asking does not start the read.
bool UserManager::CanUndo() { return PlayerState::Current().historyReady && PlayerState::Current().history.CanUndo(); }

bool UserManager::CanRedo() { return PlayerState::Current().historyReady && PlayerState::Current().history.CanRedo(); }

bool UserManager::RequestUndo()
{
    // During the settling frames the record below is skipped. Otherwise a second quick undo could
    // take back only the view's settling and not the step before.
    EnsureHistory();
    // A change still being made becomes its step first, so undo takes back exactly it.
    if (PlayerState::Current().historySettle == 0 && PlayerState::Current().history.Record(WorkingSnapshot()))
        SaveHistory();
    const CharacterSnapshot* state = PlayerState::Current().history.Undo();
    if (!state)
        return false;
    // Passes a copy, so the state being shown does not depend on the history entry behind the
    // pointer.
    ShowSnapshot(CharacterSnapshot(*state));
    SaveHistory();
    return true;
}

bool UserManager::RequestRedo()
{
    EnsureHistory();
    const CharacterSnapshot* state = PlayerState::Current().history.Redo();
    if (!state)
        return false;
    ShowSnapshot(CharacterSnapshot(*state));
    // Saves after the move, so the file holds the new position, and raises the event for the
    // buttons.
    SaveHistory();
    return true;
}

} // namespace Plume
