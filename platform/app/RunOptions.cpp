/*
 * Turns the command line's words into a RunOptions and holds the help text that describes them.
 * One loop walks the arguments: a small helper takes the value after an option, strict number
 * parsers and range checks judge it, and the result goes into the options. Rules that involve two
 * options wait until the loop is over. The first problem ends the parse with false and a one-line
 * error, which GameApp::Main prints before it exits with status 2.
 */
#include "platform/app/RunOptions.h"

#include "platform/cloud/CloudSettings.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace Engine
{

namespace
{

// Succeeds only when the whole text is one number: "12" passes, "12x" stops at the x and fails,
// and so do empty text, a leading space or plus sign, and a value too big for an int. After a
// failure `out` may still have changed ("12x" leaves 12), so callers parse into a local first.
bool ParseInt(const std::string& text, int& out)
{
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// 604800 seconds. The --seconds error message spells that number out by hand, so the two must
// change together.
constexpr double kMaxRunSeconds = 7 * 24 * 3600;

// from_chars also reads "inf" and "nan", so the finite check matters: a NaN compares false with
// both ends of a range and would slip through the callers' limits.
bool ParseDouble(const std::string& text, double& out)
{
    auto result = std::from_chars(text.data(), text.data() + text.size(), out);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(out);
}

} // namespace

// Options are written as they are read, so after a false return they may be half filled and should
// not be used. A repeated option keeps its last value. --help does not stop the loop: a bad
// argument after it still makes the parse fail.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& options, std::string& error)
{
    // Takes the argument after option `i` and moves `i` onto it, so the loop's own ++i then steps
    // past the value.
    auto value = [&](size_t& i, std::string& out) {
        // A following word that starts with "--" counts as the next option, so "--script
        // --headless" reports a missing value. One dash is let through, which is how
        // "--clock-offset -3600" works. An empty argument passes too; options that cannot use one
        // check for it themselves.
        if (i + 1 >= args.size() || (args[i + 1].size() > 1 && args[i + 1].rfind("--", 0) == 0))
        {
            error = "option '" + args[i] + "' needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i)
    {
        // Refers to the option's own element, so it still names the option in messages after
        // value() has moved `i` on.
        const std::string& arg = args[i];
        std::string text;
        if (arg == "--help" || arg == "-h")
            options.help = true;
        else if (arg == "--headless")
            options.headless = options.drawOnlyCapturedFrames = true;
        else if (arg == "--draw-frames")
            options.drawEveryFrame = true;
        else if (arg == "--size")
        {
            if (!value(i, text))
                return false;
            // For "720x1280" the x is at 3, giving "720" and "1280"; "720x1280x2" fails because
            // "1280x2" is not a whole number.
            size_t x = text.find('x');
            int w = 0, h = 0;
            // The npos test must come first: npos + 1 wraps to 0, so a plain "720" would otherwise
            // be read as both width and height.
            if (x == std::string::npos || !ParseInt(text.substr(0, x), w) || !ParseInt(text.substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
            {
                error = "--size wants WIDTHxHEIGHT in pixels, each 16..8192 (got '" + text + "')";
                return false;
            }
            options.width = w;
            // Recorded apart from the numbers, so that asking for the default size still beats the
            // window placement saved by an earlier run.
            options.sizeGiven = true;
            options.height = h;
        }
        else if (arg == "--insets")
        {
            if (!value(i, text))
                return false;
            size_t comma = text.find(',');
            int top = 0, bottom = 0;
            if (comma == std::string::npos || !ParseInt(text.substr(0, comma), top) ||
                !ParseInt(text.substr(comma + 1), bottom) || top < 0 || bottom < 0 || top > 4096 || bottom > 4096)
            {
                error = "--insets wants TOP,BOTTOM in pixels (got '" + text + "')";
                return false;
            }
            options.insetTop = top;
            options.insetBottom = bottom;
        }
        else if (arg == "--frames")
        {
            int frames = 0;
            if (!value(i, text))
                return false;
            // Zero is refused because GameApp::IsDone would be true before the first frame was
            // drawn.
            if (!ParseInt(text, frames) || frames < 1)
            {
                error = "--frames wants a whole number of at least 1 (got '" + text + "')";
                return false;
            }
            options.frames = frames;
        }
        else if (arg == "--seconds")
        {
            double seconds = 0;
            if (!value(i, text))
                return false;
            // A week of game time at most: a run must end.
            if (!ParseDouble(text, seconds) || seconds <= 0 || seconds > kMaxRunSeconds)
            {
                error = "--seconds wants a number above 0, at most 604800 (a week; got '" + text + "')";
                return false;
            }
            options.seconds = seconds;
        }
        else if (arg == "--monkey")
        {
            double seconds = 0;
            if (!value(i, text))
                return false;
            // The limit is one day, and the message below repeats it as text.
            if (!ParseDouble(text, seconds) || seconds <= 0 || seconds > 86400)
            {
                error = "--monkey wants seconds of game time above 0, at most 86400 (got '" + text + "')";
                return false;
            }
            options.monkeySeconds = seconds;
        }
        else if (arg == "--seed")
        {
            if (!value(i, text))
                return false;
            // Parsed here rather than by ParseInt because a seed may use all 64 bits. For an
            // unsigned type from_chars takes no minus sign, so "-1" is refused instead of wrapping
            // to a huge seed.
            uint64_t seed = 0;
            auto result = std::from_chars(text.data(), text.data() + text.size(), seed);
            if (result.ec != std::errc() || result.ptr != text.data() + text.size())
            {
                error = "--seed wants a whole number of at least 0 (got '" + text + "')";
                return false;
            }
            options.seed = seed;
        }
        else if (arg == "--script" || arg == "--screenshot" || arg == "--data-dir" || arg == "--content-dir" ||
                 arg == "--gallery-dir" || arg == "--dump-tree" || arg == "--monkey-log" || arg == "--open-picture")
        {
            if (!value(i, text))
                return false;
            if (text.empty())
            {
                error = "option '" + arg + "' needs a non-empty path";
                return false;
            }
            std::filesystem::path path(text);
            if (arg == "--script")
                options.script = path;
            else if (arg == "--screenshot")
                options.screenshot = path;
            else if (arg == "--data-dir")
                options.dataDir = path;
            else if (arg == "--content-dir")
                options.contentDir = path;
            else if (arg == "--dump-tree")
                options.dumpTree = path;
            else if (arg == "--monkey-log")
                options.monkeyLog = path;
            else if (arg == "--open-picture")
                options.openPicture = path;
            else
            {
                std::error_code ec;
                // A folder that does not exist yet is accepted; only an existing path of another
                // kind is refused. The error_code overloads keep a file system error from throwing
                // out of the parse.
                if (std::filesystem::exists(path, ec) && !std::filesystem::is_directory(path, ec))
                {
                    error = "--gallery-dir wants a folder ('" + text + "' is not one)";
                    return false;
                }
                options.galleryDir = path;
            }
        }
        else if (arg == "--lang")
        {
            if (!value(i, text))
                return false;
            options.language = CanonicalLanguageCode(text);
            // An empty code marks a language that is not known. It must not get past here, since
            // GameApp::Start reads an empty language as no --lang at all.
            if (options.language.empty())
            {
                error = "--lang knows ko, en, zh-Hans, zh-Hant and ja (got '" + text + "')";
                return false;
            }
        }
        else if (arg == "--cloud-account" || arg == "--cloud-dir")
        {
            if (!value(i, text))
                return false;
            if (text.empty())
            {
                error = "option '" + arg + "' needs a value";
                return false;
            }
            std::error_code ec;
            if (arg == "--cloud-account" && !IsValidCloudAccount(text))
            {
                error = "--cloud-account wants 1 to 64 of A-Z a-z 0-9 . _ - not starting with a dot (got '" + text + "')";
                return false;
            }
            // Unlike --gallery-dir, this folder must already exist. A path that cannot be examined
            // also counts as no folder.
            if (arg == "--cloud-dir" && !std::filesystem::is_directory(text, ec))
            {
                error = "--cloud-dir wants a folder that exists ('" + text + "' is not one)";
                return false;
            }
            if (arg == "--cloud-account")
                options.cloudAccount = text;
            else
                options.cloudDir = std::filesystem::path(text);
        }
        else if (arg == "--config-url" || arg == "--collector-url")
        {
            if (!value(i, text))
                return false;
            // Only the start of the address is checked, in lower case, and an empty text is
            // allowed through.
            if (!text.empty() && text.rfind("http://", 0) != 0 && text.rfind("https://", 0) != 0)
            {
                error = "option '" + arg + "' needs an http(s) address (got '" + text + "')";
                return false;
            }
            (arg == "--config-url" ? options.configUrl : options.collectorUrl) = text;
        }
        else if (arg == "--network")
        {
            if (!value(i, text))
                return false;
            if (text != "offline" && text != "carrier" && text != "local")
            {
                error = "--network wants offline, carrier or local (got '" + text + "')";
                return false;
            }
            options.network = text;
        }
        else if (arg == "--clock-offset")
        {
            // The limit is 10 x 365.25 x 86400 = 315576000 seconds, and a negative offset moves
            // the clock back.
            double seconds = 0;
            if (!value(i, text))
                return false;
            // Up to ten years either way: enough to test any cool-down, far from the calendar's ends.
            if (!ParseDouble(text, seconds) || seconds < -315576000.0 || seconds > 315576000.0)
            {
                error = "--clock-offset wants seconds between -315576000 and 315576000 (got '" + text + "')";
                return false;
            }
            options.clockOffsetSeconds = seconds;
        }
        else if (arg == "--scene")
        {
            if (!value(i, text))
                return false;
            // The name is not checked here; a scene that cannot be loaded fails later, in
            // GameApp::Start.
            options.scene = text;
        }
        else
        {
            // Arguments are compared whole, so "--size=720x1280" and a bare file name end up here
            // too.
            error = "unknown option '" + arg + "' (see --help)";
            return false;
        }
    }
    // Checked after the loop so that the order of the arguments does not matter.
    if (options.frames && options.seconds)
    {
        error = "--frames and --seconds cannot be used together";
        return false;
    }
    if ((options.seed || options.monkeyLog) && !options.monkeySeconds)
    {
        // With both present and no --monkey, the message names --seed.
        error = std::string(options.seed ? "--seed" : "--monkey-log") + " only goes with --monkey SECONDS";
        return false;
    }
    return true;
}

// The options, defaults and exit statuses are typed by hand, so an option added to the parser
// needs its line here as well.
std::string RunOptionsHelp()
{
    return "usage: plume [options]\n"
           "  --headless           draw offscreen (no window; only frames a screenshot asks for)\n"
           "  --draw-frames        headless, draw every frame as a window would (timing runs)\n"
           "  --size WxH           window or screen size in pixels (default 720x1280)\n"
           "  --insets TOP,BOTTOM  pixels a notch and a gesture bar keep from the game (a phone's safe area)\n"
           "  --frames N           quit cleanly after N frames\n"
           "  --seconds S          quit cleanly after S seconds of game time\n"
           "  --script FILE        run input steps from FILE (JSON lines), then quit\n"
           "  --screenshot FILE    write a PNG of the last frame\n"
           "  --lang CODE          ko, en, zh-Hans, zh-Hant or ja (default: the system's)\n"
           "  --scene NAME         the scene to start (default home; the character alone is main, the widget demo is demo)\n"
           "  --data-dir DIR       persistent data folder (default the XDG data folder)\n"
           "  --content-dir DIR    the content folder (built-in resources, settings)\n"
           "  --gallery-dir DIR    where saved pictures go (default the pictures folder's Plume/)\n"
           "  --open-picture FILE  open a picture someone took: try on the look it carries\n"
           "  --cloud-account NAME sign in to this cloud save account (see the data folder's cloud.json)\n"
           "  --cloud-dir DIR      share the cloud save through this synced folder\n"
           "  --config-url URL     the remote configuration document (default: the services setting)\n"
           "  --collector-url URL  where analytics batches go when the player allows it\n"
           "  --dump-tree FILE     write the scene tree (JSON) after the last frame\n"
           "  --monkey SECONDS     a random player for SECONDS of game time (after the script)\n"
           "  --seed N             the random player's seed (default: from the clock, printed)\n"
           "  --monkey-log FILE    write every action of the random player to FILE as it happens\n"
           "  --network MODE       offline, carrier or local in place of the device's network (offline: no ads)\n"
           "  --clock-offset S     move the UTC clock by S seconds (cool-downs read it)\n"
           "  --help               this text\n"
           "Exit status: 0 done, 1 an expectation of the script or a check of the random player failed,\n"
           "2 bad arguments or script.\n";
}

} // namespace Engine
