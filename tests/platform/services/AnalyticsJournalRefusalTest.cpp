// A segment of the analytics journal that was swapped for something the journal never writes
// (a FIFO, a file far past the segment size) is refused with a warning and skipped; the
// events around it still go out.
#include "platform/engine/Log.h"
#include "platform/services/AnalyticsJournal.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Engine::AnalyticsJournal;

namespace
{

std::vector<int> Sequence(const std::vector<nlohmann::json>& events)
{
    std::vector<int> numbers;
    for (const auto& event : events)
        numbers.push_back(event.value("seq", -1));
    return numbers;
}

struct Planted
{
    const char* what;
    std::function<void(const std::filesystem::path&)> plant;
};

} // namespace

TEST(AnalyticsJournalRefusalTest, ASegmentThatIsNotAJournalFileIsSkippedWithAWarning)
{
    const Planted cases[] = {
        { "a FIFO", [](const std::filesystem::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); } },
        { "a file far past the segment size",
          [](const std::filesystem::path& path) {
              // Sparse: costs no disk, but a reader that took it whole would hold 64 MiB.
              int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
              ASSERT_GE(fd, 0);
              ASSERT_EQ(::ftruncate(fd, off_t(64) << 20), 0);
              ::close(fd);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlumeTest::TempFolder folder("plume-journal-refusal");
        std::string padding(300, 'x');
        AnalyticsJournal journal({ .folder = folder.Path(), .segmentBytes = 1024, .maxSegments = 8 });
        for (int i = 1; i <= 12; ++i)
            ASSERT_TRUE(journal.Append({ { "seq", i }, { "pad", padding } }, true));
        auto segments = journal.Segments();
        ASSERT_GE(segments.size(), 3u);
        const auto swapped = journal.SegmentPath(segments[0]);
        std::filesystem::remove(swapped);
        c.plant(swapped);

        Engine::LogCapture log;
        // Run on a worker: a reader that opens the FIFO blocks, and is released below so the
        // test ends either way.
        auto reading = std::async(std::launch::async, [&] {
            std::vector<int> sent;
            while (auto batch = journal.NextBatch(100, 1 << 20))
            {
                for (int n : Sequence(batch->events))
                    sent.push_back(n);
                if (!journal.Accept(*batch))
                    break;
            }
            return sent;
        });
        if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        {
            int fd = ::open(swapped.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
            reading.wait();
            ADD_FAILURE() << "reading the journal blocked on the planted segment";
            continue;
        }
        std::vector<int> sent = reading.get();
        EXPECT_TRUE(log.Contains(swapped.filename().string(), Engine::LogLevel::Warning)) << "the refusal names the file";
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), 12) << "the segments after the refused one are read";
        EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    }
}
