// The particle system: its schedule, motion, shapes, spaces, controls and drawing.
#include "platform/PlatformTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/Widgets.h"
#include "support/RenderTestSupport.h"
#include "support/UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace
{

using Engine::ParticleSystem;
using Engine::Vec2;

// Makes emitters that do nothing by themselves, so that a test sees only the births it asks for.
// Most tests move a system by hand with Simulate; the one about the game clock uses StepFrames.
class ParticleSystemTest : public PlumeTest::UiFixture
{
protected:
    // Set in the constructor because the base fixture's SetUp runs after it. A frame lasts 0.1 s,
    // so four frames are 0.4 s of game time.
    ParticleSystemTest() { m_frameSeconds = 0.1; }

    /// An emitter at the middle of a 200 × 100 screen (canvas units are pixels), not playing yet.
    ParticleSystem* MakeSystem(Engine::SceneObject* parent = nullptr)
    {
        // The canvas is made on first use and shared by the test's later systems. A test that
        // wants the emitter in a canvas of its own sets m_canvas before calling this.
        if (!m_canvas)
            m_canvas = PlumeTest::MakeCanvas("Canvas", 0, false);
        auto* object = PlumeTest::MakeRect("Emitter", parent ? parent : m_canvas, {}, { 10, 10 });
        auto* system = object->AddComponent<ParticleSystem>();
        system->m_playOnEnable = false;
        // With no rate, particles come only from bursts, from Emit or from a rate that the test
        // sets.
        system->m_rateOverTime = 0;
        // A fixed seed makes a run repeatable. Tests about seeds put their own value here before
        // they play.
        system->m_randomSeed = 7;
        // Both ends of the range are equal, so each particle lives exactly 10 s. That is longer
        // than the runs that keep this value, so their particle count is also the number of
        // births.
        system->m_startLifetime = { 10, 10 };
        // It began playing when it was added (playing on enable); start each test stopped.
        system->Stop(false, true);
        return system;
    }
    // Null until MakeSystem is first called or a test puts its own canvas here.
    Engine::SceneObject* m_canvas { nullptr };
};

// Plays each schedule for a set time and counts the particles. A burst is written as time, least
// count, greatest count, cycles and interval. Three cycles of 4 at an interval of 0.2 come at 0,
// 0.2 and 0.4 s, so 12 are there after 0.5 s. A loop of 0.5 s bursts at 0, 0.5 and 1.0 s, which
// makes 9 after 1.2 s.
TEST_F(ParticleSystemTest, TheScheduleEmitsByRateBurstsDelayAndLoops)
{
    struct Case
    {
        const char* name;
        std::function<void(ParticleSystem&)> set;
        float seconds;
        // Particles present at the end of the time. The rate case stops at 10 after 1.5 s because
        // the system's own run, whose length the test leaves alone, ends after 1 s.
        int expected;
        // A system that waits for its delay or has reached its cap still counts as playing; one
        // whose run is over does not.
        bool playingAfter;
    } cases[] = {
        { "rate", [](ParticleSystem& s) { s.m_rateOverTime = 10; }, 0.5f, 5, true },
        { "rate stops at the end of a run", [](ParticleSystem& s) { s.m_rateOverTime = 10; }, 1.5f, 10, false },
        { "a burst at the start", [](ParticleSystem& s) { s.m_bursts = { { 0, 7, 7, 1, 0 } }; }, 0.1f, 7, true },
        { "burst cycles", [](ParticleSystem& s) { s.m_bursts = { { 0, 4, 4, 3, 0.2f } }; }, 0.5f, 12, true },
        { "a delay holds the burst", [](ParticleSystem& s) { s.m_startDelay = 0.5f; s.m_bursts = { { 0, 3, 3, 1, 0 } }; }, 0.4f, 0, true },
        { "after the delay", [](ParticleSystem& s) { s.m_startDelay = 0.5f; s.m_bursts = { { 0, 3, 3, 1, 0 } }; }, 0.6f, 3, true },
        { "the cap", [](ParticleSystem& s) { s.m_maxParticles = 5; s.m_bursts = { { 0, 20, 20, 1, 0 } }; }, 0.1f, 5, true },
        { "a loop bursts every run", [](ParticleSystem& s) { s.m_loop = true; s.m_duration = 0.5f; s.m_bursts = { { 0, 3, 3, 1, 0 } }; }, 1.2f, 9, true },
        { "a burst past the duration never comes", [](ParticleSystem& s) { s.m_bursts = { { 2, 3, 3, 1, 0 } }; }, 3.0f, 0, false },
    };
    for (const Case& c : cases)
    {
        // Each case gets a new system, so nothing is left over from the case before. The earlier
        // ones stay in the scene but are not moved, as no frame is stepped here.
        ParticleSystem* system = MakeSystem();
        c.set(*system);
        system->Play();
        system->Simulate(c.seconds, false);
        EXPECT_EQ(c.expected, system->GetParticleCount()) << c.name;
        EXPECT_EQ(c.playingAfter, system->IsPlaying()) << c.name;
    }
}

// Plays the same burst 60 times and collects the counts. Both ends of the range have to turn up,
// and nothing outside it may.
TEST_F(ParticleSystemTest, BurstCountsAreDrawnFromTheirRange)
{
    ParticleSystem* system = MakeSystem();
    system->m_bursts = { { 0, 2, 5, 1, 0 } };
    // With the fixed seed each play would draw the same count, and the set would hold one value.
    system->m_randomSeed = 0; // a new seed for each play, from the engine's source
    std::set<int> seen;
    for (int i = 0; i < 60; ++i)
    {
        // Clearing first means that the count read below belongs to the newest burst alone.
        system->Stop(false, true);
        system->Play();
        // A burst at time 0 comes with the first bit of simulated time, so 0.01 s is enough.
        system->Simulate(0.01f, false);
        seen.insert(system->GetParticleCount());
    }
    EXPECT_EQ((std::set<int> { 2, 3, 4, 5 }), seen);
}

// Tells the end of emission apart from the end of life. The run ends at 0.1 s, but the five
// particles were born at 0 and live 0.5 s. At 0.45 s they are still there; at 0.55 s they are gone
// and the system is no longer alive.
TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLivesAndThenTheSystemIsNotAlive)
{
    ParticleSystem* system = MakeSystem();
    system->m_duration = 0.1f;
    system->m_startLifetime = { 0.5f, 0.5f };
    system->m_bursts = { { 0, 5, 5, 1, 0 } };
    system->Play();
    system->Simulate(0.45f, false);
    EXPECT_EQ(5, system->GetParticleCount());
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_TRUE(system->IsAlive()); // emitting has ended, the particles still live
    system->Simulate(0.1f, false);
    EXPECT_EQ(0, system->GetParticleCount());
    EXPECT_FALSE(system->IsAlive());
}

TEST_F(ParticleSystemTest, GravityPullsAndDragSlows)
{
    ParticleSystem* system = MakeSystem();
    // An angle of 0 points along x, so the start speed acts on x alone and gravity on y alone, and
    // each can be checked by itself.
    system->m_direction = 0;
    system->m_startSpeed = { 100, 100 };
    system->m_gravity = { 0, -100 };
    system->m_bursts = { { 0, 1, 1, 1, 0 } };
    system->Play();
    system->Simulate(1.0f, false);
    ASSERT_EQ(1, system->GetParticleCount());
    const auto& p = system->GetParticles()[0];
    // Positions are relative to the emitter: 100 units a second for one second.
    EXPECT_NEAR(100.0f, p.position.x, 0.5f);
    EXPECT_NEAR(-50.0f, p.position.y, 2.0f); // half g t², up to the steps' own error
    EXPECT_NEAR(-100.0f, p.velocity.y, 0.01f);

    ParticleSystem* slowed = MakeSystem();
    slowed->m_direction = 0;
    slowed->m_startSpeed = { 100, 100 };
    // The expected speed is 100 / e, about 36.79. Taking a tenth away in each of ten steps would
    // leave 34.87 instead, so the narrow tolerance fails a simple linear slowdown with steps that
    // coarse.
    slowed->m_drag = 1;
    slowed->m_bursts = { { 0, 1, 1, 1, 0 } };
    slowed->Play();
    slowed->Simulate(1.0f, false);
    // Exponential: the same whatever the steps.
    EXPECT_NEAR(100.0f * std::exp(-1.0f), slowed->GetParticles()[0].velocity.x, 0.01f);
}

// Creates 200 particles for each setting and tests a rule on every one of them, since the births
// are random and one sample would prove little. The settings are applied on top of a start speed
// of 100, so there is a velocity to take a direction from.
TEST_F(ParticleSystemTest, ShapesAndDirectionsPlaceAndAimTheBirths)
{
    struct Case
    {
        const char* name;
        std::function<void(ParticleSystem&)> set;
        // A rule that must hold for each particle. A spread is centred on the direction, so 90
        // degrees around straight up reach from 45 to 135. The palette rule accepts one entry or
        // the other but no mixture. The radial rule compares the dot product with the two lengths
        // and allows about 8 degrees between the position and the flight; it uses the rim because
        // a birth at the centre has no outward direction.
        std::function<bool(const ParticleSystem::Particle&)> holds;
    } cases[] = {
        { "point", [](ParticleSystem&) {}, [](const auto& p) { return p.position == Vec2 {}; } },
        { "circle", [](ParticleSystem& s) { s.m_shape = Engine::ParticleShape::Circle; s.m_shapeRadius = 50; },
          [](const auto& p) { return p.position.Length() <= 50.01f; } },
        { "circle rim", [](ParticleSystem& s) { s.m_shape = Engine::ParticleShape::Circle; s.m_shapeRadius = 50; s.m_emitFromEdge = true; },
          [](const auto& p) { return std::fabs(p.position.Length() - 50) < 0.01f; } },
        { "rectangle", [](ParticleSystem& s) { s.m_shape = Engine::ParticleShape::Rectangle; s.m_shapeSize = { 100, 40 }; },
          [](const auto& p) { return std::fabs(p.position.x) <= 50 && std::fabs(p.position.y) <= 20; } },
        { "rectangle border", [](ParticleSystem& s) { s.m_shape = Engine::ParticleShape::Rectangle; s.m_shapeSize = { 100, 40 }; s.m_emitFromEdge = true; },
          [](const auto& p) { return std::fabs(std::fabs(p.position.x) - 50) < 0.01f || std::fabs(std::fabs(p.position.y) - 20) < 0.01f; } },
        { "edge", [](ParticleSystem& s) { s.m_shape = Engine::ParticleShape::Edge; s.m_shapeSize = { 80, 0 }; },
          [](const auto& p) { return p.position.y == 0 && std::fabs(p.position.x) <= 40; } },
        { "straight up", [](ParticleSystem& s) { s.m_direction = 90; },
          [](const auto& p) { return std::fabs(p.velocity.x) < 0.01f && p.velocity.y > 0; } },
        { "a spread of 90 degrees", [](ParticleSystem& s) { s.m_direction = 90; s.m_spread = 90; },
          [](const auto& p) { float a = std::atan2(p.velocity.y, p.velocity.x) * 57.2958f; return a >= 44.9f && a <= 135.1f; } },
        { "a palette", [](ParticleSystem& s) { s.m_startPalette = { { 1, 0, 0, 1 }, { 0, 0, 1, 1 } }; },
          [](const auto& p) { return (p.color.r == 1 && p.color.b == 0) || (p.color.r == 0 && p.color.b == 1); } },
        { "radial", [](ParticleSystem& s) { s.m_shape = Engine::ParticleShape::Circle; s.m_shapeRadius = 50; s.m_emitFromEdge = true; s.m_radial = true; },
          [](const auto& p) { return p.position.x * p.velocity.x + p.position.y * p.velocity.y > 0.99f * p.position.Length() * p.velocity.Length(); } },
    };
    for (const Case& c : cases)
    {
        ParticleSystem* system = MakeSystem();
        system->m_startSpeed = { 100, 100 };
        c.set(*system);
        // Emit makes the particles at once, without Play or Simulate, so the positions seen are
        // still those at birth.
        system->Emit(200);
        ASSERT_EQ(200, system->GetParticleCount()) << c.name;
        for (const auto& p : system->GetParticles())
            ASSERT_TRUE(c.holds(p)) << c.name << " at " << p.position.x << "," << p.position.y;
    }
}

// Compares the x positions of whole runs. Shape, spread and speed range all use random numbers, so
// another seed moves the particles.
TEST_F(ParticleSystemTest, ASeedRepeatsARunAndAnotherSeedDoesNot)
{
    auto run = [this](uint32_t seed) {
        // Each run has a system of its own. Two equal runs therefore owe it to the seed and not to
        // something kept from the run before.
        ParticleSystem* system = MakeSystem();
        system->m_randomSeed = seed;
        system->m_shape = Engine::ParticleShape::Circle;
        system->m_shapeRadius = 40;
        system->m_spread = 360;
        system->m_rateOverTime = 30;
        system->m_startSpeed = { 10, 90 };
        system->Play();
        system->Simulate(0.7f, false);
        std::vector<float> xs;
        for (const auto& p : system->GetParticles())
            xs.push_back(p.position.x);
        return xs;
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
    // Seed 0 draws the seed from the engine's source, which tests seed.
    Engine::GetRandom().Seed(99);
    auto first = run(0);
    // The first run took its seed from the engine's source and so moved it on. Without seeding
    // again the second run would start from another number and differ.
    Engine::GetRandom().Seed(99);
    EXPECT_EQ(first, run(0));
}

// Checks the state right after Play, before any time has been simulated. At 20 births a second and
// a life of 1 s, about 20 particles are present at any moment of a running loop. One more or less
// is allowed for those being born or dying just then.
TEST_F(ParticleSystemTest, PrewarmStartsALoopAsIfAWholeRunHadGoneBy)
{
    ParticleSystem* system = MakeSystem();
    system->m_loop = true;
    system->m_prewarm = true;
    system->m_duration = 1;
    system->m_rateOverTime = 20;
    system->m_startLifetime = { 1, 1 };
    // If the delay still held after the prewarm, no particle would be there yet.
    system->m_startDelay = 3; // spent by the prewarm
    system->Play();
    EXPECT_NEAR(20, system->GetParticleCount(), 1);
    // The greatest age shows that the births are spread over the past run. With all of them born
    // at this moment, the count alone would pass but the oldest would have age 0.
    float oldest = 0;
    for (const auto& p : system->GetParticles())
        oldest = std::max(oldest, p.age);
    EXPECT_GT(oldest, 0.9f);
}

// Follows a parent and a child emitter through play, hand simulation, restart, stop and clear.
// Most values are read from the child, because the calls are made on the parent and have to be
// passed down.
TEST_F(ParticleSystemTest, StopClearAndSimulateWithChildren)
{
    ParticleSystem* parent = MakeSystem();
    // The child's object hangs below the parent's object, and that is what makes it one of the
    // parent's children.
    ParticleSystem* child = MakeSystem(parent->GetSceneObject());
    for (ParticleSystem* s : { parent, child })
    {
        s->m_loop = true;
        s->m_duration = 5;
        s->m_rateOverTime = 10;
    }
    parent->Play(); // children included
    EXPECT_TRUE(child->IsPlaying());
    parent->Simulate(0.5f); // by hand, children included, no restart
    parent->Simulate(0.5f);
    // Two halves of a second add up to 1 s, so a rate of 10 gives 10 particles.
    EXPECT_FLOAT_EQ(1.0f, child->GetTime());
    EXPECT_EQ(10, child->GetParticleCount());
    // The last argument asks for a restart: the child's time goes back to 0 before the 0.2 s pass,
    // and the 10 earlier particles are dropped, which leaves the 2 new ones.
    parent->Simulate(0.2f, true, true); // a restart begins a new run
    EXPECT_NEAR(0.2f, child->GetTime(), 1e-5f);
    EXPECT_EQ(2, child->GetParticleCount());

    // Stop without clearing: no new particles, the old ones live on (and keep it alive).
    parent->Stop();
    // A second at the old rate would have added 10. The count stays at 2, and a life of 10 s keeps
    // those two from dying in the meantime.
    parent->Simulate(1.0f);
    EXPECT_EQ(2, child->GetParticleCount());
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_TRUE(parent->IsAlive());
    // With false the children are left out, so the parent must be alive through its own particles.
    EXPECT_TRUE(parent->IsAlive(false));
    // Emission has already been stopped, so once the particles are gone nothing keeps either
    // system alive.
    parent->Clear();
    EXPECT_EQ(0, child->GetParticleCount());
    EXPECT_FALSE(parent->IsAlive());
    // Stop with clearing empties at once.
    parent->Play();
    parent->Simulate(0.5f);
    parent->Stop(true, true);
    // Counts are not negative, so the sum is 0 only when both are empty.
    EXPECT_EQ(0, parent->GetParticleCount() + child->GetParticleCount());
}

// Lets real frames drive the system and compares its time with the time that it had after the
// first frame. Measuring from there keeps the result free of whatever the first frame does.
TEST_F(ParticleSystemTest, ItRunsOnTheGameClockTimesItsSpeed)
{
    ParticleSystem* system = MakeSystem();
    system->m_loop = true;
    system->m_rateOverTime = 10;
    system->Play();
    StepFrames(1);
    const float t0 = system->GetTime();
    StepFrames(4); // 0.4 s of game time
    EXPECT_NEAR(t0 + 0.4f, system->GetTime(), 1e-4f);
    // A frame of 0.1 s now counts as 0.2 s, which takes the total from 0.4 to 0.6.
    system->m_simulationSpeed = 2;
    StepFrames(1);
    EXPECT_NEAR(t0 + 0.6f, system->GetTime(), 1e-4f);
    // Time scale 0: the game clock stands still and so does the system.
    Engine::GetClock().SetTimeScale(0);
    StepFrames(3);
    EXPECT_NEAR(t0 + 0.6f, system->GetTime(), 1e-4f);
}

// Does not use MakeSystem, since that turns playing on enable off and stops the system.
TEST_F(ParticleSystemTest, PlayOnEnableStartsWhenTheObjectShows)
{
    m_canvas = PlumeTest::MakeCanvas("Canvas", 0, false);
    auto* object = PlumeTest::MakeRect("Emitter", m_canvas, {}, { 10, 10 });
    // Hidden before the component is added, so adding it does not enable it yet. Showing the
    // object must then start it at once, with no frame in between.
    object->SetActive(false);
    auto* system = object->AddComponent<ParticleSystem>();
    EXPECT_FALSE(system->IsPlaying());
    object->SetActive(true);
    EXPECT_TRUE(system->IsPlaying());
}

// -- drawing ---------------------------------------------------------------------------------

class ParticleDrawTest : public ParticleSystemTest
{
};

TEST_F(ParticleDrawTest, LocalParticlesFollowTheEmitterAndWorldParticlesStay)
{
    // Without a renderer the UI can still build its draw list, which is all that this test reads.
    Engine::UISystem ui(nullptr, nullptr);
    for (auto space : { Engine::ParticleSpace::Local, Engine::ParticleSpace::World })
    {
        ParticleSystem* system = MakeSystem();
        system->m_simulationSpace = space;
        system->m_startSpeed = { 0, 0 };
        system->m_startSize = { 10, 10 };
        // The particle has no speed, so any shift in the picture comes from moving the emitter.
        system->Emit(1);
        auto* rect = system->GetSceneObject()->GetComponent<Engine::UIRect>();
        rect->m_anchoredPosition = { 40, 0 }; // the emitter moves after the birth
        const auto& quads = ui.BuildDrawList().GetQuads();
        ASSERT_EQ(1u, quads.size());
        // Screen 200 × 100, canvas units are pixels: the emitter's start is (100, 50).
        const float centre = (quads[0].corners[0].x + quads[0].corners[2].x) * 0.5f;
        // Corners 0 and 2 lie opposite each other, so their mean is the quad's centre. A local
        // particle moves along with the emitter, 100 + 40; a world particle stays at 100.
        EXPECT_NEAR(space == Engine::ParticleSpace::Local ? 140.0f : 100.0f, centre, 0.01f);
        // Removed so that the next round again finds a single quad in the list.
        Engine::Destroy(system->GetSceneObject());
    }
}

// Builds one particle with fixed ranges, takes it to a known point in its life and checks the quad
// made from it. Then it checks a new particle that is turned to its flight.
TEST_F(ParticleDrawTest, SizeColourRotationAndSheetFramesFollowTheParticlesLife)
{
    Engine::UISystem ui(nullptr, nullptr);
    ParticleSystem* system = MakeSystem();
    // The null arguments leave the texture with nothing to draw. Its size is enough here, as only
    // the texture coordinates are checked.
    auto texture = std::make_shared<Engine::Texture>(nullptr, nullptr, 64, 32);
    system->m_sprite = std::make_shared<Engine::Sprite>(texture); // a 2 × 1 sheet of 32 × 32 frames
    system->m_sheetColumns = 2;
    system->m_startSpeed = { 0, 0 };
    system->m_startSize = { 20, 20 };
    system->m_startLifetime = { 1, 1 };
    system->m_startRotation = { 90, 90 };
    // Both start colours are white, so the choice between them has no effect and the colour over
    // life shows through unchanged.
    system->m_startColor = system->m_startColor2 = { 1, 1, 1, 1 };
    system->m_sizeOverLife = { { 0, 0.5f }, { 1, 1.5f } };
    system->m_colorOverLife.colorKeys = { { 0, { 1, 0, 0, 1 } }, { 1, { 0, 0, 1, 1 } } };
    system->m_colorOverLife.alphaKeys = { { 0, 1 }, { 1, 0 } };
    system->m_color = { 1, 1, 1, 0.5f }; // the element's own colour multiplies in
    system->Emit(1);
    // The life is 1 s, so 0.75 s is also the fraction of life used in the sums below. The system
    // is stopped, but particles made by Emit still grow older.
    system->Simulate(0.75f, false);

    const auto& quads = ui.BuildDrawList().GetQuads();
    ASSERT_EQ(1u, quads.size());
    const auto& q = quads[0];
    // Three quarters through: size 20 × 1.25 = 25, colour three quarters to blue, alpha 0.25 × 0.5.
    EXPECT_NEAR(0.25f, q.color.r, 1e-4f);
    EXPECT_NEAR(0.75f, q.color.b, 1e-4f);
    EXPECT_NEAR(0.125f, q.color.a, 1e-4f);
    // Turned a quarter: its first corner (bottom-left before turning) is at the bottom-right.
    EXPECT_NEAR(100 + 12.5f, q.corners[0].x, 0.01f);
    // Half of 25 is 12.5. The corner (-12.5, -12.5) turned a quarter counter-clockwise becomes
    // (12.5, -12.5), seen from the emitter at (100, 50).
    EXPECT_NEAR(50 - 12.5f, q.corners[0].y, 0.01f);
    // Frames over life: the second half of the life shows the second frame (the right half).
    EXPECT_FLOAT_EQ(0.5f, q.uvs[0].x);
    // With two frames over the life, 0.75 × 2 = 1.5 falls into the frame with index 1, which
    // reaches from 0.5 to 1 across the texture.
    EXPECT_FLOAT_EQ(1.0f, q.uvs[1].x);
    EXPECT_EQ(texture, q.texture);
    // Aligned to its flight (straight right, its top pointing that way): a further quarter turn back.
    system->m_alignToVelocity = true;
    // The old particle has to go, because the check below takes the first quad in the list.
    system->Clear();
    // The start rotation is set back to 0 so that only the turn from the flight direction is seen.
    system->m_startRotation = { 0, 0 };
    // The particle needs some speed, as one that stands still has no flight to align to.
    system->m_startSpeed = { 10, 10 };
    system->m_direction = 0;
    system->Emit(1);
    const auto& aligned = ui.BuildDrawList().GetQuads()[0];
    // Born now: size 20 × 0.5; its bottom-left corner turned -90°: at the top-left.
    EXPECT_NEAR(100 - 5.0f, aligned.corners[0].x, 0.01f);
    // The size is 10, so half is 5, and the corner (-5, -5) turned by -90 degrees becomes (-5, 5).
    EXPECT_NEAR(50 + 5.0f, aligned.corners[0].y, 0.01f);
}

// Tells the quads apart by their green value: the particle has 1, the button and the card have 0.
// The position of the 1 in the list is thus the particle's place in the drawing order.
TEST_F(ParticleDrawTest, AnOwnSortingOrderDrawsAboveHigherCanvasesAndATapGoesThrough)
{
    Engine::UISystem ui(nullptr, nullptr);
    auto* lower = PlumeTest::MakeCanvas("Lower", 0);
    auto* button = PlumeTest::MakeImage("Button", lower, {}, { 200, 100 }, { 1, 0, 0, 1 });
    // Puts the emitter into the lower canvas, after the button, so that by default it is drawn
    // above the button and below the card.
    m_canvas = lower;
    ParticleSystem* system = MakeSystem();
    system->m_startSpeed = { 0, 0 };
    system->m_startSize = { 50, 50 };
    system->m_startColor = system->m_startColor2 = { 0, 1, 0, 1 };
    system->Emit(1);
    auto* upper = PlumeTest::MakeCanvas("Upper", 5);
    PlumeTest::MakeImage("Card", upper, { 80, 0 }, { 20, 20 }, { 0, 0, 1, 1 });

    auto order = [&] {
        std::vector<float> greens;
        for (const auto& quad : ui.BuildDrawList().GetQuads())
            greens.push_back(quad.color.g);
        return greens;
    };
    EXPECT_EQ(order(), (std::vector<float> { 0, 1, 0 })); // in its canvas's place
    system->m_overrideSorting = true;
    // The upper canvas has order 5, so an order of 10 must bring the particle to the end of the
    // list, although its own canvas has order 0.
    system->m_sortingOrder = 10;
    EXPECT_EQ(order(), (std::vector<float> { 0, 0, 1 })); // over the higher canvas
    // The particle covers the button's middle; the tap still reaches the button.
    EXPECT_EQ(button, ui.Raycast({ 100, 50 }));
}

// Draws a seeded burst with a real renderer, looks for each particle's colour at its centre and
// then repeats the run to compare the pixels.
TEST_F(ParticleDrawTest, ASeededEffectDrawsItsParticlesToPixels)
{
    auto renderer = PlumeTest::MakeHeadlessRenderer(200, 100);
    ASSERT_TRUE(renderer);
    Engine::Image white(8, 8, Engine::Color::White());
    auto sprite = std::make_shared<Engine::Sprite>(renderer->CreateTexture(white));
    Engine::UISystem ui(renderer.get(), nullptr);
    ui.m_clearColor = Engine::Color::Black();

    // Makes one emitter, draws it, and returns the picture with the particles' centres on screen.
    // It removes the emitter before returning, so a second call starts from an empty canvas.
    auto shoot = [&](uint32_t seed) {
        ParticleSystem* system = MakeSystem();
        system->m_randomSeed = seed;
        system->m_sprite = sprite;
        system->m_shape = Engine::ParticleShape::Rectangle;
        system->m_shapeSize = { 160, 60 };
        system->m_startSpeed = { 0, 0 };
        system->m_startSize = { 6, 6 };
        system->m_startColor = system->m_startColor2 = Engine::Color::FromBytes(255, 200, 0);
        system->m_bursts = { { 0, 12, 12, 1, 0 } };
        system->Play();
        system->Simulate(0.1f, false);
        std::optional<Engine::Image> image;
        // The capture is requested before Draw, which has to fill the picture. The return
        // statement reads it without a check and so relies on that.
        ui.RequestCapture([&](std::optional<Engine::Image> captured) { image = std::move(captured); });
        ui.Draw();
        std::vector<Vec2> centres;
        // Particle positions are relative to the emitter, which sits at the middle of the screen,
        // (100, 50). They are read before the object is destroyed.
        for (const auto& p : system->GetParticles())
            centres.push_back({ 100 + p.position.x, 50 + p.position.y });
        Engine::Destroy(system->GetSceneObject());
        // Destroying alone is not enough: the object goes during a step, and until then it could
        // get into the next picture.
        Engine::Step(); // the object goes
        return std::make_pair(std::move(*image), centres);
    };
    auto [image, centres] = shoot(21);
    image.SavePng(PlumeTest::TestOutputPath("ParticleDrawTest_seeded.png"));
    ASSERT_EQ(12u, centres.size());
    for (Vec2 c : centres)
    {
        // All the particles have the same colour, so a centre shows it even where two squares
        // overlap.
        auto pixel = image.GetPixelAtWorld(c.x, c.y);
        EXPECT_TRUE(Engine::ColorNear(pixel, { 255, 200, 0, 255 }, 3)) << c.x << "," << c.y << " " << PlumeTest::PixelText(pixel);
    }
    // Far from every particle the picture is the clear colour.
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            lit += image.GetPixelAtWorld(float(x) + 0.5f, float(y) + 0.5f)[0] > 40 ? 1 : 0;
    // A square of 6 × 6 covers 36 pixels. One that does not line up with the pixel grid can touch
    // up to 7 × 7 = 49, which gives the upper limit. The lower limit of 20 each leaves room for
    // squares that overlap.
    EXPECT_GT(lit, 12 * 20);
    EXPECT_LE(lit, 12 * 49);
    // The same seed draws the same picture.
    auto again = shoot(21).first;
    EXPECT_EQ(image.GetPixels(), again.GetPixels());
}

// Loads an emitter from scene text with numbers, flags, enums, vectors, a colour, lists and nested
// objects, and reads a sample of them back.
TEST_F(ParticleDrawTest, AFileSetsEveryKindOfField)
{
    // The type names have to be registered before the text is loaded, as the loader looks the
    // components up by name.
    Engine::RegisterPlatformTypes();
    auto result = Engine::LoadSceneText("fx", R"({"objects":[{"name":"Canvas","components":[{"type":"Engine.Canvas"}],
        "children":[{"name":"Fx","rect":{},"components":[{"type":"Engine.ParticleSystem","fields":{
          "m_duration":0.5,"m_loop":true,"m_shape":1,"m_shapeRadius":30,"m_startSize":[8,16],
          "m_startColor":"#FF8000","m_bursts":[{"time":0.1,"minCount":3,"maxCount":6,"cycles":2,"interval":0.2}],
          "m_sizeOverLife":[{"time":0,"value":0},{"time":1,"value":2}],
          "m_colorOverLife":{"colorKeys":[{"time":0,"color":[1,0,0,1]}],"alphaKeys":[{"time":1,"alpha":0}]},
          "m_sheetColumns":4,"m_sheetMode":2,"m_simulationSpace":1,"m_randomSeed":9,"m_playOnEnable":false}}]}]}]})",
                                        "fx.scene.json");
    // The first error is read only when the check fails, so the list may be empty on success.
    ASSERT_TRUE(result.IsOk()) << result.errors.front().ToString();
    auto* system = Engine::FindObject("Canvas/Fx")->GetComponent<ParticleSystem>();
    ASSERT_TRUE(system);
    EXPECT_TRUE(system->m_loop);
    // Enums are written as numbers in the text: shape 1 is the circle, sheet mode 2 a random frame
    // and space 1 the world.
    EXPECT_EQ(Engine::ParticleShape::Circle, system->m_shape);
    EXPECT_EQ((Vec2 { 8, 16 }), system->m_startSize);
    ASSERT_EQ(1u, system->m_bursts.size());
    EXPECT_EQ(6, system->m_bursts[0].maxCount);
    EXPECT_EQ(2u, system->m_sizeOverLife.size());
    // There is a single alpha key, 0 at time 1, and evaluating at that very time must return it.
    EXPECT_FLOAT_EQ(0.0f, system->m_colorOverLife.Evaluate(1).a);
    EXPECT_EQ(Engine::ParticleSheetMode::RandomFrame, system->m_sheetMode);
    EXPECT_EQ(Engine::ParticleSpace::World, system->m_simulationSpace);
    // The text does not mention this field, so it shows the component's own default: particles let
    // taps through.
    EXPECT_FALSE(system->m_raycastTarget);
    // Here the setting comes from the file and must take effect before the component is enabled. A
    // system added in code with AddComponent starts first and has to be stopped afterwards.
    EXPECT_FALSE(system->IsPlaying());
}

} // namespace
