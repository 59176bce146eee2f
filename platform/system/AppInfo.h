#pragma once
// What the application knows about itself and the system operations around it: its version
// text, opening an address in the system's browser or store, and quitting.
#include <functional>
#include <optional>
#include <string>

namespace Engine
{

class AppInfo
{
public:
    /// The running client's version ("0.1.0"), from the build.
    static std::string Version();
    /// Tests pretend another version; none restores the build's.
    static void SetVersionForTests(std::optional<std::string> version);

    /// Opens an http(s) address through the system (SDL's URL opener). Other schemes are refused
    /// with a diagnostic. False when nothing was opened.
    static bool OpenUrl(const std::string& url);
    /// Replaces the opener (headless runs and tests record instead of launching a browser);
    /// an empty one restores the system's.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);
    /// The last address handed to OpenUrl (tests, scripts).
    static const std::string& LastOpenedUrl();
};

} // namespace Engine
