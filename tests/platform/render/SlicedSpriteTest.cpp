#include "platform/render/DrawList.h"

#include <gtest/gtest.h>

namespace
{

// A 64 x 32 picture whose sprite is the 48 x 24 region at (8, 4), with borders 6 (left), 4
// (bottom), 10 (right) and 2 (top).
std::shared_ptr<Engine::Sprite> MakeSprite()
{
    auto texture = std::make_shared<Engine::Texture>(nullptr, nullptr, 64, 32);
    auto sprite = std::make_shared<Engine::Sprite>(texture, Engine::RectI { 8, 4, 48, 24 });
    sprite->SetBorder({ 6, 4, 10, 2 });
    return sprite;
}

TEST(SlicedSpriteTest, BordersKeepTheirSizeAndTheMiddleStretches)
{
    auto sprite = MakeSprite();
    Engine::DrawList list;
    list.AddSlicedSprite(*sprite, Engine::Affine2D {}, { 0, 0, 200, 100 }, Engine::Color::White());
    const auto& quads = list.GetQuads();
    ASSERT_EQ(9u, quads.size());
    // Bottom-left slice: 6 x 4 units, reading the region's bottom-left corner of the picture.
    EXPECT_EQ((Engine::Vec2 { 0, 0 }), quads[0].corners[0]);
    EXPECT_EQ((Engine::Vec2 { 6, 4 }), quads[0].corners[2]);
    EXPECT_FLOAT_EQ(8.0f / 64, quads[0].uvs[0].x);
    EXPECT_FLOAT_EQ(28.0f / 32, quads[0].uvs[0].y); // the region's last row
    EXPECT_FLOAT_EQ(14.0f / 64, quads[0].uvs[2].x);
    EXPECT_FLOAT_EQ(24.0f / 32, quads[0].uvs[2].y);
    // The middle stretches over what the borders leave.
    EXPECT_EQ((Engine::Vec2 { 6, 4 }), quads[4].corners[0]);
    EXPECT_EQ((Engine::Vec2 { 190, 98 }), quads[4].corners[2]);
    // Top-right slice ends at the region's top-right corner.
    EXPECT_EQ((Engine::Vec2 { 200, 100 }), quads[8].corners[2]);
    EXPECT_FLOAT_EQ(56.0f / 64, quads[8].uvs[2].x);
    EXPECT_FLOAT_EQ(4.0f / 32, quads[8].uvs[2].y);
}

TEST(SlicedSpriteTest, ASmallRectangleShrinksTheBordersEvenly)
{
    auto sprite = MakeSprite();
    Engine::DrawList list;
    list.AddSlicedSprite(*sprite, Engine::Affine2D {}, { 0, 0, 8, 3 }, Engine::Color::White());
    // Width 8 < 6 + 10: the columns meet at 3 (6 x 0.5); height 3 < 4 + 2: rows meet at 2.
    // The middle row and column are empty and not drawn.
    ASSERT_EQ(4u, list.GetQuads().size());
    EXPECT_EQ((Engine::Vec2 { 3, 2 }), list.GetQuads()[0].corners[2]);
    EXPECT_EQ((Engine::Vec2 { 8, 3 }), list.GetQuads()[3].corners[2]);
}

} // namespace
