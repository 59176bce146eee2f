// The user manager's device and cloud persistence.
#include "game/state/CharacterViewLink.h"
#include "game/state/DamagedEntries.h"
#include "game/state/UserManager.h"
#include "lib/core/DebugEmpty.h"
#include "lib/core/IntExtensions.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/engine/Format.h"

#include "platform/app/AppFolders.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/file/FileIO.h"

#include <algorithm>
#include <chrono>
#include "platform/engine/Log.h"

#include <cstdio>
#include <limits>
#include <type_traits>
#include <limits>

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
std::optional<T> UserManager::DecodeStored(const std::string& key, const std::string& text, bool fromDevice)
{
    if (text.empty())
        return std::nullopt;
    std::optional<T> decoded = CustomCloudData::ToCloudData<T>(text);
    if (decoded)
        return decoded;
    // The next save writes this key again: keep the text so the player's data is not lost.
    // A device entry whose copy cannot be made is not saved over at all.
    const std::string reason = std::string("it does not decode as ") + (std::is_same_v<T, CharacterData> ? "CharacterData" : "UserSaveData");
    if (fromDevice)
        EncryptPrefs::KeepDamaged(key, text, reason);
    else
    {
        std::string error;
        std::filesystem::path kept = DamagedEntries::KeepAside("cloud_" + key, text, &error);
        Engine::Log::Report(kept.empty() ? Engine::LogLevel::Error : Engine::LogLevel::Warning,
                            kept.empty() ? Engine::Format("The cloud value of '{0}' cannot be read ({1}) and cannot be kept aside: {2}", key, reason, error)
                                         : Engine::Format("The cloud value of '{0}' cannot be read ({1}); it is kept in '{2}'", key, reason, kept.string()));
    }
    return decoded;
}

void UserManager::KeepRecovered(const std::string& key, const CharacterDataPtr& record)
{
    s_listRecoveredCharacters.push_back(record);
    s_listRecoveredFiles.emplace_back();
    // Named by the time in milliseconds, so the folder lists oldest first.
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto folder = Engine::AppFolders::PersistentDataPath() / RECOVERED_FOLDER_NAME;
    std::string text = CustomCloudData::ToCloudString(*record);
    Engine::FileIO::WriteError error;
    for (int n = 0; n < 1000; ++n)
    {
        std::string name = std::to_string(ms) + "_" + key;
        if (n > 0)
            name.append("_").append(std::to_string(n));
        auto path = folder / (name + ".txt");
        std::error_code ec;
        if (std::filesystem::exists(path, ec))
            continue;
        if (!Engine::FileIO::WriteAtomic(path, text, &error))
            DebugEmpty::LogErrorFormat("KeepRecovered() - cannot keep the character of {0}: {1}", key, error.text);
        else
            s_listRecoveredFiles.back() = path;
        return;
    }
}

void UserManager::ReadRecovered()
{
    s_listRecoveredCharacters.clear();
    s_listRecoveredFiles.clear();
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(Engine::AppFolders::PersistentDataPath() / RECOVERED_FOLDER_NAME, ec), end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& path : files)
    {
        std::string text;
        if (!Engine::FileIO::ReadText(path, text))
            continue;
        if (auto record = CustomCloudData::ToCloudData<CharacterData>(text))
        {
            s_listRecoveredCharacters.push_back(std::make_shared<CharacterData>(std::move(*record)));
            s_listRecoveredFiles.push_back(path);
        }
    }
}

bool UserManager::RestoreRecoveredCharacter(int index)
{
    if (index < 0 || size_t(index) >= s_listRecoveredCharacters.size())
        return false;
    CharacterDataPtr record = s_listRecoveredCharacters[size_t(index)];
    if (auto* view = ViewToSave())
        view->SetCharacterData(record, s_characterParts);
    SaveCharacterSlot(0, record);
    selectedSkinIndex(record->skinIndex());
    // Slot 0 reaches the disk at the end of this frame; until then the file is the only copy on
    // disk, so it is set aside rather than deleted.
    const std::filesystem::path file = s_listRecoveredFiles[size_t(index)];
    std::error_code ec;
    if (!file.empty())
        std::filesystem::rename(file, std::filesystem::path(file).replace_extension(".restored"), ec);
    if (ec)
        DebugEmpty::LogErrorFormat("RestoreRecoveredCharacter() - cannot set '{0}' aside: {1}", file.string(), ec.message());
    s_listRecoveredCharacters.erase(s_listRecoveredCharacters.begin() + index);
    s_listRecoveredFiles.erase(s_listRecoveredFiles.begin() + index);
    return true;
}

bool UserManager::DiscardRecoveredCharacter(int index)
{
    if (index < 0 || size_t(index) >= s_listRecoveredCharacters.size())
        return false;
    const std::filesystem::path file = s_listRecoveredFiles[size_t(index)];
    std::error_code ec;
    if (!file.empty() && !std::filesystem::remove(file, ec) && ec)
    {
        DebugEmpty::LogErrorFormat("DiscardRecoveredCharacter() - cannot remove '{0}': {1}", file.string(), ec.message());
        return false;
    }
    s_listRecoveredCharacters.erase(s_listRecoveredCharacters.begin() + index);
    s_listRecoveredFiles.erase(s_listRecoveredFiles.begin() + index);
    return true;
}

void UserManager::InitializeCloudStore()
{
    s_cloudStoreOwner = this;
    ConnectCloudStore();
    PullLocalDevice();
    OnUserDataLoadComplete();
}

bool UserManager::SignInCloud(const Engine::CloudSettings& settings, std::string& error)
{
    if (!Engine::IsValidCloudAccount(settings.account))
    {
        error = "account";
        return false;
    }
    const std::filesystem::path data = Engine::AppFolders::PersistentDataPath();
    if (!Engine::WriteCloudSettings(data / Engine::kCloudSettingsFile, settings, error))
        return false;
    // The new service takes over at once: its first load merges the cloud's copy with this
    // device's, as at a start with the account set.
    UserManager* owner = s_cloudStoreOwner.Get();
    if (owner)
        for (Engine::CloudHandlerId id : owner->m_cloudHandlers)
            Engine::CloudSave::Get().RemoveHandler(id);
    Engine::CloudSave::SetService(Engine::CreateCloudSave(settings, data));
    if (owner)
    {
        owner->m_cloudHandlers.clear();
        owner->ConnectCloudStore();
    }
    return true;
}

void UserManager::ConnectCloudStore()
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
    auto userData = DecodeStored<UserSaveData>(LOCAL_SAVE_KEY_USER_DATA, EncryptPrefs::GetString(LOCAL_SAVE_KEY_USER_DATA, ""), true);
    s_userSaveData = UserSaveData::MakeDefaultUserData(userData ? std::make_shared<UserSaveData>(std::move(*userData)) : nullptr,
                                                       s_characterParts, &s_listShopItemIDs);
    for (int i = 0; i < MAX_CLOUD_SAVE_SLOT; ++i)
    {
        std::string key = GetCharSaveKey(i);
        auto record = DecodeStored<CharacterData>(key, EncryptPrefs::GetString(key, ""), true);
        s_arrCharSaveData[i] = record ? std::make_shared<CharacterData>(std::move(*record)) : nullptr;
    }
    // A popup-check number that is stored but unreadable is not a first run: granting the
    // start counts again would be wrong. The lowest number of a returning player stands in.
    constexpr int kUnread = std::numeric_limits<int>::min();
    int popupCheck = EncryptPrefs::GetInt(LOCAL_SAVE_KEY_POPUP_CHECK_NO, kUnread);
    if (popupCheck == kUnread && EncryptPrefs::HasKey(LOCAL_SAVE_KEY_POPUP_CHECK_NO))
    {
        Engine::Log::Report(Engine::LogLevel::Warning,
                            "The popup-check number cannot be read; it counts as 1, so the start counts are not granted again.");
        popupCheck = 1;
    }
    userPopupCheckNo().Value(popupCheck == kUnread ? 0 : popupCheck);
    // Any completed load before has written the number: only a device that never had one gets
    // the first-run grant.
    s_firstRun = !EncryptPrefs::HasKey(LOCAL_SAVE_KEY_POPUP_CHECK_NO);
    ReadRecovered();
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

namespace
{

// A count changed on this device since its last transfer (earned, spent, or its first-run
// grant) stays on top of the cloud's, so a load never takes it away nor gives it twice.
int WithLocalChange(Engine::CloudSave& cloud, std::string_view key, long long local)
{
    int cloudValue = cloud.GetCurrency(key);
    std::optional<int32_t> before = cloud.CurrencyBeforeLoad(key);
    if (!before)
        return cloudValue;
    long long merged = (long long)cloudValue + local - *before;
    return int(std::clamp<long long>(merged, 0, std::numeric_limits<int>::max()));
}

// The bag and dye choices made on this device since its last transfer are kept beside the
// cloud's: a model bought here (its gems are spent) is never taken away by a load.
std::shared_ptr<UserSaveData> JoinLocalPurchases(std::shared_ptr<UserSaveData> cloudData, const UserSaveDataPtr& local)
{
    if (!local)
        return cloudData;
    if (!cloudData)
        cloudData = std::make_shared<UserSaveData>();
    if (!cloudData->m_listUserBagItemIDs)
        cloudData->m_listUserBagItemIDs.emplace();
    if (!cloudData->m_dicUserDyeIDs)
        cloudData->m_dicUserDyeIDs.emplace();
    auto& bag = *cloudData->m_listUserBagItemIDs;
    for (int id : local->userBagItemIDs())
        if (std::find(bag.begin(), bag.end(), id) == bag.end())
            bag.push_back(id);
    if (local->m_dicUserDyeIDs)
        for (const auto& [id, dye] : *local->m_dicUserDyeIDs)
            cloudData->m_dicUserDyeIDs->Add(id, dye);
    return cloudData;
}

} // namespace

void UserManager::PullCloudStore()
{
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    // This device's first-run grant, not yet met by the cloud, is void when the account was in
    // use elsewhere (it got its grant there): only what was earned or spent here since stays on
    // top of the cloud's. What was spent of the grant is spent, so the rest may go below zero
    // here; the sum is clamped once.
    long long gems = userGem().Value(), dye = userDye().Value();
    int grantedGems = 0, grantedDye = 0;
    if (EncryptPrefs::HasKey(LOCAL_SAVE_KEY_GRANT_PENDING) &&
        std::sscanf(EncryptPrefs::GetString(LOCAL_SAVE_KEY_GRANT_PENDING, "").c_str(), "%d,%d", &grantedGems, &grantedDye) == 2)
    {
        bool usedElsewhere = cloud.LoadFoundOtherDevices().value_or(cloudPopupCheckNo && cloudPopupCheckNo->value() > 0);
        if (usedElsewhere)
        {
            gems -= std::max(0, grantedGems);
            dye -= std::max(0, grantedDye);
            s_grantVoided = true;
        }
    }
    EncryptPrefs::DeleteKey(LOCAL_SAVE_KEY_GRANT_PENDING);
    userGem().Value(WithLocalChange(cloud, LOCAL_SAVE_KEY_GEM, gems));
    userDye().Value(WithLocalChange(cloud, LOCAL_SAVE_KEY_DYE, dye));

    // A value changed here since the last transfer stays when the cloud's is still the one this
    // device last saw (the local write is the newer one). When both changed, the cloud's is
    // taken and this device's is kept beside it: a slot in a free slot or the recovered list,
    // the bag joined, so nothing the player made is silently dropped.
    auto changedHere = [](const std::shared_ptr<Engine::CloudString>& value, const std::string& local) {
        return value && value->syncedBefore() && local != *value->syncedBefore() && local != value->value();
    };
    std::string localUser = s_userSaveData ? CustomCloudData::ToCloudString(*s_userSaveData) : "";
    if (changedHere(cloudUserString, localUser) && cloudUserString->value() == *cloudUserString->syncedBefore())
        s_userSaveData = UserSaveData::MakeDefaultUserData(s_userSaveData, s_characterParts, &s_listShopItemIDs);
    else
    {
        std::string cloudUser = cloudUserString ? cloudUserString->value() : "";
        auto userData = DecodeStored<UserSaveData>(LOCAL_SAVE_KEY_USER_DATA, cloudUser, false);
        std::shared_ptr<UserSaveData> taken = userData ? std::make_shared<UserSaveData>(std::move(*userData)) : nullptr;
        if (changedHere(cloudUserString, localUser))
            taken = JoinLocalPurchases(std::move(taken), s_userSaveData);
        s_userSaveData = UserSaveData::MakeDefaultUserData(std::move(taken), s_characterParts, &s_listShopItemIDs);
    }

    std::vector<std::pair<int, CharacterDataPtr>> kept;
    for (int i = 0; i < MAX_CLOUD_SAVE_SLOT; ++i)
    {
        std::string local = s_arrCharSaveData[i] ? CustomCloudData::ToCloudString(*s_arrCharSaveData[i]) : "";
        if (changedHere(cloudCharString[i], local))
        {
            if (cloudCharString[i]->value() == *cloudCharString[i]->syncedBefore())
                continue; // only this device changed it
            if (s_arrCharSaveData[i])
                kept.emplace_back(i, s_arrCharSaveData[i]);
        }
        std::string cloudText = cloudCharString[i] ? cloudCharString[i]->value() : "";
        auto record = DecodeStored<CharacterData>(GetCharSaveKey(i), cloudText, false);
        s_arrCharSaveData[i] = record ? std::make_shared<CharacterData>(std::move(*record)) : nullptr;
    }
    for (auto& [from, record] : kept)
    {
        int free = 0;
        for (int j = 1; j < MAX_CLOUD_SAVE_SLOT && free == 0; ++j)
            if (!s_arrCharSaveData[j])
                free = j;
        if (free != 0)
        {
            DebugEmpty::LogWarningFormat("PullCloudStore() - slot {0} changed on this device and in the cloud; this device's "
                                         "character is kept in slot {1}",
                                         from, free);
            s_arrCharSaveData[free] = record;
        }
        else
        {
            DebugEmpty::LogWarningFormat("PullCloudStore() - slot {0} changed on this device and in the cloud and no slot is "
                                         "free; this device's character is kept in the recovered list",
                                         from);
            KeepRecovered(GetCharSaveKey(from), record);
        }
    }
    // The number of the last notice confirmed on any device; a notice confirmed here and not yet
    // uploaded is not shown again, and a lower cloud value never makes this a first run again.
    if (cloudPopupCheckNo && cloudPopupCheckNo->value() > userPopupCheckNo().Value())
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
    // The grant is in the cloud now, as this device's own, unless the account was in use on
    // another device: then the next load voids it.
    if (bResult && !Engine::CloudSave::Get().UploadFoundOtherDevices().value_or(false))
        EncryptPrefs::DeleteKey(LOCAL_SAVE_KEY_GRANT_PENDING);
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
