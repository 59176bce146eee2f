/*
 * Tests the lazy shuffle, the order-free comparison and the helper that waits for several routines
 * together. The shuffle is compared with a hand-written version drawing from an equally seeded
 * generator, which pins both the order and the amount of random numbers used. Further tests look
 * at completeness, repeatability and fairness. The routine test steps the engine frame by frame
 * and reads a shared log to see when each part ran.
 */
#include "lib/core/EnumerableExtensions.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace Vireo;

class ShuffleTest : public PlumeTest::EngineFixture
{
};

TEST_F(ShuffleTest, FollowsTheSwapRuleAndDrawsOneNumberPerStep)
{
    const std::vector<int> source { 0, 1, 2, 3, 4, 5, 6, 7 };
    // Both generators get the same seed. One feeds the reference and the other the tested code, so
    // they stay equal as long as both draw alike.
    Engine::Random expected(99);
    Engine::Random used(99);

    // The reference: step i draws j in [i, count), yields buffer[j], buffer[j] = buffer[i].
    std::vector<int> buffer = source;
    std::vector<int> reference;
    for (size_t i = 0; i < 3; ++i)
    {
        size_t j = size_t(expected.Range(int(i), int(buffer.size())));
        reference.push_back(buffer[j]);
        // A full swap is not needed: later steps draw from i + 1 upwards, so slot i is not read
        // again. Drawing j = 2 at step 0 yields 2 and moves 0 into slot 2.
        buffer[j] = buffer[i];
    }

    auto shuffled = EnumerableExtensions::Shuffle(source, &used);
    std::vector<int> drawn;
    // The count is tested before MoveNext; the other way round a fourth step would run and draw an
    // extra number.
    for (int i = 0; i < 3 && shuffled.MoveNext(); ++i)
        drawn.push_back(shuffled.Current());
    EXPECT_EQ(reference, drawn);
    // Stopping after three steps has used exactly three numbers.
    EXPECT_EQ(expected.NextUInt(), used.NextUInt());
}

TEST_F(ShuffleTest, AFullWalkIsAPermutation)
{
    const std::vector<std::string> source { "a", "b", "c", "d", "e" };
    std::vector<std::string> all;
    for (const std::string& s : EnumerableExtensions::Shuffle(source))
        all.push_back(s);
    std::vector<std::string> sorted = all;
    std::sort(sorted.begin(), sorted.end());
    // The source is already in order, so sorting the result must rebuild it if nothing was lost or
    // repeated.
    EXPECT_EQ(source, sorted);

    // Seeded shuffles repeat; the engine source follows its seed.
    auto first = EnumerableExtensions::Shuffle(source, 42);
    auto second = EnumerableExtensions::Shuffle(source, 42);
    std::vector<std::string> a(first.begin(), first.end());
    std::vector<std::string> b(second.begin(), second.end());
    EXPECT_EQ(a, b);

    std::vector<int> empty;
    auto none = EnumerableExtensions::Shuffle(empty);
    EXPECT_FALSE(none.MoveNext());
}

TEST_F(ShuffleTest, EveryElementIsEquallyLikelyFirst)
{
    // Seeded, so deterministic; the bound is about six standard deviations.
    const std::vector<int> source { 0, 1, 2, 3 };
    std::map<int, int> firsts;
    const int runs = 8000;
    for (int i = 0; i < runs; ++i)
    {
        auto shuffled = EnumerableExtensions::Shuffle(source);
        // One step per shuffle is enough, because the test looks at the first element alone.
        ASSERT_TRUE(shuffled.MoveNext());
        ++firsts[shuffled.Current()];
    }
    // Each of the four values is expected 2000 times. The standard deviation is sqrt(8000 * 1/4 *
    // 3/4), about 38.7, and 240 is about 6.2 times that.
    for (int v : source)
        EXPECT_NEAR(runs / 4, firsts[v], 240) << v;
}

TEST_F(ShuffleTest, MissingArgumentsAreNamed)
{
    // The result is discarded without a step, so the exception has to come from the call itself
    // and not from the first MoveNext. Its text is the name of the missing parameter.
    const std::vector<int>* missing = nullptr;
    const std::vector<int> values { 1 };
    try
    {
        (void)EnumerableExtensions::Shuffle(missing);
        FAIL();
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ("source", error.what());
    }
    try
    {
        (void)EnumerableExtensions::Shuffle(values, static_cast<Engine::Random*>(nullptr));
        FAIL();
    }
    catch (const std::invalid_argument& error)
    {
        EXPECT_STREQ("rng", error.what());
    }
}

TEST(EnumerableExtensionsTest, ContainsEquals)
{
    EXPECT_TRUE(EnumerableExtensions::ContainsEquals(std::vector<int> { 1, 2, 3 }, std::vector<int> { 3, 1, 2 }));
    // Repeats count: the second 2 has no partner, so the lists differ although they hold the same
    // distinct values.
    EXPECT_FALSE(EnumerableExtensions::ContainsEquals(std::vector<int> { 1, 2 }, std::vector<int> { 1, 2, 2 }));
    EXPECT_FALSE(EnumerableExtensions::ContainsEquals(std::vector<int> { 1, 2, 4 }, std::vector<int> { 1, 2, 3 }));
    EXPECT_TRUE(EnumerableExtensions::ContainsEquals(std::vector<int> {}, std::vector<int> {}));
}

// Logs one entry and waits one frame for each count, then logs its end, so a count of 1 needs two
// advances to finish. The name is taken by value because the coroutine goes on after the caller's
// argument is gone; the log is a pointer and must outlive the routine.
Engine::Routine CoCount(std::vector<std::string>* log, std::string name, int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        log->push_back(name + std::to_string(i));
        co_await Engine::WaitFrame {};
    }
    log->push_back(name + "end");
}

// Adds nothing to the component; the test just needs an owner on which to start a routine.
class Waiter : public Engine::Component
{
};

class WaitEnumeratorsTest : public PlumeTest::EngineFixture
{
};

TEST_F(WaitEnumeratorsTest, AdvancesEachOncePerFrameUntilAllHaveEnded)
{
    std::vector<std::string> log;
    bool finished = false;
    auto* owner = Engine::SceneObject::Create("Owner")->AddComponent<Waiter>();
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda is kept
    // in a variable that outlasts the routine.
    auto coWaitAll = [&]() -> Engine::Routine {
        std::vector<Engine::Routine> routines;
        routines.push_back(CoCount(&log, "a", 1));
        routines.push_back(CoCount(&log, "b", 3));
        co_await EnumerableExtensions::CoWaitEnumerators(std::move(routines));
        finished = true;
    };
    owner->StartRoutine(coWaitAll());
    // Starting the owner's routine already runs both inner ones up to their first wait, before a
    // frame has passed.
    EXPECT_EQ((std::vector<std::string> { "a0", "b0" }), log);
    Engine::Step();
    EXPECT_EQ((std::vector<std::string> { "a0", "b0", "aend", "b1" }), log);
    Engine::Step();
    // After two steps b has logged b2 but not its end, so the wait goes on although a finished a
    // frame earlier.
    EXPECT_FALSE(finished);
    Engine::Step(); // b reports its end in this pass: the wait ends with it
    EXPECT_TRUE(finished);
    EXPECT_EQ((std::vector<std::string> { "a0", "b0", "aend", "b1", "b2", "bend" }), log);
}

} // namespace
