/*
 * Checks how UI rectangles become sizes and screen positions, from anchors and offsets through
 * parent transforms and canvas scaling to grid layout. The tests build small object trees under a
 * canvas, write fields straight into the components and then read the results through the getters.
 * World coordinates are screen pixels with y pointing up, so expected values can be worked out by
 * hand from the screen size. Screen size and safe area are global state that some tests change,
 * and later expectations in the same test depend on the latest change.
 */
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UIRect.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Engine::Vec2;

// Compares the two axes separately within a thousandth of a unit, since rotations and divisions
// leave small float errors. The text in `what` tells apart failures that would otherwise all
// report the same lines here.
void ExpectNear(Vec2 actual, Vec2 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Names the suite. The expectations rest on the fixture starting with a 200 × 100 screen.
class UIRectTest : public PlumeTest::UiFixture
{
};

TEST_F(UIRectTest, SizeAndWorldPositionFromAnchorsPivotAndOffsets)
{
    struct Case
    {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // Expected results: the full size, and where the pivot, not the centre, lands on the
        // screen.
        Vec2 size, worldPivot;
    };
    // The root canvas covers the 200 × 100 screen; its centre is (100, 50).
    const Case cases[] = {
        { "centred", { .5f, .5f }, { .5f, .5f }, { .5f, .5f }, { 10, 5 }, { 50, 20 }, { 50, 20 }, { 110, 55 } },
        { "stretched with margins", { 0, 0 }, { 1, 1 }, { .5f, .5f }, { 0, 0 }, { -20, -10 }, { 180, 90 }, { 100, 50 } },
        { "top-left corner", { 0, 1 }, { 0, 1 }, { 0, 1 }, { 5, -5 }, { 30, 30 }, { 30, 30 }, { 5, 95 } },
        { "bottom stretch, pivot bottom", { 0, 0 }, { 1, 0 }, { .5f, 0 }, { 0, 10 }, { 0, 20 }, { 200, 20 }, { 100, 10 } },
        { "right half", { .5f, 0 }, { 1, 1 }, { 1, .5f }, { 0, 0 }, { 0, 0 }, { 100, 100 }, { 200, 50 } },
    };
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    for (const auto& c : cases)
    {
        auto* object = Engine::SceneObject::Create(c.name, canvas);
        auto* rect = object->AddComponent<Engine::UIRect>();
        // The five fields are set after the component has been added, and the getters must reflect
        // them at once, with no layout pass in between.
        rect->m_anchorMin = c.anchorMin;
        rect->m_anchorMax = c.anchorMax;
        rect->m_pivot = c.pivot;
        rect->m_anchoredPosition = c.anchored;
        rect->m_sizeDelta = c.sizeDelta;
        // Size is the anchor span times the parent size plus the size delta: for the stretched
        // case 200 - 20 by 100 - 10 gives 180 × 90.
        ExpectNear(rect->GetSize(), c.size, c.name);
        // The pivot sits at the anchor point plus the anchored position: the top-left case starts
        // at (0, 100) and moves by (5, -5) to (5, 95).
        ExpectNear(rect->GetWorldPosition(), c.worldPivot, c.name);
    }
}

TEST_F(UIRectTest, RotationScaleAndMirroringCompose)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* parent = PlumeTest::MakeRect("Parent", canvas, { 0, 0 }, { 100, 100 });
    auto* parentRect = parent->GetComponent<Engine::UIRect>();
    // Scale and rotation go on the parent, so what is tested is how the child inherits them.
    parentRect->m_localScale = { 2, 2, 1 };
    parentRect->m_eulerAngles = { 0, 0, 90 };
    auto* child = PlumeTest::MakeRect("Child", parent, { 10, 0 }, { 20, 10 });
    auto* childRect = child->GetComponent<Engine::UIRect>();
    // 10 units right of the parent's pivot, turned a quarter and doubled: 20 pixels up.
    ExpectNear(childRect->GetWorldPosition(), { 100, 70 }, "rotated and scaled parent");
    // Corner 0 is the bottom-left in the element's own space, not on the screen. After the quarter
    // turn it lies to the right of and below the child's pivot at (100, 70).
    auto corners = childRect->GetWorldCorners();
    ExpectNear(corners[0], { 110, 50 }, "bottom-left corner"); // local (-10, -5) → (+10, -20) doubled/turned

    // Turned 180° about the vertical axis, a flat element is mirrored: its right edge is on the left.
    auto* mirrored = PlumeTest::MakeRect("Mirrored", canvas, { 0, 0 }, { 40, 20 });
    auto* mirroredRect = mirrored->GetComponent<Engine::UIRect>();
    mirroredRect->m_eulerAngles = { 0, 180, 0 };
    auto affine = mirroredRect->GetWorldMatrix().ToAffine2D();
    // Local (20, 10) becomes (-20, 10) after the half turn, and adding the centre (100, 50) gives
    // (80, 60).
    ExpectNear(affine.Apply({ 20, 10 }), { 80, 60 }, "mirrored top-right");
    // The mirrored element still covers x 80 to 120 and y 40 to 60, so a flipped element can be
    // hit while x 125 stays outside.
    EXPECT_TRUE(mirroredRect->ContainsWorldPoint({ 85, 55 }));
    EXPECT_FALSE(mirroredRect->ContainsWorldPoint({ 125, 55 }));
    // Edge-on it covers nothing and hit tests fail rather than divide by zero.
    mirroredRect->m_eulerAngles = { 0, 90, 0 };
    EXPECT_FALSE(mirroredRect->ContainsWorldPoint({ 100, 50 }));
}

TEST_F(UIRectTest, LocalAndWorldPositionsRoundTrip)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* parent = PlumeTest::MakeRect("Parent", canvas, { 20, 10 }, { 100, 60 });
    parent->GetComponent<Engine::UIRect>()->m_localScale = { 0.5f, 0.5f, 1 };
    auto* child = PlumeTest::MakeRect("Child", parent, { 0, 0 }, { 10, 10 });
    auto* rect = child->GetComponent<Engine::UIRect>();
    // Moving both anchors to the parent's bottom-left separates local position from anchored
    // position: local is measured from the parent's pivot, so an unmoved child reads (-50, -30) in
    // the 100 × 60 parent.
    rect->m_anchorMin = rect->m_anchorMax = { 0, 0 };
    ExpectNear(rect->GetLocalPosition(), { -50, -30 }, "pivot at the parent's bottom-left");
    // The setter has to work back through the anchor: 10 + 50 and 20 + 30 give the anchored
    // position (60, 50).
    rect->SetLocalPosition({ 10, 20 });
    ExpectNear(rect->GetLocalPosition(), { 10, 20 }, "after SetLocalPosition");
    ExpectNear(rect->m_anchoredPosition, { 60, 50 }, "anchored position follows");
    // The parent's pivot is at (120, 60) with scale 0.5, so the setter must undo both: (-20, -10)
    // on screen is (-40, -20) in local units.
    rect->SetWorldPosition({ 100, 50 });
    ExpectNear(rect->GetWorldPosition(), { 100, 50 }, "after SetWorldPosition");
}

TEST_F(UIRectTest, CanvasScalerMapsTheReferenceToTheScreen)
{
    struct Case
    {
        int width, height;
        float match;
        float scale;
    };
    // A match of 0 follows the width and 1 the height, against 720 × 1280: 1080 / 720 is 1.5 and
    // 2400 / 1280 is 1.875. Values in between blend the logarithms of the two ratios, so doubling
    // and halving cancel out, where a plain average would give 1.25.
    const Case cases[] = {
        { 720, 1280, 0, 1.0f },      { 1080, 1920, 0, 1.5f }, { 1080, 2400, 0, 1.5f },
        { 1080, 2400, 1, 1.875f },   { 1440, 640, 0.5f, 1.0f }, // log blend: 2 × 0.5 → 1
        { 360, 640, 0.5f, 0.5f },
    };
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
    for (const auto& c : cases)
    {
        // One scaler serves all the cases, because ComputeScaleFactor takes the screen size as
        // arguments and the real screen need not change.
        scaler->m_matchWidthOrHeight = c.match;
        EXPECT_NEAR(scaler->ComputeScaleFactor(c.width, c.height), c.scale, 1e-4f) << c.width << "x" << c.height;
    }
    // The root canvas is the screen in canvas units: 1080 × 1920 pixels are 720 × 1280 units.
    Engine::Screen::SetSize(1080, 1920);
    // The loop leaves the match at 0.5, so it is put back to width before the canvas itself is
    // measured.
    scaler->m_matchWidthOrHeight = 0;
    ExpectNear(canvas->GetComponent<Engine::UIRect>()->GetSize(), { 720, 1280 }, "root canvas size");
    auto* child = PlumeTest::MakeRect("Child", canvas, { 100, 0 }, { 10, 10 });
    ExpectNear(child->GetComponent<Engine::UIRect>()->GetWorldPosition(), { 540 + 150, 960 }, "scaled offset");

    // A root canvas whose object has no UI rectangle (as scene files write it) is the same
    // screen-filling space: its children's corners are where they are drawn and hit.
    auto* bare = Engine::SceneObject::Create("Bare");
    // The new scaler keeps its default match. At 1080 × 1920 both ratios are 1.5, so the expected
    // corners do not depend on it.
    bare->AddComponent<Engine::Canvas>();
    bare->AddComponent<Engine::CanvasScaler>();
    auto* corner = PlumeTest::MakeRect("Corner", bare, { 0, 0 }, { 40, 20 })->GetComponent<Engine::UIRect>();
    // With anchors and pivot all at the top right, the element hangs inside that screen corner,
    // and its 40 × 20 units take up 60 × 30 pixels.
    corner->m_anchorMin = corner->m_anchorMax = corner->m_pivot = { 1, 1 };
    ExpectNear(corner->GetParentSize(), { 720, 1280 }, "bare canvas size");
    auto corners = corner->GetWorldCorners();
    ExpectNear(corners[0], { 1080 - 60, 1920 - 30 }, "bare canvas corner, bottom-left");
    ExpectNear(corners[2], { 1080, 1920 }, "bare canvas corner, top-right");
    corner->SetWorldPosition({ 540, 960 });
    ExpectNear(corner->GetWorldPosition(), { 540, 960 }, "placed in world space");
    // In this mode the fixed factor of 2 replaces the 1.5 derived from the screen, and the canvas
    // must report it at once.
    scaler->m_scaleMode = Engine::CanvasScaleMode::ConstantPixelSize;
    scaler->m_scaleFactor = 2;
    EXPECT_FLOAT_EQ(canvas->GetComponent<Engine::Canvas>()->GetScaleFactor(), 2.0f);
}

TEST_F(UIRectTest, SafeAreaAndOrientation)
{
    // Until a safe area is set, it is the whole screen.
    EXPECT_EQ(Engine::Screen::GetSafeArea(), (Engine::Rect { 0, 0, 200, 100 }));
    EXPECT_EQ(Engine::Screen::GetOrientation(), Engine::ScreenOrientation::LandscapeLeft);
    // Orientation follows from the screen's shape: 200 × 100 is landscape and 100 × 200 portrait.
    Engine::Screen::SetSize(100, 200);
    EXPECT_EQ(Engine::Screen::GetOrientation(), Engine::ScreenOrientation::Portrait);
    Engine::Screen::SetSafeArea({ 0, 10, 100, 170 });
    EXPECT_EQ(Engine::Screen::GetSafeArea(), (Engine::Rect { 0, 10, 100, 170 }));
    // A safe area larger than the screen is cut to it.
    Engine::Screen::SetSize(100, 150);
    EXPECT_EQ(Engine::Screen::GetSafeArea(), (Engine::Rect { 0, 10, 100, 140 }));
    // An empty rectangle removes the override, so the safe area follows the full screen again.
    Engine::Screen::SetSafeArea({});
    EXPECT_EQ(Engine::Screen::GetSafeArea(), (Engine::Rect { 0, 0, 100, 150 }));
}

TEST_F(UIRectTest, GridLayoutPlacesActiveChildrenRowByRow)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* grid = PlumeTest::MakeRect("Grid", canvas, { 0, 0 }, { 100, 40 });
    auto* layout = grid->AddComponent<Engine::GridLayout>();
    layout->m_cellSize = { 30, 20 };
    layout->m_spacing = { 5, 4 };
    layout->m_paddingLeft = 2;
    layout->m_paddingTop = 3;
    layout->m_fitHeight = true;
    std::vector<Engine::UIRect*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(PlumeTest::MakeRect("Cell" + std::to_string(i), grid, { 0, 0 }, { 1, 1 })
                            ->GetComponent<Engine::UIRect>());
    cells[1]->GetSceneObject()->SetActive(false); // inactive children take no cell
    // Cells are placed here, so the padding, spacing and active flags must be set beforehand.
    Engine::LayoutGroup::LayoutAll();
    // 100 wide: (100 - 2 + 5) / 35 = 2 columns; four active cells make two rows.
    EXPECT_EQ(layout->ColumnCount(4), 2);
    ExpectNear(grid->GetComponent<Engine::UIRect>()->GetSize(), { 100, 3 + 20 + 4 + 20 }, "fitted height");
    // The grid's top-left is at (50, 73.5) on screen; cells are centred in their slots.
    ExpectNear(cells[0]->GetWorldPosition(), { 50 + 2 + 15, 73.5f - 3 - 10 }, "first cell");
    // The third child takes the second slot because the inactive one is skipped. Slots are 35
    // apart across and 24 down, which is cell size plus spacing.
    ExpectNear(cells[2]->GetWorldPosition(), { 50 + 2 + 35 + 15, 73.5f - 3 - 10 }, "second cell");
    ExpectNear(cells[4]->GetWorldPosition(), { 50 + 2 + 35 + 15, 73.5f - 3 - 24 - 10 }, "fourth cell");
    // The layout overrides the 1 × 1 size the cells were created with.
    ExpectNear(cells[0]->GetSize(), { 30, 20 }, "cell size");
}

} // namespace
