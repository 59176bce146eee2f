/*
 * Declares, reads and changes the in-memory values. The first declaration of a key decides its
 * rule and default; later ones return or keep what is there, so a current value is not reset by
 * declaring it again.
 */
#include "platform/cloud/LocalValues.h"

namespace Engine
{

std::shared_ptr<CloudString> CloudValues::DeclareString(std::string key, CloudMergeRule rule, std::string defaultValue)
{
    // The lookup stores its own copy of the key, which leaves the parameter free to be moved into
    // the new value.
    auto& slot = m_strings[key];
    if (!slot)
        slot = std::make_shared<CloudString>(std::move(key), rule, std::move(defaultValue));
    return slot;
}

std::shared_ptr<CloudInt> CloudValues::DeclareInt(std::string key, CloudMergeRule rule, int32_t defaultValue)
{
    auto& slot = m_ints[key];
    if (!slot)
        slot = std::make_shared<CloudInt>(std::move(key), rule, defaultValue);
    return slot;
}

void CloudValues::DeclareCurrency(std::string key, int32_t defaultValue, bool allowNegative)
{
    // A default of -5 is stored as 0 unless negatives are allowed.
    if (!m_currencies.contains(key))
        m_currencies[std::move(key)] = { allowNegative || defaultValue >= 0 ? defaultValue : 0, allowNegative };
}

int32_t CloudValues::GetCurrency(std::string_view key) const
{
    auto it = m_currencies.find(key);
    return it == m_currencies.end() ? 0 : it->second.value;
}

void CloudValues::SetCurrency(std::string_view key, int32_t value)
{
    auto it = m_currencies.find(key);
    // Setting an undeclared key creates it with negatives disallowed, and a later DeclareCurrency
    // then changes nothing.
    if (it == m_currencies.end())
        it = m_currencies.emplace(std::string(key), Currency {}).first;
    it->second.value = (value < 0 && !it->second.allowNegative) ? 0 : value;
}

std::vector<std::string> CloudValues::CurrencyKeys() const
{
    std::vector<std::string> keys;
    for (const auto& [key, value] : m_currencies)
        keys.push_back(key);
    return keys;
}

} // namespace Engine
