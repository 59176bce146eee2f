// The working character over saves and loads: stacked multi-deployable objects keep their
// drawing order, their current object and each copy's place; an empty slot loads nothing.
#include "game/state/UserManager.h"
#include "game/view/CharacterView.h"
#include "tests/game/view/ViewFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace PlumeTest;
using Strings = std::vector<std::string>;

class WorkingCharacterSaveLoadTest : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        m_builder.Part("_def_body", "body", 0).Part("object", "", 8);
        AddModel(1000, "body", "_def_body");
        ModelSpec multi { .multi = true, .relocatable = true };
        AddModel(1700, "a", "object", multi);
        AddModel(1701, "b", "object", multi);
        AddModel(1702, "c", "object", multi);
    }

    /// The objects of the part as drawn, bottom first: guid@x,y.
    Strings Drawn() const
    {
        Strings drawn;
        for (Engine::SceneObject* child : ViewOf("object")->GetSceneObject()->GetChildren())
            if (auto* object = child->GetComponent<Plume::ObjectPart>(); object && !child->IsDestroyed())
                drawn.push_back(Engine::Format("{0}@{1},{2}", child->GetName(), object->position().x, object->position().y));
        return drawn;
    }
    std::string Current() const
    {
        Plume::ObjectPart* current = ViewOf("object")->objectPart();
        return current ? current->GetSceneObject()->GetName() : "";
    }
    void SaveAndLoad()
    {
        Plume::UserManager::RequestSaveCharacter(0);
        Plume::UserManager::RequestLoadCharacter(0);
        StepFrames(1);
    }
};

TEST_F(WorkingCharacterSaveLoadTest, OrderAndCurrentObjectSurviveRoundsOfSaveAndLoad)
{
    Start();
    Equip("a", { 10, 0 });
    Equip("b", { 20, 0 });
    Equip("a", {}); // a second copy of "a", at the model's own place
    Equip("c", { 40, 0 });
    // The player touches the first "a": it becomes current and comes to the front.
    Plume::ObjectPart* first = ViewOf("object")->stackObjects().back().objectInstance();
    ASSERT_EQ(first, m_view->SelectClosestRelocatableObject({ 360 + 10, 640, 0 }));
    StepFrames(1);
    const Strings drawn = Drawn();
    const std::string current = Current();
    ASSERT_EQ(4u, drawn.size());
    EXPECT_EQ(drawn.back(), Engine::Format("{0}@10,0", current)) << "the touched object draws on top";
    for (int round = 1; round <= 3; ++round)
    {
        SaveAndLoad();
        EXPECT_EQ(drawn, Drawn()) << "round " << round;
        EXPECT_EQ(current, Current()) << "round " << round;
        EXPECT_EQ((Engine::Vec2 { 10, 0 }), ViewOf("object")->objectPart()->position()) << "round " << round;
    }
}

TEST_F(WorkingCharacterSaveLoadTest, AnEmptySlotOrOnePastTheLastLoadsNothing)
{
    Start();
    Equip("b", { 20, 0 });
    Plume::UserManager::RequestSaveCharacter(0);
    const Strings drawn = Drawn();
    const std::vector<int> worn = Plume::UserManager::LoadCharacterSlot(0)->equippedModelList();
    ASSERT_FALSE(drawn.empty());
    for (int slot : { 5, 98, 99, 102 })
    {
        Plume::UserManager::RequestLoadCharacter(slot);
        StepFrames(1);
        EXPECT_EQ(drawn, Drawn()) << "slot " << slot;
        auto working = Plume::UserManager::LoadCharacterSlot(0);
        ASSERT_NE(nullptr, working);
        EXPECT_EQ(worn, working->equippedModelList()) << "slot " << slot;
    }
    // A slot that holds a record still loads.
    Equip("c", { 40, 0 });
    const Strings dressed = Drawn();
    Plume::UserManager::RequestSaveCharacter(7);
    Plume::UserManager::RequestUnequipAll({});
    StepFrames(1);
    ASSERT_NE(dressed, Drawn());
    Plume::UserManager::RequestLoadCharacter(7);
    StepFrames(1);
    EXPECT_EQ(dressed, Drawn());
}

} // namespace
