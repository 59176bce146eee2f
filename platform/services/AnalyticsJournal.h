#pragma once
// The analytics events of this installation, kept as JSON lines in the data folder: one file
// per segment ("events-000001.jsonl", ...), a new segment past a size, the oldest segment
// dropped once there are too many, so the journal stays within a few MiB. Each line is
// {"share": bool, "event": {...}}: whether the player allowed sharing when it was logged, and
// the event. An upload cursor ("upload.json", written durably) says where the first event not
// yet accepted by the collector begins; batches are read from there and the cursor moves only
// when a batch was accepted, so a failed send loses nothing and an accepted one is not read again.
//
// Thread-safe: the main thread appends, the uploader's worker reads batches and accepts them.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Engine
{

class AnalyticsJournal
{
public:
    struct Options
    {
        std::filesystem::path folder;
        /// A segment that reached this size is closed and a new one begun.
        uint64_t segmentBytes { 1u << 20 };
        /// Segments kept; past this the oldest is removed (its unsent events are lost).
        int maxSegments { 4 };
    };

    /// Where a batch begins or ends: a segment number and a byte offset in it.
    struct Position
    {
        uint64_t segment { 0 };
        uint64_t offset { 0 };
        bool operator==(const Position&) const = default;
    };

    struct Batch
    {
        /// Stable for the same events: the collector may drop a batch it has already taken.
        std::string id;
        /// The events to send (only those logged while sharing was allowed).
        std::vector<nlohmann::json> events;
        Position begin;
        Position end;
    };

    explicit AnalyticsJournal(Options options);
    ~AnalyticsJournal();
    AnalyticsJournal(const AnalyticsJournal&) = delete;
    AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

    /// Appends one event; false (reported once per failure streak) when the file cannot be written.
    bool Append(const nlohmann::json& event, bool share);
    /// Flushes the open segment to the disk.
    void Flush();

    /// The events from the cursor on, at most `maxEvents` and about `maxBytes` of lines; none when
    /// nothing new is complete. A batch may hold no events when every line it passed over was not
    /// to be shared or did not read; Accept it all the same to move past them.
    std::optional<Batch> NextBatch(size_t maxEvents, size_t maxBytes);
    /// Moves the cursor past `batch` (durably). False when the cursor no longer stands at its
    /// beginning (a segment was dropped meanwhile) or the cursor cannot be written.
    bool Accept(const Batch& batch);

    /// The cursor (tests, diagnostics).
    Position Cursor() const;
    /// Segment numbers on disk, oldest first.
    std::vector<uint64_t> Segments() const;
    std::filesystem::path SegmentPath(uint64_t segment) const;
    const std::filesystem::path& Folder() const { return m_options.folder; }

private:
    void Open();
    bool OpenSegment(uint64_t segment);
    void DropOldSegments();
    bool WriteCursor();
    void CloseFile();

    Options m_options;
    mutable std::mutex m_mutex;
    std::string m_journalId;
    std::vector<uint64_t> m_segments;
    Position m_cursor;
    int m_fd { -1 };
    uint64_t m_size { 0 };
    bool m_failing { false };
    /// Segments the file layer refused, reported once each.
    std::set<uint64_t> m_refusedSegments;
};

} // namespace Engine
