// The test programs' main: GoogleTest's, plus the watch that fails a test on a swallowed exception.
#include "support/ExceptionLogs.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    PlumeTest::InstallExceptionLogWatch();
    return RUN_ALL_TESTS();
}
