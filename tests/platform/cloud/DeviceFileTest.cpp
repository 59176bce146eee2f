#include "platform/cloud/sync/CloudMerge.h"
#include "platform/cloud/sync/DeviceFile.h"
#include "platform/cloud/sync/HybridClock.h"
#include "platform/cloud/webdav/WebDavTransport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using namespace Engine;

DeviceRecord Sample(const std::string& device = "dev-a")
{
    DeviceRecord r;
    r.device = device;
    r.sequence = 7;
    r.clockMs = 1700000000000;
    r.clockCounter = 3;
    r.strings["saveData001"] = { "AAEAAAD/////AQAAAAAAAAAM \"quoted\" \xed\x95\x9c", { 1700000000000, 2, device } };
    r.strings["userData"] = { "", { 1699999999000, 0, "dev-b" } };
    r.ints["cloudPopupCheckNo"] = { 4, { 1700000000000, 3, device } };
    r.currencies["cloudGem"][device] = { 15, 2 };
    r.currencies["cloudGem"]["dev-b"] = { 0, 9 };
    return r;
}

TEST(DeviceFileTest, EncodesAndReadsBackTheSameRecord)
{
    DeviceRecord record = Sample();
    DeviceFileResult read = DeviceFile::Decode(DeviceFile::Encode(record), "dev-a");
    ASSERT_TRUE(read.ok()) << read.reason;
    EXPECT_EQ(record, read.record);
}

TEST(DeviceFileTest, RefusesTornDamagedForeignAndFutureFiles)
{
    const std::string good = DeviceFile::Encode(Sample());
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        size_t at = text.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    struct Case
    {
        const char* name;
        std::string text;
        DeviceFileStatus status;
    } cases[] = {
        { "torn half way", good.substr(0, good.size() / 2), DeviceFileStatus::NotJson },
        { "empty", "", DeviceFileStatus::NotJson },
        { "a value edited", replaced("\"quoted", "\"QUOTED"), DeviceFileStatus::Damaged },
        { "a counter edited", replaced("[15,2]", "[99,2]"), DeviceFileStatus::Damaged },
        { "newer schema", replaced("\"schema\":1", "\"schema\":2"), DeviceFileStatus::FutureSchema },
        { "no schema", replaced("\"schema\":1", "\"schemata\":1"), DeviceFileStatus::Foreign },
        { "another program's JSON", "{\"name\":\"notes\",\"items\":[1,2,3]}", DeviceFileStatus::Foreign },
        { "a JSON array", "[1,2,3]", DeviceFileStatus::Foreign },
        { "nested deeper than a device file", std::string(100000, '[') + std::string(100000, ']'), DeviceFileStatus::Foreign },
    };
    for (const Case& c : cases)
    {
        DeviceFileResult read = DeviceFile::Decode(c.text, "dev-a");
        EXPECT_EQ(c.status, read.status) << c.name << ": " << read.reason;
        EXPECT_FALSE(read.reason.empty()) << c.name;
    }
    EXPECT_EQ(DeviceFileStatus::Foreign, DeviceFile::Decode(good, "dev-b").status) << "named for another device";
}

TEST(DeviceFileTest, RefusesBodiesWithInvalidFieldsEvenWhenTheHashMatches)
{
    struct Case
    {
        const char* name;
        void (*spoil)(DeviceRecord&);
    } cases[] = {
        { "device id with a slash", [](DeviceRecord& r) { r.device = "../etc"; } },
        { "stamp from an invalid device", [](DeviceRecord& r) { r.strings["userData"].stamp.device = "a b"; } },
        { "negative counter", [](DeviceRecord& r) { r.currencies["cloudGem"]["dev-a"].additions = -1; } },
        { "empty key", [](DeviceRecord& r) { r.strings[""] = {}; } },
        { "currency of an invalid device", [](DeviceRecord& r) { r.currencies["cloudGem"]["x/y"] = {}; } },
    };
    for (const Case& c : cases)
    {
        DeviceRecord record = Sample();
        c.spoil(record);
        DeviceFileResult read = DeviceFile::Decode(DeviceFile::Encode(record));
        EXPECT_EQ(DeviceFileStatus::Foreign, read.status) << c.name;
    }
}

TEST(DeviceFileTest, OnlyPlainDeviceFileNamesNameADevice)
{
    EXPECT_EQ("0f3a-B_9", DeviceFile::DeviceIdOfFileName("0f3a-B_9.json").value_or(""));
    for (const char* name : { ".stfolder", ".syncthing.dev-a.json.tmp", "dev-a.sync-conflict-20261223-101010-ABCDEFG.json",
                              "dev-a.json.tmp", "../dev-a.json", "dev a.json", "notes.txt", ".json", "dev-a.JSON",
                              "~dev-a.json" })
        EXPECT_FALSE(DeviceFile::DeviceIdOfFileName(name)) << name;
}

TEST(CloudMergeTest, EveryOrderOfMergingGivesTheSameResult)
{
    DeviceRecord a = Sample("dev-a"), b, c;
    b.device = "dev-b";
    b.strings["saveData001"] = { "from b", { 1700000000000, 2, "dev-b" } }; // same time, higher device id
    b.ints["cloudPopupCheckNo"] = { 9, { 1600000000000, 0, "dev-b" } };   // older but higher
    b.currencies["cloudGem"]["dev-b"] = { 4, 3 };
    c.device = "dev-c";
    c.strings["userData"] = { "from c", { 1700000000001, 0, "dev-c" } };
    c.currencies["cloudGem"]["dev-c"] = { 1, 0 };
    c.currencies["cloudGem"]["dev-a"] = { 10, 1 }; // an older copy of a's counters
    // Another copy of dev-a (a restored backup) stamped another value alike; it counts in a
    // slot of its own.
    DeviceRecord d;
    d.device = "dev-a";
    d.strings["saveData001"] = { "from a's copy", { 1700000000000, 2, "dev-a" } };
    a.strings["saveData002"] = { "a", { 1700000000005, 0, "dev-a" } };
    d.strings["saveData002"] = { "b", { 1700000000005, 0, "dev-a" } };
    d.currencies["cloudGem"]["dev-a-2f9c"] = { 6, 0 };

    std::vector<const DeviceRecord*> order { &a, &b, &c, &d };
    std::sort(order.begin(), order.end());
    std::optional<DeviceRecord> first;
    do
    {
        DeviceRecord merged;
        for (const DeviceRecord* r : order)
            MergeRecordInto(merged, *r, {});
        MergeRecordInto(merged, *order[0], {}); // reading a file twice changes nothing
        merged.device.clear();
        if (!first)
            first = merged;
        EXPECT_EQ(*first, merged);
    } while (std::next_permutation(order.begin(), order.end()));

    EXPECT_EQ("from b", first->strings["saveData001"].value) << "ties go to the higher device id";
    EXPECT_EQ("from c", first->strings["userData"].value);
    EXPECT_EQ("b", first->strings["saveData002"].value) << "equal stamps: the larger value, on every device";
    EXPECT_EQ(9, first->ints["cloudPopupCheckNo"].value);
    // a: +15 -2, b: +4 -9 (largest seen of each), c: +1, a's copy: +6.
    EXPECT_EQ(15 - 2 + 4 - 9 + 1 + 6, CurrencyTotal(*first, "cloudGem"));
}

TEST(CloudMergeTest, CurrencyNeverGoesBelowZeroOrPastTheIntRange)
{
    DeviceRecord r;
    r.currencies["cloudGem"]["a"] = { 10, 0 };
    r.currencies["cloudGem"]["b"] = { 0, 8 };
    r.currencies["cloudGem"]["c"] = { 0, 7 };
    EXPECT_EQ(0, CurrencyTotal(r, "cloudGem"));
    r.currencies["cloudDye"]["a"] = { INT64_MAX, 0 };
    r.currencies["cloudDye"]["b"] = { INT64_MAX, 0 };
    EXPECT_EQ(INT32_MAX, CurrencyTotal(r, "cloudDye"));
    EXPECT_EQ(0, CurrencyTotal(r, "unknown"));
}

TEST(HybridClockTest, ASlowClockStampsAboveWhatItHasSeen)
{
    int64_t slowWall = 1000000 - 600000; // ten minutes behind
    HybridClock slow("dev-b", [&] { return slowWall; });
    CloudStamp seen { 1000000, 5, "dev-a" };
    slow.Observe(seen);
    CloudStamp next = slow.Now();
    EXPECT_GT(next, seen);
    slowWall += 1000; // still behind
    EXPECT_GT(slow.Now(), next) << "never backwards";

    int64_t wall = 50;
    HybridClock fast("dev-a", [&] { return wall; });
    CloudStamp s1 = fast.Now();
    wall = 40; // the system clock was set back
    CloudStamp s2 = fast.Now();
    EXPECT_GT(s2, s1);
    wall = 60;
    EXPECT_EQ((CloudStamp { 60, 0, "dev-a" }), fast.Now());
}

TEST(WebDavListingTest, ReadsFilesAndTheirTagsFromAnyServersAnswer)
{
    const char* apache = R"(<?xml version="1.0" encoding="utf-8"?>
<D:multistatus xmlns:D="DAV:"><D:response xmlns:lp1="DAV:"><D:href>/dav/plume/p/devices/</D:href>
<D:propstat><D:prop><lp1:resourcetype><D:collection/></lp1:resourcetype><lp1:getetag>W/""</lp1:getetag></D:prop></D:propstat></D:response>
<D:response xmlns:lp1="DAV:"><D:href>/dav/plume/p/devices/dev-a.json</D:href><D:propstat><D:prop><lp1:resourcetype/>
<lp1:getetag>"UjkJRsWQ6X="</lp1:getetag></D:prop></D:propstat></D:response>
<D:response><D:href>/dav/plume/p/devices/sub/</D:href><D:propstat><D:prop><lp1:resourcetype><D:collection/></lp1:resourcetype></D:prop></D:propstat></D:response>
</D:multistatus>)";
    auto entries = ParseMultistatus(apache);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("dev-a.json", entries[0].name);
    EXPECT_EQ("\"UjkJRsWQ6X=\"", entries[0].etag);

    const char* other = R"(<?xml version="1.0"?><multistatus xmlns="DAV:"><response><href>http://h/x/a%20b.json</href>
<propstat><prop><resourcetype></resourcetype><getetag>&quot;1f&quot;</getetag></prop></propstat></response></multistatus>)";
    entries = ParseMultistatus(other);
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("a b.json", entries[0].name);
    EXPECT_EQ("\"1f\"", entries[0].etag);
}

TEST(WebDavListingTest, AddressesWithCredentialsOrOtherSchemesAreRefused)
{
    std::string why;
    EXPECT_TRUE(WebDavTransport::IsUsableUrl("https://dav.example.org/remote.php/dav/", why));
    for (const char* url : { "ftp://host/", "http://user:secret@host/", "http:///path", "file:///tmp/x", "http://host/?a=1" })
    {
        why.clear();
        EXPECT_FALSE(WebDavTransport::IsUsableUrl(url, why)) << url;
        EXPECT_EQ(std::string::npos, why.find("secret"));
    }
}

} // namespace
