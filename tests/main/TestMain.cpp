// The test programs' main: GoogleTest's, plus the watch that fails a test on a swallowed exception.
#include "support/ExceptionLogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace
{

/// ctest gives every test the build's guarded data home, whose guard fails the run if a test
/// wrote there. A program run by hand (or with any other XDG_DATA_HOME, which may well be the
/// player's own) gets a fresh one instead, removed at exit: a test that forgets its own data
/// folder can never reach a player's data.
class OwnDataHome
{
public:
    OwnDataHome()
    {
        const char* given = std::getenv("XDG_DATA_HOME");
        if (given && std::strcmp(given, PLUME_TEST_DATA_HOME) == 0)
            return;
        std::string pattern = (std::filesystem::temp_directory_path() / "plume-test-data-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
        {
            std::perror("the test program's own data home cannot be made");
            std::exit(2);
        }
        m_path = pattern;
        ::setenv("XDG_DATA_HOME", m_path.c_str(), 1);
    }
    ~OwnDataHome()
    {
        std::error_code ec;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ec);
    }

private:
    std::filesystem::path m_path;
};

} // namespace

int main(int argc, char** argv)
{
    OwnDataHome dataHome;
    ::testing::InitGoogleTest(&argc, argv);
    PlumeTest::InstallExceptionLogWatch();
    return RUN_ALL_TESTS();
}
