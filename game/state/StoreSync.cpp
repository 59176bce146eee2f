#include "game/state/StoreSync.h"

#include "game/state/DamagedEntries.h"
#include "game/state/PlayerState.h"
#include "lib/core/DebugEmpty.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/cloud/CloudSave.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <type_traits>

namespace Plume
{

using Vireo::DebugEmpty;
using Vireo::EncryptPrefs;
namespace Schema = StoreSchema;

namespace
{

/// Decodes one stored text; an undecodable one is kept aside before it can be overwritten.
template <typename T>
std::optional<T> DecodeStored(const std::string& key, const std::string& text, bool fromDevice)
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

std::string UserText(const PlayerState& state)
{
    return state.bag.saveData() ? CustomCloudData::ToCloudString(*state.bag.saveData()) : std::string();
}

std::filesystem::path RecoveredFolder() { return Engine::AppFolders::PersistentDataPath() / Schema::kRecoveredFolderName; }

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

/// Writes one text entry; false when the store did not take it (no key, or a damaged
/// entry there whose copy could not be made yet), so it is tried again at the next save.
bool WriteEntry(const std::string& key, const std::string& text)
{
    EncryptPrefs::SetString(key, text);
    return EncryptPrefs::EncryptKey(key) && !EncryptPrefs::IsGuarded(key);
}

} // namespace

void StoreSync::DeclareCloudValues(Engine::CloudSave& cloud)
{
    m_cloudUserString = cloud.DeclareString(Schema::kUserDataKey, Engine::CloudMergeRule::Latest, "");
    for (int i = 0; i < Schema::kSlotCount; ++i)
        m_cloudCharString[size_t(i)] = cloud.DeclareString(Schema::SlotKey(i), Engine::CloudMergeRule::Latest, "");
    m_cloudPopupCheckNo = cloud.DeclareInt(Schema::kPopupCheckNoKey, Engine::CloudMergeRule::Highest, 0);
    cloud.DeclareCurrency(Schema::kGemKey, 0, false);
    cloud.DeclareCurrency(Schema::kDyeKey, 0, false);
}

void StoreSync::MarkAllPending()
{
    for (Entry& entry : m_slots)
        entry.devicePending = true;
    m_user.devicePending = true;
}

void StoreSync::CanonicalSlotTexts(PlayerState& state)
{
    // The cloud compares texts with what it was sent: every text is this encoder's from here.
    if (!m_textsCanonical)
        state.slots.MarkAllChanged();
    m_textsCanonical = true;
    RefreshSlotTexts(state);
}

void StoreSync::RefreshSlotTexts(PlayerState& state)
{
    for (int i = 0; i < Schema::kSlotCount; ++i)
    {
        if (!state.slots.IsChanged(i))
            continue;
        const CharacterDataPtr& record = state.slots.At(i);
        std::string text = record ? CustomCloudData::ToCloudString(*record) : std::string();
        Entry& entry = m_slots[size_t(i)];
        if (text != entry.text)
        {
            entry.text = std::move(text);
            entry.devicePending = true;
        }
        state.slots.ClearChanged(i);
    }
}

void StoreSync::SaveDevice(PlayerState& state)
{
    if (!state.isCloudLoaded)
    {
        DebugEmpty::Log("SaveLocalDevice() is failed - isCloudLoaded is false");
        return;
    }
    DebugEmpty::Log("SaveLocalDevice()");
    const Engine::PrefsStore* store = &Engine::Prefs::Store();
    if (store != m_writtenTo)
        MarkAllPending();
    m_writtenTo = store;
    EncryptPrefs::SetInt(Schema::kGemKey, state.wallet.gem().Value());
    EncryptPrefs::SetInt(Schema::kDyeKey, state.wallet.dye().Value());
    // The bag is small and callers change its record in place: its text is made every time.
    std::string user = UserText(state);
    if (user != m_user.text)
    {
        m_user.text = std::move(user);
        m_user.devicePending = true;
    }
    if (m_user.devicePending)
        m_user.devicePending = !WriteEntry(Schema::kUserDataKey, m_user.text);
    RefreshSlotTexts(state);
    for (int i = 0; i < Schema::kSlotCount; ++i)
    {
        Entry& entry = m_slots[size_t(i)];
        if (entry.devicePending)
            entry.devicePending = !WriteEntry(Schema::SlotKey(i), entry.text);
    }
    EncryptPrefs::SetInt(Schema::kPopupCheckNoKey, state.wallet.popupCheckNo().Value());
}

void StoreSync::PullDevice(PlayerState& state)
{
    DebugEmpty::Log("PullLocalDevice()");
    // A key setting that is damaged, or not the one the device copy was written with, would show
    // a fresh player and save it over the stored game (or beside it, never to be read again):
    // the game plays on from defaults and writes nothing into the data folder, so a start with
    // the right setting finds everything as it was.
    m_saveUnreadable = EncryptPrefs::StoreProblem(Schema::kPopupCheckNoKey);
    if (!m_saveUnreadable.empty())
    {
        Engine::FileIO::RefuseWritesUnder(Engine::AppFolders::PersistentDataPath());
        Engine::Log::Report(Engine::LogLevel::Error,
                            "The stored game cannot be read: " + m_saveUnreadable +
                                ". The game plays on without saving, and the stored game is left as it is.");
    }
    state.wallet.gem().Value(EncryptPrefs::GetInt(Schema::kGemKey, 0));
    state.wallet.dye().Value(EncryptPrefs::GetInt(Schema::kDyeKey, 0));
    m_writtenTo = &Engine::Prefs::Store();
    // What the device holds, so that a save writes only what differs from it.
    std::string userText = EncryptPrefs::GetString(Schema::kUserDataKey, "");
    auto userData = DecodeStored<UserSaveData>(Schema::kUserDataKey, userText, true);
    state.bag.SetSaveData(UserSaveData::MakeDefaultUserData(userData ? std::make_shared<UserSaveData>(std::move(*userData)) : nullptr,
                                                            state.characterParts, &state.shop.candidates()));
    m_user = { userData ? std::move(userText) : std::string(), !userData };
    for (int i = 0; i < Schema::kSlotCount; ++i)
    {
        std::string key = Schema::SlotKey(i);
        std::string text = EncryptPrefs::GetString(key, "");
        auto record = DecodeStored<CharacterData>(key, text, true);
        state.slots.Set(i, record ? std::make_shared<CharacterData>(std::move(*record)) : nullptr);
        // An empty slot is written at the next save: its key may be absent, or hold a value that
        // does not decrypt or decode (kept aside by now).
        m_slots[size_t(i)] = { record ? std::move(text) : std::string(), !record };
    }
    // Nothing to encode: a save writes only what changes from here. The texts are the stored
    // ones (those of the encoder that wrote them) until the cloud compares them.
    for (int i = 0; i < Schema::kSlotCount; ++i)
        state.slots.ClearChanged(i);
    m_textsCanonical = false;
    // A popup-check number that is stored but unreadable is not a first run: granting the
    // start counts again would be wrong. The lowest number of a returning player stands in.
    constexpr int kUnread = std::numeric_limits<int>::min();
    int popupCheck = EncryptPrefs::GetInt(Schema::kPopupCheckNoKey, kUnread);
    if (popupCheck == kUnread && EncryptPrefs::HasKey(Schema::kPopupCheckNoKey))
    {
        Engine::Log::Report(Engine::LogLevel::Warning,
                            "The popup-check number cannot be read; it counts as 1, so the start counts are not granted again.");
        popupCheck = 1;
    }
    state.wallet.popupCheckNo().Value(popupCheck == kUnread ? 0 : popupCheck);
    // Any completed load before has written the number: only a device that never had one gets
    // the first-run grant (and not a run that cannot read what is stored: it may be there).
    m_firstRun = !EncryptPrefs::HasKey(Schema::kPopupCheckNoKey) && m_saveUnreadable.empty();
    state.slots.ReadRecovered(RecoveredFolder());
}

void StoreSync::SaveCloud(PlayerState& state)
{
    if (!state.isCloudLoaded)
    {
        DebugEmpty::Log("SaveCloudStore() is failed - the user data are not loaded yet (isCloudLoaded is false)");
        return;
    }
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    cloud.SetCurrency(Schema::kGemKey, state.wallet.gem().Value());
    cloud.SetCurrency(Schema::kDyeKey, state.wallet.dye().Value());
    if (m_cloudUserString)
        m_cloudUserString->SetValue(UserText(state));
    CanonicalSlotTexts(state);
    for (int i = 0; i < Schema::kSlotCount; ++i)
        if (m_cloudCharString[size_t(i)])
            m_cloudCharString[size_t(i)]->SetValue(m_slots[size_t(i)].text);
    if (m_cloudPopupCheckNo)
        m_cloudPopupCheckNo->SetValue(state.wallet.popupCheckNo().Value());
    // Defaults shown over an unreadable device copy never replace the account's copy.
    if (!m_saveUnreadable.empty())
    {
        Engine::Log::Report(Engine::LogLevel::Warning, "Cloud save refused: the stored game cannot be read this run.");
        return;
    }
    cloud.Upload();
    SaveDevice(state);
}

void StoreSync::PullCloud(PlayerState& state)
{
    Engine::CloudSave& cloud = Engine::CloudSave::Get();
    UserWallet& wallet = state.wallet;
    // This device's first-run grant, not yet met by the cloud, is void when the account was in
    // use elsewhere (it got its grant there): only what was earned or spent here since stays on
    // top of the cloud's. What was spent of the grant is spent, so the rest may go below zero
    // here; the sum is clamped once.
    long long gems = wallet.gem().Value(), dye = wallet.dye().Value();
    int grantedGems = 0, grantedDye = 0;
    if (EncryptPrefs::HasKey(Schema::kGrantPendingKey) &&
        std::sscanf(EncryptPrefs::GetString(Schema::kGrantPendingKey, "").c_str(), "%d,%d", &grantedGems, &grantedDye) == 2)
    {
        bool usedElsewhere = cloud.LoadFoundOtherDevices().value_or(m_cloudPopupCheckNo && m_cloudPopupCheckNo->value() > 0);
        if (usedElsewhere)
        {
            gems -= std::max(0, grantedGems);
            dye -= std::max(0, grantedDye);
            m_grantVoided = true;
        }
    }
    EncryptPrefs::DeleteKey(Schema::kGrantPendingKey);
    wallet.gem().Value(WithLocalChange(cloud, Schema::kGemKey, gems));
    wallet.dye().Value(WithLocalChange(cloud, Schema::kDyeKey, dye));

    // A value changed here since the last transfer stays when the cloud's is still the one this
    // device last saw (the local write is the newer one). When both changed, the cloud's is
    // taken and this device's is kept beside it: a slot in a free slot or the recovered list,
    // the bag joined, so nothing the player made is silently dropped.
    auto changedHere = [](const std::shared_ptr<Engine::CloudString>& value, const std::string& local) {
        return value && value->syncedBefore() && local != *value->syncedBefore() && local != value->value();
    };
    const UserSaveDataPtr local = state.bag.saveData();
    std::string localUser = UserText(state);
    if (changedHere(m_cloudUserString, localUser) && m_cloudUserString->value() == *m_cloudUserString->syncedBefore())
        state.bag.SetSaveData(UserSaveData::MakeDefaultUserData(local, state.characterParts, &state.shop.candidates()));
    else
    {
        std::string cloudUser = m_cloudUserString ? m_cloudUserString->value() : "";
        auto userData = DecodeStored<UserSaveData>(Schema::kUserDataKey, cloudUser, false);
        std::shared_ptr<UserSaveData> taken = userData ? std::make_shared<UserSaveData>(std::move(*userData)) : nullptr;
        if (changedHere(m_cloudUserString, localUser))
            taken = JoinLocalPurchases(std::move(taken), local);
        state.bag.SetSaveData(UserSaveData::MakeDefaultUserData(std::move(taken), state.characterParts, &state.shop.candidates()));
    }

    CanonicalSlotTexts(state);
    std::vector<std::pair<int, CharacterDataPtr>> kept;
    for (int i = 0; i < Schema::kSlotCount; ++i)
    {
        const std::shared_ptr<Engine::CloudString>& value = m_cloudCharString[size_t(i)];
        if (changedHere(value, m_slots[size_t(i)].text))
        {
            if (value->value() == *value->syncedBefore())
                continue; // only this device changed it
            if (CharacterDataPtr mine = state.slots.Get(i))
                kept.emplace_back(i, mine);
        }
        std::string cloudText = value ? value->value() : "";
        auto record = DecodeStored<CharacterData>(Schema::SlotKey(i), cloudText, false);
        state.slots.Set(i, record ? std::make_shared<CharacterData>(std::move(*record)) : nullptr);
    }
    for (auto& [from, record] : kept)
    {
        int free = state.slots.FirstFree();
        if (free > 0)
        {
            DebugEmpty::LogWarningFormat("PullCloudStore() - slot {0} changed on this device and in the cloud; this device's "
                                         "character is kept in slot {1}",
                                         from, free);
            state.slots.Set(free, record);
        }
        else
        {
            DebugEmpty::LogWarningFormat("PullCloudStore() - slot {0} changed on this device and in the cloud and no slot is "
                                         "free; this device's character is kept in the recovered list",
                                         from);
            state.slots.KeepRecovered(Schema::SlotKey(from), record, RecoveredFolder());
        }
    }
    // The number of the last notice confirmed on any device; a notice confirmed here and not yet
    // uploaded is not shown again, and a lower cloud value never makes this a first run again.
    if (m_cloudPopupCheckNo && m_cloudPopupCheckNo->value() > wallet.popupCheckNo().Value())
        wallet.popupCheckNo().Value(m_cloudPopupCheckNo->value());
    SaveDevice(state);
}

} // namespace Plume
