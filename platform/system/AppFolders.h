#pragma once
// Where the application keeps and finds its files.
//
// - Persistent data (the preference store, reservations, records): $XDG_DATA_HOME/plume,
//   else ~/.local/share/plume; `--data-dir DIR` or SetPersistentDataPath() overrides.
// - Content (built-in resources, settings, streaming assets): the first of
//   `--content-dir DIR` / SetContentPath(), $PLUME_CONTENT_DIR, a "content" folder beside
//   the executable, and the source tree's content folder the build was made from.
//   Built-in resources are ContentPath()/resources, settings ContentPath()/settings,
//   streaming assets ContentPath()/streaming.
// - Gallery (saved screenshots): $XDG_PICTURES_DIR/Plume, else ~/Pictures/Plume.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{

class AppFolders
{
public:
    /// Folder for the player's persistent files (may not exist yet; writers create it).
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(std::filesystem::path path);

    /// The persistent data folder cannot be written (a read-only mount): the game plays on and
    /// nothing it changes can be kept. Set at start-up by the game application.
    static bool IsPersistentDataReadOnly();
    static void SetPersistentDataReadOnly(bool readOnly);

    /// Root of the application's shipped content.
    static std::filesystem::path ContentPath();
    static void SetContentPath(std::filesystem::path path);

    /// Built-in resources, loaded by path relative to this folder.
    static std::filesystem::path BuiltInResourcesPath();
    /// Content setting files (settings that are the same on every build).
    static std::filesystem::path SettingsPath();
    /// Shipped bundles and other streamed files.
    static std::filesystem::path StreamingAssetsPath();
    /// Built-in resources the content build makes from sources (the merged text table,
    /// synthesised sounds); searched after BuiltInResourcesPath().
    static std::filesystem::path GeneratedResourcesPath();

    /// Where screenshots saved to the gallery go.
    static std::filesystem::path GalleryPath();
    static void SetGalleryPath(std::filesystem::path path);

    /// Consumes "--data-dir DIR", "--content-dir DIR" and "--gallery-dir DIR" at argv[i];
    /// returns true (and advances i past the value) when argv[i] was one of them. A missing
    /// value is an error: `error` is set and true is returned so the caller stops.
    static bool ConsumeOption(int& i, int argc, char** argv, std::string& error);

    /// Reads a built-in resource as raw bytes; none (with a diagnostic) when it cannot be read.
    static std::optional<std::vector<uint8_t>> LoadBuiltInResource(std::string_view name);

    /// Forgets every override (tests).
    static void Reset();
};

} // namespace Engine
