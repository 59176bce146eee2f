/*
 * Checks the player's state in memory against its own rules and against a JSON dump of the store.
 * RegisterRunChecks hands the engine two state checks and one store comparison; each answers with
 * an empty string when all is well, otherwise with a description. Both the equipped-model check
 * and the comparison pass until the cloud load is done, since the state means nothing before that.
 */
#include "game/state/RunChecks.h"

#include "game/state/CharacterViewLink.h"
#include "game/state/RecordJson.h"
#include "game/state/UserManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/automation/RunChecks.h"

#include <cstdio>

namespace Plume
{

namespace
{

std::string Shorten(const std::string& text)
{
    // Only the message is cut, to 240 bytes plus the dots; the comparison itself uses the full
    // values.
    return text.size() > 240 ? text.substr(0, 240) + "..." : text;
}

/// Why model `uniqueID` may not be worn, or "" when it may.
std::string NotWearable(int uniqueID)
{
    const CharacterPartsPtr& parts = UserManager::characterParts();
    // A missing catalogue gives a null model too, so it is reported like an unknown identifier.
    PartModelPtr model = parts ? parts->GetModelData(uniqueID) : nullptr;
    if (!model)
        return Engine::Format("model {0}, which the catalogue lacks", uniqueID);
    if (!UserManager::IsInBag(uniqueID) && !model->isDefaultModel())
        return Engine::Format("model {0} ('{1}'), neither in the bag nor a default model", uniqueID, model->guid());
    return "";
}

} // namespace

void RegisterRunChecks()
{
    Engine::SetStateCheck("counts", CheckCounts);
    Engine::SetStateCheck("equipped models", CheckEquippedModels);
    Engine::SetStoredStateCheck(CompareWithStore);
}

std::string CheckCounts()
{
    int gems = UserManager::userGem().Value();
    int dyes = UserManager::userDye().Value();
    if (gems < 0)
        return Engine::Format("the gem count is {0}", gems);
    if (dyes < 0)
        return Engine::Format("the dye item count is {0}", dyes);
    return "";
}

std::string CheckEquippedModels()
{
    // The bag is built when the player's data has loaded; before that nothing is owned yet.
    if (!UserManager::isCloudLoaded() || !UserManager::characterParts())
        return "";
    // Looks at what is on screen first, then at the stored working slot, and returns the first
    // problem found. A missing manager, or a view of another type, skips this half.
    if (UserManager* manager = Engine::FindComponent<UserManager>(true))
        if (auto* view = dynamic_cast<CharacterViewLink*>(manager->m_mainViewToSave.Get()))
            for (const auto& shown : view->SavedObjects())
                if (shown.model)
                    if (std::string why = NotWearable(shown.model->uniqueID()); !why.empty())
                        return "the main character shows " + why;
    if (CharacterDataPtr working = UserManager::LoadCharacterSlot(0))
        for (int uniqueID : working->equippedModelList())
            if (std::string why = NotWearable(uniqueID); !why.empty())
                return "the working slot holds " + why;
    return "";
}

std::string CompareWithStore(const nlohmann::ordered_json& dump)
{
    if (!UserManager::isCloudLoaded())
        return ""; // nothing is saved before the first load completes
    // Without this, a dump of another shape would report its keys as missing instead of the real
    // cause.
    if (!dump.is_object())
        return "plume-save dump printed no object";
    using Json = nlohmann::ordered_json;
    std::string differences;
    int count = 0;
    auto expect = [&](const std::string& key, const Json& held) {
        // An absent key becomes JSON null, so an empty slot, also held as null, matches whether
        // its key is missing or null. The `contains` test is needed because indexing a const
        // object requires the key to exist.
        Json stored = dump.contains(key) ? dump[key] : Json();
        if (stored == held)
            return;
        // Every difference is counted but only the first three are described: five mismatches give
        // "5 differences" and three entries.
        if (count++ < 3)
            differences += (differences.empty() ? "" : "; ") + key + ": the game holds " + Shorten(held.dump()) +
                           ", the store " + (dump.contains(key) ? Shorten(stored.dump()) : "nothing");
    };
    expect(UserManager::LOCAL_SAVE_KEY_GEM, UserManager::userGem().Value());
    expect(UserManager::LOCAL_SAVE_KEY_DYE, UserManager::userDye().Value());
    expect(UserManager::LOCAL_SAVE_KEY_POPUP_CHECK_NO, UserManager::userPopupCheckNo().Value());
    if (const UserSaveDataPtr& user = UserManager::userSaveData())
        expect(UserManager::LOCAL_SAVE_KEY_USER_DATA, RecordJson::ToJson(*user));
    for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
    {
        CharacterDataPtr record = UserManager::LoadCharacterSlot(slot);
        expect(UserManager::GetCharSaveKey(slot), record ? RecordJson::ToJson(*record) : Json());
    }
    // The skin choice is written only once it changes; until then it reads as 0.
    int skin = UserManager::selectedSkinIndex();
    // A stored 0 is still compared; an absent key is skipped only while the choice is 0, so an
    // unsaved choice of 2 is reported.
    if (dump.contains(UserManager::PREFS_KEY_SKIN_INDEX) || skin != 0)
        expect(UserManager::PREFS_KEY_SKIN_INDEX, skin);
    if (count == 0)
        return "";
    return Engine::Format("the store on disk does not match the game's state ({0} differences): {1}", count,
                          differences);
}

} // namespace Plume
