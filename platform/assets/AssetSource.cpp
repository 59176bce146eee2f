/*
 * Checks asset paths and serves files from a folder on disk. IsSafeAssetPath keeps names relative,
 * with forward slashes and no step upwards. In FolderSource, Read and LocalPath go through Exists,
 * which applies that check before the path is joined to the root.
 */
#include "platform/assets/AssetSource.h"

#include "platform/file/FileIO.h"

#include <fstream>
#include <system_error>

namespace Engine
{

bool IsSafeAssetPath(std::string_view path, std::string* reason)
{
    auto refuse = [&](const char* why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (path.empty())
        return refuse("the name is empty");
    if (path.front() == '/')
        return refuse("the name is an absolute path");
    for (char c : path)
    {
        if (c == '\\')
            return refuse("the name holds a backslash");
        if (c == '\0')
            return refuse("the name holds a NUL character");
    }
    // Compares whole segments, so "a..b/c" passes while "a/../c" does not. "ui//button" and "ui/"
    // are both refused for an empty segment, the second because nothing follows its last slash.
    std::string_view rest = path;
    while (true)
    {
        size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (segment.empty())
            return refuse("the name holds an empty path segment");
        if (segment == "." || segment == "..")
            return refuse("the name holds a '.' or '..' segment");
        if (slash == std::string_view::npos)
            break;
        rest = rest.substr(slash + 1);
    }
    return true;
}

FolderSource::FolderSource(std::filesystem::path root) : m_root(std::move(root)) {}

std::string FolderSource::Describe() const { return "resources folder " + m_root.string(); }

bool FolderSource::Exists(std::string_view path) const
{
    if (!IsSafeAssetPath(path))
        return false;
    // With an error code, a failing lookup answers false instead of throwing. A folder is not a
    // regular file, so it does not count as existing.
    std::error_code ec;
    return std::filesystem::is_regular_file(m_root / std::filesystem::path(path), ec);
}

std::optional<std::vector<uint8_t>> FolderSource::Read(std::string_view path) const
{
    if (!Exists(path))
        return std::nullopt;
    FileIO::ReadResult read = FileIO::ReadWhole(m_root / std::filesystem::path(path));
    if (!read.ok())
        return std::nullopt;
    // A member of a local is not moved by itself on return; without the move the bytes would be
    // copied.
    return std::move(read.bytes);
}

std::optional<std::filesystem::path> FolderSource::LocalPath(std::string_view path) const
{
    if (!Exists(path))
        return std::nullopt;
    return m_root / std::filesystem::path(path);
}

} // namespace Engine
