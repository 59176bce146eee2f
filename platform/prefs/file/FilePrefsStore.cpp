#include "platform/prefs/file/FilePrefsStore.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace fs = std::filesystem;

namespace
{

void Write(LogLevel level, const std::string& text)
{
    if (Log::IsEnabled())
        Log::Write(level, text);
}

std::string UtcStamp()
{
    auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    auto day = std::chrono::floor<std::chrono::days>(now);
    std::chrono::year_month_day ymd(day);
    std::chrono::hh_mm_ss hms(now - day);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02u%02uT%02d%02d%02dZ", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), int(hms.hours().count()), int(hms.minutes().count()),
                  int(hms.seconds().count()));
    return text;
}

} // namespace

FilePrefsStore::FilePrefsStore(fs::path path, Access access)
    : m_path(std::move(path))
    , m_access(access)
{
    Load();
}

void FilePrefsStore::Load()
{
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(m_path, ec)))
    {
        m_loadResult = LoadResult::Missing;
        return;
    }
    FileIO::ReadResult read = FileIO::ReadWhole(m_path, kMaxFileBytes);
    if (read.status == FileIO::ReadStatus::TooLarge)
    {
        // Never ours: reading it would take twice its size in memory.
        SetAside(Format("is {0}, unread", read.error));
        return;
    }
    if (!read.ok())
    {
        // A folder, FIFO or device in its place, a permission problem, an I/O error: try to
        // move it out of the way; if even that fails, refuse to save so it is never overwritten.
        SetAside(Format("cannot be read ({0})", read.error));
        return;
    }
    PrefsFile::DecodeResult result = PrefsFile::Decode(read.bytes);
    if (result.status != PrefsFile::DecodeStatus::Ok)
    {
        SetAside(Format("is {0}: {1}", result.status == PrefsFile::DecodeStatus::Foreign ? "foreign" : "damaged",
                        result.reason));
        return;
    }
    m_entries = std::move(result.entries);
    m_loadResult = LoadResult::Loaded;
}

void FilePrefsStore::SetAside(const std::string& reason)
{
    m_loadError = Format("'{0}' {1}", m_path.string(), reason);
    if (m_access == Access::ReadOnly)
    {
        m_loadResult = LoadResult::Rejected;
        return;
    }
    std::string stamp = UtcStamp();
    std::error_code ec;
    fs::path target;
    for (int n = 0; n < 1000; ++n)
    {
        target = m_path;
        target += n == 0 ? Format(".damaged-{0}", stamp) : Format(".damaged-{0}-{1}", stamp, n);
        if (!fs::exists(fs::symlink_status(target, ec)))
            break;
    }
    fs::rename(m_path, target, ec);
    if (ec)
    {
        m_loadResult = LoadResult::Unreadable;
        Write(LogLevel::Error, Format("FilePrefsStore: '{0}' {1}; it cannot be moved aside ({2}), so the store "
                                      "starts empty and will not be saved over it.",
                                      m_path.string(), reason, ec.message()));
        return;
    }
    m_loadResult = LoadResult::SetAside;
    m_setAsidePath = target;
    Write(LogLevel::Error, Format("FilePrefsStore: '{0}' {1}; kept as '{2}', the store starts empty.",
                                  m_path.string(), reason, target.string()));
}

void FilePrefsStore::Serialize(std::vector<uint8_t>& out) const { PrefsFile::Encode(m_entries, out); }

bool FilePrefsStore::WriteImage(std::span<const uint8_t> image)
{
    if (m_access == Access::ReadOnly)
    {
        Write(LogLevel::Error, Format("FilePrefsStore.Save() is failed. '{0}' is open read-only.", m_path.string()));
        return false;
    }
    if (m_loadResult == LoadResult::Unreadable)
    {
        Write(LogLevel::Error, Format("FilePrefsStore.Save() is failed. '{0}' could not be read at start and is "
                                      "kept as it is.", m_path.string()));
        return false;
    }
    FileIO::WriteError error;
    if (!FileIO::WriteAtomic(m_path, image, &error, { .mode = 0600 }))
    {
        m_lastWriteError = error;
        Write(LogLevel::Error, Format("FilePrefsStore.Save() is failed. {0}", error.text));
        return false;
    }
    m_lastWriteError = {};
    m_dirty = false;
    return true;
}

bool FilePrefsStore::Save()
{
    std::vector<uint8_t> image;
    Serialize(image);
    return WriteImage(image);
}

} // namespace Engine
