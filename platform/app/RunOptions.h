#pragma once
// The game executable's command line: how it runs (windowed or headless, size, how long), what
// it reads (data and content folders, an input script, the scene) and what it writes.
#include "platform/system/Language.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{

struct RunOptions
{
    bool headless { false };
    /// Headless: draw only the frames a screenshot or capture asks for (--headless sets it;
    /// programs that time the drawing leave it off).
    bool drawOnlyCapturedFrames { false };
    /// --draw-frames: headless draws every frame as a window would (timed start-ups).
    bool drawEveryFrame { false };
    int width { 720 };
    int height { 1280 };
    /// The size came from --size (a window then opens at it, not where it was last left).
    bool sizeGiven { false };
    /// Pixels the system keeps at the top (a notch, the status bar) and the bottom (a gesture bar).
    int insetTop { 0 };
    int insetBottom { 0 };
    /// Quit after this many frames, or after this many seconds of game time; neither: run until closed.
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<std::filesystem::path> script;
    /// Written after the last frame.
    std::optional<std::filesystem::path> screenshot;
    /// A language code ("ko", "en", "zh-Hans", "zh-Hant", "ja"); empty: the system's.
    std::string language;
    /// The scene to start with (a name in the built-in resources).
    std::string scene { "home" };
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> contentDir;
    std::optional<std::filesystem::path> galleryDir;
    /// A picture to open as if dropped on the window.
    std::optional<std::filesystem::path> openPicture;
    /// The signed-in cloud account and the shared folder, in place of the cloud settings file's.
    std::string cloudAccount;
    std::optional<std::filesystem::path> cloudDir;
    /// The remote configuration's and the analytics collector's addresses, in place of the settings'.
    std::optional<std::string> configUrl;
    std::optional<std::string> collectorUrl;
    /// The scene tree is written here after the last frame.
    std::optional<std::filesystem::path> dumpTree;
    /// A random player for this many seconds of game time (after the script's steps, if any).
    std::optional<double> monkeySeconds;
    /// Its seed; none: one from the clock (printed, so the run can be replayed).
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> monkeyLog;
    /// The tool that reads the store after a random run; none: `plume-save` beside the executable.
    std::optional<std::filesystem::path> saveTool;
    /// Forces the network reachability: "offline", "carrier" or "local" (none: read the device).
    std::optional<std::string> network;
    /// Seconds added to the UTC clock (the cool-downs that survive restarts read it).
    double clockOffsetSeconds { 0 };
    bool help { false };
};

/// Reads `args` (without the program name). False with a one-line `error` on a bad argument.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::string& error);
/// The --help text.
std::string RunOptionsHelp();

} // namespace Engine
