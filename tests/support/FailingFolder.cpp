/*
 * Makes writes fail for real, either by filling a small tmpfs or by turning a folder read-only.
 * Each class records whether its setup worked, and its destructor undoes only what succeeded.
 */
#include "tests/support/FailingFolder.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace PlumeTest
{

namespace fs = std::filesystem;

SmallDisk::SmallDisk(fs::path folder, size_t bytes) : m_folder(std::move(folder))
{
    std::error_code ec;
    fs::create_directories(m_folder, ec);
    std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    m_mounted = ::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

SmallDisk::~SmallDisk()
{
    if (m_mounted)
        ::umount2(m_folder.c_str(), MNT_DETACH);
}

void SmallDisk::Fill()
{
    // Appending lets a repeated Fill() go on from the end of the filler file instead of
    // overwriting blocks it already holds.
    int fd = ::open((m_folder / ".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    std::vector<char> block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0)
    {
    }
    // Byte by byte to take the last partial block too.
    while (::write(fd, block.data(), 1) > 0)
    {
    }
    ::close(fd);
}

void SmallDisk::Free() { ::unlink((m_folder / ".filler").c_str()); }

ReadOnlyFolder::ReadOnlyFolder(fs::path folder) : m_folder(std::move(folder))
{
    if (::geteuid() != 0)
    {
        if (::chmod(m_folder.c_str(), 0555) == 0)
            m_mode = Mode::Permissions;
        return;
    }
    // Root writes through permissions: a read-only bind mount of the folder over itself.
    if (::mount(m_folder.c_str(), m_folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return;
    // Linux ignores the read-only flag while creating a bind mount, so a second, remounting call
    // has to set it. If that fails, the writable bind mount is taken off again and the mode stays
    // None.
    if (::mount(nullptr, m_folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
    {
        ::umount2(m_folder.c_str(), MNT_DETACH);
        return;
    }
    m_mode = Mode::Mount;
}

ReadOnlyFolder::~ReadOnlyFolder() { Restore(); }

void ReadOnlyFolder::Restore()
{
    if (m_mode == Mode::Mount)
        ::umount2(m_folder.c_str(), MNT_DETACH);
    else if (m_mode == Mode::Permissions)
        ::chmod(m_folder.c_str(), 0755);
    // Resetting the mode makes a later call, such as the destructor's after an explicit Restore(),
    // do nothing.
    m_mode = Mode::None;
}

} // namespace PlumeTest
