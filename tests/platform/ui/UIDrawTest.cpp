#include "platform/render/Renderer.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/AnimationPlayer.h"
#include "support/RenderTestSupport.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

using Engine::Color;
using Engine::Vec2;
using PixelT = std::array<uint8_t, 4>;

std::vector<PixelT> QuadColors(const Engine::DrawList& list)
{
    std::vector<PixelT> out;
    for (const auto& quad : list.GetQuads())
        out.push_back({ Color::ToByte(quad.color.r), Color::ToByte(quad.color.g), Color::ToByte(quad.color.b),
                        Color::ToByte(quad.color.a) });
    return out;
}

class UIDrawOrderTest : public PlumeTest::UiFixture
{
};

TEST_F(UIDrawOrderTest, CanvasesDrawBySortingOrderThenHierarchy)
{
    Engine::UISystem ui(nullptr, nullptr);
    PixelT red { 255, 0, 0, 255 }, green { 0, 255, 0, 255 }, blue { 0, 0, 255, 255 }, white { 255, 255, 255, 255 },
        grey { 128, 128, 128, 255 }, black { 0, 0, 0, 255 };
    auto color = [](PixelT p) { return Color::FromBytes(p[0], p[1], p[2], p[3]); };

    auto* first = PlumeTest::MakeCanvas("First", 0);
    auto* redImage = PlumeTest::MakeImage("Red", first, {}, { 10, 10 }, color(red));
    // A nested canvas that overrides sorting draws at its own order ...
    auto* nested = PlumeTest::MakeRect("Nested", redImage->GetSceneObject(), {}, { 10, 10 });
    auto* nestedCanvas = nested->AddComponent<Engine::Canvas>();
    nestedCanvas->m_overrideSorting = true;
    nestedCanvas->m_sortingOrder = 5;
    PlumeTest::MakeImage("Green", nested, {}, { 5, 5 }, color(green));
    // ... one that does not belongs to its parent canvas.
    auto* plain = PlumeTest::MakeRect("Plain", first, {}, { 10, 10 });
    plain->AddComponent<Engine::Canvas>()->m_sortingOrder = 99;
    PlumeTest::MakeImage("Blue", plain, {}, { 5, 5 }, color(blue));
    auto* second = PlumeTest::MakeCanvas("Second", 2);
    PlumeTest::MakeImage("White", second, {}, { 10, 10 }, color(white));
    // Equal orders keep hierarchy order.
    auto* third = PlumeTest::MakeCanvas("Third", 2);
    PlumeTest::MakeImage("Grey", third, {}, { 10, 10 }, color(grey));
    auto* last = PlumeTest::MakeCanvas("Below", -1);
    PlumeTest::MakeImage("Black", last, {}, { 10, 10 }, color(black));

    EXPECT_EQ(QuadColors(ui.BuildDrawList()), (std::vector<PixelT> { black, red, blue, white, grey, green }));

    // Turning the override off folds the nested canvas back into its parent's place.
    nestedCanvas->m_overrideSorting = false;
    EXPECT_EQ(QuadColors(ui.BuildDrawList()), (std::vector<PixelT> { black, red, green, blue, white, grey }));
    // Inactive subtrees draw nothing; transparent groups draw nothing.
    plain->SetActive(false);
    second->AddComponent<Engine::CanvasGroup>()->m_alpha = 0;
    EXPECT_EQ(QuadColors(ui.BuildDrawList()), (std::vector<PixelT> { black, red, green, grey }));
}

// The widgets on an offscreen renderer, checked by pixels as a player would see them.
class UIScreenTest : public PlumeTest::UiFixture
{
protected:
    UIScreenTest()
    {
        m_screenWidth = 360;
        m_screenHeight = 640;
    }
    void SetUp() override
    {
        UiFixture::SetUp();
        renderer = PlumeTest::MakeHeadlessRenderer(360, 640);
        ASSERT_TRUE(renderer);
        ASSERT_TRUE(fonts.Initialize(Engine::FontSettings {}));
        ui = std::make_unique<Engine::UISystem>(renderer.get(), &fonts);
        ui->m_clearColor = Color::FromBytes(20, 20, 20);
    }
    void TearDown() override
    {
        UiFixture::TearDown(); // the world goes first: its widgets hold textures
        ui.reset();
        renderer.reset();
    }
    Engine::Image Shot(const std::string& name)
    {
        std::optional<Engine::Image> image;
        ui->RequestCapture([&](std::optional<Engine::Image> captured) { image = std::move(captured); });
        Engine::Step();
        EXPECT_TRUE(image);
        if (!image)
            return {};
        image->SavePng(PlumeTest::TestOutputPath("UIScreenTest_" + name + ".png"));
        return *image;
    }
    std::unique_ptr<Engine::Renderer> renderer;
    Engine::FontLibrary fonts;
    std::unique_ptr<Engine::UISystem> ui;
};

#define EXPECT_PIXEL(image, x, y, expected)                                                                        \
    do                                                                                                             \
    {                                                                                                              \
        PixelT actual_ = (image).GetPixelAtWorld(float(x), float(y));                                             \
        EXPECT_TRUE(Engine::ColorNear(actual_, expected, 3))                                                       \
            << "at " << (x) << "," << (y) << " got " << PlumeTest::PixelText(actual_) << " want "                 \
            << PlumeTest::PixelText(expected);                                                                     \
    } while (0)

TEST_F(UIScreenTest, TintMirrorSortingClippingAndText)
{
    // A sprite: left half light grey, right half white, so mirroring shows.
    Engine::Image picture(20, 20, Color::FromBytes(200, 200, 200));
    for (int y = 0; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            picture.SetPixel(x, y, { 255, 255, 255, 255 });
    auto sprite = std::make_shared<Engine::Sprite>(renderer->CreateTexture(picture));

    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    canvas->AddComponent<Engine::CanvasScaler>()->m_referenceResolution = { 720, 1280 }; // scale 0.5
    // Tinted: the sprite's colour times the image colour.
    auto* tinted = PlumeTest::MakeImage("Tinted", canvas, { -200, 400 }, { 200, 200 }, { 1, 0.5f, 0.25f, 1 });
    tinted->m_sprite = sprite;
    // Mirrored: turned 180° about the vertical axis.
    auto* mirrored = PlumeTest::MakeImage("Mirrored", canvas, { 200, 400 }, { 200, 200 });
    mirrored->m_sprite = sprite;
    mirrored->GetRect()->m_eulerAngles = { 0, 180, 0 };

    // Nested canvases: the second child of the tree draws below because of its lower order.
    auto* lower = PlumeTest::MakeRect("Lower", canvas, { 0, 100 }, { 1, 1 });
    auto* lowerCanvas = lower->AddComponent<Engine::Canvas>();
    lowerCanvas->m_overrideSorting = true;
    lowerCanvas->m_sortingOrder = 1;
    PlumeTest::MakeImage("Red", lower, { -40, 0 }, { 200, 120 }, Color::FromBytes(255, 0, 0));
    auto* upper = PlumeTest::MakeRect("Upper", canvas, { 0, 100 }, { 1, 1 });
    auto* upperCanvas = upper->AddComponent<Engine::Canvas>();
    upperCanvas->m_overrideSorting = true;
    upperCanvas->m_sortingOrder = 3;
    PlumeTest::MakeImage("Green", upper, { 40, 0 }, { 200, 120 }, Color::FromBytes(0, 255, 0));
    lower->SetAsLastSibling(); // hierarchy says on top; the orders say below

    // A scroll view whose content is taller than its viewport: rows outside it are clipped.
    auto* view = PlumeTest::MakeImage("View", canvas, { 0, -250 }, { 400, 300 }, Color::FromBytes(40, 40, 60));
    auto* scroll = view->GetSceneObject()->AddComponent<Engine::ScrollView>();
    auto* content = PlumeTest::MakeRect("Content", view->GetSceneObject(), {}, { 400, 100 });
    auto* contentRect = content->GetComponent<Engine::UIRect>();
    contentRect->m_anchorMin = { 0, 1 };
    contentRect->m_anchorMax = { 1, 1 };
    contentRect->m_pivot = { 0.5f, 1 };
    contentRect->m_sizeDelta = { 0, 0 };
    auto* grid = content->AddComponent<Engine::GridLayout>();
    grid->m_cellSize = { 400, 100 };
    grid->m_constraint = Engine::GridConstraint::FixedColumnCount;
    grid->m_constraintCount = 1;
    grid->m_fitHeight = true;
    for (int i = 0; i < 6; ++i)
        PlumeTest::MakeImage("Row", content, {}, { 1, 1 }, i % 2 ? Color::FromBytes(0, 0, 255) : Color::FromBytes(255, 255, 0));
    scroll->m_content = contentRect;

    // Text in the five languages.
    auto* label = PlumeTest::MakeRect("Label", canvas, { 0, -520 }, { 680, 200 });
    auto* text = label->AddComponent<Engine::UIText>();
    text->m_text = "한국어 English 简体 繁體 日本語";
    text->m_fontSize = 40;
    text->m_color = Color::White();
    text->m_alignment = Engine::TextAnchor::MiddleCenter;

    auto image = Shot("Widgets");
    // Tint: (200, 200, 200) × (1, 0.5, 0.25) on the left half of the sprite.
    EXPECT_PIXEL(image, 180 - 100 - 25, 320 + 200, (PixelT { 200, 100, 50, 255 }));
    EXPECT_PIXEL(image, 180 - 100 + 25, 320 + 200, (PixelT { 255, 128, 64, 255 }));
    // Mirrored: the white half is on the left.
    EXPECT_PIXEL(image, 180 + 100 - 25, 320 + 200, (PixelT { 255, 255, 255, 255 }));
    EXPECT_PIXEL(image, 180 + 100 + 25, 320 + 200, (PixelT { 200, 200, 200, 255 }));
    // Sorting: green (order 3) covers red (order 1) where they overlap.
    EXPECT_PIXEL(image, 180, 370, (PixelT { 0, 255, 0, 255 }));
    EXPECT_PIXEL(image, 180 - 60, 370, (PixelT { 255, 0, 0, 255 }));
    // Scroll view (pixels 120..270 high): three rows inside, the other three clipped away below it.
    EXPECT_PIXEL(image, 180, 260, (PixelT { 255, 255, 0, 255 }));
    EXPECT_PIXEL(image, 180, 195, (PixelT { 0, 0, 255, 255 }));
    EXPECT_PIXEL(image, 180, 125, (PixelT { 255, 255, 0, 255 }));
    EXPECT_PIXEL(image, 180, 110, (PixelT { 20, 20, 20, 255 }));
    // Text: light glyph pixels on the dark background inside the label.
    int lit = 0;
    for (int y = 40; y < 80; ++y)
        for (int x = 20; x < 340; ++x)
            lit += image.GetPixelAtWorld(float(x), float(y))[0] > 200;
    EXPECT_GT(lit, 300);

    // Dragging the list up shows the lower rows; it stops at the end of the content.
    auto& pointer = ui->GetPointer();
    pointer.InjectDown({ 180, 200 });
    pointer.InjectMove({ 180, 215 });
    pointer.InjectMove({ 180, 265 });
    pointer.InjectMove({ 180, 1000 });
    pointer.InjectUp({ 180, 1000 });
    auto scrolled = Shot("Scrolled");
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.0f, 1e-3f); // the bottom end
    EXPECT_PIXEL(scrolled, 180, 130, (PixelT { 0, 0, 255, 255 })); // the last row at the bottom
    EXPECT_PIXEL(scrolled, 180, 280, (PixelT { 20, 20, 20, 255 })); // nothing above the view
    // No text was drawn again for a frame where it did not change.
    EXPECT_EQ(ui->GetLastTimings().textRasterized, 0u);
}

TEST_F(UIScreenTest, TheDesktopShowsWhatIsBeingTyped)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    canvas->AddComponent<Engine::CanvasScaler>();
    auto* box = PlumeTest::MakeImage("Field", canvas, { 0, 200 }, { 500, 80 }, Color::White());
    auto* field = box->GetSceneObject()->AddComponent<Engine::TextField>();
    auto* label = PlumeTest::MakeRect("Text", box->GetSceneObject(), {}, { 480, 60 })->AddComponent<Engine::UIText>();
    label->m_fontSize = 36;
    label->m_alignment = Engine::TextAnchor::MiddleLeft;
    field->m_textComponent = label;
    Engine::Step();
    EXPECT_TRUE(Engine::ColorNear(Shot("FieldIdle").GetPixelAtWorld(180, 20), { 20, 20, 20, 255 }, 3));

    field->ActivateInputField();
    Engine::TouchKeyboard::InjectText("안녕 ");
    Engine::TouchKeyboard::InjectComposition("하");
    Engine::Step();
    auto image = Shot("FieldEditing");
    // The editing bar covers the bottom of the screen; its text is light on dark.
    int lit = 0;
    for (int y = 5; y < 43; ++y)
        for (int x = 0; x < 180; ++x)
            lit += image.GetPixelAtWorld(float(x), float(y))[0] > 180;
    EXPECT_GT(lit, 80);
    EXPECT_LT(image.GetPixelAtWorld(300, 20)[0], 40);
    EXPECT_EQ(label->m_text, "안녕 하");
    // The composition is underlined in the field: shown characters 3..4.
    EXPECT_EQ(label->m_underlineBegin, 3);
    EXPECT_EQ(label->m_underlineEnd, 4);
    // Tags in the confirmed text take no place in the count.
    Engine::TouchKeyboard::GetActive()->SetText("<b>안녕</b> ");
    Engine::TouchKeyboard::InjectComposition("하나");
    Engine::Step();
    EXPECT_EQ(label->m_underlineBegin, 3);
    EXPECT_EQ(label->m_underlineEnd, 5);
    Engine::TouchKeyboard::GetActive()->SetText("안녕 ");
    Engine::TouchKeyboard::InjectComposition("하");
    Engine::Step();
    Engine::TouchKeyboard::InjectConfirm();
    Engine::Step();
    EXPECT_EQ(field->GetText(), "안녕 하");
    EXPECT_EQ(label->m_underlineBegin, -1) << "nothing is marked once the text is confirmed";
}

TEST_F(UIScreenTest, ACanvasOnACameraDrawsOnlyInsideItsViewport)
{
    auto* cameraObject = Engine::SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->m_rect = { 0, 0.25f, 1, 0.5f }; // bars above and below
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    canvas->GetComponent<Engine::Canvas>()->m_worldCamera = camera;
    // Larger than the viewport: what sticks out is clipped.
    PlumeTest::MakeImage("Wide", canvas, {}, { 300, 600 }, Color::FromBytes(0, 200, 0));
    auto image = Shot("CameraViewport");
    EXPECT_PIXEL(image, 180, 320, (PixelT { 0, 200, 0, 255 }));
    EXPECT_PIXEL(image, 180, 165, (PixelT { 0, 200, 0, 255 }));
    EXPECT_PIXEL(image, 180, 150, (PixelT { 20, 20, 20, 255 }));
    EXPECT_PIXEL(image, 180, 500, (PixelT { 20, 20, 20, 255 }));
    EXPECT_PIXEL(image, 20, 320, (PixelT { 20, 20, 20, 255 })); // the image is narrower than the screen
}

// A popup's pop-in scales its text for a few frames: the picture it has is drawn scaled meanwhile,
// and the text is rasterised again only once the scale holds.
class UIScaleAnimationTest : public UIScreenTest
{
protected:
    UIScaleAnimationTest() { m_frameSeconds = 1.0 / 60; }
};

TEST_F(UIScaleAnimationTest, APopInDoesNotRasteriseItsTextEveryFrame)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    canvas->AddComponent<Engine::CanvasScaler>();
    auto* panel = PlumeTest::MakeRect("Panel", canvas, {}, { 600, 300 });
    panel->SetActive(false);
    auto* player = panel->AddComponent<Engine::AnimationPlayer>();
    Engine::AnimationKey from, to;
    from.scale = { 0.92f, 0.92f };
    from.alpha = 0;
    to.time = 0.16f;
    player->m_keys = { from, to };
    auto makeLabel = [](Engine::SceneObject* parent) {
        auto* text = PlumeTest::MakeRect("Label", parent, {}, { 560, 120 })->AddComponent<Engine::UIText>();
        text->m_text = "변경 사항을 저장할까요? Save changes?";
        text->m_fontSize = 36;
        text->m_alignment = Engine::TextAnchor::MiddleCenter;
        return text;
    };
    makeLabel(panel);
    Engine::Step();
    Engine::TextCache* cache = ui->GetTextCache();
    ASSERT_NE(cache, nullptr);

    uint64_t before = cache->GetRasterizeCount();
    panel->SetActive(true);
    std::set<float> scales;
    for (int frame = 0; frame < 14; ++frame)
    {
        Engine::Step();
        scales.insert(panel->GetComponent<Engine::UIRect>()->m_localScale.x);
    }
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_GE(scales.size(), 8u) << "the animation ran over several frames";
    // Once when it appears, once more at rest (not once per frame of the animation).
    EXPECT_LE(cache->GetRasterizeCount() - before, 2u);
    EXPECT_GE(cache->GetRasterizeCount() - before, 1u);

    // At rest the picture is the exact one: the same text never animated finds it cached.
    makeLabel(canvas);
    Engine::Step();
    EXPECT_EQ(ui->GetLastTimings().textRasterized, 0u);
}

} // namespace
