#pragma once
// Where the ad manager and the reward buttons report their analytics events.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Vireo
{

using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

struct AdAnalytics
{
    /// Logs one event with its parameters through the analytics service.
    static void LogEvent(const std::string& name, const AnalyticsParameters& parameters);
    /// Takes every event in place of the analytics service (tests: nothing reaches a data folder).
    static inline std::function<void(const std::string&, const AnalyticsParameters&)> s_onLogEvent;
};

} // namespace Vireo
