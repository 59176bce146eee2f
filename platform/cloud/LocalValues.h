/*
 * Keeps strings, integers and currencies in three separate maps, so one key may exist in each.
 * Strings and integers are handed out as shared objects, which lets the game and the backend see
 * each other's changes at once, while currencies are reachable only by key through the get and set
 * calls.
 */
#pragma once
// The declared values of a cloud save service kept in memory: what every backend holds
// between transfers.
#include "platform/cloud/CloudSave.h"

#include <map>
#include <vector>

namespace Engine
{

class CloudValues
{
public:
    std::shared_ptr<CloudString> DeclareString(std::string key, CloudMergeRule rule, std::string defaultValue);
    std::shared_ptr<CloudInt> DeclareInt(std::string key, CloudMergeRule rule, int32_t defaultValue);
    void DeclareCurrency(std::string key, int32_t defaultValue, bool allowNegative);
    int32_t GetCurrency(std::string_view key) const;
    void SetCurrency(std::string_view key, int32_t value);

    // The std::less<> comparator allows lookups by string_view without building a string.
    const std::map<std::string, std::shared_ptr<CloudString>, std::less<>>& Strings() const { return m_strings; }
    const std::map<std::string, std::shared_ptr<CloudInt>, std::less<>>& Ints() const { return m_ints; }

    /// The declared currencies' keys.
    std::vector<std::string> CurrencyKeys() const;

private:
    // These defaults apply to a currency that is set before it is declared.
    struct Currency
    {
        int32_t value { 0 };
        bool allowNegative { false };
    };
    std::map<std::string, std::shared_ptr<CloudString>, std::less<>> m_strings;
    std::map<std::string, std::shared_ptr<CloudInt>, std::less<>> m_ints;
    std::map<std::string, Currency, std::less<>> m_currencies;
};

} // namespace Engine
