/*
 * Checks which objects receive pointer events, and in what order, for taps, drags, buttons and
 * toggles. Small handler components append "tag.event" strings to one shared log; a test injects
 * pointer input, steps a frame so it is dispatched, then takes the log and compares it. Positions
 * given to the widgets are offsets from the canvas centre, while pointer positions are screen
 * pixels with that centre at (100, 50), so an image at offset 20 is hit around x 120.
 */
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using Engine::PointerEventData;
using Engine::Vec2;

// Shared by all handler components, which have no link to the fixture. SetUp empties it, so a test
// does not see events from the one before.
std::vector<std::string> s_events;

// Records every kind of pointer event it receives.
class Recorder : public Engine::Component,
                 public Engine::PointerDownHandler,
                 public Engine::PointerUpHandler,
                 public Engine::PointerClickHandler,
                 public Engine::PointerEnterHandler,
                 public Engine::PointerExitHandler,
                 public Engine::BeginDragHandler,
                 public Engine::DragHandler,
                 public Engine::EndDragHandler,
                 public Engine::DropHandler
{
public:
    std::string m_tag;
    void OnPointerDown(PointerEventData&) override { s_events.push_back(m_tag + ".down"); }
    void OnPointerUp(PointerEventData&) override { s_events.push_back(m_tag + ".up"); }
    void OnPointerClick(PointerEventData&) override { s_events.push_back(m_tag + ".click"); }
    void OnPointerEnter(PointerEventData&) override { s_events.push_back(m_tag + ".enter"); }
    void OnPointerExit(PointerEventData&) override { s_events.push_back(m_tag + ".exit"); }
    void OnBeginDrag(PointerEventData&) override { s_events.push_back(m_tag + ".begindrag"); }
    void OnDrag(PointerEventData&) override { s_events.push_back(m_tag + ".drag"); }
    void OnEndDrag(PointerEventData&) override { s_events.push_back(m_tag + ".enddrag"); }
    void OnDrop(PointerEventData&) override { s_events.push_back(m_tag + ".drop"); }
};

// Only clicks.
class ClickOnly : public Engine::Component, public Engine::PointerClickHandler
{
public:
    std::string m_tag;
    void OnPointerClick(PointerEventData&) override { s_events.push_back(m_tag + ".click"); }
};

// Only drops.
class DropOnly : public Engine::Component, public Engine::DropHandler
{
public:
    std::string m_tag;
    void OnDrop(PointerEventData&) override { s_events.push_back(m_tag + ".drop"); }
};

// Adds a handler component and names it for the log. T must have an m_tag member, as the three
// handler types above do.
template <typename T>
T* Attach(Engine::SceneObject* object, const std::string& tag)
{
    auto* component = object->AddComponent<T>();
    component->m_tag = tag;
    return component;
}

class PointerEventsTest : public PlumeTest::UiFixture
{
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        s_events.clear();
        ui = std::make_unique<Engine::UISystem>(nullptr, nullptr);
    }
    void TearDown() override
    {
        ui.reset();
        UiFixture::TearDown();
    }
    // Hands over the log and empties it, so each expectation covers only what happened since the
    // previous call.
    std::vector<std::string> Take()
    {
        auto events = s_events;
        s_events.clear();
        return events;
    }
    // Both halves of the tap are queued before the single step, so press, release and click are
    // all dispatched in one frame.
    void Tap(Vec2 at)
    {
        ui->GetPointer().InjectDown(at, true);
        ui->GetPointer().InjectUp(at, true);
        Engine::Step();
    }
    std::unique_ptr<Engine::UISystem> ui;
};

TEST_F(PointerEventsTest, ATapReachesTheTopmostRaycastTargetOnly)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* below = PlumeTest::MakeImage("Below", canvas, { 0, 0 }, { 100, 60 });
    // Covers x 100 to 140, while the lower image covers 50 to 150. A tap at x 120 is therefore
    // over both, and one at x 60 over the lower one alone.
    auto* above = PlumeTest::MakeImage("Above", canvas, { 20, 0 }, { 40, 40 });
    Attach<Recorder>(below->GetSceneObject(), "below");
    Attach<Recorder>(above->GetSceneObject(), "above");

    Tap({ 120, 50 });
    // The exit comes although the pointer has not moved: releasing ends the hover too. The lower
    // image logs nothing, although it lies under the same point.
    EXPECT_EQ(Take(), (std::vector<std::string> { "above.enter", "above.down", "above.up", "above.click",
                                                  "above.exit" }));
    Tap({ 60, 50 }); // outside the upper one
    EXPECT_EQ(Take(), (std::vector<std::string> { "below.enter", "below.down", "below.up", "below.click",
                                                  "below.exit" }));

    // A graphic that is no raycast target lets the tap through to what is under it.
    above->m_raycastTarget = false;
    Tap({ 120, 50 });
    // Index 0 is the enter event and index 1 the press. at() throws if too few events arrived,
    // which fails the test instead of reading past the end.
    EXPECT_EQ(Take().at(1), "below.down");
    // Later siblings are on top, so moving the lower one last puts it above.
    above->m_raycastTarget = true;
    below->GetSceneObject()->SetAsLastSibling();
    Tap({ 120, 50 });
    EXPECT_EQ(Take().at(1), "below.down");
}

TEST_F(PointerEventsTest, EventsGoToTheNearestAncestorThatHandlesThem)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* card = PlumeTest::MakeImage("Card", canvas, { 0, 0 }, { 100, 60 });
    auto* icon = PlumeTest::MakeImage("Icon", card->GetSceneObject(), { 0, 0 }, { 20, 20 });
    Attach<ClickOnly>(card->GetSceneObject(), "card");
    // The icon is the object hit and does have a handler, but only for drops. The search goes by
    // kind of event, so the click passes on up to the card.
    Attach<DropOnly>(icon->GetSceneObject(), "icon");
    Tap({ 100, 50 });
    EXPECT_EQ(Take(), (std::vector<std::string> { "card.click" }));

    // No hit-tester on the canvas: nothing there receives pointer events.
    canvas->GetComponent<Engine::PointerHitTester>()->SetEnabled(false);
    Tap({ 100, 50 });
    EXPECT_TRUE(Take().empty());
    // Inactive objects are neither drawn nor hit.
    canvas->GetComponent<Engine::PointerHitTester>()->SetEnabled(true);
    // The hit-tester is on again by now, so the empty log can only come from the card being
    // inactive.
    card->GetSceneObject()->SetActive(false);
    Tap({ 100, 50 });
    EXPECT_TRUE(Take().empty());
}

TEST_F(PointerEventsTest, ClippedAndNonBlockingElementsTakeNoTaps)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* under = PlumeTest::MakeImage("Under", canvas, { 0, 0 }, { 200, 100 });
    Attach<ClickOnly>(under->GetSceneObject(), "under");
    // A masked viewport of 40 × 40 at the centre; its row reaches far beyond it.
    auto* viewport = PlumeTest::MakeRect("Viewport", canvas, { 0, 0 }, { 40, 40 });
    viewport->AddComponent<Engine::Mask>();
    // The row spans x 10 to 190 but the mask shows only 80 to 120, so x 170 is on the row and
    // outside the visible part.
    auto* row = PlumeTest::MakeImage("Row", viewport, { 0, 0 }, { 180, 20 });
    Attach<ClickOnly>(row->GetSceneObject(), "row");
    Tap({ 100, 50 });
    Tap({ 170, 50 }); // on the row, but where the mask hides it
    EXPECT_EQ(Take(), (std::vector<std::string> { "row.click", "under.click" }));

    // A group that does not block raycasts lets taps through to what is below it.
    viewport->AddComponent<Engine::CanvasGroup>()->m_blocksRaycasts = false;
    // The same spot hit the row a moment ago. The group sits on the viewport, so its setting
    // reaches the row as a child.
    Tap({ 100, 50 });
    EXPECT_EQ(Take(), (std::vector<std::string> { "under.click" }));
}

TEST_F(PointerEventsTest, DragStartsPastTheThresholdAndEndsWithDropAndEndDrag)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    // The item covers x 20 to 60 and the bin 140 to 180, so the press at 40 is in the middle of
    // the item and the release at 160 in the middle of the bin.
    auto* item = PlumeTest::MakeImage("Item", canvas, { -60, 0 }, { 40, 40 });
    auto* bin = PlumeTest::MakeImage("Bin", canvas, { 60, 0 }, { 40, 40 });
    Attach<Recorder>(item->GetSceneObject(), "item");
    Attach<DropOnly>(bin->GetSceneObject(), "bin");
    auto& pointer = ui->GetPointer();

    pointer.InjectDown({ 40, 50 }, true);
    pointer.InjectMove({ 49, 50 }, true); // 9 pixels: still a press
    Engine::Step();
    EXPECT_EQ(Take(), (std::vector<std::string> { "item.enter", "item.down" }));
    // The distance is measured from the press at x 40, not from the previous move, which was only
    // one pixel away.
    pointer.InjectMove({ 50, 50 }, true); // 10 pixels: the drag begins
    pointer.InjectMove({ 160, 50 }, true);
    pointer.InjectUp({ 160, 50 }, true);
    Engine::Step();
    // The move to 50 gives both begindrag and the first drag. The move to 160 leaves the item, so
    // exit comes before the second drag. On release, up comes first, then the drop on what lies
    // under the pointer, and enddrag last. There is no click, as the release is not over the item.
    EXPECT_EQ(Take(), (std::vector<std::string> { "item.begindrag", "item.drag", "item.exit", "item.drag", "item.up",
                                                  "bin.drop", "item.enddrag" }));
}

TEST_F(PointerEventsTest, ClickFollowsADragOfThePressedObjectOnly)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* list = PlumeTest::MakeImage("List", canvas, { 0, 0 }, { 200, 100 });
    auto* cell = PlumeTest::MakeImage("Cell", list->GetSceneObject(), { 0, 0 }, { 60, 60 });
    Attach<Recorder>(list->GetSceneObject(), "list"); // handles the drags
    // The cell handles clicks only, so a drag that starts on it goes to its parent, the list.
    Attach<ClickOnly>(cell->GetSceneObject(), "cell");
    auto& pointer = ui->GetPointer();

    // Dragging the list (not the pressed cell) releases the press: no click on the cell.
    pointer.InjectDown({ 100, 50 }, true);
    pointer.InjectMove({ 100, 70 }, true);
    pointer.InjectUp({ 100, 70 }, true);
    Engine::Step();
    auto events = Take();
    // The cell covers y 20 to 80, so the release at y 70 is still over it: the click is missing
    // because of the list's drag, not because the pointer left.
    EXPECT_EQ(std::count(events.begin(), events.end(), "cell.click"), 0);
    EXPECT_EQ(std::count(events.begin(), events.end(), "list.enddrag"), 1);

    // An object that handles both is clicked after its own drag, when released over it.
    Attach<Recorder>(cell->GetSceneObject(), "cellrec");
    // The same gesture as before. The cell now handles drags itself, so pressed and dragged object
    // are one and the press survives the drag.
    pointer.InjectDown({ 100, 50 }, true);
    pointer.InjectMove({ 100, 70 }, true);
    pointer.InjectUp({ 100, 70 }, true);
    Engine::Step();
    events = Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "cellrec.begindrag"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "cellrec.click"), 1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "cell.click"), 1); // same object: all its handlers
}

TEST_F(PointerEventsTest, AHandlerDestroyingItsObjectEndsTheGestureSafely)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* item = PlumeTest::MakeImage("Item", canvas, { 0, 0 }, { 40, 40 });
    Attach<Recorder>(item->GetSceneObject(), "item");
    auto& pointer = ui->GetPointer();
    pointer.InjectDown({ 100, 50 }, true);
    Engine::Step();
    // The object goes away between frames, while the press on it is still held.
    Engine::Destroy(item->GetSceneObject());
    pointer.InjectMove({ 130, 50 }, true);
    pointer.InjectUp({ 130, 50 }, true);
    Engine::Step();
    // The move and release add no events for the destroyed item, neither drag nor up nor exit, yet
    // the pointer itself must still end up released.
    EXPECT_EQ(Take(), (std::vector<std::string> { "item.enter", "item.down" }));
    EXPECT_FALSE(pointer.IsPressed());
}

TEST_F(PointerEventsTest, ButtonsTintAndRaiseListenersInOrder)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* image = PlumeTest::MakeImage("Button", canvas, { 0, 0 }, { 80, 40 });
    auto* button = image->GetSceneObject()->AddComponent<Engine::Button>();
    std::vector<int> order;
    button->m_onClick.AddListener([&] { order.push_back(1); });
    button->m_onClick.AddListener([&] { order.push_back(2); });
    Engine::Step();
    EXPECT_EQ(image->m_tint, button->m_normalColor);

    // Press and release get a frame each here; Tap would do both in one step and the pressed tint
    // could not be observed.
    ui->GetPointer().InjectDown({ 100, 50 });
    Engine::Step();
    EXPECT_EQ(image->m_tint, button->m_pressedColor);
    ui->GetPointer().InjectUp({ 100, 50 });
    Engine::Step();
    // The click is raised on release, and listeners run in the order they were added.
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    EXPECT_EQ(image->m_tint, button->m_normalColor);

    button->m_interactable = false;
    Tap({ 100, 50 });
    // Still the two entries from the first click: a button that is not interactable swallows the
    // tap and takes its disabled tint.
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(image->m_tint, button->m_disabledColor);
}

TEST_F(PointerEventsTest, AToggleGroupKeepsOneOn)
{
    auto* canvas = PlumeTest::MakeCanvas("Canvas");
    auto* group = canvas->AddComponent<Engine::ToggleGroup>();
    std::vector<Engine::Toggle*> toggles;
    std::vector<std::string> heard;
    for (int i = 0; i < 3; ++i)
    {
        const char* names[] = { "T0", "T1", "T2" };
        // Centres land at screen x 40, 100 and 160. The float literal keeps the sum a float, since
        // braces do not accept a narrowing from int.
        auto* image = PlumeTest::MakeImage(names[i], canvas, { -60.0f + 60 * i, 0 }, { 40, 40 });
        auto* toggle = image->GetSceneObject()->AddComponent<Engine::Toggle>();
        // Set directly and before the listener is added, so the starting state leaves no entry in
        // the log.
        toggle->m_isOn = i == 0;
        toggle->m_group = group;
        // The index is captured by value because the listener outlives the loop variable; the log
        // is captured by reference and lives as long as the test.
        toggle->AddListener([&heard, i](bool on) {
            std::string entry = std::to_string(i);
            entry += on ? "on" : "off";
            heard.push_back(entry);
        });
        toggles.push_back(toggle);
    }
    Engine::Step();
    Tap({ 160, 50 }); // the third
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_EQ(heard, (std::vector<std::string> { "0off", "2on" })); // the group switches the old one off first
    heard.clear();
    Tap({ 160, 50 }); // tapping the one that is on keeps it on
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(group->GetActiveToggles().size(), 1u);

    group->m_allowSwitchOff = true;
    // With switching off allowed, the same tap that was ignored above now turns the last toggle
    // off and leaves the group with none on.
    Tap({ 160, 50 });
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(heard, (std::vector<std::string> { "2off" }));
    // Turning one on from code switches the others off too; without notify nobody hears it.
    toggles[1]->SetIsOn(true);
    // Only the toggle being set stays silent. The one the group switches off in turn still tells
    // its listeners, hence "1off" in the log but no "0on".
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_EQ(heard, (std::vector<std::string> { "2off", "1on", "1off" }));
}

} // namespace
