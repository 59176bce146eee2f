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
    /// Hears every event as well (tests).
    static inline std::function<void(const std::string&, const AnalyticsParameters&)> s_onLogEvent;
};

} // namespace Vireo
