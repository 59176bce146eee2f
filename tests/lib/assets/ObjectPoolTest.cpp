/*
 * Exercises pooled copies of a template, from the first pop through reuse, warm-up and requests to
 * the destruction of the pool. A pool is created on first use of a template name, hangs its copies
 * under its own scene object and keeps the returned ones idle for the next pop. size() counts all
 * copies and remainSize() the idle ones, and the tests follow both. All of this needs the manager
 * that InitAssetLayer() brings up.
 */
#include "tests/lib/assets/AssetsFixture.h"

#include "lib/assets/ObjectPool.h"

#include <gtest/gtest.h>

namespace
{

using Vireo::ManagedObject;
using Vireo::ObjectPoolManager;
using Vireo::ObjectRequest;
using ObjectPool = Vireo::ObjectPoolManager::ObjectPool;

class ObjectPoolTest : public PlumeTest::AssetsFixture
{
protected:
    void SetUp() override
    {
        AssetsFixture::SetUp();
        // The template names this component type, so it has to be registered before the first
        // template is instantiated.
        Engine::ComponentRegistry::Register<Engine::UIRect>();
        // Position, rotation and scale all differ from neutral values, so a reset to the template
        // can be told from a reset to defaults.
        WriteResource("fx/Spark.template.json", R"({ "objects": [ { "name": "Spark",
            "components": [ { "type": "Engine.UIRect", "fields": {
                "m_anchoredPosition": [10, 20], "m_eulerAngles": [0, 0, 45], "m_localScale": [2, 2, 1] } } ],
            "children": [ { "name": "Glow" } ] } ] })");
        // Unreadable as JSON, for the tests of a template that fails to load.
        WriteResource("fx/Broken.template.json", "{ not json");
        ASSERT_TRUE(InitAssetLayer());
        ASSERT_NE(ObjectPoolManager::Instance(), nullptr);
    }
};

// A copy goes out, is changed, comes back and goes out again. Returning it must undo the changes,
// since the next user receives the very same object.
TEST_F(ObjectPoolTest, PopPushPopReusesTheCopyAndResetsItsPlacement)
{
    ManagedObject* copy = ObjectPoolManager::PopInstance("fx/Spark");
    ASSERT_NE(copy, nullptr);
    ObjectPool* pool = ObjectPool::FindPool("fx/Spark");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetSceneObject()->GetName(), "POOL_fx/Spark");
    EXPECT_EQ(pool->GetSceneObject()->GetParent(), ObjectPoolManager::transform());
    EXPECT_TRUE(copy->sceneObject()->IsActiveSelf());
    EXPECT_EQ(copy->poolName(), "fx/Spark");
    EXPECT_TRUE(copy->isManaged());
    // The single copy is handed out, so none is idle although the pool has size 1.
    EXPECT_EQ(pool->remainSize(), 0u);
    EXPECT_NE(copy->sceneObject()->Find("Glow"), nullptr);

    // Moved, scaled and re-parented while handed out: back under the pool with the template's placement.
    auto* rect = copy->sceneObject()->GetComponent<Engine::UIRect>();
    rect->m_localScale = { 5, 5, 5 };
    rect->m_anchoredPosition = { -3, 7 };
    copy->sceneObject()->SetParent(nullptr);
    ObjectPoolManager::PushInstance(copy);
    EXPECT_FALSE(copy->sceneObject()->IsActiveSelf());
    EXPECT_EQ(copy->sceneObject()->GetParent(), pool->GetSceneObject());
    // The scale was changed to 5 and must be back at the template's 2, 2, 1, not at 1, 1, 1.
    EXPECT_EQ(rect->m_localScale, (Engine::Vec3 { 2, 2, 1 }));
    EXPECT_EQ(rect->m_eulerAngles, (Engine::Vec3 { 0, 0, 45 }));
    EXPECT_EQ(rect->m_anchoredPosition.x, 10);
    EXPECT_EQ(rect->m_anchoredPosition.y, 20);
    EXPECT_EQ(pool->remainSize(), 1u);

    // A second return, through the manager or the pool itself, must not list the copy twice; two
    // later pops would otherwise share one object.
    ObjectPoolManager::PushInstance(copy); // already idle
    pool->PushInstance(copy);
    EXPECT_EQ(pool->remainSize(), 1u);
    EXPECT_EQ(ObjectPoolManager::PopInstance("fx/Spark"), copy);
    EXPECT_EQ(pool->size(), 1u);
}

// Warm-up spreads the work over frames. The amounts add up: 3 are asked for first and 2 more while
// it runs, so the target becomes 5.
TEST_F(ObjectPoolTest, WarmUpMakesOneCopyPerFrameAndRaisesARunningTarget)
{
    ObjectPool* pool = ObjectPoolManager::IncreasePoolAsync("fx/Spark", 3);
    ASSERT_NE(pool, nullptr);
    EXPECT_TRUE(pool->isCaching());
    // Waits for the template, which loads asynchronously; copies can be made once it is there.
    ASSERT_TRUE(StepUntil([&] { return pool->objTemplate() != nullptr; }));
    size_t start = pool->size();
    EXPECT_LE(start, 1u);
    ObjectPoolManager::IncreasePoolAsync("fx/Spark", 2);
    EXPECT_EQ(pool->cachingSize(), 5);
    // One copy per frame from here on, never two.
    size_t previous = pool->size();
    int frames = 0;
    // The frame limit ends the loop if caching should hang, and the check after it then reports
    // the failure.
    while (pool->isCaching() && frames < 20)
    {
        Engine::Step();
        ++frames;
        EXPECT_LE(pool->size(), previous + 1);
        previous = pool->size();
    }
    EXPECT_FALSE(pool->isCaching());
    EXPECT_EQ(pool->remainSize(), 5u);
    // Shows that the copies were not made all at once. Starting from 1 copy, the 4 missing ones
    // must take at least 3 frames.
    EXPECT_GE(frames, int(5 - start) - 1);
    EXPECT_FLOAT_EQ(pool->cachingProgress(), 1.0f);
    for (ManagedObject* copy : pool->IdleCopies())
        EXPECT_FALSE(copy->sceneObject()->IsActiveSelf());

    // Adjusting below the size creates nothing and lowers the target.
    auto* host = Engine::SceneObject::Create("Host")->AddComponent<Host>();
    (void)host->StartRoutine(ObjectPoolManager::Instance()->CoAdjustPoolSize("fx/Spark", 2));
    StepFrames(3);
    // Lowering the target to 2 destroys nothing: the five existing copies stay.
    EXPECT_EQ(pool->size(), 5u);
    EXPECT_EQ(pool->cachingSize(), 2);
}

// Destroying a pooled copy directly is answered with a warning, and the pool must drop the pointer
// at once. Otherwise a later pop could hand out a destroyed object.
TEST_F(ObjectPoolTest, DestroyingAnIdleCopyRemovesJustThatOne)
{
    ObjectPool* pool = ObjectPoolManager::IncreasePoolAsync("fx/Spark", 3);
    ASSERT_TRUE(StepUntil([&] { return !pool->isCaching(); }));
    auto idle = pool->IdleCopies();
    ASSERT_EQ(idle.size(), 3u);
    Engine::LogCapture capture;
    Engine::Destroy(idle[1]->GetSceneObject());
    EXPECT_TRUE(capture.Contains("Do not Destroy ManagedObject - 'Spark'. use ObjectPoolManager.PushInstance().",
                                 Engine::LogLevel::Warning));
    // The list was copied before the destruction, so its first and last entries still serve as the
    // expected rest, in the same order.
    EXPECT_EQ(pool->IdleCopies(), (std::vector<ManagedObject*> { idle[0], idle[2] }));
}

// A request is the asynchronous form of a pop. It takes settings before its copy exists and can be
// taken back after it was served.
TEST_F(ObjectPoolTest, RequestsCompleteThroughTheFrameLoopAndCancelGivesTheCopyBack)
{
    auto request = ObjectRequest::PopInstanceAsync("fx/Spark");
    ASSERT_NE(request, nullptr);
    EXPECT_FALSE(request->isDone());
    // Set while there is no copy yet: the request remembers the value and applies it when the copy
    // arrives. Once done, setActive() acts on the copy directly.
    request->setActive(false);
    ASSERT_TRUE(StepUntil([&] { return request->isDone(); }));
    ASSERT_NE(request->instance(), nullptr);
    EXPECT_FALSE(request->instance()->sceneObject()->IsActiveSelf());
    request->setActive(true);
    EXPECT_TRUE(request->instance()->sceneObject()->IsActiveSelf());
    ObjectPool* pool = ObjectPool::FindPool("fx/Spark");
    // Cancelling a finished request returns it to the not-done state without an instance, and the
    // copy goes back to the idle list.
    request->Cancel();
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->instance(), nullptr);
    EXPECT_EQ(pool->remainSize(), 1u);

    // A template that does not load ends requests with the pool's error.
    Engine::LogCapture capture;
    auto broken = ObjectRequest::PopInstanceAsync("fx/Broken");
    ASSERT_TRUE(StepUntil([&] { return broken->isDone(); }));
    EXPECT_EQ(broken->error(), "ObjectPoolManager.ObjectPool(POOL_fx/Broken) is load failed!!!");
    // The failed pool remains, so a direct pop gives null and logs an error as well.
    EXPECT_EQ(ObjectPoolManager::PopInstance("fx/Broken"), nullptr);
    EXPECT_TRUE(capture.Contains("ObjectPool.CreateInstance() is failed. name = 'fx/Broken'", Engine::LogLevel::Error));
}

// The copy is handed out and not idle, yet it is destroyed with its pool. Raw pointers to it are
// invalid from then on, so its end is observed through the weak reference.
TEST_F(ObjectPoolTest, DestroyPoolTakesItsCopiesAndGivesTheTemplateBack)
{
    ManagedObject* copy = ObjectPoolManager::PopInstance("fx/Spark");
    ASSERT_NE(copy, nullptr);
    Engine::Weak<ManagedObject> weak = copy;
    EXPECT_TRUE(Vireo::ManagedAsset::Find("fx/Spark")->HasMemoryObject());
    ObjectPoolManager::DestroyPool("fx/Spark");
    EXPECT_FALSE(weak);
    EXPECT_EQ(ObjectPool::FindPool("fx/Spark"), nullptr);
    // The asset entry itself remains and can be found, but the template object it held has been
    // released.
    EXPECT_FALSE(Vireo::ManagedAsset::Find("fx/Spark")->HasMemoryObject());
    ObjectPoolManager::DestroyPool("never"); // nothing
    EXPECT_EQ(ObjectPool::PoolCount(), 0u);
}

TEST_F(ObjectPoolTest, PoolsNeedAWokenManager)
{
    // Discards the manager that SetUp() brought up. As the asset layer is not started again,
    // asking for a pool must give null and an error.
    Engine::Reset();
    Engine::LogCapture capture;
    EXPECT_EQ(ObjectPool::GetPool("fx/Spark"), nullptr);
    EXPECT_TRUE(capture.Contains("ObjectPool.GetPool(fx/Spark) is failed. OjbectPoolManager is not instantiated.",
                                 Engine::LogLevel::Error));
}

} // namespace
