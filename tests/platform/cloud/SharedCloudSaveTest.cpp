// Two and three devices sharing one account through a synced folder and through real WebDAV
// servers (Apache with mod_dav, rclone) started on 127.0.0.1 by the tests.
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/folder/FolderTransport.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "platform/cloud/webdav/WebDavTransport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/CloudServers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

namespace
{

using namespace Engine;
namespace fs = std::filesystem;
using PlumeTest::DavServer;
using PlumeTest::TempFolder;

// The value parameter of the suite. SharedCloud turns it into its one real distinction, a null or
// non-null m_dav, while tests compare GetParam() with Folder where a plain folder needs different
// steps.
enum class Where
{
    Folder,
    Apache,
    Rclone,
};

// The result becomes the last part of each generated test name, so it has to be unique per value
// and hold only letters, digits or underscores.
std::string Name(Where where) { return where == Where::Folder ? "Folder" : where == Where::Apache ? "Apache" : "Rclone"; }

constexpr const char* kAccount = "player";

// The shared side: a folder, or a WebDAV server with its folder.
class SharedCloud
{
public:
    // Leaves m_dav null for Folder, and the other methods test that pointer to choose their path.
    // Building a server object does not start it: callers ask SkipReason() first and then call
    // Start().
    explicit SharedCloud(Where where, std::string user = {}, std::string password = {}) : m_where(where)
    {
        if (where != Where::Folder)
            m_dav = std::make_unique<DavServer>(where == Where::Apache ? DavServer::Kind::Apache : DavServer::Kind::Rclone, user,
                                                password);
    }
    std::string SkipReason() const { return m_dav ? m_dav->SkipReason() : ""; }
    // A plain folder has nothing to start, so it reports success. For a server this is also the
    // way back up after Stop().
    bool Start() { return !m_dav || m_dav->Start(); }
    void Stop()
    {
        if (m_dav)
            m_dav->Stop();
    }
    // Builds a new transport on each call, so no two devices share one. The credentials given to
    // the constructor are not reused here: a caller who needs them passes them again.
    std::unique_ptr<CloudTransport> Transport(std::string user = {}, std::string password = {}) const
    {
        if (!m_dav)
            return std::make_unique<FolderTransport>(m_folder.Path(), kAccount);
        return std::make_unique<WebDavTransport>(WebDavSettings { m_dav->Url(), user, password, 5, 10 }, kAccount);
    }
    /// The devices folder as files on disk (the server's own folder for WebDAV).
    fs::path DevicesFolder() const { return (m_dav ? m_dav->Root() : m_folder.Path()) / "plume" / kAccount / "devices"; }
    fs::path FolderRoot() const { return m_folder.Path(); }
    /// Puts a file into the devices folder the way another program would: straight into the
    /// folder, or through the server.
    void PlaceFile(const std::string& name, const std::string& text) const
    {
        // A stream does not create missing directories, so in folder mode some device must have
        // uploaded before this is called. The server path sends no credentials and an empty
        // condition, so it suits only a server set up without a password.
        if (!m_dav)
        {
            std::ofstream(DevicesFolder() / name) << text;
            return;
        }
        PutResult put = Transport()->Put(name, text, {});
        EXPECT_EQ(TransferStatus::Ok, put.status) << put.error;
    }
    std::string ServerLog() const { return m_dav ? m_dav->LogText() : ""; }

private:
    Where m_where;
    // Exists in the WebDAV modes too, but there the shared files live under m_dav->Root(), which
    // is why DevicesFolder() chooses between the two.
    TempFolder m_folder { "plume-cloud-folder" };
    std::unique_ptr<DavServer> m_dav;
};

// One device: its own data folder and a service declaring what the game declares.
class Device
{
public:
    // Keeps a reference to the cloud, which must therefore outlive the device. The service is
    // ready for use when the constructor returns.
    explicit Device(const SharedCloud& cloud, HybridClock::WallClock wall = {}, std::string user = {}, std::string password = {})
        : m_cloud(cloud), m_wall(std::move(wall)), m_user(std::move(user)), m_password(std::move(password))
    {
        Open();
    }
    /// A copy of another device's whole data folder (a restored backup, a cloned machine).
    Device(const SharedCloud& cloud, const Device& copyOf) : m_cloud(cloud)
    {
        // Waits for the other device's worker, so that no transfer changes its data folder halfway
        // through the copy.
        copyOf.service->WaitIdle();
        // Must happen before Open(), because the service takes its identity, sequence and counters
        // from this folder. Copied later, the files would come too late and the two devices would
        // have different ids.
        fs::copy(copyOf.m_data.Path(), m_data.Path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        Open();
    }

    // Serves both the first start and a restart on the same data folder. It replaces the service,
    // the slots and the popup value, so pointers taken from them earlier no longer belong to the
    // running service.
    void Open()
    {
        // Ends the old service before a new one is built on the same state folder. Without this
        // the assignment below would destroy it only after its successor had been constructed,
        // with both alive at once.
        service.reset();
        SyncCloudSaveConfig config;
        config.account = kAccount;
        config.transport = m_cloud.Transport(m_user, m_password);
        config.stateFolder = m_data / "cloud" / kAccount;
        config.wallClock = m_wall;
        service = std::make_unique<SyncCloudSave>(std::move(config));
        // Everything is declared before Initialize(). The index gives the key: slot[1] is
        // "saveData001".
        for (int i = 0; i < 3; ++i)
            slot[i] = service->DeclareString("saveData00" + std::to_string(i), CloudMergeRule::Latest, "");
        popup = service->DeclareInt("cloudPopupCheckNo", CloudMergeRule::Highest, 0);
        service->DeclareCurrency("cloudGem", 0, false);
        // Assigns instead of appending, so newKeys holds only the latest delivery.
        service->AddNewCloudValues([this](const std::vector<std::string>& keys) { newKeys = keys; });
        service->Initialize(true, true, false);
    }

    // Runs one upload to its end and returns what the event reported. The count must be exactly
    // one, so a test that starts an upload directly on the service has to call Finish() before
    // using this.
    bool Upload()
    {
        bool result = false;
        int calls = 0;
        auto id = service->AddSaveComplete([&](bool ok) {
            result = ok;
            ++calls;
        });
        service->Upload();
        Finish();
        // The handler refers to locals of this call, so it must be gone before they are; a later
        // upload would otherwise write through dangling references.
        service->RemoveHandler(id);
        EXPECT_EQ(1, calls);
        return result;
    }
    // The counterpart of Upload() for downloads, with the same rule of one event per call.
    bool Load()
    {
        bool result = false;
        int calls = 0;
        // Cleared before the download starts, so that afterwards the list holds only keys
        // announced during this load.
        newKeys.clear();
        auto id = service->AddLoadComplete([&](bool ok) {
            result = ok;
            ++calls;
        });
        service->Download();
        Finish();
        service->RemoveHandler(id);
        EXPECT_EQ(1, calls);
        return result;
    }
    // The order matters: WaitIdle() only lets the worker finish and calls no handler, and
    // DeliverCompletions() then runs the handlers on the calling thread. Swapped, the result would
    // still be undelivered on return.
    void Finish()
    {
        service->WaitIdle();
        service->DeliverCompletions();
    }
    int Gems() const { return service->GetCurrency("cloudGem"); }

    std::unique_ptr<SyncCloudSave> service;
    std::shared_ptr<CloudString> slot[3];
    std::shared_ptr<CloudInt> popup;
    std::vector<std::string> newKeys;

private:
    const SharedCloud& m_cloud;
    TempFolder m_data { "plume-device" };
    HybridClock::WallClock m_wall;
    std::string m_user, m_password;
};

// Each test gets its own empty cloud, built for the parameter of that run, so nothing carries over
// from one test to the next.
class SharedCloudSaveTest : public ::testing::TestWithParam<Where>
{
protected:
    void SetUp() override
    {
        m_shared = std::make_unique<SharedCloud>(GetParam());
        // Both the skip and the failed assertion below return from SetUp(), and GoogleTest then
        // leaves out the test body, so bodies can rely on a running cloud.
        if (!m_shared->SkipReason().empty())
            GTEST_SKIP() << m_shared->SkipReason();
        ASSERT_TRUE(m_shared->Start()) << m_shared->ServerLog();
    }
    SharedCloud& Cloud() { return *m_shared; }
    std::unique_ptr<SharedCloud> m_shared;
};

TEST_P(SharedCloudSaveTest, ACharacterSavedOnOneDeviceAppearsOnAnotherAfterItLoads)
{
    Device a(Cloud()), b(Cloud());
    a.slot[1]->SetValue("character from A");
    ASSERT_TRUE(a.Upload());
    // An upload reaches only the shared side. B keeps its default until it loads.
    EXPECT_EQ("", b.slot[1]->value());
    ASSERT_TRUE(b.Load());
    EXPECT_EQ("character from A", b.slot[1]->value());
    EXPECT_EQ((std::vector<std::string> { "saveData001" }), b.newKeys);
    EXPECT_NE(a.service->DeviceId(), b.service->DeviceId());
}

TEST_P(SharedCloudSaveTest, GemsEarnedOnOneAndSpentOnAnotherBothCount)
{
    Device a(Cloud()), b(Cloud());
    a.service->SetCurrency("cloudGem", 10);
    ASSERT_TRUE(a.Upload());
    ASSERT_TRUE(b.Load());
    ASSERT_EQ(10, b.Gems());

    a.service->SetCurrency("cloudGem", 15); // earned 5
    b.service->SetCurrency("cloudGem", 8);  // spent 2
    // Both upload before either loads. The expected 10 + 5 - 2 = 13 holds only if each device's
    // change is counted; taking the last written balance would give 8, and the highest 15.
    ASSERT_TRUE(a.Upload());
    ASSERT_TRUE(b.Upload());
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());
    EXPECT_EQ(13, a.Gems());
    EXPECT_EQ(13, b.Gems());
}

// The rule compares values and not times: 3 is written after 5, yet both devices must end at 5.
TEST_P(SharedCloudSaveTest, ThePopupCheckNumberTakesTheHighest)
{
    Device a(Cloud()), b(Cloud());
    a.popup->SetValue(5);
    ASSERT_TRUE(a.Upload());
    b.popup->SetValue(3); // written later, but lower
    ASSERT_TRUE(b.Upload());
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());
    EXPECT_EQ(5, a.popup->value());
    EXPECT_EQ(5, b.popup->value());
}

TEST_P(SharedCloudSaveTest, UploadsAtTheSameMomentLoseNeither)
{
    // The third device writes nothing, so whatever it shows after loading can only have come from
    // the shared side.
    Device a(Cloud()), b(Cloud()), c(Cloud());
    a.slot[1]->SetValue("from A");
    b.slot[2]->SetValue("from B");
    a.service->SetCurrency("cloudGem", 4);
    b.service->SetCurrency("cloudGem", 6);
    LogCapture log;
    int done = 0;
    // Adds one for each success, so a total of 2 means that both uploads succeeded.
    a.service->AddSaveComplete([&](bool ok) { done += ok; });
    b.service->AddSaveComplete([&](bool ok) { done += ok; });
    // Both workers transfer at once.
    a.service->Upload();
    b.service->Upload();
    a.Finish();
    b.Finish();
    ASSERT_EQ(2, done) << (log.Entries().empty() ? "" : log.Entries().back().text);
    for (Device* d : { &a, &b, &c })
    {
        ASSERT_TRUE(d->Load());
        EXPECT_EQ("from A", d->slot[1]->value());
        EXPECT_EQ("from B", d->slot[2]->value());
        // The sum 4 + 6 shows that both gem changes survived, where an overwritten upload would
        // leave 4 or 6.
        EXPECT_EQ(10, d->Gems());
    }
}

TEST_P(SharedCloudSaveTest, ADeviceWhoseClockIsTenMinutesBehindStillWinsWithItsNewerWrite)
{
    // Both clock functions capture this variable by reference, so one change to it moves both
    // devices' time. It is declared before the devices because their services hold those
    // functions.
    int64_t now = HybridClock::SystemMs();
    Device a(Cloud(), [&] { return now; });
    Device b(Cloud(), [&] { return now - 10 * 60 * 1000; });
    a.slot[0]->SetValue("A's working character");
    ASSERT_TRUE(a.Upload());
    // B loads before it writes, so it has seen A's value and its write is truly the newer one. Its
    // wall clock still disagrees: after the step of 1000 ms it reads 599,000 ms before the time of
    // A's write, and comparing wall times alone would keep A's text.
    ASSERT_TRUE(b.Load());
    now += 1000;
    b.slot[0]->SetValue("B's newer working character");
    ASSERT_TRUE(b.Upload());
    ASSERT_TRUE(a.Load());
    EXPECT_EQ("B's newer working character", a.slot[0]->value());
    ASSERT_TRUE(b.Load());
    EXPECT_EQ("B's newer working character", b.slot[0]->value());
}

TEST_P(SharedCloudSaveTest, SpendingOnTwoDevicesAtOnceNeverTakesTheBalanceBelowZero)
{
    Device a(Cloud()), b(Cloud());
    a.service->SetCurrency("cloudGem", 10);
    ASSERT_TRUE(a.Upload());
    ASSERT_TRUE(b.Load());
    a.service->SetCurrency("cloudGem", 2); // spends 8
    b.service->SetCurrency("cloudGem", 3); // spends 7 of the same 10
    ASSERT_TRUE(a.Upload());
    ASSERT_TRUE(b.Upload());
    ASSERT_TRUE(a.Load());
    ASSERT_TRUE(b.Load());
    // The two spends add up to 15 out of 10, so the plain sum is -5, and both devices must show 0
    // instead.
    EXPECT_EQ(0, a.Gems());
    EXPECT_EQ(0, b.Gems());
    // The lower bound holds for a direct local set as well as for a merge.
    b.service->SetCurrency("cloudGem", -4);
    EXPECT_EQ(0, b.Gems());
}

TEST_P(SharedCloudSaveTest, TornDamagedForeignAndFutureFilesAreSkippedAndTheLastGoodCopyStands)
{
    Device a(Cloud()), b(Cloud());
    a.slot[1]->SetValue("first");
    a.service->SetCurrency("cloudGem", 5);
    ASSERT_TRUE(a.Upload());
    // Gives B a good copy holding "first". B does not load the later "second", so "first" in the
    // cases below can only come from what B kept.
    ASSERT_TRUE(b.Load());
    a.slot[1]->SetValue("second");
    ASSERT_TRUE(a.Upload());
    const fs::path file = Cloud().DevicesFolder() / DeviceFile::FileNameFor(a.service->DeviceId());
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The cases below edit the text in place, and replace() throws when the searched text was not
    // found.
    ASSERT_NE(std::string::npos, good.find("second"));
    struct Case
    {
        const char* name;
        std::string text;
        const char* said;
    } cases[] = {
        { "torn", good.substr(0, good.size() / 3), "torn" },
        { "damaged", std::string(good).replace(good.find("second"), 6, "SECOND"), "hash" },
        { "future schema", std::string(good).replace(good.find("\"schema\":1"), 10, "\"schema\":9"), "newer" },
        { "foreign", "{\"tool\":\"something else\"}", "skipped" },
    };
    for (const Case& c : cases)
    {
        {
            // Under the server's feet: rclone still announces the old length, a torn read.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out << c.text;
        }
        // A new capture for each case, so a warning from an earlier case cannot satisfy this one.
        LogCapture log;
        ASSERT_TRUE(b.Load()) << c.name;
        EXPECT_EQ("first", b.slot[1]->value()) << c.name << ": the last good copy of A, never an empty one";
        EXPECT_EQ(5, b.Gems()) << c.name;
        EXPECT_TRUE(log.Contains(c.said, LogLevel::Warning)) << c.name;
    }
    // Never rewritten by another device.
    b.slot[2]->SetValue("B's");
    ASSERT_TRUE(b.Upload());
    std::ifstream in(file, std::ios::binary);
    // The last case is the one still on disk after the loop. Finding it unchanged shows that B's
    // upload left A's file alone.
    EXPECT_EQ(cases[3].text, std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST_P(SharedCloudSaveTest, SyncToolFilesAndStrangersInTheFolderAreSkipped)
{
    Device a(Cloud()), b(Cloud());
    a.slot[1]->SetValue("A's");
    ASSERT_TRUE(a.Upload());
    // Only the plain folder gets subdirectories. One is named like a device file, so a name ending
    // in .json is not enough to make an entry readable.
    if (GetParam() == Where::Folder)
    {
        fs::create_directories(Cloud().DevicesFolder() / ".stfolder");
        fs::create_directories(Cloud().DevicesFolder() / "sub.json");
    }
    // The names come close to a real device file in different ways: a hidden temporary file and a
    // conflict copy that both contain A's id, another extension, and a name with nothing but dots
    // before json. The content is broken JSON in each.
    for (const std::string& name : std::vector<std::string> { ".syncthing." + a.service->DeviceId() + ".json.tmp",
                                    a.service->DeviceId() + ".sync-conflict-20261223-101010-ABCDEFG.json", "notes.txt",
                                    std::string("..json") })
        Cloud().PlaceFile(name, "{\"schema\":1} half");
    LogCapture log;
    ASSERT_TRUE(b.Load());
    EXPECT_EQ("A's", b.slot[1]->value());
    EXPECT_TRUE(log.Contains("notes.txt", LogLevel::Warning));
}

TEST_P(SharedCloudSaveTest, AnUnreachableCloudFailsThroughTheEventsAndLeavesTheValuesAlone)
{
    Device a(Cloud()), b(Cloud());
    a.slot[1]->SetValue("before");
    a.service->SetCurrency("cloudGem", 3);
    ASSERT_TRUE(a.Upload());
    ASSERT_TRUE(b.Load());

    a.slot[1]->SetValue("made while down");
    // A sibling name keeps the rename in the same parent directory, so the contents stay intact
    // for the way back.
    fs::path moved = Cloud().FolderRoot().string() + "-away";
    if (GetParam() == Where::Folder)
        fs::rename(Cloud().FolderRoot(), moved); // an unmounted folder
    else
        Cloud().Stop();
    EXPECT_FALSE(a.Upload());
    EXPECT_FALSE(b.Load());
    EXPECT_EQ("before", b.slot[1]->value());
    EXPECT_EQ(3, b.Gems());
    // A failed upload must not roll back the local change, since the retry below sends it without
    // setting it again.
    EXPECT_EQ("made while down", a.slot[1]->value());

    if (GetParam() == Where::Folder)
        fs::rename(moved, Cloud().FolderRoot());
    else
        ASSERT_TRUE(Cloud().Start());
    ASSERT_TRUE(a.Upload());
    ASSERT_TRUE(b.Load());
    EXPECT_EQ("made while down", b.slot[1]->value());
}

TEST_P(SharedCloudSaveTest, TwoCopiesOfOneDeviceNeverTakeItsSequenceOrCountersBack)
{
    Device a(Cloud());
    a.service->SetCurrency("cloudGem", 5);
    ASSERT_TRUE(a.Upload());
    // Copied after the first upload, at 5 gems. The original then moves on to 9, which leaves the
    // copy with an older state under the same id, and so for the same device file.
    Device copy(Cloud(), a); // a restored backup: same id, same sequence
    ASSERT_EQ(a.service->DeviceId(), copy.service->DeviceId());
    a.service->SetCurrency("cloudGem", 9);
    a.slot[1]->SetValue("from the original");
    ASSERT_TRUE(a.Upload());
    uint64_t originalSequence = a.service->Sequence();

    LogCapture log;
    copy.slot[2]->SetValue("from the copy");
    ASSERT_TRUE(copy.Upload());
    EXPECT_TRUE(log.Contains("another copy", LogLevel::Warning));
    // The copy continues above the original's number, although its own folder held an older one.
    EXPECT_GT(copy.service->Sequence(), originalSequence);
    EXPECT_EQ(9, copy.Gems()) << "the counters never go back";

    Device reader(Cloud());
    ASSERT_TRUE(reader.Load());
    // One device file serves both copies, so finding both slots here means the copy's upload kept
    // the original's content instead of replacing it.
    EXPECT_EQ("from the original", reader.slot[1]->value());
    EXPECT_EQ("from the copy", reader.slot[2]->value());
    EXPECT_EQ(9, reader.Gems());
}

TEST_P(SharedCloudSaveTest, TwoCopiesOfOneDeviceCountEveryChangeOnce)
{
    Device a(Cloud()), b(Cloud());
    a.service->SetCurrency("cloudGem", 10);
    ASSERT_TRUE(a.Upload());
    Device copy(Cloud(), a); // a restored backup: same id, same counters
    ASSERT_EQ(a.service->DeviceId(), copy.service->DeviceId());

    // Both earn from the same 10, in turn and then at the same moment.
    a.service->SetCurrency("cloudGem", 15);
    ASSERT_TRUE(a.Upload());
    // The copy has not loaded and still shows 10, so setting 13 counts as earning 3, not as losing
    // 2 from the original's 15.
    copy.service->SetCurrency("cloudGem", 13);
    ASSERT_TRUE(copy.Upload());
    // Written relative to the shown balance, so the changes are +1 and +2 whatever each copy has
    // merged by now.
    a.service->SetCurrency("cloudGem", a.Gems() + 1);
    copy.service->SetCurrency("cloudGem", copy.Gems() + 2);
    a.service->Upload();
    copy.service->Upload();
    a.Finish();
    copy.Finish();
    // A server that ignores conditional headers may keep only the later of two puts of one
    // file; each copy's next upload writes its counts again.
    ASSERT_TRUE(a.Upload());
    ASSERT_TRUE(copy.Upload());
    for (Device* d : { &b, &a, &copy })
    {
        ASSERT_TRUE(d->Load());
        EXPECT_EQ(10 + 5 + 3 + 1 + 2, d->Gems()) << "no change lost";
    }

    // Both spend; uploads and loads again and again count nothing twice.
    a.service->SetCurrency("cloudGem", a.Gems() - 4);
    ASSERT_TRUE(a.Upload());
    copy.service->SetCurrency("cloudGem", copy.Gems() - 1);
    ASSERT_TRUE(copy.Upload());
    for (int round = 0; round < 2; ++round)
        for (Device* d : { &a, &copy, &b })
        {
            ASSERT_TRUE(d->Load());
            ASSERT_TRUE(d->Upload());
        }
    for (Device* d : { &b, &a, &copy })
        EXPECT_EQ(21 - 4 - 1, d->Gems());
    // Starts with an empty data folder, so its 16 comes entirely from the shared files.
    Device fresh(Cloud());
    ASSERT_TRUE(fresh.Load());
    EXPECT_EQ(16, fresh.Gems());
}

TEST_P(SharedCloudSaveTest, AReopenedDeviceKeepsItsIdSequenceAndCounters)
{
    Device a(Cloud());
    a.service->SetCurrency("cloudGem", 7);
    a.slot[0]->SetValue("kept");
    ASSERT_TRUE(a.Upload());
    std::string id = a.service->DeviceId();
    uint64_t sequence = a.service->Sequence();
    // No load happens between reopening and the checks, so the values must come from the device's
    // own state folder.
    a.Open();
    EXPECT_EQ(id, a.service->DeviceId());
    EXPECT_EQ(sequence, a.service->Sequence());
    EXPECT_EQ(7, a.Gems());
    EXPECT_EQ("kept", a.slot[0]->value());
    ASSERT_TRUE(a.Upload());
    // The number continues from the stored one: reopening used none up, and the next upload takes
    // exactly one.
    EXPECT_EQ(sequence + 1, a.service->Sequence());
}

// A transport whose puts wait while it is held, and that can be made to fail them.
class HeldTransport final : public CloudTransport
{
public:
    explicit HeldTransport(std::unique_ptr<CloudTransport> inner) : m_inner(std::move(inner)) {}
    std::string Describe() const override { return m_inner->Describe(); }
    bool Prepare(std::string& error) override { return m_inner->Prepare(error); }
    bool List(std::vector<RemoteEntry>& entries, std::string& error) override { return m_inner->List(entries, error); }
    FetchResult Fetch(const std::string& name, size_t maxBytes) override { return m_inner->Fetch(name, maxBytes); }
    // Runs on the service's worker. The put is counted before it waits, so WaitForPuts() can see
    // one that is still held, and the wait releases the mutex so that Hold() can get in.
    PutResult Put(const std::string& name, const std::string& bytes, const PutCondition& condition) override
    {
        std::unique_lock lock(m_mutex);
        ++m_puts;
        // Test threads and held puts wait on the same condition variable, so everyone is woken and
        // each checks its own condition.
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_held; });
        // Read after the wait, so the call that releases the put decides its outcome. A refused
        // put never reaches the inner transport.
        if (m_fail)
            return PutResult { TransferStatus::Failed, "", "refused by the test" };
        // Released before the real transfer, so Hold() and Puts() do not block for as long as it
        // takes.
        lock.unlock();
        return m_inner->Put(name, bytes, condition);
    }
    // Sets both flags together under the lock. Leaving out the second argument clears an earlier
    // failure setting.
    void Hold(bool held, bool fail = false)
    {
        std::lock_guard lock(m_mutex);
        m_held = held;
        m_fail = fail;
        m_changed.notify_all();
    }
    /// Waits until `count` puts have begun.
    void WaitForPuts(int count)
    {
        std::unique_lock lock(m_mutex);
        // Compares with the total since construction, including refused puts, so a later burst
        // must count on from the earlier ones.
        m_changed.wait(lock, [&] { return m_puts >= count; });
    }
    int Puts()
    {
        std::lock_guard lock(m_mutex);
        return m_puts;
    }

private:
    std::unique_ptr<CloudTransport> m_inner;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held { false };
    bool m_fail { false };
    int m_puts { 0 };
};

TEST_P(SharedCloudSaveTest, ABurstOfUploadsIsOneInFlightAndOneWaitingWithTheLatestState)
{
    TempFolder data { "plume-device" };
    auto held = std::make_unique<HeldTransport>(Cloud().Transport());
    // Taken before ownership moves into the service, and valid for as long as the service lives.
    HeldTransport& gate = *held;
    SyncCloudSaveConfig config;
    config.account = kAccount;
    config.transport = std::move(held);
    config.stateFolder = data.Path() / "cloud" / kAccount;
    SyncCloudSave service(std::move(config));
    auto slot = service.DeclareString("saveData001", CloudMergeRule::Latest, "");
    service.DeclareCurrency("cloudGem", 0, false);
    service.Initialize(true, true, false);
    std::vector<bool> results;
    service.AddSaveComplete([&](bool ok) { results.push_back(ok); });
    // Loops because one round may not be enough when an upload is waiting behind the first. The
    // service also stays busy until its completions are delivered, so waiting alone would not end
    // the loop.
    auto finish = [&] {
        while (service.IsBusy())
        {
            service.WaitIdle();
            service.DeliverCompletions();
        }
    };

    gate.Hold(true);
    slot->SetValue("look 0");
    service.Upload();
    // Without this the first upload might not have begun yet, and the later calls could not be
    // told apart as the waiting ones.
    gate.WaitForPuts(1); // the first is in flight
    for (int i = 1; i <= 5; ++i)
    {
        slot->SetValue("look " + std::to_string(i));
        service.SetCurrency("cloudGem", 10 * i);
        service.Upload();
    }
    uint64_t sequence = service.Sequence();
    gate.Hold(false);
    finish();
    // Six calls make two transfers: "look 0" in flight, and one waiting upload that takes in the
    // other five and carries the last state, "look 5" and 50 gems.
    EXPECT_EQ(2, service.UploadsStarted());
    EXPECT_EQ(2, gate.Puts());
    EXPECT_EQ(std::vector<bool>(6, true), results) << "one event per call";
    EXPECT_EQ(sequence, service.Sequence()) << "the waiting upload kept its sequence";
    Device reader(Cloud());
    ASSERT_TRUE(reader.Load());
    EXPECT_EQ("look 5", reader.slot[1]->value());
    EXPECT_EQ(50, reader.Gems());

    // A failing burst: every call hears the failure.
    results.clear();
    gate.Hold(true, true);
    service.Upload();
    // Two puts came from the first burst, so the third is the one now in flight.
    gate.WaitForPuts(3);
    service.Upload();
    service.Upload();
    // Failure is passed again because the default would clear it and let the held put succeed.
    gate.Hold(false, true);
    finish();
    // Two more transfers on top of the earlier two: one in flight, and one shared by the two calls
    // that waited. All three calls still get their own event.
    EXPECT_EQ(4, service.UploadsStarted());
    EXPECT_EQ(std::vector<bool>(3, false), results);
}

// Runs each TEST_P above once per transport and ends its name with Folder, Apache or Rclone.
INSTANTIATE_TEST_SUITE_P(Transports, SharedCloudSaveTest, ::testing::Values(Where::Folder, Where::Apache, Where::Rclone),
                         [](const auto& info) { return Name(info.param); });

TEST(SharedCloudSaveEventsTest, CompletionsArriveInAFrameStepNeverInsideTheCall)
{
    // The engine state is global to the process, so it is reset before the device is built and
    // again at the end.
    Engine::Reset();
    SharedCloud cloud(Where::Folder);
    Device a(cloud);
    std::vector<std::string> events;
    a.service->AddSaveComplete([&](bool ok) { events.push_back(ok ? "saved" : "save failed"); });
    a.service->AddLoadComplete([&](bool ok) { events.push_back(ok ? "loaded" : "load failed"); });
    a.service->Upload();
    a.service->Download();
    a.service->WaitIdle();
    // The worker is done by now, yet no handler has run, and the service counts as busy until the
    // step delivers both events in the order of the calls.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(a.service->IsBusy());
    Engine::Step();
    EXPECT_EQ((std::vector<std::string> { "saved", "loaded" }), events);
    Engine::Reset();
}

TEST(SharedCloudSaveEventsTest, QuittingDuringAStalledTransferDoesNotWaitForTheServer)
{
    DavServer server(DavServer::Kind::Apache);
    if (!server.SkipReason().empty())
        GTEST_SKIP() << server.SkipReason();
    ASSERT_TRUE(server.Start()) << server.LogText();
    TempFolder data { "plume-device" };
    auto service = std::make_unique<SyncCloudSave>([&] {
        SyncCloudSaveConfig config;
        config.account = kAccount;
        config.transport = std::make_unique<WebDavTransport>(WebDavSettings { server.Url(), "", "", 5, 120 }, kAccount);
        config.stateFolder = data.Path() / "cloud" / kAccount;
        return config;
    }());
    service->Initialize(true, true, false);
    server.Pause(); // it takes the connection and never answers
    service->Upload();
    // Makes sure that an upload has begun. Destroying the service earlier could pass without
    // testing a stalled transfer at all.
    while (service->UploadsStarted() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // Should quitting wait for the server, the server is let go after a while so the test ends.
    std::mutex mutex;
    std::condition_variable done;
    bool quit = false, rescued = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate form returns false only if quit is still unset after 20 seconds. Resuming
        // the server then lets a blocked destructor return, so the test fails instead of hanging.
        if (!done.wait_for(lock, std::chrono::seconds(20), [&] { return quit; }))
        {
            rescued = true;
            server.Resume();
        }
    });
    // Destroys the service in mid-transfer, which is the step under test.
    service.reset();
    {
        // Set under the mutex so the watchdog cannot check the flag, miss the notification and
        // then sleep out its full time.
        std::lock_guard lock(mutex);
        quit = true;
    }
    done.notify_all();
    watchdog.join();
    server.Resume();
    EXPECT_FALSE(rescued) << "quitting waited for the stalled server";
    EXPECT_TRUE(fs::exists(data.Path() / "cloud" / kAccount / "self.json")) << "the upload's own state was kept first";
}

TEST(SharedCloudSaveEventsTest, SignedOutTransfersFailThroughTheEvents)
{
    TempFolder data;
    CloudSettings settings; // no account
    auto service = CreateCloudSave(settings, data.Path());
    service->Initialize(true, true, true);
    EXPECT_FALSE(service->IsSignedIn());
    std::vector<bool> results;
    service->AddSaveComplete([&](bool ok) { results.push_back(ok); });
    service->AddLoadComplete([&](bool ok) { results.push_back(ok); });
    service->Upload();
    service->Download();
    // The failure needs no transfer, but it is still held back until delivery, as a real result
    // would be.
    EXPECT_TRUE(results.empty());
    // A cast to a reference throws if the factory returned another type, so the test cannot go on
    // with a null pointer.
    auto& sync = dynamic_cast<SyncCloudSave&>(*service);
    sync.DeliverCompletions();
    EXPECT_EQ((std::vector<bool> { false, false }), results);
    EXPECT_TRUE(fs::is_empty(data.Path())) << "a signed-out service writes nothing";

    // The account serves as a folder name, so one containing path parts is treated like having
    // none.
    settings.account = "../evil";
    EXPECT_FALSE(CreateCloudSave(settings, data.Path())->IsSignedIn());
}

TEST(SharedCloudSaveEventsTest, ThePasswordIsAskedForAndNeverLogged)
{
    const std::string password = "pw-Zq81-never-logged";
    SharedCloud cloud(Where::Apache, "alice", password);
    if (!cloud.SkipReason().empty())
        GTEST_SKIP() << cloud.SkipReason();
    ASSERT_TRUE(cloud.Start()) << cloud.ServerLog();
    // Opened before either device and kept to the end, so the final search covers both the
    // rejected and the accepted sign-in.
    LogCapture log;
    {
        // The wrong password contains the right one, so the single search at the end would find
        // either of them in the log.
        Device wrong(cloud, {}, "alice", "not-" + password);
        EXPECT_FALSE(wrong.Load());
        EXPECT_FALSE(wrong.Upload());
        EXPECT_TRUE(log.Contains("401", LogLevel::Warning));
    }
    {
        Device right(cloud, {}, "alice", password);
        right.slot[1]->SetValue("behind a password");
        EXPECT_TRUE(right.Upload());
        EXPECT_TRUE(right.Load());
    }
    for (const auto& entry : log.Entries())
        EXPECT_EQ(std::string::npos, entry.text.find(password)) << entry.text;
}

} // namespace

namespace
{

TEST(WebDavTransportTest, ConditionalPutsAreRefusedByApacheAndIgnoredByRclone)
{
    // A loop instead of the suite parameter, since a plain folder has no conditional requests. A
    // missing server is passed over with continue, so the other one is still tested.
    for (Where where : { Where::Apache, Where::Rclone })
    {
        SharedCloud cloud(where);
        if (!cloud.SkipReason().empty())
        {
            std::printf("skipped %s: %s\n", Name(where).c_str(), cloud.SkipReason().c_str());
            continue;
        }
        ASSERT_TRUE(cloud.Start()) << cloud.ServerLog();
        auto transport = cloud.Transport();
        std::string error;
        ASSERT_TRUE(transport->Prepare(error)) << error;
        ASSERT_TRUE(transport->Prepare(error)) << "the folders exist already: " << error;

        PutCondition create;
        // Asks for the put to succeed only when no such file exists, which holds for this first
        // one.
        create.ifNoneMatch = true;
        PutResult first = transport->Put("d.json", "one", create);
        ASSERT_EQ(TransferStatus::Ok, first.status) << first.error;
        FetchResult fetched = transport->Fetch("d.json", 1024);
        ASSERT_EQ(TransferStatus::Ok, fetched.status) << fetched.error;
        EXPECT_EQ("one", std::string(fetched.bytes.begin(), fetched.bytes.end()));
        PutCondition current;
        current.ifMatch = fetched.etag;
        ASSERT_EQ(TransferStatus::Ok, transport->Put("d.json", "two", current).status);

        // The ETag read before "two" is stale now: a server that honours conditions refuses.
        PutResult stale = transport->Put("d.json", "three", current);
        // Asks to create a file that exists by now, so a server that honours the condition refuses
        // this one too.
        PutResult again = transport->Put("d.json", "four", create);
        if (where == Where::Apache)
        {
            EXPECT_EQ(TransferStatus::PreconditionFailed, stale.status);
            EXPECT_EQ(TransferStatus::PreconditionFailed, again.status);
        }
        else
            EXPECT_EQ(TransferStatus::Ok, stale.status) << "rclone ignores If-Match";

        EXPECT_EQ(TransferStatus::Missing, transport->Fetch("none.json", 1024).status);
        // The limit is 2 bytes, and each of the texts that can be stored at this point is longer,
        // whichever puts the server accepted.
        EXPECT_EQ(TransferStatus::TooLarge, transport->Fetch("d.json", 2).status);
        std::vector<RemoteEntry> entries;
        ASSERT_TRUE(transport->List(entries, error)) << error;
        // A WebDAV listing also describes the folder itself, so exactly one entry shows that the
        // transport leaves that one out.
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ("d.json", entries[0].name);
    }
}

} // namespace
