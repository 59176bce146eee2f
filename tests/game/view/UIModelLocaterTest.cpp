/*
 * Checks dragging objects over the character: picking one near the finger, moving it in canvas
 * units, and saving or removing it on the drop. The fixture builds the locater and its remove area
 * while Start sets up the scene, and Drag then sends it the pointer events in the engine's order.
 * HomeStateLink decides whether objects may move and whether changes are saved. Saves are
 * recognised by comparing the record of slot 0 before and after an action.
 */
#include "game/view/UIModelLocater.h"

#include "tests/game/view/ViewFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace PlumeTest;
using Plume::HomeStateLink;
using Plume::UIModelLocater;
using REMOVE = UIModelLocater::REMOVE_CHECKING;

class UIModelLocaterTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The state is static and shared between tests, so it is set here and reset again in
        // TearDown.
        HomeStateLink::state = HomeStateLink::STATE::HOME;
        m_builder.Part("_def_body", "", 0).Part("object", "", 8);
        // 40 x 40 canvas units; the rectangle overlap test below depends on this size.
        ModelSpec multi { .multi = true, .relocatable = true, .size = { 40, 40 } };
        AddImage(AddModel(1700, "a", "object", multi), "picture");
        AddModel(1701, "b", "object", multi);
        AddModel(1702, "fixed", "object", { .size = { 40, 40 } });
        // The fixture calls this with the canvas while Start builds the scene, so m_locater is
        // null until then. "Character" must already be on the canvas when the lambda looks it up.
        m_configureScene = [this](Engine::SceneObject& canvas) {
            auto* area = Engine::SceneObject::Create("RemoveArea", &canvas);
            auto* rect = area->AddComponent<Engine::UIRect>();
            // Lower-left corner at the pivot: screen (300, 100) to (420, 220) on 720 x 1280.
            rect->m_anchorMin = rect->m_anchorMax = { 0, 0 };
            rect->m_pivot = { 0, 0 };
            rect->m_anchoredPosition = { 300, 100 };
            rect->m_sizeDelta = { 120, 120 };
            auto* object = Engine::SceneObject::Create("Locater", &canvas);
            // The locater covers the whole canvas.
            object->AddComponent<Engine::UIRect>()->StretchToParent();
            m_locater = object->AddComponent<UIModelLocater>();
            m_locater->m_rtRemoveArea = rect;
            m_locater->m_characterView = canvas.Find("Character")->GetComponent<Plume::CharacterView>();
        };
    }
    void TearDown() override
    {
        HomeStateLink::state = HomeStateLink::STATE::HOME;
        // The handlers are static too and would outlive the locater that registered them, so they
        // are dropped before the next test.
        HomeStateLink::onChangedState = {};
        ViewFixture::TearDown();
    }

    /// A drag as the engine delivers it: begin at `from`, moves by `steps`, then the drop.
    void Drag(Engine::Vec2 from, const std::vector<Engine::Vec2>& steps, bool drop = true)
    {
        Engine::PointerEventData data;
        data.pressPosition = data.position = from;
        m_locater->OnBeginDrag(data);
        for (Engine::Vec2 step : steps)
        {
            data.delta = step;
            data.position = data.position + step;
            m_locater->OnDrag(data);
        }
        if (drop)
            m_locater->OnEndDrag(data);
    }
    bool AreaShown() const { return m_locater->m_rtRemoveArea->GetSceneObject()->IsActiveSelf(); }
    std::vector<std::string> ObjectShown() const { return Shown("object"); }

    UIModelLocater* m_locater { nullptr };
};

TEST_F(UIModelLocaterTest, PixelsAndCanvasUnitsOnAScreenOfAnotherSize)
{
    Start(true, 1080, 1920);
    // 1080 / 720 = 1.5 pixels per canvas unit, so (30, -60) pixels are (20, -40) units.
    // GetScreenPosition is the way back and is given the canvas size.
    EXPECT_EQ((Engine::Vec2 { 20, -40 }), m_locater->GetCanvasPosition({ 30, -60 }));
    EXPECT_EQ((Engine::Vec2 { 30, -60 }), UIModelLocater::GetScreenPosition({ 20, -40 }, { 720, 1280 }));
    Equip("a", { 0, 0 });
    // Starts on the screen's centre, where "a" lies, and checks that a real drag applies the same
    // conversion.
    Drag({ 540, 960 }, { { 30, -60 } }, false);
    EXPECT_EQ((Engine::Vec2 { 20, -40 }), ViewOf("object")->objectPart()->position());
}

TEST_F(UIModelLocaterTest, TheThreeRemoveTests)
{
    Start(true, 1440, 2560);
    Equip("a", { 0, 0 });
    // Hands the locater its selected object directly, so CheckRemove can be tested without a drag.
    m_locater->OnLoadObjectPart(ViewOf("object"));
    Plume::ObjectPart* a = ViewOf("object")->objectPart();
    auto centreAt = [&](Engine::Vec2 pixels) {
        // The object's centre in pixels is the screen centre plus twice its canvas position.
        a->ApplyPosition({ (pixels.x - 720) / 2, (pixels.y - 1280) / 2 });
        // Guards the conversion: with two pixels per unit, a wrong centre would make the cases
        // below test other points than they name.
        ASSERT_EQ(pixels, a->centerPosition());
    };
    // On 1440 x 2560 the area spans pixels (600, 200) to (840, 440).
    struct Case
    {
        REMOVE mode;
        Engine::Vec2 centre;
        bool over;
    };
    // The distance is measured from the area's lower-left corner (600, 200), where its pivot is:
    // 619 is 19 pixels away and counts, 620 is 20 away and does not. For the overlap, 40 units are
    // 80 pixels: 521 + 80 = 601 passes the edge at 600, while 520 + 80 = 600 ends on it.
    const Case cases[] = {
        { REMOVE::CONTAINS_POINT, { 600, 200 }, true },   // the lower-left corner counts
        { REMOVE::CONTAINS_POINT, { 839, 439 }, true },
        { REMOVE::CONTAINS_POINT, { 840, 300 }, false },  // the right edge does not
        { REMOVE::CONTAINS_POINT, { 700, 440 }, false },  // nor the upper
        { REMOVE::DISTANCE, { 619, 200 }, true },          // radius 10 x 1440 / 720 = 20 pixels
        { REMOVE::DISTANCE, { 620, 200 }, false },
        // Both rectangles have their lower-left corner at their node's position (the object's
        // pivot is its middle): an 80-pixel-wide object from x = 521 reaches into the area...
        { REMOVE::OVERLAP_RECT, { 600 - 79, 200 }, true },
        { REMOVE::OVERLAP_RECT, { 600 - 80, 200 }, false }, // ...from 520 it only touches it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int(c.mode) << " at " << c.centre.x << ", " << c.centre.y);
        m_locater->m_eRemoveChecking = c.mode;
        centreAt(c.centre);
        EXPECT_EQ(c.over, m_locater->CheckRemove());
    }
    // Without a remove area nothing can be over it, and a null rectangle overlaps nothing.
    m_locater->m_rtRemoveArea.Reset();
    EXPECT_FALSE(m_locater->CheckRemove());
    EXPECT_FALSE(UIModelLocater::IsOverlap(nullptr, a->centerTransform()));
}

TEST_F(UIModelLocaterTest, TheHomeStateDecidesWhetherObjectsMove)
{
    Start();
    Equip("a", { 0, 0 });
    // Setting the state also notifies the locater, which updates its two flags at once.
    HomeStateLink::Set(HomeStateLink::STATE::SHOP);
    EXPECT_FALSE(m_locater->m_isMovable);
    EXPECT_FALSE(m_locater->m_isSaveOnDrop);
    Drag({ 360, 640 }, { { 50, 0 } });
    EXPECT_EQ((Engine::Vec2 { 0, 0 }), ViewOf("object")->objectPart()->position()) << "no drag in the shop";
    EXPECT_FALSE(AreaShown());

    HomeStateLink::Set(HomeStateLink::STATE::HOME);
    EXPECT_TRUE(m_locater->m_isMovable);
    EXPECT_TRUE(m_locater->m_isSaveOnDrop);
    Drag({ 360, 640 }, { { 50, 0 } }, false);
    EXPECT_TRUE(AreaShown()) << "the remove area shows while moving";
    EXPECT_EQ((Engine::Vec2 { 50, 0 }), ViewOf("object")->objectPart()->position());

    // A state the rule does not name stops moving but keeps the save choice.
    m_locater->OnChangedUIState(static_cast<HomeStateLink::STATE>(7));
    EXPECT_FALSE(m_locater->m_isMovable);
    EXPECT_TRUE(m_locater->m_isSaveOnDrop);
}

TEST_F(UIModelLocaterTest, ADropSavesOnceOrRemovesOnlyTheDraggedObject)
{
    Start();
    Equip("a", { -100, 0 });
    Equip("b", { 100, 0 });
    auto before = Plume::UserManager::LoadCharacterSlot(0);
    // "a" is centred at 360 - 100 = 260, right under the finger. "b" is 200 pixels away, beyond
    // the selection radius of 100.
    Drag({ 260, 640 }, { { 10, 0 } }); // picks "a", moves it, drops outside the area
    auto saved = Plume::UserManager::LoadCharacterSlot(0);
    ASSERT_NE(before, saved);
    EXPECT_EQ((std::vector<std::string> { "a", "b" }), ObjectShown()) << "the dragged object came to the front";
    EXPECT_FALSE(AreaShown());
    EXPECT_EQ(2u, saved->modelPositions().size());

    // Into the area (centre to (360, 160)) and out again: fully drawn.
    Drag({ 270, 640 }, { { 90, -480 } }, false);
    EXPECT_TRUE(m_locater->CheckRemove());
    // Reads the object that is current at the time of the call, which is "a" for as long as it is
    // being dragged.
    auto alpha = [&] {
        return ViewOf("object")->objectPart()->GetSceneObject()->Find("picture")->GetComponent<Engine::UIImage>()->m_color.a;
    };
    EXPECT_FLOAT_EQ(0.5f, alpha()) << "it fades over the remove area";
    // Fresh event data with just a delta: the drag continues from the object's own position. +400
    // takes the centre from y = 160 to 560, outside the area, and -400 brings it back.
    Engine::PointerEventData data;
    data.delta = { 0, 400 };
    m_locater->OnDrag(data);
    EXPECT_FALSE(m_locater->CheckRemove());
    EXPECT_FLOAT_EQ(1.0f, alpha()) << "and recovers when it leaves";
    data.delta = { 0, -400 };
    m_locater->OnDrag(data);
    m_locater->OnDrop(data); // dropped over the area: only "a" goes, "b" is current again
    EXPECT_EQ((std::vector<std::string> { "b" }), ObjectShown());
    EXPECT_EQ(1u, LiveObjects("object"));
    auto removed = Plume::UserManager::LoadCharacterSlot(0);
    // The removal has to reach the saved record as well: 1700 is gone and 1701 is still there.
    const auto& ids = removed->equippedModelList();
    EXPECT_EQ(ids.end(), std::find(ids.begin(), ids.end(), 1700));
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), 1701));
}

TEST_F(UIModelLocaterTest, FarFromEveryObjectOrOverAFixedOneNothingMoves)
{
    Start();
    Equip("a", { 0, 0 });
    // Selects "a" first, so that the null checked below shows a selection being cleared and not
    // one that was never made.
    m_locater->OnLoadObjectPart(ViewOf("object"));
    // (20, 20) is several hundred pixels from the object at (360, 640), so nothing is within reach
    // and the drag never begins to move anything.
    Drag({ 20, 20 }, { { 10, 10 } }, false);
    EXPECT_EQ(nullptr, m_locater->m_selectedPartObject.Get()) << "the selection is cleared";
    EXPECT_FALSE(m_locater->m_isMoving);
    EXPECT_FALSE(AreaShown());

    Equip("fixed", { 0, 0 }); // not relocatable: it is never chosen, "a" is
    Drag({ 360, 640 }, { { 10, 0 } }, false);
    // "fixed" was current and "a" waited under it at the same place. Picking "a" brings it to the
    // front.
    EXPECT_EQ("a", ViewOf("object")->modelData()->guid());
}

TEST_F(UIModelLocaterTest, AMessageEditedOnTheShopsPreviewIsNotSaved)
{
    m_builder.Part("message", "", 9);
    AddModel(1800, "bubble", "message", { .relocatable = true, .message = true });
    Start();
    // A press and a click without movement count as a tap and open the keyboard. The text and the
    // confirmation take effect with the next frame, so the caller has to step one.
    auto edit = [](Plume::ObjectPart* bubble, const std::string& typed) {
        Engine::PointerEventData data;
        bubble->OnPointerDown(data);
        bubble->OnPointerClick(data);
        ASSERT_NE(nullptr, Engine::TouchKeyboard::GetActive());
        Engine::TouchKeyboard::InjectText(typed);
        Engine::TouchKeyboard::InjectConfirm();
    };
    // The shop tries a model the player has not bought on the character, who then edits its bubble.
    HomeStateLink::Set(HomeStateLink::STATE::SHOP);
    auto before = Plume::UserManager::LoadCharacterSlot(0);
    Equip("bubble", { 0, 0 }, "try me");
    Plume::ObjectPart* bubble = ViewOf("message")->objectPart();
    edit(bubble, "!");
    StepFrames(1);
    EXPECT_EQ("try me!", bubble->message());
    EXPECT_FALSE(bubble->isEditingMessage());
    EXPECT_EQ(before, Plume::UserManager::LoadCharacterSlot(0)) << "the preview stand's edit is not saved";

    // At home the same edit is the player's and is saved.
    HomeStateLink::Set(HomeStateLink::STATE::HOME);
    // The same bubble is edited again, so the "?" is added to the text left by the shop edit: "try
    // me!" becomes "try me!?".
    edit(bubble, "?");
    StepFrames(1);
    auto after = Plume::UserManager::LoadCharacterSlot(0);
    ASSERT_NE(before, after);
    const auto& messages = after->modelMessages();
    EXPECT_NE(messages.end(), std::find_if(messages.begin(), messages.end(),
                                           [](const auto& message) { return std::string(message) == "try me!?"; }));
}

} // namespace
