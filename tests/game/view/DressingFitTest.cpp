// The dressing view's placement: the framed region as large as fits above the sheet, centred,
// within the scale bounds.
#include "game/view/UIDressingView.h"

#include <gtest/gtest.h>

namespace
{

TEST(DressingFitTest, TheRegionFillsTheFreeAreaCentredWithinTheScaleBounds)
{
    struct Case
    {
        const char* what;
        Plume::DressingRegion region;
        Engine::Rect free;
        float scale;
    };
    const Case cases[] = {
        // Feet 400 wide, 300 tall into 900 x 600 with a margin of 10: the height limits (580 / 300).
        { "height-bound", { -200, -545, 200, -245 }, { -450, 0, 900, 600 }, 580.0f / 300.0f },
        // A tall region into a short strip: the width is not the limit, the scale bound is.
        { "at the smallest", { -300, -545, 300, 530 }, { -350, 0, 700, 100 }, 0.5f },
        { "at the largest", { -10, 0, 10, 10 }, { -350, 0, 700, 600 }, 2.4f },
        { "width-bound", { -300, 0, 300, 100 }, { -200, -500, 400, 1000 }, 380.0f / 600.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Plume::DressingPlacement p = Plume::UIDressingView::Fit(c.region, c.free, 10, 0.5f, 2.4f);
        EXPECT_NEAR(p.scale, c.scale, 1e-4);
        // The region's centre lands on the free area's centre.
        float cx = p.offset.x + p.scale * (c.region.xMin + c.region.xMax) * 0.5f;
        float cy = p.offset.y + p.scale * (c.region.yMin + c.region.yMax) * 0.5f;
        EXPECT_NEAR(cx, c.free.x + c.free.width * 0.5f, 1e-3);
        EXPECT_NEAR(cy, c.free.y + c.free.height * 0.5f, 1e-3);
    }
}

} // namespace
