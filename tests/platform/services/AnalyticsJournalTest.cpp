/*
 * Follows analytics events from Append through NextBatch to Accept, first on the journal alone and
 * then with an uploader posting them to a local scripted HTTP server. Reading a batch does not use
 * it up: the cursor moves on when the batch is accepted, so an unanswered or refused batch comes
 * again under the same id. The journals live in temporary folders, and several tests close a
 * journal or uploader in an inner scope before checking what it left behind. Events carry a
 * running "seq" number, which lets the tests compare order, gaps and repeats as plain lists of
 * integers.
 */
#include "platform/services/AnalyticsJournal.h"
#include "platform/services/AnalyticsUploader.h"

#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

using Engine::AnalyticsJournal;
using Engine::AnalyticsUploader;

namespace
{

nlohmann::json Event(int n) { return { { "name", "E" + std::to_string(n) }, { "seq", n } }; }

// An event without "seq" becomes -1 instead of being dropped, so a stray one shows up as a
// mismatch in the compared lists.
std::vector<int> Sequence(const std::vector<nlohmann::json>& events)
{
    std::vector<int> numbers;
    for (const auto& event : events)
        numbers.push_back(event.value("seq", -1));
    return numbers;
}

// Polls every 5 ms for progress made outside the test's thread. The condition is tested before the
// clock, so one that already holds returns true at once; false means the time ran out.
bool WaitUntil(const std::function<bool()>& done, double seconds = 10)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

} // namespace

TEST(AnalyticsJournalTest, BatchesFollowTheCursorAndSurviveReopening)
{
    PlumeTest::TempFolder folder("plume-journal");
    {
        // This journal is closed at the end of the scope, so the one opened later on the same
        // folder can know the cursor only from what was kept on disk.
        AnalyticsJournal journal({ .folder = folder.Path() });
        for (int i = 1; i <= 5; ++i)
            ASSERT_TRUE(journal.Append(Event(i), /*share*/ i != 3));
        auto first = journal.NextBatch(2, 1 << 20);
        ASSERT_TRUE(first);
        EXPECT_EQ(Sequence(first->events), (std::vector<int> { 1, 2 }));
        // Not accepted: the same events come again, under the same id.
        auto again = journal.NextBatch(2, 1 << 20);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->id, first->id);
        EXPECT_EQ(Sequence(again->events), (std::vector<int> { 1, 2 }));
        // Both reads returned the same batch id, so accepting the first copy settles the second as
        // well. The cursor is then past events 1 and 2, and a repeated Accept returns false.
        ASSERT_TRUE(journal.Accept(*first));
        EXPECT_FALSE(journal.Accept(*first)) << "a batch is accepted once";
    }
    // Another run: the cursor was kept; the event logged while sharing was off is passed over.
    AnalyticsJournal journal({ .folder = folder.Path() });
    auto rest = journal.NextBatch(10, 1 << 20);
    ASSERT_TRUE(rest);
    EXPECT_EQ(Sequence(rest->events), (std::vector<int> { 4, 5 }));
    ASSERT_TRUE(journal.Accept(*rest));
    // With everything accepted the result is empty, not a batch holding no events. The reading
    // loop in the segment test relies on this to end.
    EXPECT_FALSE(journal.NextBatch(10, 1 << 20)) << "nothing new";
    journal.Append(Event(6), true);
    auto next = journal.NextBatch(10, 1 << 20);
    ASSERT_TRUE(next);
    EXPECT_EQ(Sequence(next->events), (std::vector<int> { 6 }));
}

TEST(AnalyticsJournalTest, TornAndDamagedLinesAreSkipped)
{
    PlumeTest::TempFolder folder("plume-journal");
    {
        AnalyticsJournal journal({ .folder = folder.Path() });
        journal.Append(Event(1), true);
    }
    {
        // A crash in the middle of a line, then a line that is not JSON at all.
        std::ofstream out(folder / "events-000001.jsonl", std::ios::app);
        // The first bad line is complete, but the second has no line end. Event 3, appended after
        // reopening, must therefore not be glued to the torn text, or it would be lost with it.
        out << "not json\n{\"share\":true,\"event\":{\"name\":\"E2\",\"se";
    }
    AnalyticsJournal journal({ .folder = folder.Path() });
    journal.Append(Event(3), true);
    auto batch = journal.NextBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    EXPECT_EQ(Sequence(batch->events), (std::vector<int> { 1, 3 }));
}

TEST(AnalyticsJournalTest, StaysBoundedByDroppingTheOldestSegments)
{
    PlumeTest::TempFolder folder("plume-journal");
    // Sixty events of more than 200 bytes come to over 12,000 bytes, while three segments of 1024
    // hold about 3,000, so old segments have to go.
    AnalyticsJournal journal({ .folder = folder.Path(), .segmentBytes = 1024, .maxSegments = 3 });
    std::string padding(200, 'x');
    for (int i = 1; i <= 60; ++i)
        journal.Append({ { "seq", i }, { "pad", padding } }, true);
    auto segments = journal.Segments();
    EXPECT_EQ(segments.size(), 3u);
    uint64_t total = 0;
    for (auto segment : segments)
        total += std::filesystem::file_size(journal.SegmentPath(segment));
    // A segment may run past its 1024 bytes by the event that fills it; 300 covers the 200 bytes
    // of padding and the JSON around them. The limit is 3 x 1324 = 3972 bytes.
    EXPECT_LE(total, 3u * (1024 + 300));
    // The cursor moved to the oldest kept segment: the newest events still go out, in order.
    std::vector<int> sent;
    // Accept is what makes this loop advance: without it NextBatch would hand out the same seven
    // events for ever.
    while (auto batch = journal.NextBatch(7, 1 << 20))
    {
        for (int n : Sequence(batch->events))
            sent.push_back(n);
        ASSERT_TRUE(journal.Accept(*batch));
    }
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), 60);
    EXPECT_TRUE(std::is_sorted(sent.begin(), sent.end()));
    EXPECT_GT(sent.front(), 1) << "the oldest events were dropped";
}

TEST(AnalyticsUploaderTest, ARefusedBatchIsSentAgainUntilAcceptedAndNeverTwice)
{
    PlumeTest::ScriptedHttpServer server;
    if (!server.SkipReason().empty())
        GTEST_SKIP() << server.SkipReason();
    // The collector refuses twice (a 503, then a 500), then takes everything.
    server.SetControl({ { "/collect", nlohmann::json::array({ { { "status", 503 } }, { { "status", 500 } }, { { "status", 200 } } }) } });
    PlumeTest::TempFolder folder("plume-journal");
    AnalyticsJournal journal({ .folder = folder.Path() });
    for (int i = 1; i <= 25; ++i)
        journal.Append(Event(i), true);
    {
        // 25 events at 10 to a batch make three batches of 10, 10 and 5. The tiny retry delays
        // keep the two refusals from slowing the test.
        AnalyticsUploader uploader(journal, { .url = server.Url("/collect"),
                                              .gatherSeconds = 0,
                                              .firstRetrySeconds = 0.02,
                                              .maxRetrySeconds = 0.05,
                                              .batchEvents = 10 });
        uploader.SetEnabled(true);
        // Three accepted batches and two failed sends make five requests. Leaving the scope then
        // destroys the uploader, so the server's record is read after sending has ended.
        ASSERT_TRUE(WaitUntil([&] { return uploader.AcceptedBatches() == 3; })) << uploader.LastError();
        EXPECT_EQ(uploader.FailedSends(), 2u);
    }
    std::vector<int> received;
    std::set<std::string> acceptedIds;
    std::vector<std::string> refusedIds;
    for (const auto& request : server.Requests("POST", "/collect"))
    {
        EXPECT_EQ(request["headers"].value("content-type", ""), "application/json");
        auto body = nlohmann::json::parse(request.value("body", ""));
        // The server's record holds refused requests too. Their events are left out of the
        // received list, since the same batch is expected again with status 200.
        if (request.value("status", 0) != 200)
        {
            refusedIds.push_back(body.value("batch", ""));
            continue;
        }
        EXPECT_TRUE(acceptedIds.insert(body.value("batch", "")).second) << "a batch was taken twice";
        for (int n : Sequence(body["events"].get<std::vector<nlohmann::json>>()))
            received.push_back(n);
    }
    std::vector<int> expected;
    for (int i = 1; i <= 25; ++i)
        expected.push_back(i);
    EXPECT_EQ(received, expected) << "every event once, in order";
    ASSERT_EQ(refusedIds.size(), 2u);
    EXPECT_TRUE(acceptedIds.contains(refusedIds[0])) << "the refused batch went again under its id";
    EXPECT_FALSE(journal.NextBatch(10, 1 << 20));
}

TEST(AnalyticsUploaderTest, SendsNothingWhileDisabledAndStopsPromptlyWhenTheCollectorStalls)
{
    PlumeTest::ScriptedHttpServer server;
    if (!server.SkipReason().empty())
        GTEST_SKIP() << server.SkipReason();
    server.SetControl({ { "/collect", { { "stall", 60 }, { "body", "{\"taken\": true}" } } } });
    PlumeTest::TempFolder folder("plume-journal");
    AnalyticsJournal journal({ .folder = folder.Path() });
    journal.Append(Event(1), true);
    auto started = std::chrono::steady_clock::now();
    {
        // The request timeout is 120 s, twice the limit checked below, so a quick exit cannot be
        // the timeout running out.
        AnalyticsUploader uploader(journal, { .url = server.Url("/collect"), .gatherSeconds = 0, .timeoutMs = 120000 });
        uploader.Notify();
        // Leaves time for a wrongly sent request to arrive; checking straight after Notify would
        // prove little.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(server.Requests().empty()) << "not enabled: nothing goes out";
        uploader.SetEnabled(true);
        // Once the server has seen the request, the uploader is waiting for an answer, which is
        // the state it must be destroyed in.
        ASSERT_TRUE(WaitUntil([&] { return !server.Requests().empty(); }));
    } // destroyed while the collector holds the answer back
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60)) << "quitting waited for the stalled collector";
    // No answer came, so the batch was not accepted and event 1 is still there to be sent by a
    // later run.
    auto batch = journal.NextBatch(10, 1 << 20);
    ASSERT_TRUE(batch) << "the unanswered batch is kept";
    EXPECT_EQ(Sequence(batch->events), (std::vector<int> { 1 }));
}
