/*
 * Works out the application's folders on request: a path set by the program wins, then the
 * environment, then a default. Overrides live in one mutex-guarded object. The resolved content
 * root is cached there, while the data and gallery defaults are worked out again on each call.
 * Settings, resources and build-made assets are found from ContentPath(), so moving that root
 * affects them too. Command-line options use the same setters, so they should be consumed before
 * other code asks for a path. The path functions do not create the folders they name.
 */
#include "platform/system/AppFolders.h"

#include "platform/file/FileIO.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <SDL.h>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

#ifndef PLUME_CONTENT_SOURCE_DIR
#define PLUME_CONTENT_SOURCE_DIR ""
#endif
#ifndef PLUME_BUILD_GENERATED_DIR
#define PLUME_BUILD_GENERATED_DIR ""
#endif
#ifndef PLUME_BUILD_STREAMING_DIR
#define PLUME_BUILD_STREAMING_DIR ""
#endif

namespace Engine
{

namespace fs = std::filesystem;

namespace
{

// The mutex is not recursive. Code that runs while it is held, such as ResolveContent() and
// UserDirsPictures(), must not call a public function that locks it again.
struct Overrides
{
    std::mutex mutex;
    std::optional<fs::path> data;
    std::optional<fs::path> content;
    std::optional<fs::path> gallery;
    // The answer of ResolveContent(), kept apart from `content` so that an override never mixes
    // with the cached search.
    std::optional<fs::path> resolvedContent;
    bool dataReadOnly { false };
};

Overrides& State()
{
    // Built on first use, so it is ready even for a call made during the initialisation of another
    // file's statics.
    static Overrides s_state;
    return s_state;
}

// Unset, empty and relative values all give none, so callers fall through to their next choice.
// This also covers HOME and PLUME_CONTENT_DIR.
std::optional<fs::path> EnvPath(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return std::nullopt;
    fs::path path(value);
    // XDG says relative values are to be ignored.
    if (!path.is_absolute())
        return std::nullopt;
    return path;
}

fs::path HomePath()
{
    if (auto home = EnvPath("HOME"))
        return *home;
    return fs::temp_directory_path();
}

// The pictures folder as the desktop's user-dirs.dirs names it: a line
// XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path; anything else is ignored.
std::optional<fs::path> UserDirsPictures()
{
    fs::path config = EnvPath("XDG_CONFIG_HOME").value_or(HomePath() / ".config");
    std::string text;
    if (!FileIO::ReadText(config / "user-dirs.dirs", text, nullptr, 64 * 1024))
        return std::nullopt;
    std::istringstream lines(text);
    std::string line;
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    while (std::getline(lines, line))
    {
        // Leading blanks are allowed, but the key must follow at once, so a line starting with "#"
        // does not match. A rejected line only moves the search on; the first usable one wins.
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, kKey.size(), kKey) != 0)
            continue;
        std::string value = line.substr(start + kKey.size());
        while (!value.empty() && (value.back() == '\r' || value.back() == ' '))
            value.pop_back();
        // The length test comes first because a lone quote is both front and back, and size() - 2
        // would then wrap around.
        if (value.size() < 2 || value.front() != '"' || value.back() != '"')
            continue;
        value = value.substr(1, value.size() - 2);
        fs::path path;
        // "$HOME/Pictures" loses its first six characters and "Pictures" is joined to the home
        // folder. No other variable is expanded.
        if (value.rfind("$HOME/", 0) == 0)
            path = HomePath() / value.substr(6);
        else if (!value.empty() && value.front() == '/')
            path = value;
        else
            continue;
        // The desktop's way of saying "no such folder": it points at the home folder itself.
        if ((path / "").lexically_normal() == (HomePath() / "").lexically_normal())
            continue;
        return path;
    }
    return std::nullopt;
}

fs::path ExecutableFolder()
{
    fs::path folder;
    // SDL allocates this string and the caller frees it. On failure it is null and the returned
    // path stays empty.
    if (char* base = SDL_GetBasePath())
    {
        folder = base;
        SDL_free(base);
    }
    return folder;
}

fs::path ResolveContent()
{
    if (auto env = EnvPath("PLUME_CONTENT_DIR"))
        return *env;
    std::error_code ec;
    fs::path beside = ExecutableFolder();
    // Without the empty test, "content" would be looked up relative to the current directory. The
    // folder must exist to be chosen, whereas the environment's path above is taken unchecked.
    if (!beside.empty() && fs::is_directory(beside / "content", ec))
        return beside / "content";
    return fs::path(PLUME_CONTENT_SOURCE_DIR);
}

} // namespace

fs::path AppFolders::PersistentDataPath()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.data)
        return *s.data;
    if (auto xdg = EnvPath("XDG_DATA_HOME"))
        return *xdg / "plume";
    return HomePath() / ".local" / "share" / "plume";
}

void AppFolders::SetPersistentDataPath(fs::path path)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.data = std::move(path);
}

fs::path AppFolders::ContentPath()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.content)
        return *s.content;
    // Searched once and then remembered, so a later change to PLUME_CONTENT_DIR has no effect
    // until Reset().
    if (!s.resolvedContent)
        s.resolvedContent = ResolveContent();
    return *s.resolvedContent;
}

void AppFolders::SetContentPath(fs::path path)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.content = std::move(path);
}

fs::path AppFolders::BuiltInResourcesPath() { return ContentPath() / "resources"; }
fs::path AppFolders::SettingsPath() { return ContentPath() / "settings"; }
fs::path AppFolders::StreamingAssetsPath()
{
    // The streaming assets are built (tools/contentbuild), never kept in the source tree: a
    // run on the source content folder takes them from the build that made this program.
    fs::path inContent = ContentPath() / "streaming";
    std::error_code ec;
    // The build's folder is used only if the content has none of its own and the content root is
    // the source folder. The paths are compared as written, so another spelling of the same folder
    // does not match. If any test fails, the path inside the content is returned even though it
    // may not exist.
    if (!fs::is_directory(inContent, ec) && *PLUME_BUILD_STREAMING_DIR &&
        ContentPath() == fs::path(PLUME_CONTENT_SOURCE_DIR) && fs::is_directory(PLUME_BUILD_STREAMING_DIR, ec))
        return fs::path(PLUME_BUILD_STREAMING_DIR);
    return inContent;
}

fs::path AppFolders::GeneratedResourcesPath()
{
    // Like the streaming assets: made by the build, so a run on the source content folder
    // takes them from the build that made this program.
    fs::path inContent = ContentPath() / "generated";
    std::error_code ec;
    if (!fs::is_directory(inContent, ec) && *PLUME_BUILD_GENERATED_DIR &&
        ContentPath() == fs::path(PLUME_CONTENT_SOURCE_DIR) && fs::is_directory(PLUME_BUILD_GENERATED_DIR, ec))
        return fs::path(PLUME_BUILD_GENERATED_DIR);
    return inContent;
}

fs::path AppFolders::GalleryPath()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // An override is used exactly as given; the "Plume" subfolder is added only to the pictures
    // folders found below.
    if (s.gallery)
        return *s.gallery;
    if (auto xdg = EnvPath("XDG_PICTURES_DIR"))
        return *xdg / "Plume";
    if (auto pictures = UserDirsPictures())
        return *pictures / "Plume";
    return HomePath() / "Pictures" / "Plume";
}

void AppFolders::SetGalleryPath(fs::path path)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.gallery = std::move(path);
}

// The caller has to look at `error` as well as the result, since true covers both success and a
// missing value. With "--data-dir" at index 3 and its folder at 4, i ends at 4 and the caller's
// own increment moves past it.
bool AppFolders::ConsumeOption(int& i, int argc, char** argv, std::string& error)
{
    std::string_view arg = argv[i];
    void (*setter)(fs::path) = nullptr;
    if (arg == "--data-dir")
        setter = &AppFolders::SetPersistentDataPath;
    else if (arg == "--content-dir")
        setter = &AppFolders::SetContentPath;
    else if (arg == "--gallery-dir")
        setter = &AppFolders::SetGalleryPath;
    else
        return false;
    // The count is tested first because argv[argc] is null and cannot be read as text.
    if (i + 1 >= argc || argv[i + 1][0] == '\0')
    {
        error = Format("option '{0}' needs a folder", arg);
        return true;
    }
    setter(fs::path(argv[++i]));
    return true;
}

std::optional<std::vector<uint8_t>> AppFolders::LoadBuiltInResource(std::string_view name)
{
    fs::path path = BuiltInResourcesPath() / fs::path(name);
    FileIO::ReadResult read = FileIO::ReadWhole(path);
    // The explicit move is needed because `bytes` is a member of a local, which a return would
    // otherwise copy.
    if (read.ok())
        return std::move(read.bytes);
    if (Log::IsEnabled())
        Log::Write(LogLevel::Warning, Format("LoadBuiltInResource() is failed. '{0}' cannot be read.", path.string()));
    return std::nullopt;
}

bool AppFolders::IsPersistentDataReadOnly()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.dataReadOnly;
}

// Only records the flag; PersistentDataPath() answers the same folder either way.
void AppFolders::SetPersistentDataReadOnly(bool readOnly)
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.dataReadOnly = readOnly;
}

void AppFolders::Reset()
{
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.dataReadOnly = false;
    FileIO::RefuseWritesUnder({});
    s.data.reset();
    s.content.reset();
    s.gallery.reset();
    // Dropping the cached search as well makes the next ContentPath() look at the environment and
    // the executable's folder again.
    s.resolvedContent.reset();
}

} // namespace Engine
