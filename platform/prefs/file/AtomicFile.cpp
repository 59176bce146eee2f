/*
 * Replaces a file by writing the new content to a temporary beside it, flushing that, renaming it
 * over the target and flushing the folder. The order is what makes it durable: the name must not
 * point to content that is not yet on disk. Failures before the rename completes remove the
 * temporary, and the helpers turn errno into a message for the caller.
 */
#include "platform/prefs/file/AtomicFile.h"

#include "platform/engine/Format.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Engine::AtomicFile
{

namespace fs = std::filesystem;

namespace
{

// Returns false in every case, so a caller can record the reason and return in one statement.
bool Fail(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
    return false;
}

// Reads errno, so call it before any cleanup that could overwrite the value.
std::string Errno(const char* what, const fs::path& path)
{
    return Format("{0} '{1}': {2}", what, path.string(), std::strerror(errno));
}

bool SyncFolder(const fs::path& folder, std::string* error)
{
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Fail(error, Errno("cannot open folder", folder));
    bool ok = ::fsync(fd) == 0;
    // The message is built before close(), which may change errno.
    std::string reason = ok ? std::string() : Errno("cannot flush folder", folder);
    ::close(fd);
    return ok || Fail(error, reason);
}

} // namespace

fs::path TemporaryPathFor(const fs::path& path)
{
    fs::path tmp = path;
    // Appends to the file name without a separator, so "a.dat" becomes "a.dat.tmp" in the same
    // folder, where a rename does not cross file systems.
    tmp += ".tmp";
    return tmp;
}

bool Write(const fs::path& path, std::span<const uint8_t> bytes, std::string* error)
{
    fs::path folder = path.parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec))
    {
        fs::create_directories(folder, ec);
        if (ec)
            return Fail(error, Format("cannot create folder '{0}': {1}", folder.string(), ec.message()));
    }

    fs::path tmp = TemporaryPathFor(path);
    // O_TRUNC drops whatever an interrupted earlier write left under this name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail(error, Errno("cannot create", tmp));

    auto abandon = [&](std::string reason) {
        ::close(fd);
        ::unlink(tmp.c_str());
        return Fail(error, std::move(reason));
    };
    size_t done = 0;
    while (done < bytes.size())
    {
        // One call may take only part of the bytes: if 4096 of 10000 are accepted, the next round
        // starts at offset 4096. A signal before any byte is written just repeats the call.
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return abandon(Errno("cannot write", tmp));
        }
        done += size_t(n);
    }
    if (::fsync(fd) != 0)
        return abandon(Errno("cannot flush", tmp));
    if (::close(fd) != 0)
    {
        ::unlink(tmp.c_str());
        return Fail(error, Errno("cannot close", tmp));
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0)
    {
        std::string reason = Errno("cannot replace", path);
        ::unlink(tmp.c_str());
        return Fail(error, reason);
    }
    // The rename is only lasting once the folder entry is on disk too.
    return SyncFolder(folder, error);
}

} // namespace Engine::AtomicFile
