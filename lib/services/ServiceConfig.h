#pragma once
// The remote configuration: fetched once the services are up, answering typed lookups with
// the caller's defaults until then and whenever a value is missing or does not read. Checks the
// running client's version against "VALID_CLIENT_VERSION". Fetch results arrive on a worker
// thread and are handed to the main thread through a queue drained in the frame step.
#include "lib/core/DateTimeExtensions.h"
#include "lib/core/DebugEmpty.h"
#include "lib/core/EventEx.h"
#include "lib/storage/AesEncryptor.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo
{

/// A remote notice (the configuration's "NOTICES" list).
struct ServiceNoticeData
{
    DateTimeExtensions::JsonData m_dateStart { DateTimeExtensions::JsonData::MinValue };
    std::string m_szTitle;
    std::string m_szBody;
    bool m_bRepeat { false };
    DateTimeExtensions::JsonData m_dateExpire { DateTimeExtensions::JsonData::MaxValue };

    int64_t ID() const { return m_dateStart.value; }
    DateTime startTime() const { return m_dateStart; }
    DateTime expireTime() const { return m_dateExpire; }
    /// In the current language: Korean for Korean, English otherwise, or the text itself.
    std::string title() const;
    std::string body() const;
    bool isRepeat() const { return m_bRepeat; }
    bool IsExpired(DateTime curTime) const { return curTime > expireTime(); }
    bool IsReserved(DateTime curTime) const { return startTime() > curTime; }
    bool IsChecked(DateTime curTime) const { return !m_bRepeat && curTime >= startTime(); }
    /// By start; any notice sorts after none.
    int CompareTo(const ServiceNoticeData* argNotice) const;
};
void from_json(const nlohmann::json& json, ServiceNoticeData& notice);

class ServiceConfig : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ServiceConfig>& type);

    /// The first fetch attempt has finished (successfully or not).
    static EventEx::Value<bool> isInitialized;
    /// Raised when the running client is older than required.
    static EventEx::Type<> onInvalidClientVersion;
    static constexpr float MIN_FETCH_INTERVAL = 5;
    static float s_fNextFetchAvailableTime;
    static constexpr const char* VALID_CLIENT_VERSION = "VALID_CLIENT_VERSION";
    static constexpr const char* NOTICES = "NOTICES";
    static constexpr char CLIENT_VERSION_DELIMETER = '.';
    static bool s_bAutoClientVersionCheck;

    bool m_bAutoClientVersionCheck { false };

    /// Fetches at once (lifting the interval), with `defaultConfigs` as the service's defaults;
    /// while an earlier call's fetch runs, only sets the defaults (that fetch initialises).
    static void Initialize(const std::map<std::string, std::string>* defaultConfigs);
    /// Starts a fetch; false (and `onFinished` never called) within MIN_FETCH_INTERVAL of the last.
    static bool FetchAsync(std::function<void(bool)> onFinished);
    /// Raises the queued fetch results, oldest first (the frame step does it).
    static void RaiseQueuedCallbacks();

    static std::string GetString(const std::string& key, const std::string& defaultValue);
    static int64_t GetLong(const std::string& key, int64_t defaultValue);
    static double GetDouble(const std::string& key, double defaultValue);
    static int GetInt(const std::string& key, int defaultValue);
    static float GetFloat(const std::string& key, float defaultValue);

    /// The remote text read as JSON into a T; `defaultValue` before initialisation or on an error.
    template <typename T>
    static T GetValue(const std::string& key, T defaultValue)
    {
        auto text = RemoteText(key);
        return text ? FromJson<T>(key, *text, std::move(defaultValue)) : defaultValue;
    }
    /// The remote text decrypted with the game's AES key, then read as JSON into a T.
    template <typename T>
    static T GetEncryptedValue(const std::string& key, T defaultValue)
    {
        auto text = RemoteText(key);
        if (!text)
            return defaultValue;
        auto plain = AesEncryptor::DecryptString(std::string_view(*text));
        if (!plain)
        {
            DebugEmpty::LogErrorFormat("ServiceConfig.GetEncryptedValue({0}): the value does not decrypt", key);
            return defaultValue;
        }
        return FromJson<T>(key, *plain, std::move(defaultValue));
    }

    /// True when the client may run: the running version against "VALID_CLIENT_VERSION".
    static bool CheckClientVersion();
    /// Parts compared in order, the first differing one deciding; parts only one side has are
    /// ignored; a part that is not a number counts 0. True when `running` is not older.
    static bool IsVersionAccepted(std::string_view running, std::string_view required);

    /// The notices of "NOTICES" (none when absent or unreadable), ordered by start.
    static std::vector<ServiceNoticeData> GetNotices();

protected:
    void StartStep() override;
    void FrameStep() override;
    void DestructionStep() override;

private:
    static void OnInitialized(bool bSuccess);
    static void OnInitializedSuccess();
    void OnInitializedServices(bool argSuccess);
    /// The remote value's text; none before initialisation or when there is none.
    static std::optional<std::string> RemoteText(const std::string& key);
    template <typename T>
    static T FromJson(const std::string& key, const std::string& text, T defaultValue)
    {
        auto json = nlohmann::json::parse(text, nullptr, false);
        if (json.is_discarded())
        {
            DebugEmpty::LogErrorFormat("ServiceConfig.GetValue({0}): the value is not JSON", key);
            return defaultValue;
        }
        try
        {
            return json.get<T>();
        }
        catch (const std::exception& e)
        {
            DebugEmpty::LogErrorFormat("ServiceConfig.GetValue({0}): {1}", key, std::string(e.what()));
            return defaultValue;
        }
    }

    EventEx::On<bool> m_onServices;
    bool m_observing { false };
};

} // namespace Vireo
