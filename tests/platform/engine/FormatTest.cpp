/*
 * Checks numbered-placeholder formatting and the capturing of log entries. Format results are
 * compared as whole strings, while a LogCapture collects entries for as long as it lives and is
 * searched by text and level. Captures nest, so their scopes decide which one receives an entry.
 */
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>

namespace
{

TEST(FormatTest, PlaceholdersAndBraces)
{
    struct Case
    {
        std::string expected;
        std::string actual;
    };
    // Arguments may be used out of order, and doubled braces give single ones. A placeholder
    // without an argument, such as {2} with one value, or one that is never closed stays in the
    // text as written.
    const Case cases[] = {
        { "a 1 b", Engine::Format("a {0} b", 1) },
        { "x=True y=-3", Engine::Format("x={0} y={1}", true, -3) },
        { "second first", Engine::Format("{1} {0}", "first", std::string("second")) },
        { "{literal}", Engine::Format("{{literal}}") },
        { "missing {2}", Engine::Format("missing {2}", 1) },
        { "0.1 NaN", Engine::Format("{0} {1}", 0.1f, std::numeric_limits<double>::quiet_NaN()) },
        { "unclosed {0", Engine::Format("unclosed {0", 5) },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, c.actual);
}

TEST(LogCaptureTest, CollectsAndRestores)
{
    {
        Engine::LogCapture capture;
        ASSERT_TRUE(Engine::Log::IsEnabled());
        Engine::Log::Write(Engine::LogLevel::Warning, "disk is full");
        EXPECT_TRUE(capture.Contains("disk", Engine::LogLevel::Warning));
        EXPECT_FALSE(capture.Contains("disk", Engine::LogLevel::Error));
        EXPECT_EQ(1u, capture.Count(Engine::LogLevel::Warning));
        {
            // While it lives, the inner capture takes the entries in place of the outer one. Its
            // scope must close before the checks below, which show that the outer one missed
            // "inner" and then collects again.
            Engine::LogCapture inner;
            Engine::Log::Write(Engine::LogLevel::Error, "inner");
            EXPECT_TRUE(inner.Contains("inner"));
        }
        EXPECT_FALSE(capture.Contains("inner"));
        Engine::Log::Write(Engine::LogLevel::Log, "outer again");
        EXPECT_TRUE(capture.Contains("outer again"));
    }
}

} // namespace
