// Pooled particle effects: found effect, back to the pool when finished, restored stopped and
// cleared on the template's layer, and real-time playback at any time scale.
#include "tests/lib/assets/AssetsFixture.h"

#include "lib/assets/ObjectPool.h"
#include "platform/engine/RenderLayers.h"
#include "platform/ui/ParticleSystem.h"

#include <gtest/gtest.h>

namespace
{

using Vireo::ManagedParticle;
using Vireo::ObjectPoolManager;
using ObjectPool = Vireo::ObjectPoolManager::ObjectPool;

class ManagedParticleTest : public PlumeTest::AssetsFixture
{
protected:
    void SetUp() override
    {
        AssetsFixture::SetUp();
        Engine::ComponentRegistry::Register<Engine::UIRect>();
        Engine::ComponentRegistry::Register<Engine::ParticleSystem>();
        Engine::ComponentRegistry::Register<ManagedParticle>();
        // A burst of three that lives 0.3 s, on layer 7, its effect on a child (found, not set);
        // a looping child system under it.
        WriteResource("fx/Burst.template.json", R"({ "objects": [ { "name": "Burst", "layer": 7,
            "components": [ { "type": "Engine.UIRect", "fields": { "m_localScale": [1, 1, 1] } },
                            { "type": "Vireo.ManagedParticle", "fields": { "m_bUnscaledTime": true } } ],
            "children": [ { "name": "Effect", "layer": 7, "rect": {}, "components": [ { "type": "Engine.ParticleSystem",
                "fields": { "m_duration": 0.25, "m_rateOverTime": 0, "m_randomSeed": 3, "m_startLifetime": [0.3, 0.3],
                            "m_bursts": [ { "time": 0, "minCount": 3, "maxCount": 3 } ] } } ],
              "children": [ { "name": "Glow", "layer": 7, "rect": {}, "components": [ { "type": "Engine.ParticleSystem",
                "fields": { "m_duration": 0.25, "m_rateOverTime": 8, "m_startLifetime": [0.3, 0.3] } } ] } ] } ] } ] })");
        ASSERT_TRUE(InitAssetLayer());
        ASSERT_NE(ObjectPoolManager::Instance(), nullptr);
    }

    static ManagedParticle* Pop()
    {
        return dynamic_cast<ManagedParticle*>(ObjectPoolManager::PopInstance("fx/Burst"));
    }
};

TEST_F(ManagedParticleTest, AFinishedEffectGoesBackToItsPoolOnTheNextFrame)
{
    ManagedParticle* copy = Pop();
    ASSERT_NE(copy, nullptr);
    Engine::ParticleSystem* effect = copy->m_particleSystem.Get();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ("Effect", effect->GetSceneObject()->GetName()); // found among its objects
    EXPECT_TRUE(effect->IsPlaying()); // it plays when handed out
    ObjectPool* pool = ObjectPool::FindPool("fx/Burst");

    // Frame by frame: the frame in which the effect ends leaves the copy out, the next one
    // brings it back.
    int frames = 0;
    while (effect->IsAlive() && frames < 40)
    {
        EXPECT_EQ(0u, pool->remainSize()) << "frame " << frames;
        Engine::Step();
        ++frames;
    }
    ASSERT_FALSE(effect->IsAlive());
    EXPECT_EQ(0u, pool->remainSize());
    EXPECT_TRUE(copy->sceneObject()->IsActiveSelf());
    Engine::Step();
    EXPECT_EQ(1u, pool->remainSize());
    EXPECT_FALSE(copy->sceneObject()->IsActiveSelf());

    // Handed out again: the same copy, playing from the start.
    EXPECT_EQ(copy, Pop());
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_NEAR(0.0f, effect->GetTime(), 1e-6f);
}

TEST_F(ManagedParticleTest, ACopyComesBackStoppedClearedAndOnTheTemplatesLayer)
{
    Engine::RenderLayers::Define(7, "TestPooled");
    ManagedParticle* copy = Pop();
    ASSERT_NE(copy, nullptr);
    StepFrames(1);
    Engine::ParticleSystem* effect = copy->m_particleSystem.Get();
    auto* glow = copy->sceneObject()->Find("Effect/Glow")->GetComponent<Engine::ParticleSystem>();
    EXPECT_GT(effect->GetParticleCount(), 0);
    // Moved to another layer and scaled while handed out.
    for (Engine::SceneObject* object : { copy->sceneObject(), effect->GetSceneObject(), glow->GetSceneObject() })
        object->SetLayer(3);
    copy->sceneObject()->GetComponent<Engine::UIRect>()->m_localScale = { 4, 4, 1 };

    ObjectPoolManager::PushInstance(copy);
    EXPECT_FALSE(copy->sceneObject()->IsActiveSelf());
    EXPECT_FALSE(effect->IsAlive()); // stopped, and what it had emitted is gone, children's too
    EXPECT_EQ(0, glow->GetParticleCount());
    for (Engine::SceneObject* object : { copy->sceneObject(), effect->GetSceneObject(), glow->GetSceneObject() })
        EXPECT_EQ(7, object->GetLayer()) << object->GetName();
    EXPECT_EQ((Engine::Vec3 { 1, 1, 1 }), copy->sceneObject()->GetComponent<Engine::UIRect>()->m_localScale);

    // The layer walk happens only when the copy's own layer differs from the template's.
    copy->sceneObject()->SetLayer(7);
    glow->GetSceneObject()->SetLayer(5);
    copy->SetLayer(7);
    EXPECT_EQ(5, glow->GetSceneObject()->GetLayer());
    copy->SetLayer(2);
    EXPECT_EQ(2, glow->GetSceneObject()->GetLayer());
}

TEST_F(ManagedParticleTest, UnscaledEffectsRunAtRealTimeAtAnyTimeScale)
{
    ManagedParticle* copy = Pop();
    ASSERT_NE(copy, nullptr);
    Engine::ParticleSystem* effect = copy->m_particleSystem.Get();
    auto* glow = copy->sceneObject()->Find("Effect/Glow")->GetComponent<Engine::ParticleSystem>();
    const float frame = float(m_frameSeconds); // real seconds per frame
    effect->m_duration = glow->m_duration = 10; // long enough to outlast every case

    struct Case
    {
        float timeScale;
        float speed; // the simulation speed it sets
    } cases[] = { { 0.5f, 2.0f }, { 0.0f, 1.0f }, { 2.0f, 0.5f }, { 1.0f, 1.0f } };
    for (const Case& c : cases)
    {
        effect->Stop(true, true);
        effect->Play();
        Engine::GetClock().SetTimeScale(c.timeScale);
        StepFrames(1); // the new scale is applied
        const float before = glow->GetTime();
        StepFrames(1);
        // One frame of real time, whatever the game's clock did, children included.
        EXPECT_NEAR(before + frame, glow->GetTime(), 1e-4f) << "time scale " << c.timeScale;
        EXPECT_FLOAT_EQ(c.speed, effect->m_simulationSpeed) << "time scale " << c.timeScale;
        EXPECT_FLOAT_EQ(c.speed, glow->m_simulationSpeed) << "time scale " << c.timeScale;
        EXPECT_FLOAT_EQ(c.timeScale, copy->m_fAppliedTimeScale);
    }

    // Switched off, it plays on the game's clock again.
    Engine::GetClock().SetTimeScale(0);
    StepFrames(1);
    copy->SetUnscaledTime(false);
    effect->Stop(true, true);
    copy->SetUnscaledTime(true);
    copy->SetUnscaledTime(false); // turning it off plays the effect
    EXPECT_TRUE(effect->IsPlaying());
    const float held = glow->GetTime();
    StepFrames(1);
    EXPECT_NEAR(held, glow->GetTime(), 1e-6f); // time scale 0, game time: it stands
}

} // namespace
