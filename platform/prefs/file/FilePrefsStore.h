#pragma once
// The preference store kept in one file, replaced durably on every save.
#include "platform/file/FileIO.h"
#include "platform/prefs/MapPrefsStore.h"
#include "platform/prefs/file/PrefsFileFormat.h"

#include <filesystem>

namespace Engine
{

class FilePrefsStore final : public MapPrefsStore
{
public:
    /// The store file's name inside the persistent data folder.
    static constexpr const char* kFileName = "preferences.dat";
    /// A store file larger than this is set aside unread.
    static constexpr uint64_t kMaxFileBytes = uint64_t(64) << 20;

    enum class LoadResult
    {
        Loaded,     // the file was read
        Missing,    // no file yet: an empty store
        SetAside,   // damaged or foreign: renamed aside, the store starts empty
        Unreadable, // could not be read nor moved aside: the store starts empty and refuses
                    // to save, so the file is never overwritten
        Rejected,   // read-only: the file is damaged, foreign or unreadable and was left as it is
    };

    enum class Access
    {
        ReadWrite,
        ReadOnly, // tools that only look: nothing is moved or written, Save() refuses
    };

    /// Opens the store in `path`, reading it at once.
    explicit FilePrefsStore(std::filesystem::path path, Access access = Access::ReadWrite);

    bool Save() override;

    LoadResult GetLoadResult() const { return m_loadResult; }
    /// Why the file was not loaded (empty when it was, or when there was none).
    const std::string& GetLoadError() const { return m_loadError; }
    /// Where a damaged or foreign file was moved to (empty unless SetAside).
    const std::filesystem::path& GetSetAsidePath() const { return m_setAsidePath; }
    const std::filesystem::path& GetPath() const { return m_path; }

    /// The file image Save() would write (the CPU part of a save; benchmarks time it apart).
    void Serialize(std::vector<uint8_t>& out) const;
    /// Writes a file image made by Serialize() durably (the I/O part of a save).
    bool WriteImage(std::span<const uint8_t> image);
    /// Why the last write failed (empty text after a success).
    const FileIO::WriteError& GetLastWriteError() const { return m_lastWriteError; }

private:
    void Load();
    void SetAside(const std::string& reason);

    std::filesystem::path m_path;
    Access m_access { Access::ReadWrite };
    std::string m_loadError;
    LoadResult m_loadResult { LoadResult::Missing };
    std::filesystem::path m_setAsidePath;
    FileIO::WriteError m_lastWriteError;
};

} // namespace Engine
