/*
 * Keeps the owned models in two forms: the identifier list and dye choices in the save data, and
 * model pointers grouped by part for display. The identifier list is the authority: Contains reads
 * it, and Regroup rebuilds the groups from it after a load or catalogue change. Buy updates both
 * forms, so no regrouping is needed after a purchase. Nothing here writes to storage; the caller
 * saves.
 */
#include "game/state/UserBag.h"

#include "game/state/UserWallet.h"
#include "lib/core/DebugEmpty.h"

#include <algorithm>

namespace Plume
{

using Vireo::DebugEmpty;

std::vector<PartModelPtr>* UserBag::Models(const PartData* part)
{
    if (!part)
        return nullptr;
    // A map keeps its elements in place, so the returned pointer survives later insertions, but
    // Regroup's clear() ends it.
    return &m_byPart[part];
}

bool UserBag::Contains(int uniqueID) const
{
    if (!m_saveData || !m_saveData->m_listUserBagItemIDs)
        return false;
    const auto& bag = *m_saveData->m_listUserBagItemIDs;
    return std::find(bag.begin(), bag.end(), uniqueID) != bag.end();
}

bool UserBag::Buy(int uniqueID, int dyeIndex, const CharacterParts* parts, UserWallet& wallet)
{
    if (!m_saveData)
        return false;
    if (Contains(uniqueID))
    {
        DebugEmpty::LogFormat("AddBagItem({0}) is failed. already exist item", uniqueID);
        return false;
    }
    PartModelPtr model = parts ? parts->GetModelData(uniqueID) : nullptr;
    if (!model)
    {
        DebugEmpty::LogFormat("AddBagItem({0}) is failed. not exist model", uniqueID);
        return false;
    }
    // Payment comes after the other checks because nothing below can refuse: gems are not taken
    // for a purchase that then fails.
    if (!wallet.SpendGem(model->price()))
    {
        DebugEmpty::LogFormat("AddBagItem({0}) is failed. {1} gems do not pay its price of {2}", uniqueID, wallet.gem().Value(),
                              model->price());
        return false;
    }
    if (!m_saveData->m_listUserBagItemIDs)
        m_saveData->m_listUserBagItemIDs.emplace();
    m_saveData->m_listUserBagItemIDs->push_back(uniqueID);
    if (dyeIndex >= 0)
        SetDyeChoice(uniqueID, dyeIndex);
    if (auto* list = Models(model->partData().get()))
        list->push_back(model);
    return true;
}

bool UserBag::Dye(int uniqueID, int dyeIndex, UserWallet& wallet)
{
    if (!m_saveData)
        return false;
    if (!Contains(uniqueID))
    {
        DebugEmpty::LogFormat("DyeBagItem({0}) is failed. not exist in bag", uniqueID);
        return false;
    }
    if (!wallet.SpendDye())
        return false;
    if (!m_saveData->m_dicUserDyeIDs)
        m_saveData->m_dicUserDyeIDs.emplace();
    m_saveData->m_dicUserDyeIDs->Set(uniqueID, dyeIndex);
    return true;
}

int UserBag::DyeOf(int uniqueID) const
{
    if (!m_saveData || !m_saveData->m_dicUserDyeIDs)
        return -1;
    // Index 0 is a valid choice, so "none" has to be -1.
    const int32_t* dye = std::as_const(*m_saveData->m_dicUserDyeIDs).Find(uniqueID);
    return dye ? *dye : -1;
}

void UserBag::SetDyeChoice(int uniqueID, int dyeIndex)
{
    if (!m_saveData)
        return;
    if (!m_saveData->m_dicUserDyeIDs)
        m_saveData->m_dicUserDyeIDs.emplace();
    if (dyeIndex >= 0)
        m_saveData->m_dicUserDyeIDs->Set(uniqueID, dyeIndex);
    else
        m_saveData->m_dicUserDyeIDs->Remove(uniqueID);
}

bool UserBag::Regroup(const CharacterPartsPtr& parts)
{
    // Cleared before the checks, so a false return leaves no groups of an earlier list behind.
    m_byPart.clear();
    const std::vector<int32_t>* list = m_saveData && m_saveData->m_listUserBagItemIDs ? &*m_saveData->m_listUserBagItemIDs : nullptr;
    if (!list || !parts)
        return false;
    for (int uniqueID : *list)
    {
        PartModelPtr model = parts->GetModelData(uniqueID);
        // An identifier the catalogue lacks gets no group but stays in the saved list.
        if (!model)
            continue;
        if (auto* groups = Models(model->partData().get()))
            groups->push_back(model);
    }
    return true;
}

} // namespace Plume
