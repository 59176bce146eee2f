/*
 * Waits for the services, fetches the remote values and serves them through typed getters.
 * StartStep leads to Initialize, whose fetch finishes on a worker thread; that thread activates
 * the values and queues the result, and FrameStep passes it on to OnInitialized, which opens the
 * getters. Each getter reads through RemoteText, which gives nothing until then, so callers get
 * their defaults. Apart from the observer and one scene field the state is static: it outlives the
 * component, and a later instance finds the values ready.
 */
#include "lib/services/ServiceConfig.h"

#include "lib/localisation/StringLocalizer.h"
#include "lib/localisation/UILocalizedText.h"
#include "lib/services/ServiceManager.h"
#include "platform/system/AppInfo.h"
#include "platform/engine/Engine.h"
#include "platform/services/RemoteConfigClient.h"
#include "platform/services/ServiceHost.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ctime>

namespace Vireo
{

EventEx::Value<bool> ServiceConfig::isInitialized;
EventEx::Type<> ServiceConfig::onInvalidClientVersion;
float ServiceConfig::s_fNextFetchAvailableTime = 0;
bool ServiceConfig::s_bAutoClientVersionCheck = false;

namespace
{

// Guards only the queue below, which the fetch's worker thread fills and RaiseQueuedCallbacks
// empties.
std::mutex s_queueMutex;
std::deque<std::function<void()>> s_queueCallbacks;
// Initialize()'s fetch is under way: its result, not a second fetch's "pending", initialises.
bool s_initialFetchRunning = false;

// The constant exists so that the hook is registered during static initialisation, before any
// component runs. Clearing the queue keeps a result from before the reset from initialising the
// state after it.
const bool s_ServiceConfigResetRegistered = [] {
    Engine::AddResetHook([] {
        ServiceConfig::isInitialized = EventEx::Value<bool>();
        ServiceConfig::onInvalidClientVersion = EventEx::Type<>();
        ServiceConfig::s_fNextFetchAvailableTime = 0;
        ServiceConfig::s_bAutoClientVersionCheck = false;
        s_initialFetchRunning = false;
        std::lock_guard lock(s_queueMutex);
        s_queueCallbacks.clear();
    });
    return true;
}();

std::string TimeText(Engine::RemoteConfigClient::Clock::time_point time)
{
    std::time_t seconds = Engine::RemoteConfigClient::Clock::to_time_t(time);
    std::tm utc {};
    // Called on the fetch's worker thread, hence gmtime_r, which fills the caller's buffer where
    // gmtime would use a shared one.
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

// The whole part must be a number that fits an int: "12" gives 12, while "3b" stops at the b and
// gives 0, as do an empty part and an overflowing one.
int VersionPart(std::string_view part)
{
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    return error == std::errc() && end == part.data() + part.size() ? value : 0;
}

// The result has at least one part: "1.2." gives "1", "2" and an empty one, and empty text gives a
// single empty part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> SplitVersion(std::string_view text)
{
    std::vector<std::string_view> parts;
    size_t begin = 0;
    while (true)
    {
        size_t dot = text.find(ServiceConfig::CLIENT_VERSION_DELIMETER, begin);
        parts.push_back(text.substr(begin, dot == std::string_view::npos ? std::string_view::npos : dot - begin));
        if (dot == std::string_view::npos)
            return parts;
        begin = dot + 1;
    }
}

} // namespace

// Notices ------------------------------------------------------------------------------------

std::string ServiceNoticeData::title() const
{
    return TextLanguage::GetText(int(StringLocalizer::currentLanguage()), m_szTitle).value_or("");
}

std::string ServiceNoticeData::body() const
{
    return TextLanguage::GetText(int(StringLocalizer::currentLanguage()), m_szBody).value_or("");
}

// Compares instead of subtracting, because the difference of two 64-bit tick counts need not fit
// the int returned.
int ServiceNoticeData::CompareTo(const ServiceNoticeData* argNotice) const
{
    if (!argNotice)
        return 1;
    return ID() < argNotice->ID() ? -1 : ID() > argNotice->ID() ? 1 : 0;
}

void from_json(const nlohmann::json& json, ServiceNoticeData& notice)
{
    // Every member optional; a text member may also be a {"kor", "eng"} object.
    auto text = [&](const char* key, std::string& out) {
        // An object is kept as its JSON text, so the language is chosen at each title() or body()
        // call and not while reading.
        if (auto it = json.find(key); it != json.end())
            out = it->is_string() ? it->get<std::string>() : it->dump();
    };
    // Dates as {"value": ticks}, or the ticks alone.
    auto date = [&](const char* key, DateTimeExtensions::JsonData& out) {
        if (auto it = json.find(key); it != json.end())
            out = it->is_number_integer() ? DateTimeExtensions::JsonData(it->get<int64_t>()) : it->get<DateTimeExtensions::JsonData>();
    };
    date("m_dateStart", notice.m_dateStart);
    date("m_dateExpire", notice.m_dateExpire);
    text("m_szTitle", notice.m_szTitle);
    text("m_szBody", notice.m_szBody);
    // A value that is not a boolean throws here; FromJson catches it and returns the default for
    // the whole list, not just for this notice.
    if (auto it = json.find("m_bRepeat"); it != json.end())
        notice.m_bRepeat = it->get<bool>();
}

// The component ------------------------------------------------------------------------------

void ServiceConfig::Describe(Engine::TypeBuilder<ServiceConfig>& type)
{
    type.Name("Vireo.ServiceConfig").Field("m_bAutoClientVersionCheck", &ServiceConfig::m_bAutoClientVersionCheck);
}

void ServiceConfig::StartStep()
{
    // Copied to the static because the check runs from static functions that have no instance to
    // ask.
    s_bAutoClientVersionCheck = m_bAutoClientVersionCheck;
    // An earlier instance already finished the first fetch: only the version check is repeated, on
    // the values at hand.
    if (isInitialized.value())
    {
        OnInitializedSuccess();
        return;
    }
    m_onServices = EventEx::On<bool>(this, &ServiceConfig::OnInitializedServices, "OnInitializedServices");
    if (ServiceManager::isInitialized.valueSync())
    {
        // The services were up before this component started: fetch now rather than never.
        Initialize(nullptr);
        return;
    }
    // Remembered so that DestructionStep removes the observer only if this path added it; the two
    // returns above never do.
    m_observing = true;
    ServiceManager::isInitialized.AddObserver(m_onServices, true);
}

void ServiceConfig::DestructionStep()
{
    if (m_observing)
        ServiceManager::isInitialized.DelObserver(m_onServices);
    m_observing = false;
}

void ServiceConfig::FrameStep() { RaiseQueuedCallbacks(); }

void ServiceConfig::RaiseQueuedCallbacks()
{
    while (true)
    {
        std::function<void()> call;
        {
            std::lock_guard lock(s_queueMutex);
            if (s_queueCallbacks.empty())
                return;
            // Moved out so that the call runs with the lock released: a slow callback does not
            // hold up the worker thread, and one that drains the queue itself does not deadlock.
            // The loop then looks again, so results queued meanwhile are raised in the same pass.
            call = std::move(s_queueCallbacks.front());
            s_queueCallbacks.pop_front();
        }
        call();
    }
}

void ServiceConfig::OnInitializedServices(bool argSuccess)
{
    // The observer is also called at once with the state as last published, which may be "not
    // yet" while the services are already up: the fetch waits for the publication.
    if (argSuccess)
        Initialize(nullptr);
}

void ServiceConfig::Initialize(const std::map<std::string, std::string>* defaultConfigs)
{
    auto host = ServiceManager::s_serviceInstance();
    if (!host)
    {
        DebugEmpty::Log("ServiceConfig.Initialize(): the services have not started yet");
        return;
    }
    if (defaultConfigs)
        host->Config().SetDefaults(*defaultConfigs);
    // A second fetch now would only be "pending", read as a failed first fetch: the kept values
    // would decide (an update popup the fetched ones refuse) and the real result go unheard.
    if (s_initialFetchRunning)
        return;
    s_fNextFetchAvailableTime = 0;
    // Takes the return value because a fetch that did not start never reports back, and a flag
    // left set would block every later Initialize. A very quick fetch cannot clear the flag too
    // early, since its result waits in the queue.
    s_initialFetchRunning = FetchAsync(&ServiceConfig::OnInitialized);
}

bool ServiceConfig::FetchAsync(std::function<void(bool)> onFinished)
{
    float now = Engine::GetClock().RealtimeSinceStartup();
    // Counted from the start of the last fetch, whatever its outcome: one started at 100 s sets
    // 105, so a call at 103 is refused and one at 105 passes.
    if (s_fNextFetchAvailableTime > now)
        return false;
    auto host = ServiceManager::s_serviceInstance();
    if (!host)
        return false;
    // Set only once a host is found, so a call made without one does not delay the next.
    s_fNextFetchAvailableTime = now + MIN_FETCH_INTERVAL;
    // Held weakly so that a fetch still running does not keep the host alive.
    std::weak_ptr<Engine::ServiceHost> weakHost = host;
    host->Config().FetchAsync([weakHost, onFinished = std::move(onFinished)](const Engine::RemoteConfigClient::FetchInfo& info) {
        // On the fetch's worker thread.
        using Status = Engine::RemoteConfigClient::FetchStatus;
        using Reason = Engine::RemoteConfigClient::FailureReason;
        bool result = false;
        if (info.status == Status::Success)
        {
            result = true;
            // Activated before the result is queued, so `onFinished` can already read the fetched
            // values.
            if (auto alive = weakHost.lock())
                alive->Config().Activate();
            DebugEmpty::LogFormat("Remote data loaded and ready (last fetch time {0}).",
                                  info.fetchTime ? TimeText(*info.fetchTime) : std::string("none"));
        }
        else if (info.status == Status::Pending)
            DebugEmpty::Log("Latest Fetch call still pending.");
        else if (info.reason == Reason::Throttled)
            DebugEmpty::LogFormat("Fetch throttled until {0}", info.throttledEnd ? TimeText(*info.throttledEnd) : std::string("?"));
        else
            DebugEmpty::LogFormat("Fetch failed for unknown reason ({0})", info.error);
        if (onFinished)
        {
            std::lock_guard lock(s_queueMutex);
            s_queueCallbacks.push_back([onFinished, result] { onFinished(result); });
        }
    });
    return true;
}

void ServiceConfig::OnInitialized(bool bSuccess)
{
    s_initialFetchRunning = false;
    // Set even after a failed fetch, so that waiting code goes on with defaults or kept values. It
    // must come before the version check, which would otherwise read no requirement and accept any
    // client.
    isInitialized.value(true);
    if (bSuccess)
        OnInitializedSuccess();
}

void ServiceConfig::OnInitializedSuccess()
{
    if (s_bAutoClientVersionCheck)
        CheckClientVersion();
}

std::optional<std::string> ServiceConfig::RemoteText(const std::string& key)
{
    if (!isInitialized.value())
        return std::nullopt;
    auto host = ServiceManager::s_serviceInstance();
    if (!host)
        return std::nullopt;
    return host->Config().GetValue(key);
}

std::string ServiceConfig::GetString(const std::string& key, const std::string& defaultValue)
{
    return RemoteText(key).value_or(defaultValue);
}

int64_t ServiceConfig::GetLong(const std::string& key, int64_t defaultValue)
{
    auto text = RemoteText(key);
    if (!text)
        return defaultValue;
    int64_t value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be the number: "12.5" stops at the dot and gives the default, not 12.
    if (error != std::errc() || end != text->data() + text->size())
    {
        DebugEmpty::LogErrorFormat("ServiceConfig.GetLong({0}): '{1}' is not a whole number", key, *text);
        return defaultValue;
    }
    return value;
}

double ServiceConfig::GetDouble(const std::string& key, double defaultValue)
{
    auto text = RemoteText(key);
    if (!text)
        return defaultValue;
    double value = 0;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars also reads "inf" and "nan", which are turned down here.
    if (error != std::errc() || end != text->data() + text->size() || !std::isfinite(value))
    {
        DebugEmpty::LogErrorFormat("ServiceConfig.GetDouble({0}): '{1}' is not a number", key, *text);
        return defaultValue;
    }
    return value;
}

int ServiceConfig::GetInt(const std::string& key, int defaultValue)
{
    int64_t value = GetLong(key, defaultValue);
    // Values beyond an int stop at its limits instead of wrapping: 3000000000 gives 2147483647.
    return int(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

float ServiceConfig::GetFloat(const std::string& key, float defaultValue) { return float(GetDouble(key, defaultValue)); }

bool ServiceConfig::IsVersionAccepted(std::string_view running, std::string_view required)
{
    auto runningParts = SplitVersion(running);
    auto requiredParts = SplitVersion(required);
    for (size_t i = 0; i < runningParts.size() && i < requiredParts.size(); ++i)
    {
        int have = VersionPart(runningParts[i]);
        int need = VersionPart(requiredParts[i]);
        // Compared as numbers, not text: "1.10" against "1.9" ties on 1, then 10 > 9 accepts it.
        // "1.2" against "1.2.5" ties on both shared parts and is accepted below.
        if (have != need)
            return have > need;
    }
    return true;
}

bool ServiceConfig::CheckClientVersion()
{
    std::string required = GetString(VALID_CLIENT_VERSION, "");
    // Also the case before initialisation or when the key is missing: without a known requirement
    // the client may run.
    if (required.empty())
        return true;
    if (IsVersionAccepted(Engine::AppInfo::Version(), required))
        return true;
    DebugEmpty::LogFormat("ServiceConfig.CheckClientVersion(): {0} is older than the required {1}", Engine::AppInfo::Version(),
                          required);
    onInvalidClientVersion.Call();
    return false;
}

std::vector<ServiceNoticeData> ServiceConfig::GetNotices()
{
    auto notices = GetValue<std::vector<ServiceNoticeData>>(NOTICES, {});
    // Stable, so notices with the same start, and thus the same ID, stay in the order the
    // configuration lists them.
    std::stable_sort(notices.begin(), notices.end(), [](const auto& a, const auto& b) { return a.ID() < b.ID(); });
    return notices;
}

} // namespace Vireo
