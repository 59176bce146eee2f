#pragma once
// Base fixture for tests that use the engine: a fresh world, a scripted clock, a seeded
// random source, and a clean world again afterwards.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/ExceptionLogs.h"

#include <gtest/gtest.h>

namespace PlumeTest
{

class EngineFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Engine::Reset();
        auto source = std::make_unique<Engine::ScriptedTimeSource>(m_frameSeconds);
        m_time = source.get();
        Engine::GetClock().SetSource(std::move(source));
        Engine::GetRandom().Seed(12345);
    }
    void TearDown() override
    {
        Engine::Reset();
        m_time = nullptr;
    }
    /// Runs `count` frames.
    void StepFrames(int count)
    {
        for (int i = 0; i < count; ++i)
            Engine::Step();
    }

    /// Seconds each frame advances the scripted clock; set before SetUp runs (in the constructor).
    double m_frameSeconds { 0.125 };
    Engine::ScriptedTimeSource* m_time { nullptr };
};

} // namespace PlumeTest
