#include "platform/cloud/folder/FolderTransport.h"

#include "platform/prefs/file/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace fs = std::filesystem;

FolderTransport::FolderTransport(fs::path root, std::string account)
    : m_root(std::move(root)), m_devices(m_root / "plume" / account / "devices")
{
}

std::string FolderTransport::Describe() const { return "the folder '" + m_root.string() + "'"; }

bool FolderTransport::Prepare(std::string& error)
{
    std::error_code ec;
    // The sync tool makes the root; a missing root means the folder is not there (unmounted,
    // never set up), which is an unreachable cloud, not a reason to make a new empty one.
    if (!fs::is_directory(m_root, ec))
    {
        error = "the folder '" + m_root.string() + "' does not exist";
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
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular)
            entries.push_back({ it->path().filename().string(), {} });
    }
    return true;
}

FetchResult ReadBoundedFile(const fs::path& path, size_t maxBytes)
{
    FetchResult result;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
    {
        result.status = errno == ENOENT ? TransferStatus::Missing : TransferStatus::Failed;
        result.error = "cannot open '" + path.string() + "': " + std::strerror(errno);
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        ::close(fd);
        result.error = "'" + path.string() + "' is not a regular file";
        return result;
    }
    if (uint64_t(info.st_size) > maxBytes)
    {
        ::close(fd);
        result.status = TransferStatus::TooLarge;
        result.error = "'" + path.string() + "' is larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    // Read to the end, not to the size seen: the file may grow while it is read.
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(info.st_size));
    uint8_t chunk[65536];
    for (;;)
    {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            result.error = "cannot read '" + path.string() + "': " + std::strerror(errno);
            ::close(fd);
            return result;
        }
        if (got == 0)
            break;
        if (bytes.size() + size_t(got) > maxBytes)
        {
            ::close(fd);
            result.status = TransferStatus::TooLarge;
            result.error = "'" + path.string() + "' is larger than " + std::to_string(maxBytes) + " bytes";
            return result;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    result.status = TransferStatus::Ok;
    result.bytes = std::move(bytes);
    return result;
}

FetchResult FolderTransport::Fetch(const std::string& name, size_t maxBytes) { return ReadBoundedFile(m_devices / name, maxBytes); }

PutResult FolderTransport::Put(const std::string& name, const std::string& bytes, const PutCondition&)
{
    // A folder has no conditions; the sequence numbers in the files tell copies apart.
    PutResult result;
    std::string error;
    if (!AtomicFile::Write(m_devices / name, std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), &error))
    {
        result.error = error;
        return result;
    }
    result.status = TransferStatus::Ok;
    return result;
}

} // namespace Engine
