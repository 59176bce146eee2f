#include "lib/lifetime/IntervalProcessor.h"
#include "lib/lifetime/ManagedRoutine.h"
#include "lib/lifetime/RegisteredComponent.h"
#include "lib/lifetime/SingletonComponent.h"
#include "lib/lifetime/StaticComponent.h"
#include "support/EngineFixture.h"

namespace Vireo
{

class TestManager : public SingletonComponent<TestManager>
{
public:
    static int s_created;
    static int s_quit;
    static void Describe(Engine::TypeBuilder<TestManager>& type) { type.Name("Vireo.TestManager"); }

protected:
    void OnCreated() override { ++s_created; }
    void OnQuit() override { ++s_quit; }
};
int TestManager::s_created = 0;
int TestManager::s_quit = 0;

class TestStatic : public StaticComponent<TestStatic>
{
};

class TestPopup : public RegisteredComponent
{
public:
    std::string m_key { "YesNo" };
    std::string BehaviourKey() const override { return m_key; }
};

class OtherRegistered : public RegisteredComponent
{
public:
    std::string BehaviourKey() const override { return "Other"; }
};

namespace
{

class LifetimeHelpersTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        TestManager::s_created = 0;
        TestManager::s_quit = 0;
    }
};

TEST_F(LifetimeHelpersTest, SingletonIsMadeOnFirstAskUnderItsFullName)
{
    Engine::LogCapture capture;
    EXPECT_FALSE(TestManager::IsInstantiated());
    TestManager* instance = TestManager::Instance();
    ASSERT_NE(nullptr, instance);
    EXPECT_TRUE(TestManager::IsInstantiated());
    EXPECT_EQ("Vireo.TestManager", instance->GetSceneObject()->GetName());
    EXPECT_EQ(1, TestManager::s_created);
    EXPECT_TRUE(capture.Contains("Vireo.TestManager", Engine::LogLevel::Error));
    EXPECT_EQ(instance, TestManager::Instance());
    EXPECT_EQ(1, TestManager::s_created);

    // It survives a scene load.
    Engine::LoadScene("Next", [] {});
    EXPECT_EQ(instance, TestManager::Instance());
}

TEST_F(LifetimeHelpersTest, SingletonPlacedInSceneIsFoundAndASecondOneDestroysItself)
{
    Engine::LogCapture capture;
    Engine::LoadScene("Main", [] {
        Engine::SceneObject::Create("First")->AddComponent<TestManager>();
        Engine::SceneObject::Create("Second")->AddComponent<TestManager>();
    });
    EXPECT_EQ(1, TestManager::s_created);
    EXPECT_EQ("First", TestManager::Instance()->GetSceneObject()->GetName());
    EXPECT_EQ(nullptr, Engine::FindObject("Second"));
    EXPECT_TRUE(capture.Contains("One more instance", Engine::LogLevel::Error));
}

TEST_F(LifetimeHelpersTest, NoSingletonAfterItWasDestroyed)
{
    TestManager* instance = TestManager::Instance();
    Engine::Shutdown();
    EXPECT_EQ(1, TestManager::s_quit);
    (void)instance;
    Engine::LogCapture capture;
    EXPECT_EQ(nullptr, TestManager::Instance());
    EXPECT_FALSE(TestManager::IsInstantiated());
    EXPECT_TRUE(capture.Contains("quitting", Engine::LogLevel::Error));
}

TEST_F(LifetimeHelpersTest, StaticComponentKeepsTheFirstInstance)
{
    Engine::LogCapture capture;
    auto* first = Engine::SceneObject::Create("A")->AddComponent<TestStatic>();
    auto* second = Engine::SceneObject::Create("B")->AddComponent<TestStatic>();
    EXPECT_EQ(first, TestStatic::instance());
    EXPECT_TRUE(capture.Contains("already exists", Engine::LogLevel::Error));
    Engine::Destroy(second);
    EXPECT_EQ(first, TestStatic::instance());
    Engine::Destroy(first->GetSceneObject());
    EXPECT_EQ(nullptr, TestStatic::instance());
}

TEST_F(LifetimeHelpersTest, RegisteredComponentsByKeyAndType)
{
    Engine::LogCapture capture;
    auto* popup = Engine::SceneObject::Create("Popup")->AddComponent<TestPopup>();
    auto* duplicate = Engine::SceneObject::Create("Again")->AddComponent<TestPopup>();
    EXPECT_TRUE(popup->IsRegistered());
    EXPECT_FALSE(duplicate->IsRegistered());
    EXPECT_TRUE(capture.Contains("YesNo", Engine::LogLevel::Error));
    EXPECT_EQ(popup, RegisteredComponent::GetCachedBehaviour<TestPopup>("YesNo"));
    EXPECT_EQ(nullptr, RegisteredComponent::GetCachedBehaviour<OtherRegistered>("YesNo"));
    EXPECT_EQ(nullptr, RegisteredComponent::GetCachedBehaviour<TestPopup>("Okay"));

    // The unregistered duplicate going away leaves the key to its holder.
    Engine::Destroy(duplicate);
    EXPECT_EQ(popup, RegisteredComponent::GetCachedBehaviour<TestPopup>("YesNo"));
    Engine::Destroy(popup);
    EXPECT_EQ(nullptr, RegisteredComponent::GetCachedBehaviour<TestPopup>("YesNo"));
}

class Host : public Engine::Component
{
};

Engine::Routine CoTwoFrames(int& steps)
{
    ++steps;
    co_await Engine::WaitFrame {};
    ++steps;
    co_await Engine::WaitFrame {};
    ++steps;
}

Engine::Routine CoNothing() { co_return; }

TEST_F(LifetimeHelpersTest, ManagedRoutineReportsEachStartOnce)
{
    auto* host = Engine::SceneObject::Create("Host")->AddComponent<Host>();
    ManagedRoutine managed;
    int finished = 0;
    EventEx::On<> onFinished([&finished] { ++finished; });

    // Ends in its first step: no handle, not running, finished once.
    EXPECT_FALSE(managed.StartRoutine(host, CoNothing(), onFinished).IsValid());
    EXPECT_FALSE(managed.isRunning());
    EXPECT_EQ(1, finished);

    int steps = 0;
    EXPECT_TRUE(managed.StartRoutine(host, CoTwoFrames(steps), onFinished).IsValid());
    EXPECT_TRUE(managed.isRunning());
    {
        Engine::LogCapture capture;
        int other = 0;
        EXPECT_FALSE(managed.StartRoutine(host, CoTwoFrames(other), onFinished).IsValid());
        EXPECT_TRUE(capture.Contains("refused", Engine::LogLevel::Error));
        EXPECT_EQ(0, other);
    }
    StepFrames(3);
    EXPECT_EQ(3, steps);
    EXPECT_FALSE(managed.isRunning());
    EXPECT_EQ(2, finished);

    // Stopped: finished once; a second stop does nothing.
    steps = 0;
    EXPECT_TRUE(managed.StartRoutine(host, CoTwoFrames(steps), onFinished).IsValid());
    managed.StopRoutine(host);
    EXPECT_EQ(3, finished);
    managed.StopRoutine(host);
    StepFrames(3);
    EXPECT_EQ(3, finished);
    EXPECT_EQ(1, steps);
    EXPECT_FALSE(managed.StartRoutine(nullptr, CoNothing()).IsValid());
}

Engine::Routine CoWaitThenMark(bool& done)
{
    co_await ManagedRoutine::CoWaitForSeconds(0.3f);
    done = true;
}

TEST_F(LifetimeHelpersTest, WaitForSecondsUsesGameTime)
{
    auto* host = Engine::SceneObject::Create("Host")->AddComponent<Host>();
    bool done = false;
    (void)host->StartRoutine(CoWaitThenMark(done));
    StepFrames(2); // 0.25 s
    EXPECT_FALSE(done);
    Engine::Step(); // 0.375 s
    EXPECT_TRUE(done);
}

TEST_F(LifetimeHelpersTest, IntervalProcessorFiresFirstThenEachInterval)
{
    auto* processor = Engine::SceneObject::Create("Net")->AddComponent<IntervalProcessor>();
    std::vector<int> firedAt;
    processor->AddProcessor(EventEx::On<>([&] { firedAt.push_back(Engine::GetClock().FrameCount()); }));
    // Frames of 0.125 s: fires at t = 0.125, then at 0.625 (frame 5), 1.125 (frame 9).
    StepFrames(9);
    EXPECT_EQ((std::vector<int> { 1, 5, 9 }), firedAt);
    processor->ClearProcessor();
    StepFrames(8);
    EXPECT_EQ(3u, firedAt.size());
}

} // namespace
} // namespace Vireo
