#include "lib/ui/ButtonEx.h"
#include "lib/ui/InputFiendEx.h"
#include "lib/ui/UICanvasSafeArea.h"
#include "lib/ui/UIChildMaker.h"
#include "lib/ui/UIGridRoot.h"
#include "lib/ui/UIScreenScalers.h"
#include "platform/engine/Log.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UISystem.h"

#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace Vireo;
using Engine::SceneObject;
using Engine::Vec2;

namespace
{

// A cell type for the list helpers.
class Cell : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<Cell>& type) { type.Name("Test.Cell").Field("m_value", &Cell::m_value); }
    int m_value { 0 };
};
class Badge : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<Badge>& type) { type.Name("Test.Badge"); }
};

class LayoutHelpersTest : public PlumeTest::UiFixture
{
protected:
    void TearDown() override
    {
        PlumeTest::UiFixture::TearDown();
        Engine::TouchKeyboard::CloseActive(Engine::KeyboardStatus::Canceled);
    }
};

} // namespace

TEST_F(LayoutHelpersTest, ChildMakerCountsLiveCellsAndAnswersNoneOutsideItsRange)
{
    auto* templateObject = SceneObject::Create("Template");
    templateObject->SetActive(false);
    auto* templateCell = templateObject->AddComponent<Cell>();
    templateCell->m_value = 7;
    auto* container = PlumeTest::MakeRect("List", nullptr, {}, { 100, 100 });
    auto* maker = container->AddComponent<UIChildMaker<Cell>>();
    maker->m_templateChild = templateCell;

    EXPECT_EQ(maker->CreateChild(nullptr), nullptr);
    Cell* first = maker->CreateChild();
    Cell* second = maker->CreateChild();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->m_value, 7);
    EXPECT_FALSE(first->GetSceneObject()->IsActiveSelf()) << "a cell keeps its template's active flag";
    EXPECT_EQ(maker->childCount(), 2);
    EXPECT_EQ(maker->GetChild(1), second) << "new cells go after the others";
    EXPECT_EQ(maker->GetChild(-1), nullptr);
    EXPECT_EQ(maker->GetChild(maker->childCount()), nullptr);

    // Destroyed cells leave the container at once, so a list refilled in the same frame only
    // sees its new cells (never a dying one at index 0).
    maker->ClearChildren();
    Cell* refilled = maker->CreateChild();
    EXPECT_EQ(maker->childCount(), 1);
    EXPECT_EQ(maker->GetChild(0), refilled);

    // A template object without the asked component: none, and the copy stays.
    auto* plain = SceneObject::Create("Plain");
    EXPECT_EQ(maker->CreateChild<Badge>(plain), nullptr);
    EXPECT_EQ(maker->childCount(), 2);
    EXPECT_EQ(maker->GetChild(1), nullptr) << "a child without the cell type answers none";
}

TEST_F(LayoutHelpersTest, GridRootKeepsItsTemplateAndPicksTheGridWhoseTemplateCarriesTheType)
{
    Engine::LogCapture log;
    auto* view = PlumeTest::MakeRect("View", nullptr, {}, { 100, 100 });
    auto* scroll = view->AddComponent<Engine::ScrollView>();
    // Two grid roots on one object: plain cells, and cells with a badge below their root.
    auto* plainRoot = PlumeTest::MakeRect("PlainRoot", view, {}, { 100, 400 });
    plainRoot->AddComponent<Engine::GridLayout>();
    auto* plainItem = PlumeTest::MakeRect("PlainItem", plainRoot, {}, { 10, 10 });
    plainItem->AddComponent<Cell>();
    auto* badgeRoot = PlumeTest::MakeRect("BadgeRoot", view, {}, { 100, 100 });
    auto* badgeItem = PlumeTest::MakeRect("BadgeItem", badgeRoot, {}, { 10, 10 });
    badgeItem->AddComponent<Cell>();
    PlumeTest::MakeRect("Icon", badgeItem, {}, { 4, 4 })->AddComponent<Badge>();
    scroll->m_content = plainRoot->GetComponent<Engine::UIRect>();

    auto* host = SceneObject::Create("Host");
    host->SetActive(false);
    auto* plainGrid = host->AddComponent<UIGridRoot>();
    plainGrid->m_objGridItem = plainItem;
    plainGrid->m_scrollRect = scroll;
    auto* badgeGrid = host->AddComponent<UIGridRoot>();
    badgeGrid->m_objGridItem = badgeItem;
    host->SetActive(true);

    // Created: the grid root comes from the template, which is deactivated; rectangle and layout from the root.
    EXPECT_EQ(plainGrid->transformRoot(), plainRoot);
    EXPECT_FALSE(plainItem->IsActiveSelf());
    EXPECT_EQ(plainGrid->rectTransformRoot(), plainRoot->GetComponent<Engine::UIRect>());
    EXPECT_EQ(plainGrid->gridLayout(), plainRoot->GetComponent<Engine::GridLayout>());
    EXPECT_EQ(badgeGrid->gridLayout(), nullptr);
    EXPECT_EQ(plainGrid->itemCount(), 0);

    // Without a type: the first grid root; the item is active.
    SceneObject* item = plainGrid->CreateItem();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsActiveSelf());
    EXPECT_EQ(item->GetParent(), plainRoot);
    // By type, children included: the badge grid.
    Badge* badge = plainGrid->CreateItem<Badge>();
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->GetSceneObject()->IsChildOf(badgeRoot));
    EXPECT_EQ(badgeGrid->itemCount(), 1);
    EXPECT_FALSE(log.Contains("type not found"));
    // By type, own object only: each grid root lacking it says so, and nothing is made.
    EXPECT_EQ(plainGrid->CreateItem(&Engine::ComponentRegistry::TypeOf<Badge>(), false), nullptr);
    EXPECT_TRUE(log.Contains("[UIGridRoot] CreateItem: Badge type not found."));
    EXPECT_EQ(badgeGrid->itemCount(), 1);
    // A type no template carries: none.
    EXPECT_EQ(plainGrid->CreateItem<Engine::TextField>(), nullptr);

    plainGrid->CreateItem();
    plainGrid->CreateItem();
    EXPECT_EQ(plainGrid->itemCount(), 3);
    EXPECT_EQ(plainGrid->GetItem<Cell>(0)->GetSceneObject(), item);
    EXPECT_EQ(plainGrid->GetItem<Cell>(3), nullptr);
    EXPECT_EQ(plainGrid->GetItem<Cell>(-1), nullptr) << "index -1 is not the template";
    plainGrid->DeleteItem(-1);
    plainGrid->DeleteItem(3);
    EXPECT_EQ(plainGrid->itemCount(), 3);
    EXPECT_FALSE(plainItem->IsDestroyed());
    plainGrid->DeleteItem(0);
    EXPECT_EQ(plainGrid->itemCount(), 2) << "deleted at once";
    EXPECT_TRUE(!item || item->IsDestroyed() || item->GetParent() != plainRoot);

    // Clearing keeps the template, counts 0 at once and shows the bottom end of the list.
    scroll->SetVerticalNormalizedPosition(1);
    ASSERT_NEAR(scroll->GetNormalizedPosition().y, 1.0f, 1e-4f);
    plainGrid->ClearItems();
    EXPECT_EQ(plainGrid->itemCount(), 0);
    EXPECT_EQ(plainRoot->GetChildCount(), 1u);
    EXPECT_EQ(plainRoot->GetChild(0), plainItem);
    EXPECT_NEAR(scroll->GetNormalizedPosition().y, 0.0f, 1e-4f);
    // A grid root without a template makes nothing.
    EXPECT_EQ(host->AddComponent<UIGridRoot>()->itemCount(), 0);
}

TEST_F(LayoutHelpersTest, SafeAreaAnchorsFollowTheScreenLessTheBorderOfTheOrientation)
{
    Engine::Screen::SetSize(1000, 2000);
    Engine::Screen::SetSafeArea({ 0, 100, 1000, 1800 }); // a notch above and a bar below
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* panel = PlumeTest::MakeRect("Panel", canvas, {}, { 10, 10 });
    auto* banner = PlumeTest::MakeRect("Banner", canvas, {}, { 10, 10 });
    auto* safe = canvas->AddComponent<UICanvasSafeArea>();
    safe->m_arrRectTransforms = { panel->GetComponent<Engine::UIRect>(), Engine::Weak<Engine::UIRect>() };
    safe->m_borderPortrait = { 0.1f, 0.05f, 0.2f, 0.0f };
    safe->m_borderLandscape = { 0.3f, 0.3f, 0.3f, 0.3f };
    auto* bannerArea = canvas->AddComponent<UICanvasSafeBannerArea>();
    bannerArea->m_arrRectTransforms = { banner->GetComponent<Engine::UIRect>() };
    bannerArea->m_borderPortrait = { 0.1f, 0.1f, 0.1f, 0.1f };
    Engine::Step(); // start: portrait

    auto* rect = panel->GetComponent<Engine::UIRect>();
    EXPECT_NEAR(rect->m_anchorMin.x, 0.1f, 1e-5f);
    EXPECT_NEAR(rect->m_anchorMin.y, 0.05f + 0.05f, 1e-5f);
    EXPECT_NEAR(rect->m_anchorMax.x, 1.0f - 0.2f, 1e-5f);
    EXPECT_NEAR(rect->m_anchorMax.y, 0.95f, 1e-5f);
    // The banner area takes no border.
    auto* bannerRect = banner->GetComponent<Engine::UIRect>();
    EXPECT_NEAR(bannerRect->m_anchorMin.y, 0.05f, 1e-5f);
    EXPECT_NEAR(bannerRect->m_anchorMax.y, 0.95f, 1e-5f);
    EXPECT_EQ(safe->m_currentSafeArea, (Engine::Rect { 0, 100, 1000, 1800 }));

    // The same safe area again changes nothing, even with another border.
    safe->m_borderPortrait = {};
    rect->m_anchorMin = { 0.5f, 0.5f };
    safe->ApplySafeArea(Engine::ScreenOrientation::Portrait);
    EXPECT_EQ(rect->m_anchorMin, (Vec2 { 0.5f, 0.5f }));

    // Landscape: its own border; a turn of the screen is followed.
    Engine::Screen::SetSafeArea({});
    Engine::Screen::SetSize(2000, 1000);
    Engine::Step();
    EXPECT_NEAR(rect->m_anchorMin.x, 0.3f, 1e-5f);
    EXPECT_NEAR(rect->m_anchorMax.y, 0.7f, 1e-5f);
    // Upside down and landscape-right have no border.
    safe->m_currentSafeArea = {};
    safe->ApplySafeArea(Engine::ScreenOrientation::LandscapeRight);
    EXPECT_EQ(rect->m_anchorMin, (Vec2 { 0, 0 }));
    EXPECT_EQ(rect->m_anchorMax, (Vec2 { 1, 1 }));

    // Border only: the banner covers the whole screen whatever the safe area.
    Engine::Screen::SetSafeArea({ 100, 0, 1800, 1000 });
    bannerArea->m_bUseBorderOnly = true;
    bannerArea->ApplySafeArea(Engine::ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(bannerRect->m_anchorMin, (Vec2 { 0, 0 }));
    EXPECT_EQ(bannerRect->m_anchorMax, (Vec2 { 1, 1 }));
}

TEST_F(LayoutHelpersTest, ScalersKeepTheReferenceAspect)
{
    struct Case
    {
        int width, height;
        Engine::Rect viewport;
    };
    const Case cases[] = {
        { 1280, 720, { 0, 0, 1, 1 } },
        { 1080, 2400, { 0, (1 - 0.253125f) / 2, 1, 0.253125f } }, // a tall phone: bars above and below
        { 2560, 720, { 0.25f, 0, 0.5f, 1 } },                     // twice as wide: bars left and right
    };
    Vireo::UIWorldSpaceCameraScaler scaler;
    for (const Case& c : cases)
    {
        Engine::Rect got = scaler.ComputeViewport(c.width, c.height);
        EXPECT_NEAR(got.x, c.viewport.x, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(got.y, c.viewport.y, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(got.width, c.viewport.width, 1e-5f) << c.width << "x" << c.height;
        EXPECT_NEAR(got.height, c.viewport.height, 1e-5f) << c.width << "x" << c.height;
    }

    // On a camera: set when created, followed when the screen changes, left alone otherwise.
    Engine::Screen::SetSize(1080, 2400);
    auto* cameraObject = SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    auto* onCamera = cameraObject->AddComponent<Vireo::UIWorldSpaceCameraScaler>();
    EXPECT_EQ(onCamera->uiCamera.Get(), camera);
    EXPECT_NEAR(camera->m_rect.height, 0.253125f, 1e-5f);
    EXPECT_EQ(onCamera->cachedWidth, 1080);
    camera->m_rect = { 0, 0, 1, 1 };
    Engine::Step();
    EXPECT_EQ(camera->m_rect, (Engine::Rect { 0, 0, 1, 1 })) << "an unchanged size does nothing";
    Engine::Screen::SetSize(2560, 720);
    Engine::Step();
    EXPECT_NEAR(camera->m_rect.x, 0.25f, 1e-5f);

    // A root canvas on that camera lays out and draws inside its viewport, clipped to it.
    Engine::UISystem ui(nullptr, nullptr);
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    canvas->GetComponent<Engine::Canvas>()->m_worldCamera = camera;
    auto* scalerOnCanvas = canvas->AddComponent<Engine::CanvasScaler>();
    scalerOnCanvas->m_referenceResolution = { 1280, 720 };
    auto* full = PlumeTest::MakeImage("Full", canvas, {}, { 0, 0 });
    full->GetRect()->StretchToParent();
    const Engine::DrawList& list = ui.BuildDrawList();
    ASSERT_EQ(list.GetQuads().size(), 1u);
    auto corners = full->GetRect()->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 640, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1920, 1e-3f);
    EXPECT_NEAR(corners[2].y, 720, 1e-3f);
    EXPECT_NEAR(canvas->GetComponent<Engine::Canvas>()->GetScaleFactor(), 1.0f, 1e-5f);
    EXPECT_EQ(ui.Raycast({ 100, 360 }), nullptr) << "outside the viewport nothing is hit";
    EXPECT_EQ(ui.Raycast({ 1000, 360 }), full);

    // The wide-screen scaler: a screen wider than 16:9 matches the height; a portrait one changes nothing.
    for (auto [width, height, match] : { std::tuple { 2560, 720, 1.0f }, std::tuple { 720, 1280, 0.25f } })
    {
        Engine::Screen::SetSize(width, height);
        auto* holder = SceneObject::Create("Wide");
        auto* uiScaler = holder->AddComponent<Engine::CanvasScaler>();
        uiScaler->m_matchWidthOrHeight = 0.25f;
        holder->AddComponent<Orvid::UIWideScreenScaler>()->m_arrCanvasScaler = { uiScaler };
        Engine::Step();
        EXPECT_EQ(uiScaler->m_matchWidthOrHeight, match) << width << "x" << height;
    }
}

TEST_F(LayoutHelpersTest, ButtonColoursAndReturnKeySubmit)
{
    auto* object = PlumeTest::MakeRect("Button", nullptr, {}, { 10, 10 });
    object->AddComponent<Engine::UIImage>();
    auto* button = object->AddComponent<Engine::Button>();
    Engine::Color c { 0.2f, 0.4f, 0.6f, 1 };
    ButtonEx::SetColor(button, c);
    EXPECT_EQ(button->m_normalColor, c);
    EXPECT_EQ(button->m_pressedColor, c);
    EXPECT_EQ(button->m_highlightedColor, c);
    EXPECT_EQ(button->m_disabledColor, c);
    ButtonEx::SetColor(nullptr, c); // nothing happens

    // Keys arrive in the frame's event stage, as the platform's do.
    Engine::UISystem ui(nullptr, nullptr);
    std::function<void()> key;
    ui.SetEventSource([&] {
        if (key)
            std::exchange(key, nullptr)();
    });
    auto* fieldObject = PlumeTest::MakeRect("Field", nullptr, {}, { 10, 10 });
    auto* field = fieldObject->AddComponent<Engine::TextField>();
    std::vector<std::string> submitted;
    int others = 0;
    field->AddEndEditListener([&](const std::string&) { ++others; });
    InputFiendEx::AddListnerOnEnter(field, [&](const std::string& text) { submitted.push_back(text); });
    EXPECT_EQ(field->GetEndEditListenerCount(), 1u) << "the other listeners went";

    // Ended with Return: submitted.
    field->ActivateInputField();
    Engine::TouchKeyboard::InjectText("hello");
    key = [] { Engine::TouchKeyboard::InjectReturn(); };
    Engine::Step();
    // Ended another way (confirmed without Return, dismissed): nothing.
    field->ActivateInputField();
    Engine::TouchKeyboard::InjectText(" there");
    key = [] { Engine::TouchKeyboard::InjectConfirm(); };
    Engine::Step();
    field->ActivateInputField();
    key = [] { Engine::TouchKeyboard::InjectCancel(); };
    Engine::Step();
    EXPECT_EQ(submitted, (std::vector<std::string> { "hello" }));
    EXPECT_EQ(others, 0);

    // Keeping the other listeners: both hear the Return.
    field->AddEndEditListener([&](const std::string&) { ++others; });
    InputFiendEx::AddListnerOnEnter(field, [&](const std::string& text) { submitted.push_back("again " + text); }, false);
    EXPECT_EQ(field->GetEndEditListenerCount(), 3u);
    field->ActivateInputField();
    Engine::TouchKeyboard::InjectReturn(); // between frames: counts for the next one
    Engine::Step();
    EXPECT_EQ(others, 1);
    ASSERT_EQ(submitted.size(), 3u);
    EXPECT_EQ(submitted[2], "again hello there");
}
