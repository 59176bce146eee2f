// What the user save data do: completed with the beginning models after every load, and
// the shop's candidate list rebuilt on the way.
#include "game/state/UserSaveData.h"

#include <algorithm>

namespace Plume
{

std::shared_ptr<UserSaveData> UserSaveData::ToCloudData(std::string_view szCloudString, const CharacterPartsPtr& partsDB,
                                                        std::vector<int>* listNotUserItemIDs)
{
    auto decoded = CustomCloudData::ToCloudData<UserSaveData>(szCloudString);
    return MakeDefaultUserData(decoded ? std::make_shared<UserSaveData>(std::move(*decoded)) : nullptr, partsDB,
                               listNotUserItemIDs);
}

std::shared_ptr<UserSaveData> UserSaveData::MakeDefaultUserData(std::shared_ptr<UserSaveData> userCloudData,
                                                                const CharacterPartsPtr& partsDB,
                                                                std::vector<int>* listNotUserItemIDs)
{
    if (!userCloudData)
        userCloudData = std::make_shared<UserSaveData>();
    // A stored record may say null for its collections; the game works on empty ones.
    if (!userCloudData->m_listUserBagItemIDs)
        userCloudData->m_listUserBagItemIDs.emplace();
    if (!userCloudData->m_dicUserDyeIDs)
        userCloudData->m_dicUserDyeIDs.emplace();
    if (listNotUserItemIDs)
        listNotUserItemIDs->clear();
    if (!partsDB)
        return userCloudData;
    auto& bag = *userCloudData->m_listUserBagItemIDs;
    for (const PartModelPtr& model : partsDB->listModels())
    {
        if (!model || std::find(bag.begin(), bag.end(), model->uniqueID()) != bag.end())
            continue;
        if (model->getType() == PartModelData::GET_TYPE::BEGINNING)
            bag.push_back(model->uniqueID());
        else if (listNotUserItemIDs)
            listNotUserItemIDs->push_back(model->uniqueID());
    }
    return userCloudData;
}

const std::vector<int32_t>& UserSaveData::userBagItemIDs() const
{
    static const std::vector<int32_t> empty;
    return m_listUserBagItemIDs ? *m_listUserBagItemIDs : empty;
}

} // namespace Plume
