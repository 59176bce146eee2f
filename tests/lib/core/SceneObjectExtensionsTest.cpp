/*
 * Checks the helpers that switch groups of scene objects on and off, the matching ones that reach
 * those objects through their components, and the one that sets text on a list of labels. Most
 * cases start from three named panels and compare the resulting active flags as one vector of
 * booleans. Null objects, null lists, destroyed objects and indexes out of range must be tolerated
 * without disturbing the rest of the group.
 */
#include "lib/core/ComponentExtensions.h"
#include "lib/core/SceneObjectExtensions.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace Vireo;

// The enumerator order must match the name order in MakePanels, because the value is used directly
// as a list index: Bag is 1 and switches on the second panel.
enum class Tab
{
    Home,
    Bag,
    Shop,
};

class Marker : public Engine::Component
{
};

// Not an engine type: SetTextAll only needs something with a SetText method here.
struct Label
{
    std::string text;
    void SetText(std::string value) { text = std::move(value); }
};

class SceneObjectExtensionsTest : public PlumeTest::EngineFixture
{
protected:
    std::vector<Engine::SceneObject*> MakePanels()
    {
        std::vector<Engine::SceneObject*> panels;
        for (const char* name : { "Home", "Bag", "Shop" })
            panels.push_back(Engine::SceneObject::Create(name));
        return panels;
    }
    // Reads each object's own flag, so the result does not depend on any parent's state.
    static std::vector<bool> Active(const std::vector<Engine::SceneObject*>& objects)
    {
        std::vector<bool> result;
        for (auto* o : objects)
            result.push_back(o->IsActiveSelf());
        return result;
    }
};

TEST_F(SceneObjectExtensionsTest, ActivationOfOneAllOrByIndex)
{
    auto panels = MakePanels();
    // A bare nullptr carries no object type, so the cast settles which type the helper is called
    // with.
    SceneObjectExtensions::SafeSetActive(static_cast<Engine::SceneObject*>(nullptr), true);
    SceneObjectExtensions::SetActiveIndex(panels, Tab::Bag);
    EXPECT_EQ((std::vector<bool> { false, true, false }), Active(panels));
    SceneObjectExtensions::SetActiveAll(panels, true);
    EXPECT_EQ((std::vector<bool> { true, true, true }), Active(panels));
    SceneObjectExtensions::SetActiveIndex(panels, 7); // no such index: all off
    EXPECT_EQ((std::vector<bool> { false, false, false }), Active(panels));
    const std::vector<Engine::SceneObject*>* missing = nullptr;
    SceneObjectExtensions::SetActiveAll(missing, true);

    // Weak handles to destroyed objects are passed over.
    std::vector<Engine::Weak<Engine::SceneObject>> handles(panels.begin(), panels.end());
    // The handles are made before the destruction, so the first one refers to an object that is
    // gone by the time the list is walked.
    Engine::Destroy(panels[0]);
    SceneObjectExtensions::SetActiveAll(handles, true);
    EXPECT_TRUE(panels[1]->IsActiveSelf());
    EXPECT_TRUE(panels[2]->IsActiveSelf());
}

TEST_F(SceneObjectExtensionsTest, ComponentsActOnTheirObjects)
{
    auto panels = MakePanels();
    std::vector<Marker*> markers;
    for (auto* panel : panels)
        markers.push_back(panel->AddComponent<Marker>());
    // The list holds components, yet it is the panels' flags that change: the helper acts on the
    // object each component sits on.
    ComponentExtensions::SetActiveIndex(markers, Tab::Shop);
    EXPECT_EQ((std::vector<bool> { false, false, true }), Active(panels));
    ComponentExtensions::SafeSetActive(markers[0], true);
    EXPECT_TRUE(panels[0]->IsActiveSelf());
    ComponentExtensions::SetActiveAll(markers, false);
    EXPECT_EQ((std::vector<bool> { false, false, false }), Active(panels));
    ComponentExtensions::SafeSetActive(static_cast<Engine::Component*>(nullptr), true);
}

TEST(SceneObjectTextTest, SetTextAllSkipsMissingLabels)
{
    Label a, b;
    std::vector<Label*> labels { &a, nullptr, &b };
    SceneObjectExtensions::SetTextAll(labels, "12");
    EXPECT_EQ("12", a.text);
    EXPECT_EQ("12", b.text);
}

} // namespace
