#include "game/state/ObjectSpots.h"

#include <cmath>
#include <limits>

namespace Plume
{

namespace
{
// Closer than this to another object, a spot counts as taken (about a prop's width).
constexpr float kPropClearance = 150.0f;
constexpr float kBubbleClearance = 200.0f;
} // namespace

const std::vector<Engine::Vec2>& ObjectSpots(bool bubble)
{
    // The head fills the top quarter (x within +-150, y above +300): nothing starts there.
    static const std::vector<Engine::Vec2> props { { -240, 260 }, { 240, 260 }, { -250, 20 },  { 250, 20 },
                                                   { -250, -220 }, { 250, -220 }, { -240, -440 }, { 240, -440 } };
    static const std::vector<Engine::Vec2> bubbles { { 190, 130 }, { -190, 130 }, { 190, -130 }, { -190, -130 },
                                                     { 0, -380 } };
    return bubble ? bubbles : props;
}

Engine::Vec2 ChooseObjectSpot(bool bubble, const std::vector<Engine::Vec2>& taken)
{
    const float clearance = bubble ? kBubbleClearance : kPropClearance;
    Engine::Vec2 best = ObjectSpots(bubble).front();
    float bestRoom = -1.0f;
    for (Engine::Vec2 spot : ObjectSpots(bubble))
    {
        float room = std::numeric_limits<float>::max();
        for (Engine::Vec2 other : taken)
            room = std::min(room, std::hypot(spot.x - other.x, spot.y - other.y));
        if (room >= clearance)
            return spot;
        if (room > bestRoom)
        {
            bestRoom = room;
            best = spot;
        }
    }
    return best;
}

} // namespace Plume
