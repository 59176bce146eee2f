/*
 * Checks how Engine::Instantiate copies a tree of scene objects with their components, from a
 * stored Template and from a live object. Part lists its fields in Describe, and those are the
 * values a copy carries over. References into the copied tree must end up at the matching objects
 * of the new tree, while references to objects outside keep their target. CreationStep counts its
 * runs, which shows when a copied component comes to life. The last test looks the described type
 * up by name in the component registry.
 */
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace
{

struct Handles
{
    Engine::Weak<Engine::SceneObject> m_panel;
    std::vector<Engine::Weak<Engine::SceneObject>> m_items;

    // Describing the record lets the copy reach the references nested inside Part::m_hnd,
    // including those held in the vector.
    static void Describe(Engine::RecordBuilder<Handles>& record)
    {
        record.Field("m_panel", &Handles::m_panel).Field("m_items", &Handles::m_items);
    }
};

class Part : public Engine::Component
{
public:
    int m_iCount { 0 };
    std::string m_szName;
    float m_fSpeed { 0 };
    Engine::Weak<Engine::SceneObject> m_outside;
    Engine::Weak<Part> m_sibling;
    Handles m_hnd;
    // Not listed in Describe, so a copy keeps the initializer's 0 even when the source holds 99.
    int m_notAField { 0 };
    // Also not listed, so a copy counts its own creation from 0 instead of inheriting the source's
    // count.
    int m_created { 0 };

    static void Describe(Engine::TypeBuilder<Part>& type)
    {
        type.Name("Test.Part")
            .Field("m_iCount", &Part::m_iCount)
            .Field("m_szName", &Part::m_szName)
            .Field("m_fSpeed", &Part::m_fSpeed)
            .Field("m_outside", &Part::m_outside)
            .Field("m_sibling", &Part::m_sibling)
            .Field("m_hnd", &Part::m_hnd);
    }

protected:
    void CreationStep() override { ++m_created; }
};

class TemplateTest : public PlumeTest::EngineFixture
{
};

TEST_F(TemplateTest, CopyRemapsReferencesInsideTheTreeAndKeepsOutsideOnes)
{
    auto* outside = Engine::SceneObject::Create("Outside");

    Engine::Template prefab("Card");
    auto& root = prefab.Root();
    auto* panel = Engine::SceneObject::Create("Panel", &root);
    auto* itemA = Engine::SceneObject::Create("A", panel);
    auto* itemB = Engine::SceneObject::Create("B", panel);
    itemB->SetActive(false);
    auto* rootPart = root.AddComponent<Part>();
    auto* panelPart = panel->AddComponent<Part>();
    rootPart->m_iCount = 7;
    rootPart->m_szName = "card";
    rootPart->m_fSpeed = 1.5f;
    rootPart->m_outside = outside;
    rootPart->m_sibling = panelPart;
    rootPart->m_hnd.m_panel = panel;
    rootPart->m_hnd.m_items = { itemA, itemB };
    rootPart->m_notAField = 99;

    // The stored tree never runs.
    EXPECT_EQ(0, rootPart->m_created);
    EXPECT_FALSE(root.IsInWorld());
    EXPECT_EQ(nullptr, Engine::FindComponent<Part>(true));

    auto* parent = Engine::SceneObject::Create("Parent");
    Engine::SceneObject* copy = Engine::Instantiate(prefab, parent);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(parent, copy->GetParent());
    EXPECT_EQ("Parent/Card", copy->GetPath());

    auto* copyPart = copy->GetComponent<Part>();
    ASSERT_NE(nullptr, copyPart);
    EXPECT_NE(rootPart, copyPart);
    EXPECT_EQ(1, copyPart->m_created);
    EXPECT_EQ(7, copyPart->m_iCount);
    EXPECT_EQ("card", copyPart->m_szName);
    EXPECT_EQ(1.5f, copyPart->m_fSpeed);
    EXPECT_EQ(0, copyPart->m_notAField);
    EXPECT_EQ(outside, copyPart->m_outside.Get());
    // Compared with what Find returns inside the copy, so a pointer still aimed at the stored tree
    // fails here.
    EXPECT_EQ(copy->Find("Panel")->GetComponent<Part>(), copyPart->m_sibling.Get());
    EXPECT_EQ(copy->Find("Panel"), copyPart->m_hnd.m_panel.Get());
    ASSERT_EQ(2u, copyPart->m_hnd.m_items.size());
    EXPECT_EQ(copy->Find("Panel/A"), copyPart->m_hnd.m_items[0].Get());
    EXPECT_EQ(copy->Find("Panel/B"), copyPart->m_hnd.m_items[1].Get());
    EXPECT_FALSE(copy->Find("Panel/B")->IsActiveSelf());

    // Two copies are independent.
    Engine::SceneObject* second = Engine::Instantiate(prefab, parent);
    EXPECT_NE(copy, second);
    EXPECT_EQ(2u, parent->GetChildCount());
    // If the second copy's m_panel had been mapped into the first copy's tree, destroying that
    // tree would empty the reference checked next.
    Engine::Destroy(copy);
    EXPECT_TRUE(second->GetComponent<Part>()->m_hnd.m_panel);
}

TEST_F(TemplateTest, CopyOfLiveObjectUnderInactiveParentIsNotCreated)
{
    auto* original = Engine::SceneObject::Create("Original");
    original->AddComponent<Part>()->m_iCount = 3;
    auto* off = Engine::SceneObject::Create("Off");
    // Off is inactive before the copy is made, so the new component receives its data (3) but its
    // creation step waits until the parent is switched on, and then runs once.
    off->SetActive(false);
    auto* copy = Engine::Instantiate(*original, off);
    auto* part = copy->GetComponent<Part>();
    EXPECT_EQ(3, part->m_iCount);
    EXPECT_EQ(0, part->m_created);
    off->SetActive(true);
    EXPECT_EQ(1, part->m_created);
}

TEST_F(TemplateTest, RegistryFindsDescribedTypesByName)
{
    Engine::ComponentRegistry::Register<Part>();
    const Engine::ComponentType* type = Engine::ComponentRegistry::Find("Test.Part");
    ASSERT_NE(nullptr, type);
    EXPECT_NE(nullptr, type->FindField("m_hnd"));
    EXPECT_EQ(nullptr, type->FindField("m_notAField"));
    auto* object = Engine::SceneObject::Create("ByName");
    Engine::Component* made = object->AddComponent(*type);
    EXPECT_NE(nullptr, dynamic_cast<Part*>(made));
}

} // namespace
