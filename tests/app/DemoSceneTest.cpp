// Screenshots of the demo scene, read pixel by pixel where the widgets are.
#include "support/DemoAppFixture.h"
#include "support/RenderTestSupport.h"

#include "platform/ui/Graphic.h"

namespace
{

using Pixel = std::array<uint8_t, 4>;

int Distance(Pixel a, Pixel b)
{
    return std::max({ std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2]) });
}

Engine::Vec2 Centre(const Engine::Rect& r) { return { r.x + r.width * 0.5f, r.y + r.height * 0.5f }; }

/// Pixels of `image` inside `area` within `tolerance` of `colour`.
int CountNear(const Engine::Image& image, const Engine::Rect& area, Pixel colour, int tolerance)
{
    int count = 0;
    for (int y = int(area.y); y < int(area.YMax()); ++y)
        for (int x = int(area.x); x < int(area.XMax()); ++x)
            if (Distance(image.GetPixelAtWorld(x + 0.5f, y + 0.5f), colour) <= tolerance)
                ++count;
    return count;
}

class DemoSceneTest : public PlumeTest::DemoAppFixture
{
protected:
    void SetUp() override
    {
        DemoAppFixture::SetUp();
        ASSERT_TRUE(StartDemo());
        for (int i = 0; i < 3; ++i)
            m_app->Frame();
        m_shot = Capture();
        ASSERT_FALSE(m_shot.IsEmpty());
        m_shot.SavePng(PlumeTest::TestOutputPath("DemoSceneTest.png"));
    }

    Pixel At(Engine::Vec2 p) const { return m_shot.GetPixelAtWorld(p.x, p.y); }

    Engine::Image m_shot;
};

TEST_F(DemoSceneTest, TintMultipliesTheWhiteSprite)
{
    // One white star and heart, tinted four ways; their middles show the tint itself.
    const std::pair<const char*, Pixel> tinted[] = {
        { "Canvas/Images/StarRed", { 0xE8, 0x4A, 0x5F, 255 } },
        { "Canvas/Images/StarGreen", { 0x3D, 0xBE, 0x8B, 255 } },
        { "Canvas/Images/HeartBlue", { 0x4A, 0x7B, 0xE8, 255 } },
        { "Canvas/Images/HeartGold", { 0xF2, 0xB1, 0x34, 255 } },
    };
    for (auto [path, colour] : tinted)
        EXPECT_LE(Distance(At(Centre(WorldRect(path))), colour), 3) << path << " " << PlumeTest::PixelText(At(Centre(WorldRect(path))));
}

TEST_F(DemoSceneTest, MirroredFigureHoldsItsBalloonOnTheOtherSide)
{
    const Pixel balloon { 77, 158, 242, 255 };
    auto halves = [&](const char* path) {
        Engine::Rect r = WorldRect(path);
        Engine::Rect left { r.x, r.y, r.width / 2, r.height }, right { r.x + r.width / 2, r.y, r.width / 2, r.height };
        return std::pair { CountNear(m_shot, left, balloon, 12), CountNear(m_shot, right, balloon, 12) };
    };
    auto [originalLeft, originalRight] = halves("Canvas/Images/Figure");
    auto [mirroredLeft, mirroredRight] = halves("Canvas/Images/FigureMirrored");
    EXPECT_GT(originalLeft, 500);
    EXPECT_EQ(0, originalRight);
    EXPECT_EQ(0, mirroredLeft);
    // Mirroring moves the pixels, it neither loses nor adds any.
    EXPECT_NEAR(originalLeft, mirroredRight, originalLeft / 20);
}

TEST_F(DemoSceneTest, NestedCanvasesDrawBySortingOrderNotHierarchy)
{
    Engine::Rect front = WorldRect("Canvas/Sorting/Front"), back = WorldRect("Canvas/Sorting/Back"),
                 under = WorldRect("Canvas/Sorting/Under");
    const Pixel orange { 0xF2, 0x8C, 0x38, 255 }, purple { 0x8E, 0x5C, 0xD9, 255 }, green { 0x3D, 0xBE, 0x8B, 255 };
    // Front (order 10) comes first among its siblings, Back (5) next, Under (no canvas: the root's 0) last.
    Engine::Rect frontBack = Engine::Rect::Intersect(front, back);
    Engine::Rect backUnder = Engine::Rect::Intersect(back, under);
    Engine::Rect frontUnder = Engine::Rect::Intersect(front, under);
    ASSERT_FALSE(frontBack.IsEmpty());
    ASSERT_FALSE(frontUnder.IsEmpty());
    EXPECT_LE(Distance(At({ frontBack.x + 4, frontBack.y + 4 }), orange), 3);
    EXPECT_LE(Distance(At({ frontUnder.x + 4, frontUnder.y + 4 }), orange), 3);
    ASSERT_FALSE(backUnder.IsEmpty());
    ASSERT_FALSE(front.Contains({ backUnder.x + 2, backUnder.y + 2 }));
    EXPECT_LE(Distance(At({ backUnder.x + 2, backUnder.y + 2 }), purple), 3);
    EXPECT_LE(Distance(At({ under.x + 6, under.y + 6 }), green), 3);
}

TEST_F(DemoSceneTest, ScrollViewClipsItsItems)
{
    Engine::Rect viewport = WorldRect("Canvas/List/Scroll");
    Engine::Rect item = WorldRect("Canvas/List/Scroll/Content/Item4");
    // The fourth item reaches below the viewport; there the card's background shows, as it does
    // beside the viewport at the same height.
    ASSERT_LT(item.y, viewport.y - 4);
    float y = viewport.y - 3;
    Pixel clipped = At({ item.x + item.width / 2, y });
    Pixel beside = At({ viewport.x - 6, y });
    EXPECT_LE(Distance(clipped, beside), 3) << PlumeTest::PixelText(clipped) << " vs " << PlumeTest::PixelText(beside);
    // Inside the viewport the item is drawn.
    Engine::Rect first = WorldRect("Canvas/List/Scroll/Content/Item1");
    EXPECT_GT(Distance(At({ first.x + first.width / 2, first.y + 3 }), beside), 10);
}

TEST_F(DemoSceneTest, TextOfEveryLanguageIsDrawn)
{
    for (const char* line : { "Korean", "English", "ChineseSimplified", "ChineseTraditional", "Japanese" })
    {
        Engine::Rect area = WorldRect(std::string("Canvas/Languages/") + line);
        // The card's own colour fills the label's box except where glyphs are.
        Pixel paper = At({ area.x + 1, area.y + 1 });
        int ink = int(area.width * area.height) - CountNear(m_shot, area, paper, 40);
        EXPECT_GT(ink, 150) << line;
    }
}

TEST_F(DemoSceneTest, UnchangedTextIsNotRasterisedAgain)
{
    m_app->Frame();
    EXPECT_EQ(0u, m_app->GetUI()->GetLastTimings().textRasterized);
}

} // namespace
