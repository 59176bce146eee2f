#include "platform/share/Share.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/process/ChildProcess.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include <signal.h>

namespace Engine
{

namespace
{

enum class ToolRun
{
    Done,
    Missing,
    Failed,
    StillRunning, // past the wait; left running (a file manager some desktops start in the foreground)
};

// Tools left running are collected later, so none stays a zombie for long.
std::vector<ChildProcess>& LeftRunning()
{
    static std::vector<ChildProcess> s_children;
    return s_children;
}

void CollectLeftRunning()
{
    std::erase_if(LeftRunning(), [](ChildProcess& child) { return !child.Running(); });
}

// Runs `argv` with `input` on its standard input and the outputs discarded; waits for it to
// exit (the clipboard tools fork a keeper of the selection and return at once). Past the wait
// it is killed, or with `leaveRunning` left to run.
ToolRun RunTool(const std::vector<std::string>& argv, const std::filesystem::path& input, std::string& error,
                bool leaveRunning = false)
{
    CollectLeftRunning();
    ChildOptions options;
    options.args = argv;
    options.searchPath = true;
    options.input = input;
    options.output = "/dev/null";
    options.errors = "/dev/null";
    ChildProcess child;
    std::string why;
    int errorNumber = 0;
    if (!child.Start(options, why, &errorNumber))
    {
        error = Format("{0}: {1}", argv[0], std::strerror(errorNumber));
        return errorNumber == ENOENT ? ToolRun::Missing : ToolRun::Failed;
    }
    // A tool that hangs (a display that never answers) is not waited on for long.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (child.Running())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            if (leaveRunning)
            {
                LeftRunning().push_back(std::move(child));
                return ToolRun::StillRunning;
            }
            child.Signal(SIGKILL);
            child.Wait();
            error = Format("{0} did not finish", argv[0]);
            return ToolRun::Failed;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int status = child.Wait();
    if (status == 0)
        return ToolRun::Done;
    // posix_spawnp may report a missing program as the child's exit status 127.
    if (status == 127)
    {
        error = Format("{0}: not found", argv[0]);
        return ToolRun::Missing;
    }
    error = Format("{0} failed (status {1})", argv[0], status);
    return ToolRun::Failed;
}

bool HasEnv(const char* name)
{
    const char* value = std::getenv(name);
    return value && *value;
}

std::string FileUrl(const std::filesystem::path& path)
{
    std::string url = "file://";
    for (unsigned char c : path.string())
    {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            url += char(c);
        else
        {
            static const char* kHex = "0123456789ABCDEF";
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

} // namespace

bool Share::CopyImageToClipboard(const std::filesystem::path& picture, std::string& error)
{
    std::vector<std::vector<std::string>> tools;
    if (HasEnv("WAYLAND_DISPLAY"))
        tools.push_back({ "wl-copy", "--type", "image/png" });
    if (HasEnv("DISPLAY"))
        tools.push_back({ "xclip", "-selection", "clipboard", "-t", "image/png", "-i" });
    if (tools.empty())
    {
        error = "no desktop session (neither WAYLAND_DISPLAY nor DISPLAY is set)";
        return false;
    }
    std::vector<std::string> reasons;
    for (const auto& tool : tools)
    {
        std::string reason;
        if (RunTool(tool, picture, reason) == ToolRun::Done)
            return true;
        reasons.push_back(reason);
    }
    error.clear();
    for (const auto& reason : reasons)
        error += (error.empty() ? "" : "; ") + reason;
    return false;
}

bool Share::OpenFolder(const std::filesystem::path& folder)
{
    // The desktop's opener, which says whether it found a file manager (SDL's opener reports
    // success as soon as it could start a process, even one that is not installed).
    std::string error;
    ToolRun run = RunTool({ "xdg-open", FileUrl(folder) }, "/dev/null", error, true);
    if (run == ToolRun::Done || run == ToolRun::StillRunning)
        return true;
    if (Log::IsEnabled())
        Log::Write(LogLevel::Warning, Format("Share: the folder '{0}' cannot be opened: {1}", folder.string(), error));
    return false;
}

ShareResult Share::ShareImage(const std::filesystem::path& picture, const std::filesystem::path& folder)
{
    if (s_override)
        return s_override(picture, folder);
    ShareResult result;
    result.copied = CopyImageToClipboard(picture, result.clipboardError);
    if (!result.copied && Log::IsEnabled())
        Log::Write(LogLevel::Warning, Format("Share: the picture is not on the clipboard: {0}", result.clipboardError));
    result.folderOpened = OpenFolder(folder);
    return result;
}

} // namespace Engine
