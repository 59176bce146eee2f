/*
 * Folds device records together and reads totals and stamps out of the result. A merge changes
 * only the target's three maps, so a caller can fold in several records in turn, then take
 * balances from CurrencyTotal and pass HighestStamp to its clock.
 */
#include "platform/cloud/sync/CloudMerge.h"

#include <algorithm>
#include <limits>

namespace Engine
{

namespace
{
// Two copies of one device id can stamp different values alike; the value then decides, so
// every device still merges to the same result.
template <typename Entry>
bool Later(const Entry& a, const Entry& b)
{
    return a.stamp > b.stamp || (a.stamp == b.stamp && a.value > b.value);
}
} // namespace

void MergeRecordInto(DeviceRecord& target, const DeviceRecord& other, const IntRuleOf& intRule)
{
    for (const auto& [key, entry] : other.strings)
    {
        auto it = target.strings.find(key);
        if (it == target.strings.end())
            target.strings.emplace(key, entry);
        else if (Later(entry, it->second))
            it->second = entry;
    }
    for (const auto& [key, entry] : other.ints)
    {
        auto it = target.ints.find(key);
        if (it == target.ints.end())
        {
            target.ints.emplace(key, entry);
            continue;
        }
        // Without a rule function, integers present on both sides merge as Highest.
        CloudMergeRule rule = intRule ? intRule(key) : CloudMergeRule::Highest;
        bool wins = rule == CloudMergeRule::Highest
                        ? (entry.value > it->second.value || (entry.value == it->second.value && entry.stamp > it->second.stamp))
                        : Later(entry, it->second);
        if (wins)
            it->second = entry;
    }
    for (const auto& [key, devices] : other.currencies)
    {
        // Missing currencies and slots start at zero counters, and counters read from a file are
        // never negative, so the maximum below simply takes over the other side's.
        auto& mine = target.currencies[key];
        for (const auto& [device, counters] : devices)
        {
            auto& into = mine[device];
            // Slots {10, 4} and {7, 6} merge to {10, 6}. Adding them instead would count the same
            // changes again each time a file is reread.
            into.additions = std::max(into.additions, counters.additions);
            into.subtractions = std::max(into.subtractions, counters.subtractions);
        }
    }
}

int32_t CurrencyTotal(const DeviceRecord& record, std::string_view key)
{
    auto it = record.currencies.find(key);
    if (it == record.currencies.end())
        return 0;
    // Counters are at most int64 max each; sum in a wider type so no order of devices overflows.
    __int128 total = 0;
    // Slots {100, 30} and {0, 50} give 70 - 50 = 20. One slot may be negative by itself, so only
    // the final sum is clamped.
    for (const auto& [device, counters] : it->second)
        total += __int128(counters.additions) - __int128(counters.subtractions);
    if (total <= 0)
        return 0;
    return total > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(total);
}

CloudStamp HighestStamp(const DeviceRecord& record)
{
    // Starting from the record's own clock gives a usable answer even when it holds no values.
    CloudStamp best { record.clockMs, record.clockCounter, record.device };
    for (const auto& [key, entry] : record.strings)
        best = std::max(best, entry.stamp);
    for (const auto& [key, entry] : record.ints)
        best = std::max(best, entry.stamp);
    return best;
}

} // namespace Engine
