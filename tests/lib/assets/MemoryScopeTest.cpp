/*
 * Checks which loaded assets a memory scope records and when it unloads them. Assets come from two
 * sources, plain resources "a" and "b" and the bundled "y/two", so releasing a scope can also be
 * followed into the bundle counters. Scopes either nest, or hand over to a sibling through
 * BeginNextScope() and EndPrevScope(), between which the assets still in use are collected.
 */
#include "tests/lib/assets/AssetsFixture.h"

#include "lib/assets/MemoryScope.h"

#include <gtest/gtest.h>

namespace
{

using Vireo::AssetManager;
using Vireo::ManagedAsset;
using Vireo::MemoryScope;

class MemoryScopeTest : public PlumeTest::AssetsFixture
{
protected:
    // The resources are written after the base set-up, which points the application folders, and
    // before the asset layer starts.
    void SetUp() override
    {
        AssetsFixture::SetUp();
        WriteResource("a.txt", "a");
        WriteResource("b.txt", "b");
        ASSERT_TRUE(InitAssetLayer());
        // Cache X and Y so their entries load synchronously.
        auto warm = AssetManager::LoadAssetAsync<Engine::TextAsset>("y/two");
        ASSERT_TRUE(StepUntil([&] { return warm->isDone(); }));
        // Gives the references back, so each test starts with X and Y in the disk cache but with
        // counters at 0.
        AssetManager::Unload("y/two");
    }
    // An entry can outlive its object, so finding the entry is not enough; it must also hold an
    // object in memory.
    static bool Holds(const std::string& name)
    {
        auto entry = ManagedAsset::Find(name);
        return entry && entry->HasMemoryObject();
    }
    // The bundle must be known to the manager, as the result of Find() is used unchecked.
    static int Counter(const std::string& bundle)
    {
        return Vireo::BundleManager::ManagedBundle::Find(bundle)->referenceCounter();
    }
};

// The baseline for the other tests: outside a scope, loading and unloading leave no scope records,
// and the entries keep index 0. Scopes themselves count from 1.
TEST_F(MemoryScopeTest, WithoutAScopeNothingIsTracked)
{
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("a"), nullptr);
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("y/two"), nullptr);
    AssetManager::Unload("a");
    EXPECT_TRUE(MemoryScope::scopeObjects().empty());
    EXPECT_EQ(ManagedAsset::Find("y/two")->scopeIndex(), 0);
    EXPECT_EQ(ManagedAsset::Find("a")->scopeIndex(), 0);
}

// Each nested scope gets the next index and records just what is loaded while it is current, so
// ending the inner one leaves the outer one's asset alone.
TEST_F(MemoryScopeTest, NestedScopesGetIndexesAndEndScopeEmptiesTheCurrentOne)
{
    MemoryScope::BeginScope("A");
    EXPECT_EQ(MemoryScope::currentScope()->index(), 1);
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("a"), nullptr);
    MemoryScope::BeginScope("B");
    EXPECT_EQ(MemoryScope::currentScope()->index(), 2);
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("b"), nullptr);
    EXPECT_EQ(ManagedAsset::Find("b")->scopeIndex(), 2);
    MemoryScope::EndScope();
    // EndScope() empties the scope but does not leave it: B is still current afterwards, ready to
    // record new loads.
    EXPECT_EQ(MemoryScope::currentScope()->name(), "B");
    EXPECT_TRUE(MemoryScope::currentScope()->loadedObjectIDs().empty());
    EXPECT_FALSE(Holds("b")) << "B's object is unloaded";
    EXPECT_TRUE(Holds("a")) << "A's object stays";
    EXPECT_EQ(MemoryScope::stackDepth(), 1u);
}

// Walks through a full hand-over. "first" loads a, y/two and b, "second" reads just a, and closing
// the transition unloads the other two.
TEST_F(MemoryScopeTest, TransitionUnloadsExactlyWhatTheNextScopeDidNotTouch)
{
    MemoryScope::BeginScope("first");
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("a"), nullptr);
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("y/two"), nullptr);
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("b"), nullptr);
    EXPECT_EQ(Counter("Y"), 1);
    // Noted now to show later that the same object moved to the new scope, rather than being
    // unloaded and loaded again.
    auto aId = ManagedAsset::Find("a")->objectInstanceID();

    // Opens the transition: the old scope is kept as the previous one, and its objects stay loaded
    // until EndPrevScope().
    MemoryScope::BeginNextScope("second");
    EXPECT_EQ(MemoryScope::currentScope()->index(), 1) << "a sibling scope shares the index";
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("a"), nullptr);
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("a"), nullptr);
    EXPECT_EQ(MemoryScope::usedObjects().size(), 1u) << "read twice, listed once";

    // Wrong-state calls are refused while the transition is open.
    Engine::LogCapture capture;
    // Each of the three calls should log an error and change nothing, so that the transition can
    // still be closed normally below.
    MemoryScope::BeginScope("x");
    MemoryScope::EndScope();
    MemoryScope::BeginNextScope("y");
    EXPECT_TRUE(capture.Contains("BeginScope('x') is failed. call EndPrevScope() first.", Engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("EndScope() is failed. call EndPrevScope() first.", Engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("BeginNextScope('y') is failed. call EndPrevScope() first.", Engine::LogLevel::Error));

    MemoryScope::EndPrevScope();
    EXPECT_EQ(MemoryScope::previousScope(), nullptr);
    EXPECT_TRUE(Holds("a"));
    EXPECT_FALSE(Holds("y/two"));
    EXPECT_FALSE(Holds("b"));
    // Unloading y/two releases Y, which in turn releases X, so both counters return to 0.
    EXPECT_EQ(Counter("Y"), 0) << "the unloaded entry returned its bundle reference";
    EXPECT_EQ(Counter("X"), 0);
    EXPECT_EQ(MemoryScope::currentScope()->loadedObjectIDs(), std::vector<uint64_t> { aId });
    // The mark is cleared with the transition, so the next one starts counting use afresh.
    EXPECT_FALSE(ManagedAsset::Find("a")->scopeUsed());

    // Removes the earlier messages before the next check. Calling EndPrevScope() without an open
    // transition is just logged, not treated as an error.
    capture.Clear();
    MemoryScope::EndPrevScope();
    EXPECT_TRUE(capture.Contains("MemoryScope.EndPrevScope() : not exist previous scope.", Engine::LogLevel::Log));
}

// Covers an object that is unloaded behind the scope's back. The record disappears at once, while
// its number stays listed until the scope ends.
TEST_F(MemoryScopeTest, AScopeObjectThatGoesAwayLeavesNoRecord)
{
    MemoryScope::BeginScope("s");
    ASSERT_NE(AssetManager::LoadAsset<Engine::TextAsset>("a"), nullptr);
    EXPECT_EQ(MemoryScope::scopeObjects().size(), 1u);
    const auto number = MemoryScope::currentScope()->loadedObjectIDs().at(0);
    AssetManager::ClearManager(); // entries unload and are dropped
    EXPECT_TRUE(MemoryScope::scopeObjects().empty());
    EXPECT_EQ(MemoryScope::currentScope()->loadedObjectIDs(), (std::vector<uint64_t> { number }))
        << "the number stays in the list of the scope that loaded it";
    MemoryScope::EndScope(); // finds nothing registered for the old number and skips it
    ASSERT_NE(MemoryScope::currentScope(), nullptr);
    EXPECT_EQ(MemoryScope::currentScope()->name(), "s") << "the scope stays current";
    EXPECT_TRUE(MemoryScope::currentScope()->loadedObjectIDs().empty());
    EXPECT_TRUE(MemoryScope::scopeObjects().empty());
}

} // namespace
