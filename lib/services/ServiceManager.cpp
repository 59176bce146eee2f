/*
 * Runs one ServiceHost for the program and turns analytics calls into JSON events for its journal.
 * InitServices starts a worker thread that checks the dependencies, builds the host, publishes it
 * under s_mutex and then sets isInitialized; FrameStep passes that value to the observers, which
 * leads to OnInitialized. Named events go through Record, including those of Funnel::LogStep.
 * Record fetches the host with baseInstance, so an early event starts the services but is dropped
 * while no host exists. The user properties and the sequence number are used without the mutex, so
 * logging belongs on the main thread.
 */
#include "lib/services/ServiceManager.h"

#include "lib/core/DateTime.h"
#include "lib/core/DebugEmpty.h"
#include "platform/system/AppFolders.h"
#include "platform/system/AppInfo.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceHost.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace Vireo
{

EventEx::ValueThreadSafe<bool> ServiceManager::isInitialized;
EventEx::Type<bool> ServiceManager::Analytics::onSharingChanged;
std::vector<ServiceManager::Funnel::StepInfo> ServiceManager::Funnel::s_stepInfos;

namespace
{

// Guards s_instance, s_initializing, s_quit and the s_starter handle. It must not be held while
// joining the worker, which takes it to report its result: that would deadlock.
std::mutex s_mutex;
std::shared_ptr<Engine::ServiceHost> s_instance;
bool s_initializing = false;
// Set once the application quits: nothing starts the services again.
bool s_quit = false;
// Joined before the process ends, also when nothing stopped the services.
struct Starter
{
    std::thread thread;
    ~Starter()
    {
        if (thread.joinable())
            thread.join();
    }
};
// Declared after the mutex and the instance, so it is destroyed before them and a worker still
// being joined can use both.
Starter s_starterHolder;
std::thread& s_starter = s_starterHolder.thread;
std::map<std::string, std::string> s_userProperties;
uint64_t s_sequence = 0;

void JoinStarter()
{
    // The handle is moved out under the lock and joined outside it. s_starter is then empty, so a
    // second call returns at once.
    std::thread starter;
    {
        std::lock_guard lock(s_mutex);
        starter = std::move(s_starter);
    }
    if (starter.joinable())
        starter.join();
}

// At the process's end a start under way, or one that ended but was never joined, is joined
// here: a joinable thread destroyed with the statics would end the process with std::terminate.
struct JoinStarterAtExit
{
    ~JoinStarterAtExit() { JoinStarter(); }
} s_joinStarterAtExit;

void StopServices()
{
    // Joining comes first: a worker still running could otherwise store a new host after the old
    // one was taken away.
    JoinStarter();
    std::shared_ptr<Engine::ServiceHost> instance;
    {
        std::lock_guard lock(s_mutex);
        // Moved out so that the host's shutdown runs without the mutex. A caller still holding the
        // shared pointer keeps the host alive until it lets go.
        instance = std::move(s_instance);
        s_initializing = false;
    }
    instance.reset(); // stops the uploader, flushes the journal
}

const bool s_ServiceManagerResetRegistered = [] {
    // Registered during static initialisation. The hook stops the services before it replaces
    // isInitialized, because the worker writes to that value; clearing s_quit lets them start
    // again after a reset.
    Engine::AddResetHook([] {
        StopServices();
        ServiceManager::isInitialized = EventEx::ValueThreadSafe<bool>();
        ServiceManager::Analytics::onSharingChanged = EventEx::Type<bool>();
        ServiceManager::Funnel::s_stepInfos.clear();
        s_userProperties.clear();
        s_sequence = 0;
        std::lock_guard lock(s_mutex);
        s_quit = false;
    });
    return true;
}();

// UTF-8 text cut at `maxChars` characters (never inside a character).
std::string CutCharacters(std::string_view text, size_t maxChars)
{
    size_t chars = 0, i = 0;
    for (; i < text.size(); ++i)
    {
        // Bytes of the form 10xxxxxx continue a character; other bytes begin one. Cutting "aéb"
        // (61 C3 A9 62) at 2 counts 61 and C3, passes over A9 and stops at 62, so the three bytes
        // of "aé" remain.
        if ((uint8_t(text[i]) & 0xC0) != 0x80)
        {
            if (chars == maxChars)
                break;
            ++chars;
        }
    }
    return std::string(text.substr(0, i));
}

std::string IsoTime(const DateTime& time)
{
    char text[40];
    // Ticks / 10000 gives milliseconds and % 1000 keeps the part within the second: 12345678 ticks
    // become 1234, then 234. The fixed "Z" means the caller must pass a UTC time, as Record does.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", time.Year(), time.Month(), time.Day(), time.Hour(),
                  time.Minute(), time.Second(), int(time.Ticks() / 10000 % 1000));
    return text;
}

void Record(std::string_view name, const std::vector<ServiceManager::Analytics::Parameter>& parameters)
{
    // Checked before the host is fetched, so a bad name neither starts the services nor uses up a
    // sequence number.
    if (!ServiceManager::Analytics::IsValidName(name))
    {
        DebugEmpty::LogErrorFormat("Analytics.LogEvent(): '{0}' is not an event name", std::string(name));
        return;
    }
    auto host = ServiceManager::baseInstance();
    if (!host)
        return;
    nlohmann::json params = nlohmann::json::object();
    for (const auto& parameter : parameters)
    {
        // A bad or surplus parameter is skipped while the event itself is still logged. The size
        // counts distinct accepted names: a repeated name overwrites its earlier value, unless 25
        // are already in.
        if (!ServiceManager::Analytics::IsValidName(parameter.name) || params.size() >= 25)
        {
            DebugEmpty::LogErrorFormat("Analytics.LogEvent({0}): parameter '{1}' is left out", std::string(name), parameter.name);
            continue;
        }
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, std::string>)
                    params[parameter.name] = CutCharacters(value, 100);
                else
                    params[parameter.name] = value;
            },
            parameter.value);
    }
    // The user properties are copied in, so later changes leave this event as it was. The sequence
    // number is raised first, so the first event of a run gets 1.
    nlohmann::json event { { "name", std::string(name) },
                           { "params", std::move(params) },
                           { "user", s_userProperties },
                           { "time", IsoTime(DateTime::UtcNow()) },
                           { "session", host->SessionId() },
                           { "seq", ++s_sequence },
                           { "version", Engine::AppInfo::Version() } };
    // The journal receives the event whatever the player chose, with the choice passed along; the
    // uploader is notified only when sharing is allowed.
    bool share = ServiceManager::Analytics::IsSharingAllowed();
    host->Journal().Append(event, share);
    if (share && host->Uploader())
        host->Uploader()->Notify();
}

} // namespace

void ServiceManager::Describe(Engine::TypeBuilder<ServiceManager>& type) { type.Name("Vireo.ServiceManager"); }

bool ServiceManager::s_bInitializing()
{
    std::lock_guard lock(s_mutex);
    return s_initializing;
}

std::shared_ptr<Engine::ServiceHost> ServiceManager::s_serviceInstance()
{
    std::lock_guard lock(s_mutex);
    return s_instance;
}

std::shared_ptr<Engine::ServiceHost> ServiceManager::baseInstance()
{
    {
        // The lock ends with this block because InitServices takes the same non-recursive mutex.
        // After a failed start both conditions are false, so the next call tries again.
        std::lock_guard lock(s_mutex);
        if (s_instance || s_initializing)
            return s_instance;
    }
    InitServices();
    return s_serviceInstance();
}

void ServiceManager::WaitForStart() { JoinStarter(); }

void ServiceManager::InitServices()
{
    std::thread previous;
    {
        std::lock_guard lock(s_mutex);
        if (s_instance || s_initializing || s_quit)
            return;
        // Set in the same locked section as the check, so two callers cannot both begin a start.
        s_initializing = true;
        // A worker that failed leaves a joinable handle behind, and assigning a new thread over it
        // would call std::terminate.
        previous = std::move(s_starter);
    }
    if (previous.joinable())
        previous.join(); // a failed start that already ended
    // Folders, settings and the sharing choice are read on the calling thread and copied into the
    // worker.
    auto dataFolder = Engine::AppFolders::PersistentDataPath();
    auto contentFolder = Engine::AppFolders::ContentPath();
    auto settings = Engine::ServiceSettings::Load();
    bool share = Analytics::IsSharingAllowed();
    std::thread starter([dataFolder, contentFolder, settings, share] {
        auto result = Engine::ServiceHost::CheckAndRepairDependencies(dataFolder, contentFolder);
        if (result.status != Engine::ServiceHost::DependencyStatus::Available)
        {
            Engine::Log::Report(Engine::LogLevel::Error,
                                std::string("Services: dependencies are not available (") +
                                    Engine::ServiceHost::ToString(result.status) + "): " + result.reason);
            // Clearing the flag without an instance allows a later retry; isInitialized is not set
            // on this path.
            std::lock_guard lock(s_mutex);
            s_initializing = false;
            return;
        }
        auto host = std::make_shared<Engine::ServiceHost>(dataFolder, settings);
        if (host->Uploader())
            host->Uploader()->SetEnabled(share);
        {
            // Instance and flag change together, so baseInstance cannot find both unset after a
            // successful start and launch a second one.
            std::lock_guard lock(s_mutex);
            s_instance = std::move(host);
            s_initializing = false;
        }
        // Set only after the host is stored, so an observer that asks for the instance can find
        // it.
        isInitialized.value(true);
    });
    std::lock_guard lock(s_mutex);
    s_starter = std::move(starter);
}

void ServiceManager::StartStep()
{
    InitServices();
    // Kept as a member so that DestructionStep can remove the same observer.
    m_onInitializeState = EventEx::On<bool>(this, &ServiceManager::OnInitializeState, "OnInitializeState");
    isInitialized.AddObserver(m_onInitializeState, true);
}

void ServiceManager::FrameStep() { isInitialized.Update(); }

void ServiceManager::QuitStep()
{
    {
        // Set before stopping, so that an event logged during or after the shutdown cannot start
        // the services again. The block releases the mutex that StopServices needs.
        std::lock_guard lock(s_mutex);
        s_quit = true;
    }
    StopServices();
}

void ServiceManager::PauseStep(bool paused)
{
    if (!paused)
        return;
    // Uses the plain getter so that pausing does not start the services.
    if (auto host = s_serviceInstance())
        host->Journal().Flush();
}

void ServiceManager::DestructionStep() { isInitialized.DelObserver(m_onInitializeState); }

void ServiceManager::OnInitializeState(bool initialized)
{
    if (initialized)
        OnInitialized();
}

// Analytics ---------------------------------------------------------------------------------

bool ServiceManager::Analytics::IsValidName(std::string_view name, size_t maxLength)
{
    // The length is counted in bytes. The uint8_t casts are needed because isalpha and isalnum are
    // undefined for negative char values. "level_2" passes; "2nd_level" fails on its first
    // character.
    if (name.empty() || name.size() > maxLength || !std::isalpha(uint8_t(name[0])))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(uint8_t(c)) || c == '_'; });
}

void ServiceManager::Analytics::LogEvent(std::string_view name) { Record(name, {}); }
void ServiceManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue)
{
    Record(name, { Parameter(std::string(parameterName), parameterValue) });
}
// Without this overload an int argument would be ambiguous between int64_t and double.
void ServiceManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName, int parameterValue)
{
    Record(name, { Parameter(std::string(parameterName), parameterValue) });
}
void ServiceManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue)
{
    Record(name, { Parameter(std::string(parameterName), std::string(parameterValue)) });
}
void ServiceManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName, const char* parameterValue)
{
    Record(name, { Parameter(std::string(parameterName), std::string(parameterValue ? parameterValue : "")) });
}
void ServiceManager::Analytics::LogEvent(std::string_view name, std::string_view parameterName, double parameterValue)
{
    Record(name, { Parameter(std::string(parameterName), parameterValue) });
}
void ServiceManager::Analytics::LogEvent(std::string_view name, const std::vector<Parameter>& parameters)
{
    Record(name, parameters);
}

void ServiceManager::Analytics::SetUserProperty(std::string_view argName, std::string_view argProperty)
{
    if (!IsValidName(argName, 24))
    {
        DebugEmpty::LogErrorFormat("Analytics.SetUserProperty(): '{0}' is not a property name", std::string(argName));
        return;
    }
    // With no host yet, the property is dropped and not kept for later, though the call does start
    // the services.
    if (!baseInstance())
        return;
    s_userProperties[std::string(argName)] = CutCharacters(argProperty, 36);
}

bool ServiceManager::Analytics::IsSharingAllowed() { return Engine::Prefs::Store().GetInt(PREFS_KEY_SHARE_USAGE_DATA, 0) > 0; }

void ServiceManager::Analytics::SetSharingAllowed(bool allowed)
{
    if (IsSharingAllowed() == allowed)
        return;
    // Stored before the event is raised, so listeners that call IsSharingAllowed read the new
    // choice. The early return above keeps an unchanged choice from raising it.
    Engine::Prefs::Store().SetInt(PREFS_KEY_SHARE_USAGE_DATA, allowed ? 1 : 0);
    if (auto host = s_serviceInstance(); host && host->Uploader())
        host->Uploader()->SetEnabled(allowed);
    onSharingChanged.Call(allowed);
}

// Funnel ------------------------------------------------------------------------------------

int ServiceManager::Funnel::currentStep() { return Engine::Prefs::Store().GetInt(PREFS_KEY_FUNNEL_STEP, 0); }

void ServiceManager::Funnel::AddStep(int number, std::string name)
{
    StepInfo step { number, std::move(name) };
    // Equality covers number and name: a second (3, "A") is refused, while (3, "B") is added and
    // both are logged at step 3.
    if (std::find(s_stepInfos.begin(), s_stepInfos.end(), step) != s_stepInfos.end())
    {
        DebugEmpty::LogErrorFormat("Funnel.AddStep(): step {0} '{1}' is already listed", step.m_number, step.m_name);
        return;
    }
    s_stepInfos.push_back(std::move(step));
}

void ServiceManager::Funnel::LogStep(int newStepNo)
{
    // Checked before the step is stored; otherwise the step would count as reached although its
    // events were dropped.
    if (!baseInstance())
        return;
    int current = currentStep();
    if (current >= newStepNo)
        return;
    Engine::Prefs::Store().SetInt(PREFS_KEY_FUNNEL_STEP, newStepNo);
    // Steps may have been added in any order. Sorting a copy lets the loop stop early, and the
    // stable sort keeps the listed order for equal numbers.
    std::vector<StepInfo> ordered = s_stepInfos;
    std::stable_sort(ordered.begin(), ordered.end());
    for (const auto& step : ordered)
    {
        // With 2 stored and a new step of 5, registered steps 1, 2, 3, 5 and 7 log only 3 and 5.
        if (step.m_number <= current)
            continue;
        if (step.m_number > newStepNo)
            break;
        Analytics::LogEvent(step.m_name);
    }
}

} // namespace Vireo
