// A piece shown as a cell's icon is framed on what it draws, not on the whole body's artboard:
// a thin brow fills the cell as a dress does.
#include "game/view/ObjectPart.h"
#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{

class IconFramingTest : public PlumeTest::EngineFixture
{
};

TEST_F(IconFramingTest, APieceFillsTheBoxOnItsOwnBounds)
{
    struct Case
    {
        const char* what;
        Engine::Rect drawn;   // what the piece's picture covers in its 600 x 1100 artboard (y up, centred)
        float expectedScale; // 0.9 of the box over the framed size, at most twice the body size
        std::vector<float> focus {}; // what the template asks to frame instead of the whole piece
    } cases[] = {
        { "a brow", { -70, 340, 140, 16 }, 0.9f * 166 / 140 },
        { "a dress", { -150, -500, 300, 700 }, 0.9f * 126 / 700 },
        { "an earring", { 60, 250, 20, 30 }, Plume::ObjectPart::ICON_MAX_ZOOM },
        { "two cheeks framed on the left one", { -101, 226, 202, 32 }, 0.9f * 166 / 100, { -120, 210, 100, 60 } },
        { "a focus that is not a rectangle", { -101, 226, 202, 32 }, 0.9f * 166 / 202, { -120, 210, 100 } },
    };
    Engine::LoadScene("main", [] {});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto* cell = Engine::SceneObject::Create("Model");
        cell->AddComponent<Engine::UIRect>()->m_sizeDelta = { 166, 126 };
        auto* piece = Engine::SceneObject::Create("Piece", cell);
        piece->AddComponent<Engine::UIRect>()->m_sizeDelta = { 600, 1100 };
        auto* part = piece->AddComponent<Plume::ObjectPart>();
        part->m_iconFocus = c.focus;
        // One image spread over the artboard whose sprite keeps only the drawn pixels.
        auto* layer = Engine::SceneObject::Create("line", piece);
        layer->AddComponent<Engine::UIRect>()->StretchToParent();
        auto* image = layer->AddComponent<Engine::UIImage>();
        image->m_sprite = std::make_shared<Engine::Sprite>(
            nullptr, Engine::RectI { 0, 0, int(c.drawn.width), int(c.drawn.height) });
        image->m_sprite->SetTrim({ 600, 1100 }, { c.drawn.x + 300, 550 - c.drawn.YMax() });

        auto bounds = part->VisibleBounds();
        ASSERT_TRUE(bounds);
        EXPECT_NEAR(c.drawn.x, bounds->x, 0.01f);
        EXPECT_NEAR(c.drawn.y, bounds->y, 0.01f);
        EXPECT_NEAR(c.drawn.width, bounds->width, 0.01f);

        part->FrameAsIcon({ 166, 126 });
        auto* rect = piece->GetComponent<Engine::UIRect>();
        EXPECT_NEAR(c.expectedScale, rect->m_localScale.x, 1e-3f);
        EXPECT_NEAR(rect->m_localScale.x, rect->m_localScale.y, 1e-6f) << "evenly";
        // Its middle (the focus's, when there is one) sits on the box's middle.
        const Engine::Rect framed = c.focus.size() == 4 ? Engine::Rect { c.focus[0], c.focus[1], c.focus[2], c.focus[3] } : c.drawn;
        const Engine::Vec2 middle { framed.x + framed.width / 2, framed.y + framed.height / 2 };
        EXPECT_NEAR(0.0f, rect->m_anchoredPosition.x + middle.x * rect->m_localScale.x, 0.01f);
        EXPECT_NEAR(0.0f, rect->m_anchoredPosition.y + middle.y * rect->m_localScale.y, 0.01f);
        Engine::Destroy(cell);
    }
}

} // namespace
