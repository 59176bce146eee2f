// A backdrop is a part like any other, but on the main character it covers the whole screen
// whatever the dressing view does to the figure (moved, zoomed, on a tall or a resized screen),
// while a preview shows it in its own box.
#include "game/view/CharacterView.h"
#include "tests/game/view/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace PlumeTest;

class ScreenPartTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_builder.Part("_def_body", "body", 0).Part("backdrop", "room", -10).Part("top", "", 4);
        AddModel(1000, "body", "_def_body");
        AddModel(3000, "room", "backdrop", { .size = { 720, 1280 } });
        AddModel(1300, "tee", "top", { .size = { 300, 300 } });
    }

    struct Box
    {
        float x0, y0, x1, y1;
    };
    static Box WorldBox(Plume::PartView* view)
    {
        Plume::ObjectPart* object = view ? view->objectPart() : nullptr;
        EXPECT_NE(nullptr, object);
        if (!object)
            return {};
        auto c = object->GetComponent<Engine::UIRect>()->GetWorldCorners();
        Box b { c[0].x, c[0].y, c[0].x, c[0].y };
        for (const auto& p : c)
        {
            b.x0 = std::min(b.x0, p.x);
            b.y0 = std::min(b.y0, p.y);
            b.x1 = std::max(b.x1, p.x);
            b.y1 = std::max(b.y1, p.y);
        }
        return b;
    }
    static void ExpectCovers(const Box& b, float width, float height, const char* what)
    {
        SCOPED_TRACE(what);
        EXPECT_LE(b.x0, 0.5f);
        EXPECT_LE(b.y0, 0.5f);
        EXPECT_GE(b.x1, width - 0.5f);
        EXPECT_GE(b.y1, height - 0.5f);
        // centred, its shape kept, and no larger than covering needs
        EXPECT_NEAR((b.x0 + b.x1) / 2, width / 2, 0.5f);
        EXPECT_NEAR((b.y0 + b.y1) / 2, height / 2, 0.5f);
        EXPECT_NEAR((b.x1 - b.x0) / (b.y1 - b.y0), 720.0f / 1280.0f, 0.002f);
        EXPECT_TRUE(std::abs(b.x1 - b.x0 - width) < 1 || std::abs(b.y1 - b.y0 - height) < 1);
    }
};

TEST_F(ScreenPartTest, MainCharacterKeepsTheBackdropOnTheWholeScreen)
{
    Start(true, 1080, 2400);
    m_view->m_lstScreenPartName = { "backdrop" };
    m_view->ApplyJump();
    Equip("tee");
    ExpectCovers(WorldBox(ViewOf("backdrop")), 1080, 2400, "the default backdrop, at home");

    Box teeAtHome = WorldBox(ViewOf("top"));
    m_view->SetPlacement({ 40, -300 }, 2.2f);
    ExpectCovers(WorldBox(ViewOf("backdrop")), 1080, 2400, "while the figure is framed and zoomed");
    Box tee = WorldBox(ViewOf("top"));
    EXPECT_NEAR((tee.x1 - tee.x0) / (teeAtHome.x1 - teeAtHome.x0), 2.2f, 0.01f) << "the figure itself zooms";

    // A wider screen: the next frame follows it.
    Engine::Screen::SetSize(1280, 1400);
    StepFrames(1);
    ExpectCovers(WorldBox(ViewOf("backdrop")), 1280, 1400, "after the screen changed");
}

TEST_F(ScreenPartTest, APreviewShowsTheBackdropInItsBox)
{
    Start(false);
    Plume::CharacterData record;
    m_view->SetCharacterData(std::make_shared<Plume::CharacterData>(record), m_parts);
    m_view->SetPlacement({ 0, 0 }, 0.5f);
    Box b = WorldBox(ViewOf("backdrop"));
    EXPECT_NEAR(b.x1 - b.x0, 360, 0.5f) << "a record without a backdrop shows the default one, scaled with the view";
    EXPECT_NEAR(b.y1 - b.y0, 640, 0.5f);
}

} // namespace
