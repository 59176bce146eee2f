#pragma once
// The speech-bubble text of a placed object of one model, in a character record.
#include <cstdint>
#include <optional>
#include <string>

namespace Plume
{

struct Message
{
    std::int32_t m_uID { 0 }; // model identifier
    // NOTE: spelled with three s: the name is part of the stored form. None is a stored null.
    std::optional<std::string> m_szMesssage;

    Message() = default;
    Message(std::int32_t uID, std::optional<std::string> szMessage) : m_uID(uID), m_szMesssage(std::move(szMessage))
    {
    }
    std::int32_t uniqueID() const { return m_uID; }
    operator std::string() const { return m_szMesssage.value_or(std::string()); }

    bool operator==(const Message&) const = default;
};

} // namespace Plume
