// The remote configuration against Apache httpd on loopback (the cloud tests' server): a plain
// static file with the server's own entity tag, answered 304 when unchanged, 200 once changed.
#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"

#include "platform/system/AppFolders.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "platform/services/ServiceHost.h"
#include "support/CloudServers.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using Vireo::ServiceConfig;
using Vireo::ServiceManager;

namespace
{

// Holds the per-test data folder and the preferences store that was in place before; the test body
// installs both only once the server is known to run.
class RemoteConfigApacheTest : public PlumeTest::EngineFixture
{
protected:
    // The engine goes down first, while the URL override, the data folder and the memory store are
    // still in place for it. The store is put back only if one was swapped out: a skipped test
    // leaves m_previousStore null.
    void TearDown() override
    {
        EngineFixture::TearDown();
        Engine::ServiceSettings::SetConfigUrlOverride(std::nullopt);
        Engine::AppFolders::Reset();
        if (m_previousStore)
            Engine::Prefs::SetStore(std::move(m_previousStore));
    }
    // Moves the clock one step past the minimum interval, since FetchAsync returns false inside
    // it, then blocks until the answer is in. With a null callback there is no result to raise
    // from the queue.
    void Fetch()
    {
        m_time->Advance(ServiceConfig::MIN_FETCH_INTERVAL + 1);
        ASSERT_TRUE(ServiceConfig::FetchAsync(nullptr));
        ServiceManager::s_serviceInstance()->Config().WaitForFetch();
    }
    PlumeTest::TempFolder m_data { "plume-remote-config" };
    std::unique_ptr<Engine::PrefsStore> m_previousStore;
};

} // namespace

TEST_F(RemoteConfigApacheTest, AnUnchangedFileIsNotFetchedAgainAndAChangedOneIs)
{
    PlumeTest::DavServer server(PlumeTest::DavServer::Kind::Apache);
    if (!server.SkipReason().empty())
        GTEST_SKIP() << server.SkipReason();
    ASSERT_TRUE(server.Start()) << server.LogText();
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the first request can read it.
    std::ofstream(server.Root() / "config.json") << R"({"WORD": "first"})";
    m_previousStore = Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
    Engine::AppFolders::SetPersistentDataPath(m_data.Path());
    Engine::ServiceSettings::SetConfigUrlOverride(server.Url() + "config.json");
    ServiceManager::InitServices();
    ServiceManager::WaitForStart();
    ServiceManager::isInitialized.Update();
    ServiceConfig::Initialize(nullptr);
    ServiceManager::s_serviceInstance()->Config().WaitForFetch();
    ServiceConfig::RaiseQueuedCallbacks();
    auto& client = ServiceManager::s_serviceInstance()->Config();
    ASSERT_EQ(client.LastFetchInfo().status, Engine::RemoteConfigClient::FetchStatus::Success) << client.LastFetchInfo().error;
    EXPECT_EQ(ServiceConfig::GetString("WORD", ""), "first");

    Fetch();
    EXPECT_EQ(client.LastFetchInfo().httpStatus, 304);
    EXPECT_EQ(ServiceConfig::GetString("WORD", ""), "first");

    // The longer text changes the file's size as well as its time, so a tag built from those two
    // differs even when both writes fall close together.
    std::ofstream(server.Root() / "config.json", std::ios::trunc) << R"({"WORD": "second, longer"})";
    Fetch();
    EXPECT_EQ(client.LastFetchInfo().httpStatus, 200);
    EXPECT_EQ(ServiceConfig::GetString("WORD", ""), "second, longer");
}
