#pragma once
// Where a placed object of one model stands, in a character record.
#include <cstdint>

namespace Plume
{

struct Position
{
    std::int32_t m_uID { 0 }; // model identifier
    float m_fX { 0.0f };
    float m_fY { 0.0f };

    Position() = default;
    Position(std::int32_t uID, float fX, float fY) : m_uID(uID), m_fX(fX), m_fY(fY) {}

    bool operator==(const Position&) const = default;
};

} // namespace Plume
