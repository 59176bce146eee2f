// New props and bubbles go to a free spot beside the character, clear of the face.
#include "game/state/ObjectSpots.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Engine::Vec2;

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

TEST(ObjectSpotsTest, EachNewObjectTakesTheFirstFreeSpot)
{
    for (bool bubble : { false, true })
    {
        SCOPED_TRACE(bubble ? "bubbles" : "props");
        const auto& spots = Plume::ObjectSpots(bubble);
        // Placed one after another, every spot is used once before any is used again.
        std::vector<Vec2> taken;
        for (size_t i = 0; i < spots.size(); ++i)
        {
            Vec2 spot = Plume::ChooseObjectSpot(bubble, taken);
            EXPECT_EQ(spots[i].x, spot.x) << i;
            EXPECT_EQ(spots[i].y, spot.y) << i;
            taken.push_back(spot);
        }
        // All taken: the one farthest from the others, never outside the list.
        taken.push_back(spots[0]);
        Vec2 crowded = Plume::ChooseObjectSpot(bubble, taken);
        EXPECT_NE(std::find_if(spots.begin(), spots.end(), [&](Vec2 s) { return s.x == crowded.x && s.y == crowded.y; }),
                  spots.end());
        // An object moved near the first spot by the player pushes the next one on.
        Vec2 next = Plume::ChooseObjectSpot(bubble, { { spots[0].x + 30, spots[0].y - 20 } });
        EXPECT_GT(Distance(next, spots[0]), 100.0f);
    }
}

TEST(ObjectSpotsTest, NoSpotCoversTheFace)
{
    // The face: the top quarter of the 1100-unit figure, about 300 wide, above the neck.
    const float faceLeft = -150, faceRight = 150, faceBottom = 300, faceTop = 600;
    struct Kind
    {
        bool bubble;
        Vec2 size; // the largest object of the kind
    } kinds[] = { { false, { 180, 180 } }, { true, { 340, 220 } } };
    for (const Kind& kind : kinds)
        for (Vec2 spot : Plume::ObjectSpots(kind.bubble))
        {
            const bool apart = spot.x + kind.size.x / 2 <= faceLeft || spot.x - kind.size.x / 2 >= faceRight ||
                               spot.y + kind.size.y / 2 <= faceBottom || spot.y - kind.size.y / 2 >= faceTop;
            EXPECT_TRUE(apart) << (kind.bubble ? "bubble" : "prop") << " at " << spot.x << ", " << spot.y;
        }
}

} // namespace
