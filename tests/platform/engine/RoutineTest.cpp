#include "support/EngineFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace
{

// Adds nothing of its own; it is there because a routine needs a component as its owner.
class Host : public Engine::Component
{
};

class RoutineTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_host = Engine::SceneObject::Create("Host")->AddComponent<Host>();
    }
    Host* m_host { nullptr };
    // Routines hold a reference to this. As a fixture member it still exists while TearDown runs,
    // after the test's own locals are gone.
    std::vector<std::string> m_log;
};

Engine::Routine CoWaitHalfSecond(std::vector<std::string>& log)
{
    log.push_back("begin " + std::to_string(Engine::GetClock().FrameCount()));
    co_await Engine::WaitSeconds { 0.5f };
    log.push_back("resumed " + std::to_string(Engine::GetClock().FrameCount()) + " at " +
                  std::to_string(Engine::GetClock().Time()));
}

TEST_F(RoutineTest, GameTimeWaitResumesOnTheFirstFrameAtOrPastTheTime)
{
    // Frames are 0.125 s: started in frame 1 (t = 0.125), due at 0.625 = frame 5.
    Engine::Step();
    auto handle = m_host->StartRoutine(CoWaitHalfSecond(m_log));
    EXPECT_TRUE(handle.IsValid());
    EXPECT_EQ((std::vector<std::string> { "begin 1" }), m_log);
    // Three more frames reach frame 4 at 0.5 s, still short of 0.625. The next one hits the due
    // time exactly.
    StepFrames(3);
    EXPECT_EQ(1u, m_log.size());
    Engine::Step();
    ASSERT_EQ(2u, m_log.size());
    EXPECT_EQ("resumed 5 at 0.625000", m_log[1]);
    EXPECT_FALSE(m_host->IsRoutineRunning(handle));
}

TEST_F(RoutineTest, GameTimeStandsStillWhilePaused)
{
    Engine::Step();
    (void)m_host->StartRoutine(CoWaitHalfSecond(m_log));
    Engine::GetClock().SetTimeScale(0);
    StepFrames(20);
    EXPECT_EQ(1u, m_log.size());
    Engine::GetClock().SetTimeScale(1);
    // Game time stood at 0.125 through the twenty paused frames. Four frames of 0.125 s bring it
    // to the due 0.625, so the pause has used up none of the wait.
    StepFrames(4);
    EXPECT_EQ(2u, m_log.size());
}

Engine::Routine CoRealTime(std::vector<std::string>& log)
{
    co_await Engine::WaitRealSeconds { 0.3f };
    log.push_back("real");
}

TEST_F(RoutineTest, RealTimeWaitIgnoresTimeScale)
{
    // With the scale at 0 game time does not move at all, so it must be real time that ends the
    // wait.
    Engine::GetClock().SetTimeScale(0);
    Engine::Step();
    (void)m_host->StartRoutine(CoRealTime(m_log));
    StepFrames(2); // 0.25 s
    EXPECT_TRUE(m_log.empty());
    Engine::Step(); // 0.375 s
    EXPECT_EQ(1u, m_log.size());
}

// Never ends by itself, so the count is 1 for the start plus 1 for each frame in which it was
// resumed.
Engine::Routine CoCountFrames(int& count)
{
    for (;;)
    {
        ++count;
        co_await Engine::WaitFrame {};
    }
}

TEST_F(RoutineTest, EndsWithItsOwnerOnDestroyAndOnDeactivation)
{
    int count = 0;
    auto handle = m_host->StartRoutine(CoCountFrames(count));
    EXPECT_EQ(1, count);
    StepFrames(2);
    EXPECT_EQ(3, count);

    m_host->GetSceneObject()->SetActive(false);
    // Deactivating the object ends the routine for good. Activating it again does not bring it
    // back, so the count stays at 3.
    EXPECT_FALSE(m_host->IsRoutineRunning(handle));
    m_host->GetSceneObject()->SetActive(true);
    StepFrames(2);
    EXPECT_EQ(3, count);

    int other = 0;
    (void)m_host->StartRoutine(CoCountFrames(other));
    Engine::Destroy(m_host->GetSceneObject());
    StepFrames(2);
    // The 1 comes from the start itself; the owner was destroyed before a frame could resume the
    // routine.
    EXPECT_EQ(1, other);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutines)
{
    int count = 0;
    (void)m_host->StartRoutine(CoCountFrames(count));
    m_host->SetEnabled(false);
    StepFrames(2);
    // Unlike deactivating the object, disabling the component leaves the routine running: 1 at the
    // start and 2 from the frames.
    EXPECT_EQ(3, count);
}

TEST_F(RoutineTest, StopByHandleStopsOnlyThatRoutine)
{
    int a = 0;
    int b = 0;
    auto first = m_host->StartRoutine(CoCountFrames(a));
    auto second = m_host->StartRoutine(CoCountFrames(b));
    m_host->StopRoutine(first);
    StepFrames(2);
    // The first routine had already counted once inside StartRoutine when it was stopped; the
    // other goes on to 3.
    EXPECT_EQ(1, a);
    EXPECT_EQ(3, b);
    EXPECT_TRUE(m_host->IsRoutineRunning(second));
    m_host->StopAllRoutines();
    Engine::Step();
    EXPECT_EQ(3, b);
}

Engine::Routine CoEndsAtOnce(int& ran)
{
    ++ran;
    co_return;
}

TEST_F(RoutineTest, RoutineEndingInItsFirstStepGivesNoHandle)
{
    int ran = 0;
    auto handle = m_host->StartRoutine(CoEndsAtOnce(ran));
    EXPECT_EQ(1, ran);
    // A handle refers to a routine that is still running. This one was over before StartRoutine
    // returned, so there is nothing to stop or ask about.
    EXPECT_FALSE(handle.IsValid());
}

TEST_F(RoutineTest, CannotStartOnInactiveObject)
{
    int ran = 0;
    m_host->GetSceneObject()->SetActive(false);
    auto handle = m_host->StartRoutine(CoEndsAtOnce(ran));
    EXPECT_FALSE(handle.IsValid());
    // Calling the coroutine function makes the routine without running its body, so a refused
    // start leaves the counter at 0.
    EXPECT_EQ(0, ran);
}

Engine::Routine CoInner(std::vector<std::string>& log)
{
    log.push_back("inner begin");
    co_await Engine::WaitFrame {};
    log.push_back("inner end");
}

Engine::Routine CoOuter(std::vector<std::string>& log)
{
    log.push_back("outer begin");
    // Awaiting a routine runs the inner one up to its own wait and suspends the outer one until
    // the inner one has ended.
    co_await CoInner(log);
    log.push_back("outer after inner");
    co_await Engine::WaitFrame {};
    log.push_back("outer end");
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheOuterGoesOn)
{
    (void)m_host->StartRoutine(CoOuter(m_log));
    EXPECT_EQ((std::vector<std::string> { "outer begin", "inner begin" }), m_log);
    Engine::Step();
    // The outer routine goes on in the same frame in which the inner one ends, so nesting costs no
    // extra frame.
    EXPECT_EQ((std::vector<std::string> { "outer begin", "inner begin", "inner end", "outer after inner" }), m_log);
    Engine::Step();
    EXPECT_EQ("outer end", m_log.back());
}

class Countdown : public Engine::Waitable
{
public:
    explicit Countdown(int polls) : m_polls(polls) {}
    bool KeepWaiting() override
    {
        ++m_asked;
        // Waits for polls - 1 answers of true. With 3 the counter goes to 2 and 1, which keep
        // waiting, and then to 0, which ends the wait on the third question.
        return --m_polls > 0;
    }
    int m_polls;
    int m_asked { 0 };
};

// Takes the shared pointer by value, so the request lives in the routine's own frame and can still
// be read after the wait.
Engine::Routine CoAwaitRequest(std::shared_ptr<Countdown> request, std::vector<std::string>& log)
{
    co_await request;
    log.push_back("done after " + std::to_string(request->m_asked));
}

TEST_F(RoutineTest, WaitableIsPolledOncePerFrame)
{
    auto request = std::make_shared<Countdown>(3);
    (void)m_host->StartRoutine(CoAwaitRequest(request, m_log));
    // The first poll happens at the co_await, inside StartRoutine. That leaves two polls for the
    // two frames below.
    EXPECT_EQ(1, request->m_asked);
    Engine::Step();
    EXPECT_TRUE(m_log.empty());
    Engine::Step();
    EXPECT_EQ((std::vector<std::string> { "done after 3" }), m_log);
}

class Stamp : public Engine::Component
{
public:
    // Has to be set before the first late step, which uses it without a check.
    std::vector<std::string>* m_log { nullptr };

protected:
    void LateStep() override { m_log->push_back("late"); }
};

Engine::Routine CoEndOfFrame(std::vector<std::string>& log)
{
    co_await Engine::WaitEndOfFrame {};
    log.push_back("end of frame");
    co_await Engine::WaitFrame {};
    log.push_back("next frame");
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateStepsAndDrawing)
{
    m_host->GetSceneObject()->AddComponent<Stamp>()->m_log = &m_log;
    // The hook captures the fixture, so it is removed at the end of the test.
    auto hook = Engine::AddStageHook(Engine::FrameStage::Draw, [this] { m_log.push_back("draw"); });
    (void)m_host->StartRoutine(CoEndOfFrame(m_log));
    Engine::Step();
    EXPECT_EQ((std::vector<std::string> { "late", "draw", "end of frame" }), m_log);
    Engine::Step();
    // A WaitFrame begun at the end of a frame resumes in the following one, ahead of its late
    // steps and drawing.
    EXPECT_EQ((std::vector<std::string> { "late", "draw", "end of frame", "next frame", "late", "draw" }), m_log);
    Engine::RemoveStageHook(hook);
}

// The predicate refers to the caller's flag, which must stay alive for as long as the routine
// waits.
Engine::Routine CoWaitUntil(bool& flag, std::vector<std::string>& log)
{
    co_await Engine::WaitUntil { [&flag] { return flag; } };
    log.push_back("flag");
}

TEST_F(RoutineTest, WaitUntilChecksEveryFrame)
{
    bool flag = false;
    (void)m_host->StartRoutine(CoWaitUntil(flag, m_log));
    StepFrames(3);
    EXPECT_TRUE(m_log.empty());
    flag = true;
    Engine::Step();
    EXPECT_EQ(1u, m_log.size());
}

// Waits a frame before throwing, so StartRoutine has returned normally and the exception arises
// while a frame resumes the routine.
Engine::Routine CoThrows()
{
    co_await Engine::WaitFrame {};
    throw std::runtime_error("bad step");
}

TEST_F(RoutineTest, ThrowingRoutineEndsAndIsLogged)
{
    PlumeTest::ExpectExceptionLog("bad step");
    Engine::LogCapture capture;
    auto handle = m_host->StartRoutine(CoThrows());
    Engine::Step();
    EXPECT_FALSE(m_host->IsRoutineRunning(handle));
    EXPECT_TRUE(capture.Contains("bad step", Engine::LogLevel::Exception));
}

// The flag chooses between two paths: throwing while the awaiting routine is still at its
// co_await, or throwing when a later frame resumes the inner routine.
Engine::Routine CoInnerThrows(bool immediately)
{
    if (!immediately)
        co_await Engine::WaitFrame {};
    throw std::runtime_error("inner failed");
}

Engine::Routine CoCatchesInner(bool immediately, std::vector<std::string>& log)
{
    try
    {
        co_await CoInnerThrows(immediately);
        log.push_back("carried on");
    }
    catch (const std::runtime_error& e)
    {
        log.push_back(std::string("caught ") + e.what());
    }
    // A further wait after the catch shows that the outer routine can still be suspended and
    // resumed normally.
    co_await Engine::WaitFrame {};
    log.push_back("outer end");
}

Engine::Routine CoIgnoresInner(std::vector<std::string>& log)
{
    co_await CoInnerThrows(false);
    log.push_back("carried on");
}

TEST_F(RoutineTest, NestedRoutineExceptionIsThrownAtTheAwaitingCoAwait)
{
    for (bool immediately : { true, false })
    {
        SCOPED_TRACE(immediately ? "throws before its first wait" : "throws after a wait");
        m_log.clear();
        Engine::LogCapture capture;
        auto handle = m_host->StartRoutine(CoCatchesInner(immediately, m_log));
        StepFrames(3);
        EXPECT_EQ((std::vector<std::string> { "caught inner failed", "outer end" }), m_log);
        EXPECT_FALSE(m_host->IsRoutineRunning(handle));
        EXPECT_FALSE(capture.Contains("inner failed", Engine::LogLevel::Exception)) << "handled, so not reported";
    }
}

TEST_F(RoutineTest, UncaughtNestedExceptionEndsTheTopLevelRoutineWithOneReport)
{
    PlumeTest::ExpectExceptionLog("inner failed");
    Engine::LogCapture capture;
    auto handle = m_host->StartRoutine(CoIgnoresInner(m_log));
    StepFrames(3);
    EXPECT_TRUE(m_log.empty()) << "nothing after the failed co_await runs";
    EXPECT_FALSE(m_host->IsRoutineRunning(handle));
    EXPECT_EQ(1u, capture.Count(Engine::LogLevel::Exception));
    EXPECT_TRUE(capture.Contains("inner failed", Engine::LogLevel::Exception));
}

// Drives a routine by hand, with no owner and no frames. Step returns true while the routine is
// waiting: the first call stops at the inner wait, the second at the outer wait, and the third
// runs to the end and returns false. Stepping a finished routine returns false again.
TEST(RoutineManualTest, StepRunsToEachWaitRegardlessOfWhatItWaitsFor)
{
    std::vector<std::string> log;
    Engine::Routine routine = CoOuter(log);
    EXPECT_TRUE(routine.Step());
    EXPECT_EQ(2u, log.size());
    EXPECT_TRUE(routine.Step());
    EXPECT_EQ("outer after inner", log.back());
    EXPECT_FALSE(routine.Step());
    EXPECT_EQ("outer end", log.back());
    EXPECT_TRUE(routine.IsDone());
    EXPECT_FALSE(routine.Step());
}

TEST(ClockTest, ScriptedClockAndStallClamp)
{
    Engine::Clock clock;
    auto source = std::make_unique<Engine::ScriptedTimeSource>(0.0, Engine::UnixEpochTicks);
    // The clock takes ownership of the source, so a plain pointer is kept for moving the time on.
    auto* raw = source.get();
    clock.SetSource(std::move(source));
    raw->Advance(0.1);
    clock.BeginFrame();
    EXPECT_FLOAT_EQ(0.1f, clock.DeltaTime());
    raw->Advance(5.0); // a stall
    clock.BeginFrame();
    // The stall is capped in the game's delta time, while the unscaled delta and the real time
    // keep the full 5 s.
    EXPECT_FLOAT_EQ(clock.MaximumDeltaTime(), clock.DeltaTime());
    EXPECT_FLOAT_EQ(5.0f, clock.UnscaledDeltaTime());
    EXPECT_FLOAT_EQ(5.1f, clock.RealtimeSinceStartup());
    // A tick is 100 ns, so 0.1 + 5.0 seconds are 51,000,000 ticks.
    EXPECT_EQ(Engine::UnixEpochTicks + 51'000'000, clock.UtcNowTicks());
    int fixedSteps = 0;
    while (clock.NextFixedStep())
        ++fixedSteps;
    // Fixed steps are drawn from the capped times of both frames: 0.1 + 0.333 = 0.433 s, which
    // holds 21 whole steps of 0.02 s. The uncapped 5.1 s would have asked for about 255.
    EXPECT_EQ(int((0.1 + 1.0 / 3.0) / 0.02), fixedSteps);
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange)
{
    Engine::Random a(7);
    Engine::Random b(7);
    for (int i = 0; i < 1000; ++i)
    {
        float value = a.Value();
        EXPECT_EQ(value, b.Value());
        EXPECT_GE(value, 0.0f);
        EXPECT_LE(value, 1.0f);
        int pick = a.Range(3, 9);
        // The result is not needed, but the draw keeps b in step with a for the next comparison.
        b.Range(3, 9);
        EXPECT_GE(pick, 3);
        EXPECT_LT(pick, 9);
    }
    // An empty or reversed range gives the lower argument. Otherwise the upper bound of an integer
    // range is left out.
    EXPECT_EQ(5, a.Range(5, 5));
    EXPECT_EQ(5, a.Range(5, 2));
}

} // namespace

namespace
{

Engine::Routine CoNestedUntil(bool& flag, std::vector<std::string>& log)
{
    std::string tag = "nested routine with a tag long enough to live on the heap";
    // The predicate refers to a local of this routine. That works because locals live in the
    // coroutine frame, which stays in place while the routine is suspended.
    co_await Engine::WaitUntil { [&flag, &tag] { return flag && !tag.empty(); } };
    co_await Engine::WaitSeconds { 0.1f };
    log.push_back(tag.substr(0, 6));
}

Engine::Routine CoOuterUntil(bool& flag, std::vector<std::string>& log)
{
    co_await CoNestedUntil(flag, log);
    // The flag is already true when the nested routine has ended, so this tests a wait whose
    // condition holds from the start.
    co_await Engine::WaitUntil { [&flag] { return flag; } };
    log.push_back("outer");
}

class NestedWaitTest : public PlumeTest::EngineFixture
{
};

TEST_F(NestedWaitTest, WaitsHoldingCallablesInsideNestedRoutines)
{
    // Waits made inside a nested routine, with predicates reaching into the routine's frame.
    auto* host = Engine::SceneObject::Create("Host")->AddComponent<Host>();
    bool flag = false;
    std::vector<std::string> log;
    (void)host->StartRoutine(CoOuterUntil(flag, log));
    StepFrames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    // The first frame sees the flag and begins the 0.1 s wait, which is shorter than a frame of
    // 0.125 s. The remaining frames leave room for both entries.
    StepFrames(3);
    EXPECT_EQ((std::vector<std::string> { "nested", "outer" }), log);
}

} // namespace
