#pragma once
// Where a placed object of one model stands, in a character record.
#include "platform/render/Math2D.h"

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
    Position(std::int32_t uID, Engine::Vec2 newPosition) : m_uID(uID), m_fX(newPosition.x), m_fY(newPosition.y) {}
    std::int32_t uniqueID() const { return m_uID; }
    operator Engine::Vec2() const { return { m_fX, m_fY }; }

    bool operator==(const Position&) const = default;
};

} // namespace Plume
