#include "support/EngineFixture.h"

#include "platform/engine/Log.h"

#include <string>
#include <vector>

namespace
{

// Shared by the components of this file, so entries from different objects keep their true order
// relative to each other.
std::vector<std::string> s_calls;

class Recorder : public Engine::Component
{
public:
    std::string m_tag { "?" };

    // Registers the type under a name with its field and operation. Invoke finds Ping by the
    // string given here, so the text must match the one used in the test.
    static void Describe(Engine::TypeBuilder<Recorder>& type)
    {
        type.Name("Test.Recorder").Field("m_tag", &Recorder::m_tag).Operation("Ping", &Recorder::Ping);
    }
    void Ping() { s_calls.push_back(m_tag + ".ping"); }

protected:
    void CreationStep() override { s_calls.push_back(m_tag + ".created"); }
    void EnableStep() override { s_calls.push_back(m_tag + ".enabled"); }
    void StartStep() override { s_calls.push_back(m_tag + ".start"); }
    void FrameStep() override { s_calls.push_back(m_tag + ".frame"); }
    void LateStep() override { s_calls.push_back(m_tag + ".late"); }
    void DisableStep() override { s_calls.push_back(m_tag + ".disabled"); }
    void DestructionStep() override { s_calls.push_back(m_tag + ".destroyed"); }
    void QuitStep() override { s_calls.push_back(m_tag + ".quit"); }
};

// The tag is set after AddComponent returns, so hooks that run inside that call still record "?".
// Tests drop those entries with Take before they compare.
Recorder* AddRecorder(Engine::SceneObject* object, std::string tag)
{
    auto* recorder = object->AddComponent<Recorder>();
    recorder->m_tag = std::move(tag);
    return recorder;
}

/// During a scene load the tag is set only after AddComponent, so loads use this.
class Tagged : public Recorder
{
public:
    // Setting the tag in the constructor puts it in place before any hook can run.
    explicit Tagged(std::string tag) { m_tag = std::move(tag); }
};

class LifecycleTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // Clears entries left by an earlier test, since the list outlives the fixtures.
        s_calls.clear();
    }
    // Empties the list as it returns it, so a comparison covers just what happened since the
    // previous Take.
    std::vector<std::string> Take()
    {
        auto calls = s_calls;
        s_calls.clear();
        return calls;
    }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, SceneLoadCreatesEverythingBeforeAnyStart)
{
    Engine::LoadScene("Main", [] {
        auto* a = Engine::SceneObject::Create("A");
        a->AddComponent<Tagged>("a");
        auto* b = Engine::SceneObject::Create("B", a);
        b->AddComponent<Tagged>("b");
        auto* hidden = Engine::SceneObject::Create("Hidden");
        hidden->SetActive(false);
        hidden->AddComponent<Tagged>("h");
        // Nothing runs while the scene is being built.
        EXPECT_TRUE(s_calls.empty());
    });
    // Creation finishes for the whole scene before the first enable, so an enable hook can count
    // on the other active objects being created. The hidden object has no entry.
    EXPECT_EQ((Calls { "a.created", "b.created", "a.enabled", "b.enabled" }), Take());
    Engine::Step();
    // Start waits for the first frame. The frame is run stage by stage: a late step comes after
    // the frame steps of both objects, and not directly after its own.
    EXPECT_EQ((Calls { "a.start", "b.start", "a.frame", "b.frame", "a.late", "b.late" }), Take());
    Engine::Step();
    EXPECT_EQ((Calls { "a.frame", "b.frame", "a.late", "b.late" }), Take());

    // An object never active is never created; it is created the first time it is.
    Engine::FindObject("Hidden")->SetActive(true);
    EXPECT_EQ((Calls { "h.created", "h.enabled" }), Take());
}

TEST_F(LifecycleTest, SceneLoadUnloadsWhatIsNotKept)
{
    Engine::LoadScene("First", [] {
        Engine::SceneObject::Create("Gone")->AddComponent<Tagged>("gone");
        auto* kept = Engine::SceneObject::Create("Kept");
        kept->AddComponent<Tagged>("kept");
        Engine::KeepAcrossLoads(kept);
    });
    Engine::Step();
    Take();
    Engine::LoadScene("Second", [] { Engine::SceneObject::Create("New")->AddComponent<Tagged>("new"); });
    // The old scene is torn down before the new one is created. The kept object has no entry at
    // all: it is neither disabled nor created again.
    EXPECT_EQ((Calls { "gone.disabled", "gone.destroyed", "new.created", "new.enabled" }), Take());
    EXPECT_EQ(nullptr, Engine::FindObject("Gone"));
    EXPECT_NE(nullptr, Engine::FindObject("Kept"));
    EXPECT_EQ("Second", Engine::CurrentSceneName());
}

TEST_F(LifecycleTest, AncestorActivityDrivesEnableAndDisable)
{
    auto* root = Engine::SceneObject::Create("Root");
    auto* child = Engine::SceneObject::Create("Child", root);
    auto* grandchild = Engine::SceneObject::Create("Grandchild", child);
    AddRecorder(grandchild, "g");
    Take();

    // Turning off an ancestor changes whether the grandchild is active in the hierarchy but leaves
    // its own flag true. The hook follows the combined state.
    root->SetActive(false);
    EXPECT_FALSE(grandchild->IsActiveInHierarchy());
    EXPECT_TRUE(grandchild->IsActiveSelf());
    EXPECT_EQ((Calls { "g.disabled" }), Take());

    // An inactive own flag below keeps it off when the ancestor comes back.
    child->SetActive(false);
    root->SetActive(true);
    // Root is on again but Child is off, so the combined state of the grandchild has not changed
    // and no hook runs. It changes when Child is turned on, which gives a single enable.
    EXPECT_TRUE(Take().empty());
    child->SetActive(true);
    EXPECT_EQ((Calls { "g.enabled" }), Take());

    // Disabled components take no frame steps; re-enabling does not start twice.
    Engine::Step();
    // This frame lets the start hook run, so that its absence after re-enabling below means
    // something.
    Take();
    auto* recorder = grandchild->GetComponent<Recorder>();
    recorder->SetEnabled(false);
    EXPECT_EQ((Calls { "g.disabled" }), Take());
    Engine::Step();
    EXPECT_TRUE(Take().empty());
    recorder->SetEnabled(true);
    Engine::Step();
    EXPECT_EQ((Calls { "g.enabled", "g.frame", "g.late" }), Take());
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables)
{
    auto* off = Engine::SceneObject::Create("Off");
    off->SetActive(false);
    auto* item = Engine::SceneObject::Create("Item");
    AddRecorder(item, "i");
    Take();
    // Moving an object works out its activity again under the new parent, at once and without a
    // frame. Moving it back to the root reverses that.
    item->SetParent(off);
    EXPECT_EQ((Calls { "i.disabled" }), Take());
    EXPECT_EQ(off, item->GetParent());
    item->SetParent(nullptr);
    EXPECT_EQ((Calls { "i.enabled" }), Take());
}

TEST_F(LifecycleTest, DestroyMakesWeakHandlesNoneAtOnce)
{
    auto* parent = Engine::SceneObject::Create("Parent");
    auto* child = Engine::SceneObject::Create("Child", parent);
    Recorder* recorder = AddRecorder(child, "c");
    Engine::Weak<Engine::SceneObject> weakChild(child);
    Engine::Weak<Recorder> weakRecorder(recorder);
    Take();

    Engine::Destroy(parent);
    // The handles are empty as soon as Destroy returns, without waiting for a frame, and the child
    // goes with its parent. WasSet still tells a handle whose target is gone from one that was
    // never set.
    EXPECT_FALSE(weakChild);
    EXPECT_FALSE(weakRecorder);
    EXPECT_TRUE(weakRecorder.WasSet());
    EXPECT_EQ((Calls { "c.disabled", "c.destroyed" }), Take());
    EXPECT_EQ(nullptr, Engine::FindObject("Parent"));
    // Destroying again, or through a stale handle, is harmless.
    Engine::Destroy(weakChild.Get());
    Engine::Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyComponentLeavesObject)
{
    auto* object = Engine::SceneObject::Create("Object");
    Recorder* first = AddRecorder(object, "1");
    AddRecorder(object, "2");
    Take();
    Engine::Destroy(first);
    EXPECT_EQ((Calls { "1.disabled", "1.destroyed" }), Take());
    // The object and its second recorder remain, and lookups no longer return the destroyed one.
    ASSERT_EQ(1u, object->GetComponents<Recorder>().size());
    EXPECT_EQ("2", object->GetComponent<Recorder>()->m_tag);
}

TEST_F(LifecycleTest, ChildLeavesParentListAtDestroy)
{
    auto* parent = Engine::SceneObject::Create("Parent");
    auto* a = Engine::SceneObject::Create("A", parent);
    Engine::SceneObject::Create("B", parent);
    Engine::Destroy(a);
    // No frame is run in between: the child list is shortened inside Destroy, and B moves up to
    // index 0.
    ASSERT_EQ(1u, parent->GetChildCount());
    EXPECT_EQ("B", parent->GetChild(0)->GetName());
}

// Destroys its own object in the middle of its frame step and then goes on using itself. This
// relies on the component's memory staying valid until the step has returned.
class SelfDestroyer : public Engine::Component
{
protected:
    void FrameStep() override
    {
        s_calls.push_back("self.frame");
        Engine::Destroy(GetSceneObject());
        s_calls.push_back(IsDestroyed() ? "self.gone" : "self.alive");
    }
    void DestructionStep() override { s_calls.push_back("self.destroyed"); }
};

TEST_F(LifecycleTest, DestroyFromOwnFrameStepIsSafe)
{
    Engine::SceneObject::Create("Self")->AddComponent<SelfDestroyer>();
    Engine::Step();
    // The destruction hook runs inside the Destroy call, which is why its entry stands between the
    // two written by the frame step.
    EXPECT_EQ((Calls { "self.frame", "self.destroyed", "self.gone" }), Take());
    Engine::Step();
    EXPECT_TRUE(Take().empty());
}

class Thrower : public Engine::Component
{
protected:
    void FrameStep() override { throw std::runtime_error("broken part"); }
};

TEST_F(LifecycleTest, ThrowingHookIsLoggedAndOthersStillRun)
{
    PlumeTest::ExpectExceptionLog("broken part");
    Engine::LogCapture capture;
    Engine::SceneObject::Create("Bad")->AddComponent<Thrower>();
    AddRecorder(Engine::SceneObject::Create("Good"), "good");
    Take();
    Engine::Step();
    EXPECT_TRUE(capture.Contains("broken part", Engine::LogLevel::Exception));
    EXPECT_EQ((Calls { "good.start", "good.frame", "good.late" }), Take());
}

TEST_F(LifecycleTest, ShutdownRunsQuitThenDestroysKeptObjectsToo)
{
    auto* kept = Engine::SceneObject::Create("Kept");
    AddRecorder(kept, "k");
    Engine::KeepAcrossLoads(kept);
    Take();
    Engine::Shutdown();
    // Quit comes first, while the component is still enabled. Being kept across loads does not
    // spare the object at shutdown.
    EXPECT_EQ((Calls { "k.quit", "k.disabled", "k.destroyed" }), Take());
    EXPECT_TRUE(Engine::GetRootObjects().empty());
}

TEST_F(LifecycleTest, InvokeByNameReachesEveryComponentWithTheOperation)
{
    Engine::LogCapture capture;
    auto* object = Engine::SceneObject::Create("Object");
    AddRecorder(object, "x");
    AddRecorder(object, "y");
    // The result is the number of components reached. A name that none of them has gives 0 and an
    // error entry instead of an exception.
    EXPECT_EQ(2, Engine::Invoke(*object, "Ping"));
    EXPECT_EQ(0, Engine::Invoke(*object, "Missing"));
    EXPECT_TRUE(capture.Contains("Missing", Engine::LogLevel::Error));
    Take();
}

TEST_F(LifecycleTest, FindComponentSkipsInactiveUnlessAsked)
{
    auto* hidden = Engine::SceneObject::Create("Hidden");
    hidden->SetActive(false);
    Recorder* recorder = AddRecorder(hidden, "h");
    EXPECT_EQ(nullptr, Engine::FindComponent<Recorder>());
    // Passing true includes inactive objects in the search, which the plain call above passes
    // over.
    EXPECT_EQ(recorder, Engine::FindComponent<Recorder>(true));
    EXPECT_EQ(nullptr, recorder->GetComponent<Thrower>());
}

} // namespace
