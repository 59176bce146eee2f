/*
 * Keeps analytics events on disk as lines of JSON in numbered segment files until they have been
 * handed on. Append writes to the newest segment, starts another when that one is full and drops
 * the oldest beyond the limit. NextBatch reads forward from a saved cursor without moving it, and
 * Accept moves the cursor past a batch and writes it to disk, so events not yet accepted are
 * offered again after a restart. The public methods take m_mutex; the private helpers do not and
 * rely on their caller holding it, except in the constructor.
 */
#include "platform/services/AnalyticsJournal.h"

#include "platform/crypto/Aes.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine
{

namespace
{

constexpr const char* kCursorFile = "upload.json";
// A segment is closed once it reaches its size, so it ends at most one line past it.
constexpr uint64_t kLineSlack = uint64_t(4) << 20;

// Gives two hex digits per byte, so 8 bytes make a 16-character id.
std::string RandomHex(size_t bytes)
{
    std::vector<uint8_t> raw(bytes);
    if (!SecureRandom::Fill(raw))
    {
        // Only names a batch; any distinct text does.
        for (size_t i = 0; i < bytes; ++i)
            raw[i] = uint8_t((uint64_t(::getpid()) * 2654435761u + i * 40503u + uint64_t(time(nullptr))) >> (i % 8));
    }
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t b : raw)
    {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// Accepts only names of the form SegmentPath writes: "events-000012.jsonl" gives 12. Other files
// in the folder are left alone.
bool ParseSegmentName(const std::string& name, uint64_t& segment)
{
    // events-NNNNNN.jsonl
    if (name.size() < 13 || name.rfind("events-", 0) != 0 || !name.ends_with(".jsonl"))
        return false;
    // Drops the 7 characters of "events-" and the 6 of ".jsonl"; the length test above keeps this
    // subtraction from wrapping below zero.
    std::string digits = name.substr(7, name.size() - 7 - 6);
    // At most 18 digits always fit in 64 bits, so stoull below cannot throw for overflow.
    if (digits.empty() || digits.size() > 18 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return false;
    segment = std::stoull(digits);
    return true;
}

} // namespace

AnalyticsJournal::AnalyticsJournal(Options options) : m_options(std::move(options))
{
    // DropOldSegments reads the front of the list after removing an entry, so at least one segment
    // must always be kept.
    if (m_options.maxSegments < 1)
        m_options.maxSegments = 1;
    if (m_options.segmentBytes < 1024)
        m_options.segmentBytes = 1024;
    Open();
}

AnalyticsJournal::~AnalyticsJournal()
{
    std::lock_guard lock(m_mutex);
    CloseFile();
}

std::filesystem::path AnalyticsJournal::SegmentPath(uint64_t segment) const
{
    char name[40];
    // Six digits is a minimum width: 7 gives "events-000007.jsonl", while 1000000 simply gets
    // longer. Even the largest 64-bit number fits the buffer.
    std::snprintf(name, sizeof name, "events-%06llu.jsonl", static_cast<unsigned long long>(segment));
    return m_options.folder / name;
}

void AnalyticsJournal::Open()
{
    std::error_code ec;
    std::filesystem::create_directories(m_options.folder, ec);
    for (const auto& entry : std::filesystem::directory_iterator(m_options.folder, ec))
    {
        uint64_t segment = 0;
        if (entry.is_regular_file(ec) && ParseSegmentName(entry.path().filename().string(), segment))
            m_segments.push_back(segment);
    }
    // Directory order is arbitrary, and the rest of the class takes front() as the oldest segment
    // and back() as the newest.
    std::sort(m_segments.begin(), m_segments.end());

    std::string text;
    bool cursorRead = false;
    if (FileIO::ReadText(m_options.folder / kCursorFile, text, nullptr, 64 * 1024))
    {
        auto json = nlohmann::json::parse(text, nullptr, false);
        // A missing "segment" or "offset" turns into null through operator[] and so fails the
        // number test; negative values fail it too.
        if (json.is_object() && json.value("journal", std::string()).size() > 0 && json["segment"].is_number_unsigned() &&
            json["offset"].is_number_unsigned())
        {
            m_journalId = json["journal"].get<std::string>();
            m_cursor = { json["segment"].get<uint64_t>(), json["offset"].get<uint64_t>() };
            cursorRead = true;
        }
        else
            Log::Report(LogLevel::Warning, Format("Analytics: the upload cursor {0} does not read; unsent events start over",
                                                  (m_options.folder / kCursorFile).string()));
    }
    // Without a usable cursor reading starts at the oldest segment: with 4 and 5 on disk it
    // becomes segment 4, offset 0. The new id keeps batch ids apart from those made under the old
    // cursor.
    if (!cursorRead)
    {
        m_journalId = RandomHex(8);
        m_cursor = { m_segments.empty() ? 1 : m_segments.front(), 0 };
    }
    // A cursor in a segment that is gone (dropped) resumes at the oldest one kept.
    if (!m_segments.empty() && m_cursor.segment < m_segments.front())
        m_cursor = { m_segments.front(), 0 };

    uint64_t current = m_segments.empty() ? std::max<uint64_t>(1, m_cursor.segment) : m_segments.back();
    OpenSegment(current);
}

bool AnalyticsJournal::OpenSegment(uint64_t segment)
{
    CloseFile();
    auto path = SegmentPath(segment);
    // O_APPEND puts every write at the end of the file, so reopening an existing segment adds to
    // it. O_NOFOLLOW refuses a symbolic link as the last part of the path, and 0600 limits a new
    // file to its owner.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        // Warns once per run of failures; m_failing is cleared only when Append writes a whole
        // line again.
        if (!m_failing)
            Log::Report(LogLevel::Warning, Format("Analytics: cannot open {0}: {1}", path.string(), std::strerror(errno)));
        m_failing = true;
        return false;
    }
    struct stat info {};
    ::fstat(fd, &info);
    m_fd = fd;
    m_size = uint64_t(info.st_size);
    if (std::find(m_segments.begin(), m_segments.end(), segment) == m_segments.end())
    {
        m_segments.push_back(segment);
        FileIO::SyncFolder(m_options.folder);
    }
    // A line torn by a crash stays alone on its line; readers skip it.
    if (m_size > 0)
    {
        char last = 0;
        // m_fd is write-only, so the last byte is read through a second descriptor. In a 500-byte
        // file that is byte 499; if it is not a line feed, one is added and the size becomes 501.
        int rfd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (rfd >= 0)
        {
            if (::pread(rfd, &last, 1, off_t(m_size - 1)) == 1 && last != '\n' && ::write(m_fd, "\n", 1) == 1)
                ++m_size;
            ::close(rfd);
        }
    }
    return true;
}

// Syncs before closing so the finished segment reaches the disk. Resetting m_fd makes a second
// call harmless and tells Append that no segment is open.
void AnalyticsJournal::CloseFile()
{
    if (m_fd >= 0)
    {
        ::fsync(m_fd);
        ::close(m_fd);
        m_fd = -1;
    }
}

// With a limit of 3 and segments 4 to 7, segment 4 is deleted. A cursor still in 4 moves to the
// start of 5 and is saved, while a cursor in 6 stays where it is.
void AnalyticsJournal::DropOldSegments()
{
    while (int(m_segments.size()) > m_options.maxSegments)
    {
        uint64_t oldest = m_segments.front();
        m_segments.erase(m_segments.begin());
        std::error_code ec;
        std::filesystem::remove(SegmentPath(oldest), ec);
        if (m_cursor.segment <= oldest)
        {
            Log::Report(LogLevel::Warning,
                        Format("Analytics: the journal is full; events of {0} that were never sent are dropped",
                               SegmentPath(oldest).filename().string()));
            m_cursor = { m_segments.front(), 0 };
            WriteCursor();
        }
    }
}

bool AnalyticsJournal::Append(const nlohmann::json& event, bool share)
{
    // Compact output escapes line feeds inside strings, so each event takes exactly one line.
    // Invalid UTF-8 is replaced instead of making dump throw. All this happens before the lock is
    // taken.
    std::string line = nlohmann::json { { "share", share }, { "event", event } }.dump(-1, ' ', false,
                                                                                      nlohmann::json::error_handler_t::replace);
    line += '\n';
    std::lock_guard lock(m_mutex);
    if (m_fd < 0 || m_size >= m_options.segmentBytes)
    {
        // A full segment 7 is followed by 8, but if no file is open after a failed attempt, 7
        // itself is tried again.
        uint64_t next = m_segments.empty() ? 1 : m_segments.back() + (m_fd >= 0 ? 1 : 0);
        if (!OpenSegment(next))
            return false;
        DropOldSegments();
    }
    ssize_t written = ::write(m_fd, line.data(), line.size());
    if (written != ssize_t(line.size()))
    {
        if (!m_failing)
            Log::Report(LogLevel::Warning, Format("Analytics: cannot write {0}: {1}", SegmentPath(m_segments.back()).string(),
                                                  written < 0 ? std::strerror(errno) : "short write"));
        m_failing = true;
        if (written > 0)
            m_size += uint64_t(written);
        return false;
    }
    m_failing = false;
    m_size += line.size();
    return true;
}

// Append only hands its data to the system; this forces it to disk.
void AnalyticsJournal::Flush()
{
    std::lock_guard lock(m_mutex);
    if (m_fd >= 0)
        ::fsync(m_fd);
}

// Collects shareable events from the cursor on, across segments if needed. The cursor stays put
// until Accept, so calling again without accepting starts at the same place.
std::optional<AnalyticsJournal::Batch> AnalyticsJournal::NextBatch(size_t maxEvents, size_t maxBytes)
{
    std::lock_guard lock(m_mutex);
    Batch batch;
    batch.begin = m_cursor;
    Position at = m_cursor;
    size_t bytes = 0;
    bool moved = false;
    for (size_t index = 0; index < m_segments.size(); ++index)
    {
        uint64_t segment = m_segments[index];
        if (segment < at.segment)
            continue;
        if (segment > at.segment)
            at = { segment, 0 };
        bool last = index + 1 == m_segments.size();
        // Through the file layer: a segment swapped for a FIFO or grown past any size the
        // journal writes is refused, never opened blocking or read whole into memory.
        FileIO::ReadResult read = FileIO::ReadWhole(SegmentPath(segment), m_options.segmentBytes + kLineSlack);
        if (!read.ok())
        {
            if (read.status == FileIO::ReadStatus::Missing)
                continue;
            // insert() reports whether the number is new, so a refused segment is warned about
            // once and not on every call.
            if (m_refusedSegments.insert(segment).second)
                Log::Report(LogLevel::Warning, Format("Analytics: {0} is not read ({1}); its events are skipped",
                                                      SegmentPath(segment).string(), read.error));
            if (last)
                break;
            at = { m_segments[index + 1], 0 };
            moved = true;
            continue;
        }
        const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
        // The byte limit is tested before each line, so the last one may pass it: with a limit of
        // 100 and lines of 60 bytes, two are taken.
        while (batch.events.size() < maxEvents && bytes < maxBytes && at.offset < text.size())
        {
            size_t end = text.find('\n', size_t(at.offset));
            if (end == std::string_view::npos)
                break; // no line feed yet: still being written (or torn at the end)
            std::string_view line = text.substr(size_t(at.offset), end - size_t(at.offset));
            uint64_t next = end + 1;
            bytes += line.size() + 1;
            auto record = nlohmann::json::parse(line, nullptr, false);
            // Lines that do not parse or are not marked for sharing are passed over but still
            // advance the position, so a batch can hold no events and yet need accepting.
            if (record.is_object() && record.value("share", false) && record.contains("event") && record["event"].is_object())
                batch.events.push_back(std::move(record["event"]));
            at.offset = next;
            moved = true;
        }
        // The newest segment may still grow, so the position stays inside it instead of moving on.
        if (batch.events.size() >= maxEvents || bytes >= maxBytes || last)
            break;
        // An older segment is complete: whatever is left in it without a line feed is torn.
        if (index + 1 < m_segments.size())
        {
            at = { m_segments[index + 1], 0 };
            moved = true;
        }
    }
    if (!moved)
        return std::nullopt;
    batch.end = at;
    // Built from the start position, as in "<journal>-3-120", so a batch asked for again from the
    // same cursor carries the same id.
    batch.id = Format("{0}-{1}-{2}", m_journalId, batch.begin.segment, batch.begin.offset);
    return batch;
}

bool AnalyticsJournal::Accept(const Batch& batch)
{
    std::lock_guard lock(m_mutex);
    // Refuses a batch that was already accepted, or one whose start was overtaken when
    // DropOldSegments moved the cursor.
    if (!(m_cursor == batch.begin))
        return false;
    m_cursor = batch.end;
    return WriteCursor();
}

// Saves the journal id along with the position, so batch ids continue in the same series after a
// restart.
bool AnalyticsJournal::WriteCursor()
{
    nlohmann::json json { { "journal", m_journalId }, { "segment", m_cursor.segment }, { "offset", m_cursor.offset } };
    FileIO::WriteError error;
    if (!FileIO::WriteAtomic(m_options.folder / kCursorFile, json.dump(), &error, { .mode = 0600 }))
    {
        Log::Report(LogLevel::Warning, Format("Analytics: {0}", error.text));
        return false;
    }
    return true;
}

AnalyticsJournal::Position AnalyticsJournal::Cursor() const
{
    std::lock_guard lock(m_mutex);
    return m_cursor;
}

std::vector<uint64_t> AnalyticsJournal::Segments() const
{
    std::lock_guard lock(m_mutex);
    return m_segments;
}

} // namespace Engine
