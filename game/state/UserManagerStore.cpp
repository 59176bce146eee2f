// The user manager's device and cloud persistence, on the player's StoreSync.
#include "game/state/CharacterViewLink.h"
#include "game/state/PlayerState.h"
#include "game/state/UserManager.h"
#include "lib/core/DebugEmpty.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/cloud/CloudSettings.h"

#include <algorithm>

namespace Plume
{

using Vireo::DebugEmpty;

std::string UserManager::GetCharSaveKey(int iSlot) { return StoreSchema::SlotKey(iSlot); }

const std::vector<CharacterDataPtr>& UserManager::recoveredCharacters() { return State().slots.recovered(); }

// Takes a record out of the recovered list and makes it the character of slot 0. An index that
// yields no record returns false and changes neither the view nor the slot.
bool UserManager::RestoreRecoveredCharacter(int index)
{
    CharacterDataPtr record = State().slots.TakeRecovered(index);
    if (!record)
        return false;
    // The view may be absent; the record still goes to slot 0. When there is one, it shows the
    // record, skin included, before the slot is saved.
    if (auto* view = ViewToSave())
        view->SetCharacterData(record, characterParts());
    SaveCharacterSlot(0, record);
    selectedSkinIndex(record->skinIndex());
    return true;
}

bool UserManager::DiscardRecoveredCharacter(int index) { return State().slots.DiscardRecovered(index); }

// Starts from the device's copy without waiting for the cloud. OnUserDataLoadComplete therefore
// runs once here, and again after each cloud load that succeeds.
void UserManager::InitializeCloudStore()
{
    // Remembered so that SignInCloud can find the component whose handlers have to move to a new
    // service.
    s_cloudStoreOwner = this;
    ConnectCloudStore();
    PullLocalDevice();
    OnUserDataLoadComplete();
}

// Returns true once the settings are written and the service is replaced; how the first load went
// is reported later, through the handlers. On failure `error` is "account" for an invalid account,
// otherwise whatever WriteCloudSettings left in it.
bool UserManager::SignInCloud(const Engine::CloudSettings& settings, std::string& error)
{
    if (!Engine::IsValidCloudAccount(settings.account))
    {
        error = "account";
        return false;
    }
    const std::filesystem::path data = Engine::AppFolders::PersistentDataPath();
    // Written before the running service is touched, so a failed write leaves that service and its
    // handlers as they were.
    if (!Engine::WriteCloudSettings(data / Engine::kCloudSettingsFile, settings, error))
        return false;
    // The new service takes over at once: its first load merges the cloud's copy with this
    // device's, as at a start with the account set.
    UserManager* owner = s_cloudStoreOwner.Get();
    // The ids belong to the service that issued them, so they are removed while that service is
    // still the current one. Without an owner only the service is replaced.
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

// Runs at the start and again after SignInCloud replaces the service. The values are declared and
// the handlers added before Initialize, so a completion raised during that call still finds its
// handler.
void UserManager::ConnectCloudStore()
{
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    State().store.DeclareCloudValues(cloud);

    // Handlers hold a weak reference: the service may outlive this component.
    Engine::Weak<UserManager> self(this);
    // Kept on its own as well as in m_cloudHandlers: the handler removes itself by this id when it
    // has run, and SignInCloud can still remove it if it has not.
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

void UserManager::SaveLocalDevice() { State().store.SaveDevice(State()); }

void UserManager::PullLocalDevice() { State().store.PullDevice(State()); }

void UserManager::SaveCloudStore() { State().store.SaveCloud(State()); }

void UserManager::PullCloudStore() { State().store.PullCloud(State()); }

// Runs once per service. The id leaves both the service and m_cloudHandlers, so SignInCloud does
// not later remove a handler that is already gone.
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
    // Pulled before the announcement, so that whoever reacts to the finished load reads the merged
    // data. A failed load returns above and leaves the state as it is.
    PullCloudStore();
    OnUserDataLoadComplete();
}

// A failed save keeps the pending-grant key. If the service cannot tell whether other devices were
// found, value_or(false) counts that as none, and the key is deleted.
void UserManager::OnCloudStoreSaveComplete(bool bResult)
{
    DebugEmpty::LogFormat("OnCloudStoreSaveComplete({0})", bResult);
    // The grant is in the cloud now, as this device's own, unless the account was in use on
    // another device: then the next load voids it.
    if (bResult && !Engine::CloudSave::Get().UploadFoundOtherDevices().value_or(false))
        Vireo::EncryptPrefs::DeleteKey(LOCAL_SAVE_KEY_GRANT_PENDING);
}

// Only logs the changed keys; the player's state is updated in OnCloudStoreLoadComplete.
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
