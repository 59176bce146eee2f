// Starting a child: its arguments reach it as they are, its streams go where they are sent, its
// end is reported (status, signal), and a missing program says so.
#include "platform/process/ChildProcess.h"

#include "platform/file/FileIO.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace
{

using Engine::ChildOptions;
using Engine::ChildProcess;

// With "sh -c", the argument after the script becomes $0 and the next one $1, so the script prints
// the odd name, the variable and its folder, with bars between them.
TEST(ChildProcessTest, ArgumentsEnvironmentAndFolderReachTheChildAsTheyAre)
{
    PlumeTest::TempFolder folder { "plume-child" };
    ChildOptions options;
    // A name a shell would split or expand arrives whole.
    options.args = { "/bin/sh", "-c", "printf '%s|%s|%s' \"$1\" \"$PLUME_CHILD\" \"$(pwd)\"", "sh", "a b;$HOME*" };
    options.environment = { "PLUME_CHILD=seen" };
    options.workingDirectory = folder.Path();
    std::string error;
    auto output = Engine::RunForOutput(options, error);
    ASSERT_TRUE(output) << error;
    EXPECT_EQ("a b;$HOME*|seen|" + folder.Path().string(), *output);
}

TEST(ChildProcessTest, StreamsGoToFilesAndTheEndIsReported)
{
    PlumeTest::TempFolder folder { "plume-child" };
    ChildOptions options;
    // "read line" meets the end of /dev/null at once; on an inherited terminal it would wait for
    // input. The exit status 3 is then the script's own.
    options.args = { "/bin/sh", "-c", "echo out; echo err >&2; read line; exit 3" };
    options.input = "/dev/null";
    options.output = folder / "out";
    options.errors = folder / "err";
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.Start(options, error)) << error;
    EXPECT_EQ(3, child.Wait());
    EXPECT_EQ(0, child.TermSignal());
    EXPECT_FALSE(child.Running());
    std::string out, err;
    ASSERT_TRUE(Engine::FileIO::ReadText(folder / "out", out));
    ASSERT_TRUE(Engine::FileIO::ReadText(folder / "err", err));
    EXPECT_EQ("out\n", out);
    EXPECT_EQ("err\n", err);
}

TEST(ChildProcessTest, ASignalledChildAndAFailedOneAreNoOutput)
{
    ChildOptions sleeper;
    // Long enough to be still running at the check below; the kill spares the test the wait.
    sleeper.args = { "/bin/sleep", "30" };
    ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.Start(sleeper, error)) << error;
    EXPECT_TRUE(child.Running());
    child.Signal(SIGKILL);
    // A child ended by a signal has no exit status, so Wait gives -1 and TermSignal tells which
    // signal it was.
    EXPECT_EQ(-1, child.Wait());
    EXPECT_EQ(SIGKILL, child.TermSignal());

    ChildOptions failing;
    failing.args = { "/bin/sh", "-c", "echo partial; exit 2" };
    // The child did print "partial", but with exit status 2 its output does not count as a result.
    EXPECT_FALSE(Engine::RunForOutput(failing, error));
    // The message names the program by the last part of its path: "/bin/sh" becomes 'sh'.
    EXPECT_EQ("'sh' failed (exit status 2)", error);
}

TEST(ChildProcessTest, AMissingProgramIsRefusedWithItsReason)
{
    // Once by a full path and once by a search for the bare name; both must give the same error
    // number and name the program.
    for (bool searchPath : { false, true })
    {
        ChildOptions options;
        options.args = { searchPath ? "plume-no-such-program" : "/nonexistent/plume-no-such-program" };
        options.searchPath = searchPath;
        ChildProcess child;
        std::string error;
        int number = 0;
        EXPECT_FALSE(child.Start(options, error, &number)) << searchPath;
        EXPECT_EQ(ENOENT, number) << searchPath;
        EXPECT_NE(error.find("plume-no-such-program"), std::string::npos) << error;
        EXPECT_FALSE(child.Started());
    }
    ChildProcess none;
    std::string error;
    // No arguments means no program to start, which is refused as well.
    EXPECT_FALSE(none.Start(ChildOptions {}, error));
}

} // namespace
