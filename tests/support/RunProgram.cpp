/*
 * Starts child programs with their output sent to files in a temporary folder. RunProgram waits
 * for the end and reads the files back before returning. BackgroundProgram leaves the child
 * running and keeps the folder until its destructor, so the output can be read at any point in
 * between.
 */
#include "tests/support/RunProgram.h"

#include "platform/file/FileIO.h"
#include "tests/support/TempFolder.h"

#include <csignal>
#include <cstdlib>

namespace PlumeTest
{

namespace
{

std::string ReadAll(const std::filesystem::path& path)
{
    std::string text;
    Engine::FileIO::ReadText(path, text);
    return text;
}

} // namespace

ProgramResult RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& environment)
{
    // Output goes to files, so a chatty program can never block on a full pipe.
    TempFolder folder("plume-run");
    Engine::ChildOptions options;
    // The program's own path is the first entry and the caller's arguments follow: "/b/tool" with
    // { "-v" } gives "/b/tool", "-v".
    options.args.push_back(program.string());
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.environment = environment;
    options.input = "/dev/null";
    options.output = folder / "out";
    options.errors = folder / "err";
    ProgramResult result;
    Engine::ChildProcess child;
    std::string error;
    if (!child.Start(options, error))
    {
        // A failed start leaves exitCode at -1, as an end by signal does; the reason in err tells
        // them apart.
        result.err = error;
        return result;
    }
    result.exitCode = child.Wait();
    result.out = ReadAll(options.output);
    result.err = ReadAll(options.errors);
    return result;
}

BackgroundProgram::BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                                     const std::vector<std::string>& environment, const std::filesystem::path& workingDirectory)
{
    // A writable array, because mkdtemp replaces the X characters in place with the name it
    // created.
    char pattern[] = "/tmp/plume-bg-XXXXXX";
    if (!::mkdtemp(pattern))
        return;
    m_folder = pattern;
    Engine::ChildOptions options;
    options.args.push_back(program.string());
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.environment = environment;
    options.input = "/dev/null";
    options.output = m_folder / "out";
    options.errors = m_folder / "err";
    options.workingDirectory = workingDirectory;
    std::string error;
    // The error text is not kept, so callers learn of a failed start from Started().
    m_child.Start(options, error);
}

BackgroundProgram::~BackgroundProgram()
{
    // The child is killed and collected before its folder is deleted, or it could still be writing
    // there. The error code form of remove_all reports a file system failure without throwing from
    // the destructor.
    m_child.Signal(SIGKILL);
    m_child.Wait();
    std::error_code ec;
    if (!m_folder.empty())
        std::filesystem::remove_all(m_folder, ec);
}

void BackgroundProgram::Signal(int signal) { m_child.Signal(signal); }

int BackgroundProgram::Wait() { return m_child.Wait(); }

bool BackgroundProgram::Running() { return m_child.Running(); }

// Reads the file anew on each call. While the program runs, text still in its own buffers is not
// there yet.
std::string BackgroundProgram::Out() const { return ReadAll(m_folder / "out"); }

std::string BackgroundProgram::Err() const { return ReadAll(m_folder / "err"); }

std::filesystem::path BuiltProgram(const std::string& name)
{
    return std::filesystem::path(PLUME_BINARY_DIR) / "bin" / name;
}

} // namespace PlumeTest
