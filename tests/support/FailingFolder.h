#pragma once
// Folders that make writes fail the way a device does: a tiny file system that fills up, and
// a folder turned read-only. Both need mount rights (or, for read-only, a non-root user);
// available() says whether the case can be set up here.
#include <filesystem>
#include <string>

namespace PlumeTest
{

/// A tmpfs of `bytes` mounted on `folder` (created) for the object's life.
class SmallDisk
{
public:
    SmallDisk(std::filesystem::path folder, size_t bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool available() const { return m_mounted; }
    /// Fills the file system with one file until a write fails; Free() removes it.
    void Fill();
    void Free();

private:
    std::filesystem::path m_folder;
    bool m_mounted { false };
};

/// Makes `folder` read-only (a read-only bind mount as root, permissions otherwise) until
/// Restore() or destruction.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(std::filesystem::path folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool available() const { return m_mode != Mode::None; }
    void Restore();

private:
    enum class Mode
    {
        None,
        Mount,
        Permissions,
    };
    std::filesystem::path m_folder;
    Mode m_mode { Mode::None };
};

} // namespace PlumeTest
