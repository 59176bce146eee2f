// Free colours: a colour of the player's own on each dyeable image of an owned model, kept for
// one dye item as a dye set is, in the device's store beside the dye choices.
#include "game/state/ModelTemplateTraits.h"
#include "game/state/PlayerState.h"
#include "game/state/UserManager.h"
#include "lib/core/DebugEmpty.h"
#include "lib/storage/EncryptPrefs.h"
#include "lib/ui/UIPopup.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Plume
{

namespace
{

std::optional<CustomDyeBook> g_book;

using Vireo::DebugEmpty;

} // namespace

CustomDyeBook& UserManager::CustomDyes()
{
    if (g_book)
        return *g_book;
    g_book.emplace();
    const std::string text = Vireo::EncryptPrefs::GetString(PREFS_KEY_CUSTOM_DYE);
    std::string error;
    if (!text.empty() && !g_book->FromText(text, error))
    {
        // Kept aside (and said) before anything can write over it; the models show their dye sets.
        Vireo::EncryptPrefs::KeepDamaged(PREFS_KEY_CUSTOM_DYE, text, error);
    }
    return *g_book;
}

void UserManager::SaveCustomDyes()
{
    Vireo::EncryptPrefs::SetString(PREFS_KEY_CUSTOM_DYE, CustomDyes().empty() ? std::string() : CustomDyes().ToText());
}

void UserManager::ResetCustomDyes() { g_book.reset(); }

const CustomDye* UserManager::GetCustomDye(int uniqueID) { return CustomDyes().Find(uniqueID); }

const std::vector<Rgb>& UserManager::recentCustomColors() { return CustomDyes().recent(); }

bool UserManager::DyeBagItemCustom(int uniqueID, const CustomDye& dye)
{
    PlayerState& state = PlayerState::Current();
    if (!state.bag.saveData())
        return false;
    if (!IsInBag(uniqueID))
    {
        DebugEmpty::LogFormat("DyeBagItemCustom({0}) is failed. not exist in bag", uniqueID);
        return false;
    }
    CustomDye kept;
    for (const CustomDye::Area& area : dye.areas)
        if (!area.name.empty() && area.name.size() <= CustomDyeBook::MAX_NAME && kept.areas.size() < CustomDyeBook::MAX_AREAS)
            kept.Set(area.name, area.color & 0xFFFFFFu);
    if (kept.areas.empty() || !state.wallet.SpendDye())
        return false;
    CustomDyeBook& book = CustomDyes();
    book.Set(uniqueID, &kept);
    // The first area is the one the player sees most: it ends up newest.
    for (auto area = kept.areas.rbegin(); area != kept.areas.rend(); ++area)
        book.AddRecent(area->color);
    // The count and the colour reach the disk in the same write.
    SaveCustomDyes();
    SaveLocalDevice();
    if (!onDyeBagItemID.IsEmpty())
        onDyeBagItemID.Invoke(uniqueID);
    if (s_showGlobalPopup)
        s_showGlobalPopup("Okay", "DYE_FINISHED");
    else if (!Vireo::UIPopupGlobalYesNo::ShowPopup("Okay", "DYE_FINISHED", nullptr))
        DebugEmpty::Log("DyeBagItemCustom() - no global popup to show 'DYE_FINISHED'");
    return true;
}

void UserManager::SetCustomDye(int uniqueID, const CustomDye* dye)
{
    CustomDyeBook& book = CustomDyes();
    const CustomDye* now = book.Find(uniqueID);
    if ((!now && !dye) || (now && dye && *now == *dye))
        return;
    book.Set(uniqueID, dye);
    SaveCustomDyes();
}

void UserManager::OnDyeSetPaid(int uniqueID, int iDyeIndex)
{
    CustomDyeBook& book = CustomDyes();
    const bool hadFree = book.Find(uniqueID) != nullptr;
    book.Set(uniqueID, nullptr);
    if (book.NotePaidDye(uniqueID, iDyeIndex) || hadFree)
        SaveCustomDyes();
}

std::vector<int> UserManager::OwnedDyeIndices(const PartModelPtr& model)
{
    const ModelTemplateTraits* traits = model ? model->templateTraits() : nullptr;
    const int count = traits ? int(traits->dyeColors().size()) : 0;
    if (count == 0)
        return {};
    std::set<int> owned;
    // The set it comes in: its template's default, else the first.
    const int shown = traits->defaultDyeIndex();
    owned.insert(shown >= 0 && shown < count ? shown : 0);
    if (const int kept = GetDyeBagItem(model->uniqueID()); kept >= 0 && kept < count)
        owned.insert(kept);
    if (const std::vector<int>* paid = CustomDyes().PaidDyes(model->uniqueID()))
        for (int index : *paid)
            if (index < count)
                owned.insert(index);
    return { owned.begin(), owned.end() };
}

} // namespace Plume
