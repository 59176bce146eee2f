/*
 * Checks that an observed value calls its updater and observers when it really changes, and that
 * the thread-safe variant holds back a worker's write until another thread publishes it. The plain
 * tests write through value(x) and record the callbacks in captured locals. The thread-safe ones
 * write from a std::thread and compare value(), which shows the newest write, with valueSync(),
 * which follows when Update runs. The closing part repeats that hand-over with a scene component
 * that publishes from its FrameStep.
 */
#include "lib/core/EventEx.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace
{

using Vireo::EventEx;

TEST(EventValueTest, SettingTheSameValueNotifiesNobody)
{
    EventEx::Value<int> value(4);
    std::vector<std::string> calls;
    // The shared list records order as well as content: the updater must run before the observers,
    // and the observer must be given the new value 5.
    value.SetUpdater(EventEx::On<>([&] { calls.push_back("updater"); }));
    value.AddObserver(EventEx::On<int>([&](int v) { calls.push_back("observer" + std::to_string(v)); }));
    value.value(4);
    EXPECT_TRUE(calls.empty());
    value.value(5);
    EXPECT_EQ((std::vector<std::string> { "updater", "observer5" }), calls);
    EXPECT_EQ(5, value.value());
}

TEST(EventValueTest, CallbackNowForARegisteredObserverCallsOnceAndKeepsOneEntry)
{
    EventEx::Value<int> value(1);
    int calls = 0;
    int last = -1;
    EventEx::On<int> observer([&](int v) {
        ++calls;
        last = v;
    });
    value.AddObserver(observer);
    // Registering the same observer again adds no second entry; the flag just calls it at once
    // with the current value 1. Stored twice, it would bring calls to 3 on the write below.
    value.AddObserver(observer, true);
    EXPECT_EQ(1, calls);
    EXPECT_EQ(1, last);
    value.value(2);
    EXPECT_EQ(2, calls);
    EXPECT_EQ(1u, value.m_callback.Get().Count());

    value.AddObserver(EventEx::On<int>(), true); // an absent observer is ignored
    value.DelObserver(observer);
    value.value(3);
    EXPECT_EQ(2, calls);
}

TEST(EventValueTest, UpdaterCanBeReplacedAndCleared)
{
    EventEx::Value<std::string> value("a");
    int updates = 0;
    // The flag runs the new updater straight away, so the count is 1 before anything is written.
    value.SetUpdater(EventEx::On<>([&] { ++updates; }), true);
    EXPECT_EQ(1, updates);
    value.value("b");
    EXPECT_EQ(2, updates);
    value.DelUpdater();
    value.value("c");
    EXPECT_EQ(2, updates);
}

TEST(EventValueTest, CopiesKeepTheirObservers)
{
    EventEx::Value<int> original(0);
    int calls = 0;
    original.AddObserver(EventEx::On<int>([&](int) { ++calls; }));
    // The copy takes the observer with it, and both lambdas refer to the same counter, so one
    // write to each value gives two calls.
    EventEx::Value<int> copy = original;
    copy.value(1);
    original.value(2);
    EXPECT_EQ(2, calls);
}

TEST(EventValueTest, ThreadWrittenValueReachesObserversOnlyOnUpdate)
{
    EventEx::ValueThreadSafe<bool> flag(false);
    std::vector<bool> seen;
    flag.AddObserver(EventEx::On<bool>([&](bool v) { seen.push_back(v); }));

    std::thread worker([&] { flag.value(true); });
    worker.join();

    EXPECT_TRUE(flag.value());
    EXPECT_FALSE(flag.valueSync());
    EXPECT_TRUE(seen.empty());

    flag.Update();
    EXPECT_TRUE(flag.valueSync());
    EXPECT_EQ((std::vector<bool> { true }), seen);
    flag.Update(); // nothing new: no second call
    EXPECT_EQ(1u, seen.size());

    std::vector<bool> late;
    flag.AddObserver(EventEx::On<bool>([&](bool v) { late.push_back(v); }), true);
    EXPECT_EQ((std::vector<bool> { true }), late);
}

TEST(EventValueTest, ConcurrentWritesWhileTheMainThreadPublishes)
{
    // Run under the thread/address sanitizers this shows the hand-over is race-free.
    EventEx::ValueThreadSafe<int> counter(0);
    int lastSeen = 0;
    bool increasing = true;
    counter.AddObserver(EventEx::On<int>([&](int v) {
        increasing = increasing && v > lastSeen;
        lastSeen = v;
    }));
    std::thread worker([&] {
        for (int i = 1; i <= 20000; ++i)
            counter.value(i);
    });
    // Polling valueSync ends the loop once 20000 has been published, not merely written. Several
    // writes may fall between two updates and be skipped, so the observer checks that values rise,
    // not how many arrive.
    while (counter.valueSync() < 20000)
        counter.Update();
    worker.join();
    EXPECT_TRUE(increasing);
    EXPECT_EQ(20000, lastSeen);
}

} // namespace

#include "support/EngineFixture.h"

namespace
{

// The owner publishes once per frame, as the remote services do.
class FlagOwner : public Engine::Component
{
public:
    Vireo::EventEx::ValueThreadSafe<bool> m_initialized { false };

protected:
    void FrameStep() override { m_initialized.Update(); }
};

class ValueThreadSafeFrameTest : public PlumeTest::EngineFixture
{
};

TEST_F(ValueThreadSafeFrameTest, AWorkerWriteReachesObserversInTheNextFrameStep)
{
    auto* owner = Engine::SceneObject::Create("Services")->AddComponent<FlagOwner>();
    std::vector<bool> seen;
    owner->m_initialized.AddObserver(Vireo::EventEx::On<bool>([&](bool v) { seen.push_back(v); }));
    // Runs one frame with nothing to publish, so the later checks concern the worker's write
    // alone.
    Engine::Step();

    std::thread worker([owner] { owner->m_initialized.value(true); });
    worker.join();
    EXPECT_TRUE(owner->m_initialized.value());
    EXPECT_FALSE(owner->m_initialized.valueSync());
    EXPECT_TRUE(seen.empty());

    Engine::Step();
    EXPECT_TRUE(owner->m_initialized.valueSync());
    EXPECT_EQ((std::vector<bool> { true }), seen);
}

} // namespace
