#pragma once
// Starts the remote services and offers analytics logging and a step funnel.
//
// Logging an event (any code, main thread):
//     ServiceManager::Analytics::LogEvent("RewardVideo_Rewarded",
//         { { "RewardType", "GEM" }, { "ButtonName", "Home" } });
// Names are letters, digits and '_' (up to 40, a letter first); string values are cut at 100
// characters. Never log anything personal: no paths, account names, passwords or typed texts.
// Before the services have started nothing is logged (the call starts them).
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Engine
{
class ServiceHost;
}

namespace Vireo
{

class ServiceManager : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<ServiceManager>& type);

    /// The services are started; written by the start-up's worker, published in the frame step.
    static EventEx::ValueThreadSafe<bool> isInitialized;
    /// Whether a start is under way.
    static bool s_bInitializing();

    /// The services' application object; starts them first when none exists and no start is
    /// under way. None while starting.
    static std::shared_ptr<Engine::ServiceHost> baseInstance();
    /// The instance when there is one, without starting anything.
    static std::shared_ptr<Engine::ServiceHost> s_serviceInstance();
    /// Starts the services: the dependency check runs on a worker thread.
    static void InitServices();
    /// Waits for a start under way (tests, quitting).
    static void WaitForStart();

    class Analytics
    {
    public:
        using Value = std::variant<int64_t, double, std::string>;
        struct Parameter
        {
            std::string name;
            Value value;
            Parameter(std::string argName, int argValue) : name(std::move(argName)), value(int64_t(argValue)) {}
            Parameter(std::string argName, int64_t argValue) : name(std::move(argName)), value(argValue) {}
            Parameter(std::string argName, double argValue) : name(std::move(argName)), value(argValue) {}
            Parameter(std::string argName, std::string argValue) : name(std::move(argName)), value(std::move(argValue)) {}
            Parameter(std::string argName, const char* argValue) : name(std::move(argName)), value(std::string(argValue)) {}
        };

        /// Does nothing.
        static void LogEvent() {}
        static void LogEvent(std::string_view name);
        static void LogEvent(std::string_view name, std::string_view parameterName, int64_t parameterValue);
        static void LogEvent(std::string_view name, std::string_view parameterName, int parameterValue);
        static void LogEvent(std::string_view name, std::string_view parameterName, std::string_view parameterValue);
        static void LogEvent(std::string_view name, std::string_view parameterName, const char* parameterValue);
        static void LogEvent(std::string_view name, std::string_view parameterName, double parameterValue);
        static void LogEvent(std::string_view name, const std::vector<Parameter>& parameters);
        /// A property sent with every later event of this run (name up to 24, value up to 36 characters).
        static void SetUserProperty(std::string_view argName, std::string_view argProperty);

        /// The player's choice to share usage data (plain preference, off until allowed).
        static constexpr const char* PREFS_KEY_SHARE_USAGE_DATA = "PREFS_KEY_SHARE_USAGE_DATA";
        static bool IsSharingAllowed();
        static void SetSharingAllowed(bool allowed);
        /// Raised on the main thread when the choice changes.
        static EventEx::Type<bool> onSharingChanged;

        /// Whether a name is acceptable for an event or a parameter.
        static bool IsValidName(std::string_view name, size_t maxLength = 40);
    };

    class Funnel
    {
    public:
        static constexpr const char* PREFS_KEY_FUNNEL_STEP = "PREFS_KEY_FUNNEL_STEP";

        struct StepInfo
        {
            int m_number { 0 };
            std::string m_name;
            int number() const { return m_number; }
            const std::string& name() const { return m_name; }
            bool operator==(const StepInfo&) const = default;
            bool operator<(const StepInfo& other) const { return m_number < other.m_number; }
            explicit operator int() const { return m_number; }
        };
        static std::vector<StepInfo> s_stepInfos;

        /// The highest step stored on this installation (0 when none).
        static int currentStep();
        /// Adds one step per enumerator, in declaration order (`names` as declared).
        template <typename E>
            requires std::is_enum_v<E>
        static void AddSteps(const std::vector<std::pair<E, std::string>>& names)
        {
            for (const auto& [value, name] : names)
                AddStep(int(value), name);
        }
        /// Adds a step; an equal step already listed is not added again (an error is logged).
        static void AddStep(int number, std::string name);
        /// Logs every registered step above the stored one up to `newStepNo`, once per installation.
        static void LogStep(int newStepNo);
        template <typename E>
            requires std::is_enum_v<E>
        static void LogStep(E step)
        {
            LogStep(int(step));
        }
    };

protected:
    /// Called on the main thread once the services have started.
    virtual void OnInitialized() {}
    void StartStep() override;
    void FrameStep() override;
    void DestructionStep() override;
    /// Stops the uploader and the configuration's fetch, and writes the journal out.
    void QuitStep() override;
    void PauseStep(bool paused) override;

private:
    void OnInitializeState(bool initialized);
    EventEx::On<bool> m_onInitializeState;
};

} // namespace Vireo
