/*
 * Turns exception-level log entries that no declared fragment matches into failures of the running
 * test. A listener empties both lists and sets the log watcher when a test starts, then removes
 * the watcher and compares the lists when it ends. Both lists sit behind one mutex, so entries and
 * declarations may come from different threads.
 */
#include "support/ExceptionLogs.h"

#include "platform/engine/Log.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace PlumeTest
{

namespace
{
std::mutex s_mutex;
std::vector<std::string> s_logged;
std::vector<std::string> s_expected;

class ExceptionLogWatch : public ::testing::EmptyTestEventListener
{
    void OnTestStart(const ::testing::TestInfo&) override
    {
        {
            std::lock_guard lock(s_mutex);
            s_logged.clear();
            s_expected.clear();
        }
        Engine::Log::SetWatcher([](Engine::LogLevel level, std::string_view text) {
            if (level != Engine::LogLevel::Exception)
                return;
            std::lock_guard lock(s_mutex);
            s_logged.emplace_back(text);
        });
    }

    // End events reach the listeners last-added first, so this runs before the printer reports
    // the result and the failure still counts.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        Engine::Log::SetWatcher({});
        std::vector<std::string> unexpected;
        {
            std::lock_guard lock(s_mutex);
            for (const auto& text : s_logged)
            {
                bool expected = false;
                // One match anywhere in the entry is enough. With "disk" declared, "disk full"
                // passes and "bad key" is kept as unexpected.
                for (const auto& fragment : s_expected)
                    expected = expected || text.find(fragment) != std::string::npos;
                if (!expected)
                    unexpected.push_back(text);
            }
            s_logged.clear();
            s_expected.clear();
        }
        // Reported after the lock is released, so code that a failure sets off can take s_mutex
        // without deadlocking.
        for (const auto& text : unexpected)
            ADD_FAILURE() << "exception logged during the test: " << text;
    }
};
} // namespace

void ExpectExceptionLog(std::string fragment)
{
    std::lock_guard lock(s_mutex);
    s_expected.push_back(std::move(fragment));
}

// The listener list takes ownership of the appended object.
void InstallExceptionLogWatch()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ExceptionLogWatch);
}

} // namespace PlumeTest
