/*
 * Reports the version text and passes web addresses to a replaceable opener or, without one, to
 * SDL. An address must pass the scheme check, is then recorded, and only after that reaches the
 * opener. The overrides and the recorded address are process-wide and take no lock.
 */
#include "platform/system/AppInfo.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <SDL.h>

#ifndef PLUME_VERSION
#define PLUME_VERSION "0.0.0"
#endif

namespace Engine
{

namespace
{
std::optional<std::string> s_versionOverride;
std::function<bool(const std::string&)> s_opener;
std::string s_lastOpened;
} // namespace

std::string AppInfo::Version() { return s_versionOverride ? *s_versionOverride : std::string(PLUME_VERSION); }

void AppInfo::SetVersionForTests(std::optional<std::string> version) { s_versionOverride = std::move(version); }

bool AppInfo::OpenUrl(const std::string& url)
{
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
    {
        Log::Report(LogLevel::Warning, Format("OpenUrl(): '{0}' is not an http(s) address; not opened", url));
        return false;
    }
    // Recorded before the attempt, so a failing opener still leaves the address here, while a
    // refused scheme keeps the previous one.
    s_lastOpened = url;
    if (s_opener)
        return s_opener(url);
    if (SDL_OpenURL(url.c_str()) != 0)
    {
        Log::Report(LogLevel::Warning, Format("OpenUrl(): {0}: {1}", url, SDL_GetError()));
        return false;
    }
    return true;
}

void AppInfo::SetUrlOpener(std::function<bool(const std::string&)> opener) { s_opener = std::move(opener); }

const std::string& AppInfo::LastOpenedUrl() { return s_lastOpened; }

} // namespace Engine
