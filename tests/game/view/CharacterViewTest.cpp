#include "game/view/CharacterView.h"

#include "game/state/CharacterData.h"
#include "game/state/ObjectSpots.h"
#include "game/view/CharacterViewCompanions.h"
#include "tests/game/view/ViewFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace PlumeTest;
using Plume::CharacterView;
using Plume::PartView;
using Strings = std::vector<std::string>;

class CharacterViewTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // The second argument is the model a part falls back to when it is unequipped: "top"
        // returns to "tee", while "object" and "message" have none and become empty. The third is
        // the layer added to the view's base sorting order.
        m_builder.Part("_def_body", "body", 0).Part("object", "", 8).Part("message", "", 9).Part("top", "tee", 4);
        AddModel(1000, "body", "_def_body");
        // The last argument is the number of dye sets, so dye indices 0 to 2 are valid for both
        // tops.
        AddModel(1300, "tee", "top", {}, 3);
        AddModel(1301, "knit", "top", {}, 3);
        // Multi-deployable models pile up on one part view. The two "plain" models lack that flag,
        // so equipping one over the other replaces it, which the displacement test relies on.
        ModelSpec multi { .multi = true, .relocatable = true };
        AddModel(1700, "a", "object", multi);
        AddModel(1701, "b", "object", multi);
        AddModel(1702, "c", "object", multi);
        AddModel(1703, "plain", "object", { .relocatable = true });
        AddModel(1704, "plain2", "object", { .relocatable = true });
    }
};

TEST_F(CharacterViewTest, MultiDeployableModelsStackAndAllStayOnScreen)
{
    Start();
    Equip("a");
    Equip("b");
    Equip("c");
    // Newest first: "c" is the current object, and "b" and "a" wait on the stack in the order in
    // which they would come back.
    EXPECT_EQ((Strings { "c", "b", "a" }), Shown("object"));
    EXPECT_EQ(3u, LiveObjects("object"));

    // Unequipping one object brings the previous stacked one back as current.
    m_view->OnUnequipModel(Part("object"), false);
    EXPECT_EQ((Strings { "b", "a" }), Shown("object"));
    EXPECT_EQ(2u, LiveObjects("object"));
    // With true the stack is cleared as well, so "b" and "a" go together and "a" does not come
    // back as current.
    m_view->OnUnequipModel(Part("object"), true);
    EXPECT_EQ(Strings {}, Shown("object"));
    EXPECT_EQ(0u, LiveObjects("object"));
}

TEST_F(CharacterViewTest, ReplacingAndReEquippingTheCurrentModel)
{
    Start();
    Equip("knit", { 5, 6 }, "", 1);
    Plume::ObjectPart* knit = ViewOf("top")->objectPart();
    ASSERT_NE(nullptr, knit);
    EXPECT_EQ(1, knit->dyeIndex());
    // Counted after the first Equip, so the comparison below measures just the event of the second
    // one.
    int loads = m_loads;

    // The same model again changes nothing (not even position or dye), but the event comes.
    Equip("knit", { 50, 60 }, "", 2);
    // Comparing the pointer, and not just the model, shows that the object was kept and not
    // rebuilt in the same place.
    EXPECT_EQ(knit, ViewOf("top")->objectPart());
    EXPECT_EQ((Engine::Vec2 { 5, 6 }), knit->position());
    EXPECT_EQ(1, knit->dyeIndex());
    EXPECT_EQ(loads + 1, m_loads);

    // A different model over it with an empty stack destroys the old object.
    Equip("tee");
    EXPECT_EQ((Strings { "tee" }), Shown("top"));
    EXPECT_EQ(1u, LiveObjects("top"));
}

TEST_F(CharacterViewTest, UndoingADyePreviewGoesBackToTheStoredOrTheModelsOwnSet)
{
    // AddModel returns the object on the template, so a default dye set here reaches the instances
    // made from it later. Four sets make preview index 3 valid for "dress".
    AddModel(1302, "dress", "top", {}, 4)->m_iDefaultDyeIndex = 2;
    Start();
    struct Case
    {
        const char* model;
        int preview;
        int expected; // with no dye stored for the model
    } cases[] = { { "dress", 3, 2 }, { "tee", 1, 0 } };
    // Both models sit on "top", so the second case replaces the first. "dress" is previewed with 3
    // and returns to its default 2; "tee" is previewed with 1 and returns to 0.
    for (const Case& c : cases)
    {
        Equip(c.model);
        PartView* top = ViewOf("top");
        ASSERT_NE(nullptr, top->objectPart());
        top->SetDye(c.preview);
        // Without this stop a preview that never took effect would let the restore check pass for
        // nothing.
        ASSERT_EQ(c.preview, top->objectPart()->dyeIndex()) << c.model;
        top->RestoreDye();
        EXPECT_EQ(c.expected, top->objectPart()->dyeIndex()) << c.model;
    }
}

TEST_F(CharacterViewTest, AnObjectDisplacedOverAStackStaysTrackedAndSaved)
{
    Start();
    Equip("a", { 10, 10 });
    Equip("plain", { 20, 20 });  // pushes "a" (multi-deployable current)
    Equip("plain2", { 30, 30 }); // replaces "plain"; "a" keeps waiting on the stack
    EXPECT_EQ((Strings { "plain2", "a" }), Shown("object"));
    EXPECT_EQ(2u, LiveObjects("object")) << "no object on screen that the view does not track";

    Plume::UserManager::RequestSaveCharacter(0);
    auto record = Plume::UserManager::LoadCharacterSlot(0);
    ASSERT_NE(nullptr, record);
    const auto& ids = record->equippedModelList();
    // The record must hold the waiting "a" (1700) and the current "plain2" (1704). "plain" (1703)
    // was replaced, not stacked, so it must be gone.
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), 1700));
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), 1704));
    EXPECT_EQ(ids.end(), std::find(ids.begin(), ids.end(), 1703));
}

TEST_F(CharacterViewTest, UnequipPartsFallsBackToDefaultsOrEmpties)
{
    Start();
    // The position and the message are given values here so that the checks on "tee" can tell a
    // fresh object from one that inherited them.
    Equip("knit", { 5, 6 }, "hello");
    Equip("a");
    m_view->OnUnequipParts({ Part("top"), Part("object") });
    EXPECT_EQ((Strings { "tee" }), Shown("top"));
    Plume::ObjectPart* tee = ViewOf("top")->objectPart();
    ASSERT_NE(nullptr, tee);
    // The fallback model starts at the origin with no text; nothing of "knit" is carried over.
    EXPECT_EQ((Engine::Vec2 {}), tee->position());
    EXPECT_EQ("", tee->message());
    EXPECT_EQ(Strings {}, Shown("object"));
}

TEST_F(CharacterViewTest, TheClosestRelocatableObjectWithinTheRadius)
{
    Start(true, 1440, 2560);
    // The radius is 100 x 1440 / 720 = 200 pixels; the view's centre is the screen's centre.
    const Engine::Vec2 middle { 720, 1280 };
    Equip("a", { 0, 0 });
    Plume::ObjectPart* a = ViewOf("object")->objectPart();
    ASSERT_NE(nullptr, a);
    // With the object exactly on the screen's centre, the dx of each case is its distance in
    // pixels.
    ASSERT_EQ(middle, a->centerPosition());

    struct Case
    {
        float dx;
        bool selected;
    };
    // The limit itself is outside: 199.5 is chosen, 200 is not.
    for (const Case& c : { Case { 199.5f, true }, Case { 200.0f, false }, Case { 260.0f, false } })
    {
        // Emptied for each case, so the single entry expected below comes from this selection. The
        // event is raised on a miss too, with a null part view.
        m_loaded.clear();
        Plume::ObjectPart* got = m_view->SelectClosestRelocatableObject({ middle.x + c.dx, middle.y, 0 });
        EXPECT_EQ(c.selected ? a : nullptr, got) << c.dx;
        ASSERT_EQ(1u, m_loaded.size());
        EXPECT_EQ(c.selected ? ViewOf("object") : nullptr, m_loaded[0]) << "the event says what was chosen";
    }
}

TEST_F(CharacterViewTest, EqualDistancesGoToTheFirstPartViewThenToTheCurrentObject)
{
    m_builder.Part("second", "", 10);
    AddModel(1900, "s", "second", { .relocatable = true });
    Start();
    Equip("a", { 0, 0 });
    Equip("b", { 0, 0 }); // current of "object", "a" stacked at the same place
    Equip("s", { 0, 0 }); // part view made later
    Plume::ObjectPart* b = ViewOf("object")->objectPart();
    EXPECT_EQ(b, m_view->SelectClosestRelocatableObject({ 400, 640, 0 }));

    // A stacked object that is nearer is brought to the front, on screen too.
    Plume::ObjectPart* a = ViewOf("object")->stackObjects()[0].objectInstance();
    a->ApplyPosition({ 30, 0 });
    EXPECT_EQ(a, m_view->SelectClosestRelocatableObject({ 360 + 30, 640, 0 }));
    EXPECT_EQ(a, ViewOf("object")->objectPart());
    EXPECT_EQ((Strings { "a", "b" }), Shown("object"));
    EXPECT_EQ(int(a->GetSceneObject()->GetParent()->GetChildCount()) - 1, a->GetSceneObject()->GetSiblingIndex());
}

TEST_F(CharacterViewTest, JumpMirrorAndFold)
{
    m_builder.Part("fixed_part", "", 11);
    // The built part data is handed out as const, so the cast is needed to change it. back() is
    // the part added on the line above, and the change has to be made before the view is started.
    std::const_pointer_cast<Plume::PartData>(m_builder.Build()->m_listPartData.back())->m_reversible = false;
    AddModel(2000, "f", "fixed_part");
    Start();
    // Parts named here keep their place on screen while the rest of the character rises.
    m_view->m_lstNotJumpPartName = { "fixed_part" };
    Equip("f");
    auto local = [](Engine::SceneObject* node) { return node->GetComponent<Engine::UIRect>()->GetLocalPosition(); };

    // The jump raises the whole view by 100, and a listed part gets -100 inside it: 100 - 100
    // leaves it where it was. The body has no offset of its own and rides up with the view.
    m_view->CharacterViewJump();
    EXPECT_EQ((Engine::Vec2 { 0, 100 }), local(m_view->GetSceneObject()));
    EXPECT_EQ((Engine::Vec2 { 0, -100 }), local(ViewOf("fixed_part")->GetSceneObject()));
    EXPECT_EQ((Engine::Vec2 { 0, 0 }), local(ViewOf("_def_body")->GetSceneObject()));
    m_view->CharacterViewFlat();
    EXPECT_EQ((Engine::Vec2 { 0, 0 }), local(ViewOf("fixed_part")->GetSceneObject()));

    // A part view made while jumping gets the same offset.
    m_view->m_lstNotJumpPartName.push_back("message");
    m_view->CharacterViewJump();
    EXPECT_EQ((Engine::Vec2 { 0, -100 }), local(m_view->GetPartView(Part("message"))->GetSceneObject()));

    // Mirroring is a half turn about the y axis, applied to each reversible part view. The button
    // further down runs the same toggle, so its call turns the body back to 0.
    m_view->ToggleReverse();
    auto angles = [](PartView* view) { return view->GetComponent<Engine::UIRect>()->m_eulerAngles; };
    EXPECT_EQ((Engine::Vec3 { 0, 180, 0 }), angles(ViewOf("_def_body")));
    EXPECT_EQ((Engine::Vec3 { 0, 0, 0 }), angles(ViewOf("fixed_part"))) << "not reversible";
    Plume::ReverseButton* button = m_view->GetSceneObject()->AddComponent<Plume::ReverseButton>();
    button->m_characterview = m_view;
    button->Rerverse();
    EXPECT_EQ((Engine::Vec3 { 0, 0, 0 }), angles(ViewOf("_def_body")));

    // The fold: first fold flattens, the second raises; clearing an open panel moves nothing.
    auto* panel = Engine::SceneObject::Create("Panel", m_view->GetSceneObject()->GetParent());
    panel->AddComponent<Engine::UIRect>()->m_anchoredPosition = { 7, -640 };
    auto* fold = panel->AddComponent<Plume::Fold>();
    fold->characterView = m_view->GetSceneObject();
    // The view is still jumping from above, which counts as an open panel here. The call stores
    // the panel's position in posInven and leaves the jump on.
    fold->FoldClear();
    EXPECT_EQ((Engine::Vec2 { 7, -640 }), local(panel));
    EXPECT_EQ((Engine::Vec3 { 7, -640, 0 }), fold->posInven);
    EXPECT_TRUE(m_view->isJump());
    // Folding lowers the panel by 300, from -640 to -940, and ends the jump; folding again undoes
    // both. The x of 7 becomes 0 on the first fold and stays 0.
    fold->FoldInventory();
    EXPECT_EQ((Engine::Vec2 { 0, -940 }), local(panel));
    EXPECT_FALSE(m_view->isJump());
    fold->FoldInventory();
    EXPECT_EQ((Engine::Vec2 { 0, -640 }), local(panel));
    EXPECT_TRUE(m_view->isJump());
}

TEST_F(CharacterViewTest, SkinChangesTintTheCurrentObjectsAndSaveOnce)
{
    m_builder.Skin("light", { 1, 0.9f, 0.8f, 1 }).Skin("dark", { 0.4f, 0.3f, 0.2f, 1 });
    // front() is the "body" model, the first one added. The images go on its template before
    // Start, so that the object shown by the view has them.
    Plume::ObjectPart* body = m_builder.Build()->m_listPartModels.front()->m_template->Root().GetComponent<Plume::ObjectPart>();
    AddImage(body, "skin")->m_isSkin = true;
    AddImage(body, "line");
    Start();
    auto saved = Plume::UserManager::LoadCharacterSlot(0);
    m_view->OnSelectSkinIndex(m_view->skinIndex());
    // The records are compared by pointer: getting the same one back means that no new record was
    // stored in between.
    EXPECT_EQ(saved, Plume::UserManager::LoadCharacterSlot(0)) << "the same skin again does not save";

    m_view->OnSelectSkinIndex(1);
    auto images = ViewOf("_def_body")->objectPart()->GetSceneObject()->GetComponentsInChildren<Engine::UIImage>();
    ASSERT_EQ(2u, images.size());
    // Images come in the order they were added: the skin image takes the tint of "dark", while the
    // line work stays white.
    EXPECT_EQ((Engine::Color { 0.4f, 0.3f, 0.2f, 1 }), images[0]->m_color);
    EXPECT_EQ(Engine::Color::White(), images[1]->m_color);
    auto after = Plume::UserManager::LoadCharacterSlot(0);
    ASSERT_NE(saved, after);
    EXPECT_EQ(1, after->skinIndex());
}

TEST_F(CharacterViewTest, APreviewLeavesOutOnlyMainViewObjects)
{
    AddModel(1800, "bubble", "message", { .multi = true, .relocatable = true, .message = true, .onlyMainView = true });
    // False starts the view as a preview and not as the main view, which is the condition for
    // leaving "bubble" out.
    Start(false);
    auto record = std::make_shared<Plume::CharacterData>();
    // "knit", "bubble" and "a", written straight into a record so that nothing but
    // SetCharacterData decides what is shown.
    record->m_listEquippedModelUIDs = { 1301, 1800, 1700 };
    m_view->SetCharacterData(record, m_parts);
    EXPECT_EQ((Strings { "knit" }), Shown("top"));
    EXPECT_EQ((Strings { "a" }), Shown("object"));
    EXPECT_EQ(Strings {}, Shown("message"));
    // Applying the model directly is refused as well, so the rule does not depend on coming from a
    // record.
    m_view->ApplyModel(Plume::EquipData(Model("bubble"), {}), -1);
    EXPECT_EQ(Strings {}, Shown("message"));
}

TEST_F(CharacterViewTest, EquipRequestsShowAndSlotZeroKeepsTheWorkingCharacter)
{
    AddModel(1800, "bubble", "message", { .multi = true, .relocatable = true, .message = true, .defaultPosition = { 100, 200 } });
    Start();
    Plume::UserManager::RequestEquipParts(std::string_view("knit"), nullptr);
    Plume::UserManager::RequestEquipParts(std::string_view("bubble"), nullptr);
    EXPECT_EQ((Strings { "knit" }), Shown("top"));
    // A bubble goes to the first free spot beside the character, not its template's place.
    const Engine::Vec2 spot = Plume::ObjectSpots(true).front();
    EXPECT_EQ(spot, ViewOf("message")->objectPart()->position());
    ViewOf("message")->objectPart()->message("hi");
    Plume::UserManager::RequestSaveCharacter(0);

    // The record shows the same character in another view.
    auto record = Plume::UserManager::LoadCharacterSlot(0);
    ASSERT_NE(nullptr, record);
    m_view->SetCharacterData(record, m_parts);
    EXPECT_EQ((Strings { "knit" }), Shown("top"));
    EXPECT_EQ((Strings { "bubble" }), Shown("message"));
    EXPECT_EQ("hi", ViewOf("message")->objectPart()->message());
    EXPECT_EQ(spot, ViewOf("message")->objectPart()->position());
}

} // namespace
