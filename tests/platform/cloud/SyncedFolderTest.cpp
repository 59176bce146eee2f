// End to end through a real sync tool: two Syncthing instances keep one folder in step over
// loopback only (discovery, relays and NAT off), inside a network namespace of their own so
// they can reach nothing else. Slower than the other cloud tests; skipped where the machine
// does not allow `unshare -n` or Syncthing is missing.
#include "platform/cloud/folder/FolderTransport.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "support/CloudServers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace
{

using namespace Engine;
namespace fs = std::filesystem;

// Runs a shell command and returns what it wrote to standard output, with trailing line ends
// removed so that a device id can go straight into an XML attribute. If the pipe cannot be opened
// the result is empty, just as for a command that prints nothing, and the exit status is not
// looked at.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

// Keeps keys, configs, ports and both synced folders of the two instances under one temporary
// root, with a single child process running the pair.
class SyncthingPair
{
public:
    // Returns an empty string once the child process has started, otherwise the reason, which the
    // test prints as its skip message. The work takes two passes because both configs name both
    // devices: the ids and ports of the pair must be known before the first config is written.
    std::string Prepare()
    {
        if (std::system("command -v syncthing >/dev/null 2>&1") != 0)
            return "syncthing is not installed (scripts/deps.sh installs it)";
        if (std::system("unshare -n true >/dev/null 2>&1") != 0)
            return "this machine does not allow 'unshare -n', so two Syncthing instances cannot be kept to loopback";
        for (int i = 0; i < 2; ++i)
        {
            fs::path home = m_root / ("home" + std::to_string(i));
            if (std::system(("syncthing generate --home=" + home.string() + " --no-default-folder >/dev/null 2>&1").c_str()) != 0)
                return "syncthing could not make its keys";
            // The id is derived from the certificate that `generate` has just made in this home,
            // so the two commands must run in this order.
            m_ids[i] = Output("syncthing --home=" + home.string() + " --device-id 2>/dev/null");
            m_ports[i] = PlumeTest::FreeLoopbackPort();
            // Syncthing refuses to sync a folder whose `.stfolder` marker is missing, so the
            // marker is made together with the folder.
            fs::create_directories(Folder(i) / ".stfolder");
        }
        for (int i = 0; i < 2; ++i)
        {
            // Replaces the config that `generate` left in the home. The keys beside it stay as
            // they are, so the id read above still belongs to this instance.
            std::ofstream config(m_root / ("home" + std::to_string(i)) / "config.xml");
            config << "<configuration version=\"36\">\n"
                   << "  <folder id=\"plume\" label=\"plume\" path=\"" << Folder(i).string()
                   << "\" type=\"sendreceive\" rescanIntervalS=\"2\" fsWatcherEnabled=\"true\" fsWatcherDelayS=\"1\">\n"
                   << "    <device id=\"" << m_ids[0] << "\"></device>\n    <device id=\"" << m_ids[1] << "\"></device>\n"
                   << "  </folder>\n";
            // Both devices are listed with fixed addresses, since with discovery off an instance
            // has no other way to learn where its peer listens.
            for (int d = 0; d < 2; ++d)
                config << "  <device id=\"" << m_ids[d] << "\" name=\"d" << d << "\" compression=\"metadata\"><address>tcp://127.0.0.1:"
                       << m_ports[d] << "</address></device>\n";
            // The listen port must be the one written for device i in the list above, or the peer
            // would dial the wrong place. The short reconnection interval matters because both
            // start together and a first dial may come before the other listens.
            config << "  <gui enabled=\"false\" tls=\"false\"><address>127.0.0.1:0</address></gui>\n"
                   << "  <options>\n    <listenAddress>tcp://127.0.0.1:" << m_ports[i] << "</listenAddress>\n"
                   << "    <globalAnnounceEnabled>false</globalAnnounceEnabled>\n"
                   << "    <localAnnounceEnabled>false</localAnnounceEnabled>\n"
                   << "    <relaysEnabled>false</relaysEnabled>\n    <natEnabled>false</natEnabled>\n"
                   << "    <urAccepted>-1</urAccepted>\n    <startBrowser>false</startBrowser>\n"
                   << "    <crashReportingEnabled>false</crashReportingEnabled>\n"
                   << "    <autoUpgradeIntervalH>0</autoUpgradeIntervalH>\n"
                   << "    <reconnectionIntervalS>1</reconnectionIntervalS>\n  </options>\n</configuration>\n";
        }
        // Each command ends in `&`, so both servers run in the background of one shell and the
        // closing `wait` keeps that shell alive.
        std::string serve;
        for (int i = 0; i < 2; ++i)
            serve += "syncthing serve --home=" + (m_root / ("home" + std::to_string(i))).string() +
                     " --no-browser --no-restart --no-upgrade & ";
        // A new network namespace starts with its loopback interface down, so it is brought up
        // before the servers start. Both run in the same namespace, as otherwise they could not
        // reach each other.
        if (!m_process.Start({ "unshare", "-n", "sh", "-c", "ip link set lo up && { " + serve + "wait; }" }, m_root / "syncthing.log"))
            return "unshare could not be started";
        return "";
    }
    fs::path Folder(int i) const { return m_root / ("folder" + std::to_string(i)); }
    std::string Log() const
    {
        std::ifstream in(m_root / "syncthing.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    PlumeTest::TempFolder m_root { "plume-syncthing" };
    std::string m_ids[2];
    int m_ports[2] {};
    // Declared after m_root, so it is destroyed before the folder that holds the homes and the
    // log.
    PlumeTest::ChildProcess m_process;
};

// One device of the shared account "player". The two devices of a test differ in their state
// folder and in the synced folder they are given.
struct Device
{
    PlumeTest::TempFolder data { "plume-synced-device" };
    std::unique_ptr<SyncCloudSave> service;
    std::shared_ptr<CloudString> slot;

    explicit Device(const fs::path& folder)
    {
        SyncCloudSaveConfig config;
        config.account = "player";
        config.transport = std::make_unique<FolderTransport>(folder, "player");
        // Local state stays outside the synced folder, so Syncthing does not carry it to the other
        // device.
        config.stateFolder = data / "cloud";
        service = std::make_unique<SyncCloudSave>(std::move(config));
        slot = service->DeclareString("saveData001", CloudMergeRule::Latest, "");
        service->DeclareCurrency("cloudGem", 0, false);
        service->Initialize(true, true, false);
    }
    // Turns an asynchronous upload or download into a plain result. The handler is added before
    // the transfer starts, and `ok` stays false unless it reports success. It captures a local by
    // reference, so it must be removed before the function returns.
    bool Transfer(bool upload)
    {
        bool ok = false;
        auto id = upload ? service->AddSaveComplete([&](bool r) { ok = r; }) : service->AddLoadComplete([&](bool r) { ok = r; });
        upload ? service->Upload() : service->Download();
        service->WaitIdle();
        service->DeliverCompletions();
        service->RemoveHandler(id);
        return ok;
    }
};

// Waits until the other side's copy of `device`'s file reads as a good file at `sequence`.
bool Arrives(const fs::path& folder, const SyncCloudSave& device, uint64_t sequence, double seconds)
{
    fs::path file = folder / "plume" / "player" / "devices" / DeviceFile::FileNameFor(device.DeviceId());
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end)
    {
        // A file that is absent, unreadable or not yet decodable counts as "not yet" and is tried
        // again until the time is up. A sequence above the one asked for is accepted too, since it
        // stands for a later state.
        FetchResult read = ReadBoundedFile(file, DeviceFile::kMaxBytes);
        if (read.status == TransferStatus::Ok)
        {
            DeviceFileResult decoded = DeviceFile::Decode(read.bytes);
            if (decoded.ok() && decoded.record.sequence >= sequence)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

TEST(SyncedFolderTest, TwoDevicesShareTheirStateThroughTwoSyncthingInstances)
{
    SyncthingPair pair;
    std::string skip = pair.Prepare();
    if (!skip.empty())
        GTEST_SKIP() << skip;
    Device a(pair.Folder(0)), b(pair.Folder(1));

    a.slot->SetValue("made on A");
    a.service->SetCurrency("cloudGem", 10);
    ASSERT_TRUE(a.Transfer(true));
    ASSERT_TRUE(Arrives(pair.Folder(1), *a.service, a.service->Sequence(), 60)) << pair.Log();
    ASSERT_TRUE(b.Transfer(false));
    EXPECT_EQ("made on A", b.slot->value());
    EXPECT_EQ(10, b.service->GetCurrency("cloudGem"));

    // Both start from the shared 10 and change it without seeing each other. The merge has to add
    // up the changes, 10 - 3 + 5 = 12, where taking the latest value would give 7 or 15.
    b.service->SetCurrency("cloudGem", 7); // spent 3 on B
    a.service->SetCurrency("cloudGem", 15); // earned 5 on A meanwhile
    ASSERT_TRUE(b.Transfer(true));
    ASSERT_TRUE(a.Transfer(true));
    // Each upload is awaited in the folder of the opposite device. Without these waits a download
    // could read the older file and miss the change.
    ASSERT_TRUE(Arrives(pair.Folder(0), *b.service, b.service->Sequence(), 60)) << pair.Log();
    ASSERT_TRUE(Arrives(pair.Folder(1), *a.service, a.service->Sequence(), 60)) << pair.Log();
    ASSERT_TRUE(a.Transfer(false));
    ASSERT_TRUE(b.Transfer(false));
    EXPECT_EQ(12, a.service->GetCurrency("cloudGem"));
    EXPECT_EQ(12, b.service->GetCurrency("cloudGem"));
}

} // namespace
