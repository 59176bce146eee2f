/*
 * Moves device files to and from a local directory that a sync tool shares between devices.
 * Prepare must succeed before the other calls can count on the devices folder, and names passed to
 * Fetch and Put are joined to that folder as they are. ReadBoundedFile also serves the settings
 * and the device's own state, and turns the result of a file read into the statuses the cloud code
 * works with.
 */
#include "platform/cloud/folder/FolderTransport.h"

#include "platform/engine/Format.h"
#include "platform/file/FileIO.h"


namespace Engine
{

namespace fs = std::filesystem;

// m_devices is built from m_root, not from the moved-from parameter, which relies on m_root being
// declared first.
FolderTransport::FolderTransport(fs::path root, std::string account)
    : m_root(std::move(root)), m_devices(m_root / "plume" / account / "devices")
{
}

std::string FolderTransport::Describe() const { return "the folder '" + m_root.string() + "'"; }

bool FolderTransport::Prepare(std::string& error)
{
    std::error_code ec;
    // Reset on each call. List, Fetch and Put leave it alone, so their failures are reported as
    // Other once Prepare has passed.
    m_lastFailure = CloudFailure::Other;
    // The sync tool makes the root; a missing root means the folder is not there (unmounted,
    // never set up), which is an unreachable cloud, not a reason to make a new empty one.
    if (!fs::is_directory(m_root, ec))
    {
        error = "the folder '" + m_root.string() + "' does not exist";
        m_lastFailure = CloudFailure::Unreachable;
        return false;
    }
    fs::create_directories(m_devices, ec);
    if (ec || !fs::is_directory(m_devices))
    {
        error = "cannot make '" + m_devices.string() + "': " + ec.message();
        return false;
    }
    return true;
}

bool FolderTransport::List(std::vector<RemoteEntry>& entries, std::string& error)
{
    entries.clear();
    std::error_code ec;
    fs::directory_iterator it(m_devices, ec), end;
    if (ec)
    {
        error = "cannot list '" + m_devices.string() + "': " + ec.message();
        return false;
    }
    for (; it != end; it.increment(ec))
    {
        if (ec)
        {
            error = "cannot list '" + m_devices.string() + "': " + ec.message();
            return false;
        }
        // symlink_status looks at the link itself, so a link to a regular file is left out, and so
        // is an entry whose type cannot be read.
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular)
            entries.push_back({ it->path().filename().string(), {} });
    }
    return true;
}

// An error text is set for each status but Ok, Missing included, so callers must go by the status.
FetchResult ReadBoundedFile(const fs::path& path, size_t maxBytes)
{
    FetchResult result;
    FileIO::ReadResult read = FileIO::ReadWhole(path, maxBytes);
    switch (read.status)
    {
    case FileIO::ReadStatus::Ok:
        result.status = TransferStatus::Ok;
        result.bytes = std::move(read.bytes);
        return result;
    case FileIO::ReadStatus::Missing:
        result.status = TransferStatus::Missing;
        break;
    case FileIO::ReadStatus::TooLarge:
        result.status = TransferStatus::TooLarge;
        break;
    default:
        result.status = TransferStatus::Failed;
        break;
    }
    result.error = Format("'{0}': {1}", path.string(), read.error);
    return result;
}

FetchResult FolderTransport::Fetch(const std::string& name, size_t maxBytes) { return ReadBoundedFile(m_devices / name, maxBytes); }

PutResult FolderTransport::Put(const std::string& name, const std::string& bytes, const PutCondition&)
{
    // A folder has no conditions; the sequence numbers in the files tell copies apart.
    PutResult result;
    FileIO::WriteError error;
    if (!FileIO::WriteAtomic(m_devices / name, bytes, &error))
    {
        result.error = error.text;
        return result;
    }
    result.status = TransferStatus::Ok;
    return result;
}

} // namespace Engine
