#pragma once
// Merging device records. Every rule is commutative, associative and idempotent, so every
// device that has read the same files reaches the same result whatever the order, and reading
// a file twice (or an older copy of it) changes nothing:
// - string values and "latest" integers: the value with the highest write stamp (the larger
//   value among equal stamps);
// - "highest" integers: the largest value (the higher stamp among equals);
// - currencies: per counter slot the largest additions and the largest subtractions seen (both
//   only grow); the value is the sum over slots, never below zero. Every run of the game counts
//   its changes in a slot of its own, so each slot has exactly one writer and taking the
//   largest loses nothing even when two copies of one device (a restored backup, a cloned
//   data folder) change the same currency.
#include "platform/cloud/CloudSave.h"
#include "platform/cloud/sync/DeviceFile.h"

#include <functional>

namespace Engine
{

using IntRuleOf = std::function<CloudMergeRule(std::string_view key)>;

/// Folds `other`'s values and counters into `target` (its device, sequence and clock stay).
void MergeRecordInto(DeviceRecord& target, const DeviceRecord& other, const IntRuleOf& intRule);

/// The currency's value: additions minus subtractions over every device, clamped to 0 and
/// to the int range.
int32_t CurrencyTotal(const DeviceRecord& record, std::string_view key);

/// The highest stamp anywhere in the record (values and the device clock).
CloudStamp HighestStamp(const DeviceRecord& record);

} // namespace Engine
