// The user manager's device and cloud persistence.
#include "game/state/DamagedEntries.h"
#include "game/state/UserManager.h"
#include "lib/core/DebugEmpty.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Format.h"

#include <cstdio>

namespace Plume
{

using Vireo::DebugEmpty;
using Vireo::EncryptPrefs;

std::string UserManager::GetCharSaveKey(int iSlot)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", iSlot);
    return std::string(CLOUD_SAVE_SLOT_PREFIX) + digits;
}

template <typename T>
std::optional<T> UserManager::DecodeStored(const std::string& key, const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    std::optional<T> decoded = CustomCloudData::ToCloudData<T>(text);
    if (!decoded)
        // The next save writes this key again: keep the text so the player's data is not lost.
        DamagedEntries::KeepAside(key, text);
    return decoded;
}

void UserManager::InitializeCloudStore()
{
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    cloudUserString = cloud.DeclareString(LOCAL_SAVE_KEY_USER_DATA, Engine::CloudMergeRule::Latest, "");
    for (int i = 0; i < MAX_CLOUD_SAVE_SLOT; ++i)
        cloudCharString[i] = cloud.DeclareString(GetCharSaveKey(i), Engine::CloudMergeRule::Latest, "");
    cloudPopupCheckNo = cloud.DeclareInt(LOCAL_SAVE_KEY_POPUP_CHECK_NO, Engine::CloudMergeRule::Highest, 0);
    cloud.DeclareCurrency(LOCAL_SAVE_KEY_GEM, 0, false);
    cloud.DeclareCurrency(LOCAL_SAVE_KEY_DYE, 0, false);

    // Handlers hold a weak reference: the service may outlive this component.
    Engine::Weak<UserManager> self(this);
    m_initializeHandler = cloud.AddInitializeComplete([self] {
        if (auto* manager = self.Get())
            manager->OnCloudStoreInitializeComplete();
    });
    m_cloudHandlers = {
        m_initializeHandler,
        cloud.AddLoadComplete([self](bool result) {
            if (auto* manager = self.Get())
                manager->OnCloudStoreLoadComplete(result);
        }),
        cloud.AddNewCloudValues([self](const std::vector<std::string>& keys) {
            if (auto* manager = self.Get())
                manager->OnCloudStoreNewCloudValues(keys);
        }),
        cloud.AddSaveComplete([self](bool result) {
            if (auto* manager = self.Get())
                manager->OnCloudStoreSaveComplete(result);
        }),
    };
    cloud.Initialize(cloudSaveEnabled, autoSignIn, autoCloudLoad);
    PullLocalDevice();
    OnUserDataLoadComplete();
}

void UserManager::SaveLocalDevice()
{
    if (!s_isCloudLoaded)
    {
        DebugEmpty::Log("SaveLocalDevice() is failed - isCloudLoaded is false");
        return;
    }
    DebugEmpty::Log("SaveLocalDevice()");
    EncryptPrefs::SetInt(LOCAL_SAVE_KEY_GEM, userGem().Value());
    EncryptPrefs::SetInt(LOCAL_SAVE_KEY_DYE, userDye().Value());
    EncryptPrefs::SetString(LOCAL_SAVE_KEY_USER_DATA,
                            s_userSaveData ? CustomCloudData::ToCloudString(*s_userSaveData) : std::string());
    for (int i = 0; i < MAX_CLOUD_SAVE_SLOT; ++i)
        EncryptPrefs::SetString(GetCharSaveKey(i), s_arrCharSaveData[i] ? CustomCloudData::ToCloudString(*s_arrCharSaveData[i])
                                                                         : std::string());
    EncryptPrefs::SetInt(LOCAL_SAVE_KEY_POPUP_CHECK_NO, userPopupCheckNo().Value());
}

void UserManager::PullLocalDevice()
{
    DebugEmpty::Log("PullLocalDevice()");
    userGem().Value(EncryptPrefs::GetInt(LOCAL_SAVE_KEY_GEM, 0));
    userDye().Value(EncryptPrefs::GetInt(LOCAL_SAVE_KEY_DYE, 0));
    auto userData = DecodeStored<UserSaveData>(LOCAL_SAVE_KEY_USER_DATA, EncryptPrefs::GetString(LOCAL_SAVE_KEY_USER_DATA, ""));
    s_userSaveData = UserSaveData::MakeDefaultUserData(userData ? std::make_shared<UserSaveData>(std::move(*userData)) : nullptr,
                                                       s_characterParts, &s_listShopItemIDs);
    for (int i = 0; i < MAX_CLOUD_SAVE_SLOT; ++i)
    {
        std::string key = GetCharSaveKey(i);
        auto record = DecodeStored<CharacterData>(key, EncryptPrefs::GetString(key, ""));
        s_arrCharSaveData[i] = record ? std::make_shared<CharacterData>(std::move(*record)) : nullptr;
    }
    userPopupCheckNo().Value(EncryptPrefs::GetInt(LOCAL_SAVE_KEY_POPUP_CHECK_NO, 0));
}

void UserManager::SaveCloudStore()
{
    if (!s_isCloudLoaded)
    {
        DebugEmpty::Log("SaveCloudStore() is failed - the user data are not loaded yet (isCloudLoaded is false)");
        return;
    }
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    cloud.SetCurrency(LOCAL_SAVE_KEY_GEM, userGem().Value());
    cloud.SetCurrency(LOCAL_SAVE_KEY_DYE, userDye().Value());
    if (cloudUserString)
        cloudUserString->SetValue(s_userSaveData ? CustomCloudData::ToCloudString(*s_userSaveData) : std::string());
    for (int i = 0; i < MAX_CLOUD_SAVE_SLOT; ++i)
        if (cloudCharString[i])
            cloudCharString[i]->SetValue(s_arrCharSaveData[i] ? CustomCloudData::ToCloudString(*s_arrCharSaveData[i])
                                                               : std::string());
    if (cloudPopupCheckNo)
        cloudPopupCheckNo->SetValue(userPopupCheckNo().Value());
    cloud.Upload();
    SaveLocalDevice();
}

void UserManager::PullCloudStore()
{
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    userGem().Value(cloud.GetCurrency(LOCAL_SAVE_KEY_GEM));
    userDye().Value(cloud.GetCurrency(LOCAL_SAVE_KEY_DYE));
    auto userData = DecodeStored<UserSaveData>(LOCAL_SAVE_KEY_USER_DATA, cloudUserString ? cloudUserString->value() : "");
    s_userSaveData = UserSaveData::MakeDefaultUserData(userData ? std::make_shared<UserSaveData>(std::move(*userData)) : nullptr,
                                                       s_characterParts, &s_listShopItemIDs);
    for (int i = 0; i < MAX_CLOUD_SAVE_SLOT; ++i)
    {
        auto record = DecodeStored<CharacterData>(GetCharSaveKey(i), cloudCharString[i] ? cloudCharString[i]->value() : "");
        s_arrCharSaveData[i] = record ? std::make_shared<CharacterData>(std::move(*record)) : nullptr;
    }
    if (cloudPopupCheckNo)
        userPopupCheckNo().Value(cloudPopupCheckNo->value());
    SaveLocalDevice();
}

void UserManager::OnCloudStoreInitializeComplete()
{
    DebugEmpty::Log("OnCloudStoreInitializeComplete()");
    Engine::CloudSave::Get().RemoveHandler(m_initializeHandler);
    std::erase(m_cloudHandlers, m_initializeHandler);
}

void UserManager::OnCloudStoreLoadComplete(bool bResult)
{
    DebugEmpty::LogFormat("OnCloudStoreLoadComplete({0})", bResult);
    if (!bResult)
        return;
    PullCloudStore();
    OnUserDataLoadComplete();
}

void UserManager::OnCloudStoreSaveComplete(bool bResult)
{
    DebugEmpty::LogFormat("OnCloudStoreSaveComplete({0})", bResult);
}

void UserManager::OnCloudStoreNewCloudValues(const std::vector<std::string>& internalIDs)
{
    if (internalIDs.empty())
        return;
    std::string keys;
    for (const auto& key : internalIDs)
        keys += (keys.empty() ? "" : ", ") + key;
    DebugEmpty::LogFormat("OnCloudStoreNewCloudValues({0})", keys);
}

} // namespace Plume
