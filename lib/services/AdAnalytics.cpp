/*
 * Hands an ad event to the s_onLogEvent hook when one is set, and otherwise copies its parameters,
 * in order, into the analytics service's own type and logs it.
 */
#include "lib/services/AdAnalytics.h"

#include "lib/core/DebugEmpty.h"
#include "lib/services/ServiceManager.h"

namespace Vireo
{

void AdAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& parameters)
{
    if (s_onLogEvent)
    {
        s_onLogEvent(name, parameters);
        return;
    }
    std::vector<ServiceManager::Analytics::Parameter> values;
    values.reserve(parameters.size());
    for (const auto& [key, value] : parameters)
        values.emplace_back(key, value);
    ServiceManager::Analytics::LogEvent(name, values);
}

} // namespace Vireo
