// The test programs fail a test on an exception the engine swallowed (support/ExceptionLogs.h).
#include "support/EngineFixture.h"

#include <stdexcept>

namespace
{

class ThrowsInFrameStep : public Engine::Component
{
protected:
    void FrameStep() override { throw std::runtime_error(m_what); }

public:
    std::string m_what;
};

using ExceptionLogWatchTest = PlumeTest::EngineFixture;

TEST_F(ExceptionLogWatchTest, AnExpectedExceptionPassesAndOthersStillFail)
{
    PlumeTest::ExpectExceptionLog("expected fault");
    Engine::SceneObject::Create("Thrower")->AddComponent<ThrowsInFrameStep>()->m_what = "an expected fault";
    Engine::Step();
}

// Run on its own by the ctest entry exception_log_watch_fails_a_test, which requires this
// test to fail and name the swallowed exception.
TEST_F(ExceptionLogWatchTest, DISABLED_ASwallowedExceptionFailsTheTest)
{
    PlumeTest::ExpectExceptionLog("some other fault");
    Engine::SceneObject::Create("Thrower")->AddComponent<ThrowsInFrameStep>()->m_what = "a swallowed fault";
    Engine::Step();
}

} // namespace
