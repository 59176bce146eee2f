// The game executable as a player or a CI job starts it: options, exit statuses, screenshots,
// and the window under Xvfb drawing what the headless run draws.
#include "platform/render/Image.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace
{

// Result of one run of the executable. A status of -1 means no exit status was obtained, so it can
// match none of the statuses the tests expect (0, 1 or 2).
struct Outcome
{
    int status { -1 };
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes as they were written. A file that cannot be opened gives an empty
// string rather than an error, so a check on its text fails at the caller.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PlumeExecutableTest : public ::testing::Test
{
protected:
    /// Runs the executable with `args` (shell words) and an optional command in front (xvfb-run).
    Outcome Run(const std::string& args, const std::string& prefix = "")
    {
        // The audio setting stands before the prefix, so xvfb-run receives it and passes it on to
        // the game. The folders are quoted here, but args goes in raw for the shell to split, so a
        // test must quote a path of its own that may hold spaces. Standard input is /dev/null, so
        // the game cannot wait on a terminal.
        std::string command = "SDL_AUDIODRIVER=dummy " + prefix + " '" PLUME_BINARY_DIR "/bin/plume' --content-dir '" +
                              std::string(PLUME_SOURCE_DIR) + "/content' --data-dir '" + (m_folder / "data").string() +
                              "' " + args + " >'" + (m_folder / "out.txt").string() + "' 2>'" +
                              (m_folder / "err.txt").string() + "' </dev/null";
        // std::system returns a wait status, not the exit code, so it has to be unpacked with the
        // macros below.
        int raw = std::system(command.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        // The shell's > truncates both files at the start of each run, so the text read here
        // belongs to this run even when a test calls Run several times.
        outcome.out = ReadAll(m_folder / "out.txt");
        outcome.err = ReadAll(m_folder / "err.txt");
        return outcome;
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before its path is handed out.
        std::ofstream(m_folder / name, std::ios::binary) << text;
        return (m_folder / name).string();
    }

    // GoogleTest builds a new fixture for each test, so tests do not share a folder. Runs within
    // one test do share it, including the data folder.
    PlumeTest::TempFolder m_folder { "plume-exe" };
};

TEST_F(PlumeExecutableTest, HelpDescribesTheOptions)
{
    Outcome outcome = Run("--help");
    EXPECT_EQ(0, outcome.status);
    for (const char* option : { "--headless", "--data-dir", "--size", "--frames", "--seconds", "--script", "--screenshot",
                                "--lang", "--help" })
        EXPECT_NE(std::string::npos, outcome.out.find(option)) << option;
}

TEST_F(PlumeExecutableTest, BadArgumentsAndScriptsAreOneLineAndStatusTwo)
{
    // The first step is valid and the bad one stands on the second line, so the expected message
    // has to carry the position :2.
    std::string unknownStep = Write("unknown.jsonl", "{\"step\": \"wait\", \"frames\": 1}\n{\"step\": \"jump\"}\n");
    const std::pair<std::string, const char*> cases[] = {
        { "--fly", "unknown option '--fly'" },
        { "--headless --size 10", "--size wants WIDTHxHEIGHT" },
        { "--headless --frames", "'--frames' needs a value" },
        { "--headless --script " + unknownStep, "unknown.jsonl:2: unknown step 'jump'" },
        { "--headless --script /nonexistent/s.jsonl", "s.jsonl: cannot be opened" },
        { "--headless --frames 1 --scene nowhere", "the scene 'nowhere' cannot be loaded" },
    };
    for (const auto& [args, message] : cases)
    {
        Outcome outcome = Run(args);
        EXPECT_EQ(2, outcome.status) << args;
        EXPECT_NE(std::string::npos, outcome.err.find(message)) << args << ": " << outcome.err;
        // One newline in the whole error output means one finished line: a second message, or a
        // usage text after it, would fail here.
        EXPECT_EQ(1, std::count(outcome.err.begin(), outcome.err.end(), '\n')) << args << ": " << outcome.err;
    }
}

TEST_F(PlumeExecutableTest, HeadlessRunWritesTheLastFrame)
{
    auto shot = m_folder / "last.png";
    Outcome outcome = Run("--headless --size 360x640 --frames 3 --screenshot '" + shot.string() + "'");
    ASSERT_EQ(0, outcome.status) << outcome.err;
    // The size is read back from the PNG itself, so the check covers the file as written and not
    // just the option that was parsed.
    auto image = Engine::Image::LoadFile(shot.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(360, image->GetWidth());
    EXPECT_EQ(640, image->GetHeight());
}

TEST_F(PlumeExecutableTest, AFailedExpectationIsStatusOneAndNamesIt)
{
    std::string script = Write("fail.jsonl", R"({"step": "tap", "on": "Canvas/Sorting/Card"}
{"step": "expect", "text": "Canvas/Sorting/Log", "equals": "nothing happened"})");
    Outcome outcome = Run("--headless --scene demo --script " + script);
    EXPECT_EQ(1, outcome.status) << outcome.err;
    EXPECT_NE(std::string::npos,
              outcome.err.find("fail.jsonl:2: expected 'Canvas/Sorting/Log' to read \"nothing happened\", it reads "
                               "\"Card down, Card up, Card click\""))
        << outcome.err;

    // The same tap with the text it really produces must pass. This shows that the status 1 above
    // came from the comparison and not from the scene or the tap.
    std::string passing = Write("pass.jsonl", R"({"step": "tap", "on": "Canvas/Sorting/Card"}
{"step": "expect", "text": "Canvas/Sorting/Log", "equals": "Card down, Card up, Card click"})");
    EXPECT_EQ(0, Run("--headless --scene demo --script " + passing).status);
}

TEST_F(PlumeExecutableTest, SecondsEndTheRunCleanly)
{
    Outcome outcome = Run("--headless --seconds 0.5");
    EXPECT_EQ(0, outcome.status) << outcome.err;
}

TEST_F(PlumeExecutableTest, TheWindowUnderXvfbDrawsLikeTheHeadlessRun)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb); the windowed run cannot be checked";
    auto windowed = m_folder / "windowed.png", headless = m_folder / "headless.png";
    // The virtual screen of 800x1000 is larger than the 360x640 window, so the window fits without
    // being cut. The -a option lets xvfb-run pick a free display number, so parallel jobs do not
    // collide.
    Outcome shown = Run("--size 360x640 --frames 6 --screenshot '" + windowed.string() + "'",
                        "xvfb-run -a -s '-screen 0 800x1000x24'");
    ASSERT_EQ(0, shown.status) << shown.err;
    // If the game fell back to headless, the comparison below would set two headless images
    // against each other and prove nothing about the window.
    EXPECT_EQ(std::string::npos, shown.out.find("running headless")) << "the window did not open: " << shown.out;
    ASSERT_EQ(0, Run("--headless --size 360x640 --frames 6 --screenshot '" + headless.string() + "'").status);

    auto a = Engine::Image::LoadFile(windowed.string());
    auto b = Engine::Image::LoadFile(headless.string());
    ASSERT_TRUE(a && b);
    ASSERT_EQ(a->GetWidth(), b->GetWidth());
    ASSERT_EQ(a->GetHeight(), b->GetHeight());
    // Both go through Mesa's GL; rounding may differ by a unit or two, never by what is drawn.
    size_t off = 0, total = size_t(a->GetWidth()) * a->GetHeight();
    // A pixel counts as different when ColorNear rejects it at a tolerance of 6. Equal sizes were
    // asserted above, so one pair of loops indexes both images.
    for (int y = 0; y < a->GetHeight(); ++y)
        for (int x = 0; x < a->GetWidth(); ++x)
            if (!Engine::ColorNear(a->GetPixel(x, y), b->GetPixel(x, y), 6))
                ++off;
    // At 360x640 there are 230400 pixels, and 230400 / 500 is 460, so at most 459 may differ.
    EXPECT_LT(off, total / 500) << off << " of " << total << " pixels differ";
    // The folder must exist before the image is saved. EXPECT_LT does not end the test, so the
    // picture is also written when too many pixels differ, which is when it is wanted.
    std::filesystem::create_directories(PLUME_BINARY_DIR "/test-output");
    a->SavePng(PLUME_BINARY_DIR "/test-output/WindowedUnderXvfb.png");
}

} // namespace
