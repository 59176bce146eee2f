/*
 * Checks what one model object does with its images: dye, skin tint, fading, sorting order, its
 * form as a list icon, and editing the text of a message bubble. Tests prepare a template through
 * AddModel and AddImage, call Start, and then look at the instance that Equip or Instantiate made
 * from it. Changes to a template therefore have to come before the instance is created. The
 * editing tests add a simulated touch keyboard, whose input reaches the bubble when frames are
 * stepped.
 */
#include "game/view/ObjectPart.h"

#include "game/view/ObjectPartSprite.h"
#include "platform/assets/AssetRegistry.h"
#include "tests/game/view/ViewFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace PlumeTest;
using Plume::ObjectPart;
using Plume::ObjectPartSprite;

class ObjectPartTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // This single skin supplies the colour that images marked as skin are expected to show in
        // the dye test.
        m_builder.Part("_def_body", "", 0).Part("top", "", 4).Part("message", "", 9).Skin("s", { 0.6f, 0.4f, 0.3f, 1 });
        // Two empty sprites that are told apart by pointer: m_initial is what an image starts
        // with, m_pattern is what a dye set brings.
        m_pattern = std::make_shared<Engine::Sprite>();
        m_initial = std::make_shared<Engine::Sprite>();
    }

    /// A dyeable model: three dye sets, images for skin, dye (with a custom entry for "dye1"),
    /// fixed and plain line work.
    ObjectPart* AddDyeable(int defaultDye)
    {
        // Three sets, so indices 0 to 2 are valid. The changes below are made to the template, and
        // the function has to be called before Start.
        ObjectPart* part = AddModel(1300, "dress", "top", {}, 3);
        part->m_iDefaultDyeIndex = defaultDye;
        part->m_listDyeData[0].m_color = { 1, 0, 0, 1 };
        part->m_listDyeData[1].m_color = { 0, 1, 0, 1 };
        part->m_listDyeData[2].m_color = { 0, 0, 1, 1 };
        AddImage(part, "skin")->m_isSkin = true;
        ObjectPartSprite* dyed = AddImage(part, "dyed");
        // For the set "dye1" this image uses its own grey instead of the set's green. The entry
        // names no sprite.
        dyed->m_customDyeData.push_back({ "dye1", { 0.5f, 0.5f, 0.5f, 1 }, "" });
        dyed->GetComponent<Engine::UIImage>()->m_sprite = m_initial;
        ObjectPartSprite* fixed = AddImage(part, "fixed", { 0.9f, 0.8f, 0.1f, 1 });
        fixed->m_isFixedDye = true;
        fixed->GetComponent<Engine::UIImage>()->m_sprite = m_initial;
        return part;
    }

    // Looks the image up by the name given to AddImage and returns null if the object has no such
    // node.
    Engine::UIImage* Image(ObjectPart* object, const std::string& name)
    {
        Engine::SceneObject* node = object->GetSceneObject()->Find(name);
        return node ? node->GetComponent<Engine::UIImage>() : nullptr;
    }

    // Returns the current object, not one waiting on the stack. The part view must exist already,
    // so something has to be equipped on that part first.
    ObjectPart* Shown(const std::string& asset) { return ViewOf(asset)->objectPart(); }

    std::shared_ptr<Engine::Sprite> m_pattern;
    std::shared_ptr<Engine::Sprite> m_initial;
};

TEST_F(ObjectPartTest, DyeIndicesOutsideTheSetsChangeNothing)
{
    AddDyeable(-1);
    AddModel(1301, "dress2", "top", {}, 3)->m_iDefaultDyeIndex = 2;
    AddModel(1800, "multi", "message", { .multi = true }, 2);
    Start();
    Equip("dress");
    ObjectPart* dress = Shown("top");
    struct Case
    {
        int index;
        int expected;
    };
    // The cases run on one object and build on each other. With no dye yet, -1 and 3 leave it at
    // -1; 1 is accepted; after that 3 is out of range and -1 finds no default to go to, so both
    // leave 1.
    for (const Case& c : { Case { -1, -1 }, Case { 3, -1 }, Case { 1, 1 }, Case { 3, 1 }, Case { -1, 1 } })
    {
        dress->ApplyDye(c.index);
        EXPECT_EQ(c.expected, dress->dyeIndex()) << "ApplyDye(" << c.index << ")";
    }
    Equip("dress2");
    Shown("top")->ApplyDye(-1);
    EXPECT_EQ(2, Shown("top")->dyeIndex()) << "a negative index means the template's default";
    Equip("multi");
    // "multi" has two dye sets and still offers no dyeing because it is multi-deployable; "dress2"
    // with its three sets does.
    EXPECT_FALSE(Shown("message")->isDyeAvailable());
    EXPECT_TRUE(Shown("top")->isDyeAvailable());
}

TEST_F(ObjectPartTest, DyeSetsCustomEntriesFixedImagesAndSkin)
{
    ObjectPart* part = AddDyeable(-1);
    // Set 2 is the one set that names a sprite. It is given by name and resolved through the asset
    // registry.
    part->m_listDyeData[2].m_sprite = "pattern";
    Start();
    // Answers for "pattern" and gives null for other names. It has to be registered before set 2
    // is applied.
    Engine::GetAssets().SetLoader<Engine::Sprite>("Engine.Sprite", [this](Engine::AssetLoadContext& context) {
        return context.GetName() == "pattern" ? m_pattern : std::shared_ptr<Engine::Sprite>();
    });
    Equip("dress");
    ObjectPart* dress = Shown("top");
    const Engine::Color skin { 0.6f, 0.4f, 0.3f, 1 };
    struct Case
    {
        int dye;
        Engine::Color dyed;
        std::shared_ptr<Engine::Sprite> sprite;
    };
    // The order matters: set 0 comes again after set 2, so the image must drop the pattern and not
    // merely never have had one. In case 1 the custom grey wins over the set's green.
    for (const Case& c : { Case { 0, { 1, 0, 0, 1 }, m_initial }, Case { 1, { 0.5f, 0.5f, 0.5f, 1 }, m_initial },
                           Case { 2, { 0, 0, 1, 1 }, m_pattern }, Case { 0, { 1, 0, 0, 1 }, m_initial } })
    {
        dress->ApplyDye(c.dye);
        SCOPED_TRACE(c.dye);
        EXPECT_EQ(c.dyed, Image(dress, "dyed")->m_color);
        EXPECT_EQ(c.sprite, Image(dress, "dyed")->m_sprite) << "a set without a sprite restores the initial one";
        // A fixed image keeps its own colour and sprite through all the sets, and the skin image
        // follows the character's skin instead of the dye.
        EXPECT_EQ((Engine::Color { 0.9f, 0.8f, 0.1f, 1 }), Image(dress, "fixed")->m_color);
        EXPECT_EQ(m_initial, Image(dress, "fixed")->m_sprite);
        EXPECT_EQ(skin, Image(dress, "skin")->m_color);
    }
}

TEST_F(ObjectPartTest, TransparencyTwiceIsOnceAndClearingRestoresTheColour)
{
    AddDyeable(0);
    Start();
    Equip("dress");
    ObjectPart* dress = Shown("top");
    Engine::Color before = Image(dress, "dyed")->m_color;
    dress->SetTransparency(true);
    dress->SetTransparency(true);
    // The factor must count once: an alpha of 1 becomes 0.5, where fading the faded colour again
    // would give 0.25.
    EXPECT_FLOAT_EQ(before.a * 0.5f, Image(dress, "dyed")->m_color.a);
    // A dye while faded stays faded; clearing shows it whole.
    dress->ApplyDye(2);
    EXPECT_FLOAT_EQ(0.5f, Image(dress, "dyed")->m_color.a);
    dress->SetTransparency(false);
    EXPECT_EQ((Engine::Color { 0, 0, 1, 1 }), Image(dress, "dyed")->m_color);
}

TEST_F(ObjectPartTest, SortingOrdersOfTheObjectAndItsSprites)
{
    ObjectPart* raised = AddModel(1300, "raised", "top", { .sortingOrder = 3 });
    AddImage(raised, "below")->m_iSortingOrderOffset = -1;
    AddImage(raised, "plain");
    ObjectPart* flat = AddModel(1301, "flat", "top");
    // The template already carries a canvas with an order of its own. It must not override the
    // part view's order, which is why 77 appears in no expectation.
    flat->GetSceneObject()->AddComponent<Engine::Canvas>()->m_sortingOrder = 77;
    AddImage(flat, "above")->m_iSortingOrderOffset = 2;
    AddImage(flat, "plain");
    Start();
    m_view->m_iBaseSortingOrder = 116; // part layer 4: the part view draws at 120
    // Makes the part view if there is none yet; the two void arms just let the conditional stand
    // as a statement. InitPartView then applies the new base of 116, giving 116 + 4 = 120.
    ViewOf("top") ? void() : void(m_view->GetPartView(Part("top")));
    ViewOf("top")->InitPartView(Part("top"), 116);
    ASSERT_EQ(120, ViewOf("top")->m_canvas->m_sortingOrder);

    Equip("raised");
    ObjectPart* object = Shown("top");
    Engine::Canvas* root = object->GetComponent<Engine::Canvas>();
    EXPECT_TRUE(root->m_overrideSorting);
    // The part view's 120 plus the model's own 3.
    EXPECT_EQ(123, root->m_sortingOrder);
    Engine::Canvas* below = object->GetSceneObject()->Find("below")->GetComponent<Engine::Canvas>();
    ASSERT_NE(nullptr, below);
    // Sprite offsets count from the object's order: 123 - 1 = 122. "plain" has no offset, so it
    // gets no canvas and draws with its parent.
    EXPECT_EQ(122, below->m_sortingOrder);
    EXPECT_EQ(nullptr, object->GetSceneObject()->Find("plain")->GetComponent<Engine::Canvas>());

    Equip("flat");
    object = Shown("top");
    EXPECT_FALSE(object->GetComponent<Engine::Canvas>()->m_overrideSorting) << "o = 0: no override";
    // The object adds nothing here, so the offset counts from the part view: 120 + 0 + 2 = 122.
    EXPECT_EQ(122, object->GetSceneObject()->Find("above")->GetComponent<Engine::Canvas>()->m_sortingOrder);
    EXPECT_EQ(nullptr, object->GetSceneObject()->Find("plain")->GetComponent<Engine::Canvas>());
}

TEST_F(ObjectPartTest, IconForm)
{
    ObjectPart* part = AddModel(1300, "tee", "top", { .sortingOrder = 2 });
    AddImage(part, "a")->m_iSortingOrderOffset = 1;
    part->m_IconOffset = { 4, 5 };
    Start();
    // Instantiated straight from the template, as a list cell would be, and never equipped, so no
    // part view takes part in its setup.
    Engine::SceneObject* cell = Engine::Instantiate(*Model("tee")->objectTemplate(), m_view->GetSceneObject());
    ObjectPart* icon = cell->GetComponent<ObjectPart>();
    icon->InitializeForItem();
    icon->ApplyIconSetting();
    // On the character this model would need canvases for its order of 2 and its sprite offset of
    // 1. The icon must have none, inactive nodes included.
    EXPECT_TRUE(cell->GetComponentsInChildren<Engine::Canvas>(true).empty());
    EXPECT_EQ(1u, icon->listSprites().size());
    EXPECT_EQ((Engine::Vec3 { 0.1f, 0.1f, 0 }), cell->GetComponent<Engine::UIRect>()->m_localScale);
    // The icon's place comes from the template's m_IconOffset.
    EXPECT_EQ((Engine::Vec2 { 4, 5 }), icon->position());
}

TEST_F(ObjectPartTest, AnIconTakesNoTapsEvenForABubble)
{
    // A bubble takes taps on the character (to edit its text), never as a list cell's icon.
    ObjectPart* part = AddModel(1800, "bubble", "message", { .multi = true, .relocatable = true, .message = true });
    AddImage(part, "paper");
    Start();
    Engine::SceneObject* cell = Engine::Instantiate(*Model("bubble")->objectTemplate(), m_view->GetSceneObject());
    auto graphics = cell->GetComponentsInChildren<Engine::Graphic>(true);
    ASSERT_FALSE(graphics.empty());
    // At least one graphic must take taps beforehand; otherwise the loop below would pass without
    // InitializeForItem doing anything.
    ASSERT_TRUE(std::any_of(graphics.begin(), graphics.end(), [](auto* g) { return g->m_raycastTarget; }));
    cell->GetComponent<ObjectPart>()->InitializeForItem();
    for (Engine::Graphic* graphic : graphics)
        EXPECT_FALSE(graphic->m_raycastTarget) << graphic->GetSceneObject()->GetName();
}

// Starts with two bubbles on the "message" part, "first" waiting on the stack under "second". Each
// pointer is taken right after its Equip, because Shown returns just the current object.
class MessageEditingTest : public ObjectPartTest
{
protected:
    void SetUp() override
    {
        ObjectPartTest::SetUp();
        AddModel(1800, "bubble", "message", { .multi = true, .relocatable = true, .message = true });
        Start();
        Equip("bubble", { 0, 0 }, "first");
        m_first = Shown("message");
        Equip("bubble", { 0, 300 }, "second");
        m_second = Shown("message");
    }
    // A press, an optional move and a click. The event data stays the same throughout, so whether
    // this counts as a drag depends on how far the object itself moved since the press.
    void Tap(ObjectPart* object, Engine::Vec2 movedBy = {})
    {
        Engine::PointerEventData data;
        object->OnPointerDown(data);
        object->ApplyPosition(object->position() + movedBy);
        object->OnPointerClick(data);
    }
    ObjectPart* m_first { nullptr };
    ObjectPart* m_second { nullptr };
};

TEST_F(MessageEditingTest, ATapEditsButADragOfFiveUnitsDoesNot)
{
    // Each axis is judged by itself and 5 is already a drag. The last move of (4.9, -4.9) is about
    // 6.9 long and still counts as a tap.
    Tap(m_first, { 5, 0 });
    EXPECT_EQ(nullptr, Engine::TouchKeyboard::GetActive());
    Tap(m_first, { 0, -5 });
    EXPECT_EQ(nullptr, Engine::TouchKeyboard::GetActive());
    Tap(m_first, { 4.9f, -4.9f });
    auto keyboard = Engine::TouchKeyboard::GetActive();
    ASSERT_NE(nullptr, keyboard);
    EXPECT_EQ("first", keyboard->GetText());
    EXPECT_TRUE(keyboard->IsMultiLine());
    EXPECT_TRUE(m_first->isEditingMessage());
}

TEST_F(MessageEditingTest, TypedTextShowsEachFrameAndIsSavedWhenDone)
{
    Tap(m_first);
    // The keyboard opens with the bubble's text, so typed text is added after "first".
    Engine::TouchKeyboard::InjectText(" 안녕");
    Engine::TouchKeyboard::InjectComposition("하");
    StepFrames(1);
    EXPECT_EQ("first 안녕하", m_first->message()) << "the syllable being composed shows too";
    auto before = Plume::UserManager::LoadCharacterSlot(0);
    // The composition is emptied before the same syllable is typed as final text; otherwise it
    // would show twice.
    Engine::TouchKeyboard::InjectComposition("");
    Engine::TouchKeyboard::InjectText("하");
    Engine::TouchKeyboard::InjectConfirm();
    StepFrames(1);
    EXPECT_EQ("first 안녕하", m_first->message());
    EXPECT_FALSE(m_first->isEditingMessage());
    auto after = Plume::UserManager::LoadCharacterSlot(0);
    ASSERT_NE(before, after);
    bool found = false;
    // The saved messages are not tied to a model id here, so the test searches the whole list for
    // the text.
    for (const auto& message : after->modelMessages())
        found = found || std::string(message) == "first 안녕하";
    EXPECT_TRUE(found);
}

TEST_F(MessageEditingTest, ASecondBubbleStopsTheFirstEditWithoutSaving)
{
    Tap(m_first);
    Engine::TouchKeyboard::InjectText("!");
    StepFrames(1);
    auto before = Plume::UserManager::LoadCharacterSlot(0);
    // Only one bubble is edited at a time: tapping the second takes the keyboard over while the
    // first edit is still unconfirmed.
    Tap(m_second);
    StepFrames(2);
    EXPECT_EQ("first!", m_first->message()) << "the first keeps what was typed";
    EXPECT_FALSE(m_first->isEditingMessage());
    EXPECT_TRUE(m_second->isEditingMessage());
    EXPECT_EQ("second", Engine::TouchKeyboard::GetActive()->GetText());
    EXPECT_EQ(before, Plume::UserManager::LoadCharacterSlot(0)) << "stopping an edit saves nothing";

    // Destroying the editing object ends its edit; another bubble can start one.
    Engine::Destroy(m_second->GetSceneObject());
    StepFrames(1);
    // The bubble being edited is held in a static shared by all objects, so it must be empty once
    // that object is gone, or it would stand in the way of the next edit.
    EXPECT_EQ(nullptr, ObjectPart::s_objEditingMsg.Get());
    EXPECT_EQ(nullptr, Engine::TouchKeyboard::GetActive()) << "no keyboard left open on a removed bubble";
    Tap(m_first);
    EXPECT_TRUE(m_first->isEditingMessage());
}

} // namespace
