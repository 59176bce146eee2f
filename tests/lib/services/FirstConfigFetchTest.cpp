// The first configuration fetch of a start, while the server is slow: the services are up
// before the configuration starts but published only in the frame after (as under load), and a
// configuration kept from the last run refuses this client while the server now accepts it.
// The first result heard must be the fetched one, or the update popup opens on the kept values
// and nothing ever closes it.
#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"

#include "platform/file/FileIO.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "platform/services/ServiceHost.h"
#include "platform/system/AppFolders.h"
#include "support/EngineFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>

using Vireo::ServiceConfig;
using Vireo::ServiceManager;

namespace
{

class FirstConfigFetchTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        if (!m_server.SkipReason().empty())
            GTEST_SKIP() << m_server.SkipReason();
        m_previousStore = Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
        Engine::AppFolders::SetPersistentDataPath(m_data.Path());
        Engine::ServiceSettings::SetConfigUrlOverride(m_server.Url("/config.json"));
        Engine::ServiceHost::SetConfigTimeoutForTests(8000);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        Engine::ServiceSettings::SetConfigUrlOverride(std::nullopt);
        Engine::ServiceHost::SetConfigTimeoutForTests(std::nullopt);
        Engine::AppFolders::Reset();
        if (m_previousStore)
            Engine::Prefs::SetStore(std::move(m_previousStore));
    }

    PlumeTest::ScriptedHttpServer m_server;
    PlumeTest::TempFolder m_data { "plume-first-fetch" };
    std::unique_ptr<Engine::PrefsStore> m_previousStore;
};

} // namespace

TEST_F(FirstConfigFetchTest, TheFetchedValuesDecideEvenWhenTheServicesArePublishedWhileItRuns)
{
    ASSERT_TRUE(Engine::FileIO::WriteAtomic(Engine::ServiceHost::ConfigFolder(m_data.Path()) / "config.json",
                                            std::string(R"({"values": {"VALID_CLIENT_VERSION": "99.0"}})")));
    m_server.Serve("config.json", R"({"VALID_CLIENT_VERSION": "0.1"})");
    m_server.SetControl({ { "/config.json", { { "stall", 1.0 } } } });

    // Up, not yet published.
    ServiceManager::InitServices();
    ServiceManager::WaitForStart();
    ASSERT_TRUE(ServiceManager::s_serviceInstance());
    ASSERT_FALSE(ServiceManager::isInitialized.valueSync());

    std::vector<bool> accepted; // the version check at each notice of initialisation
    Vireo::EventEx::On<bool> observer([&accepted](bool initialized) {
        if (initialized)
            accepted.push_back(ServiceConfig::CheckClientVersion());
    });
    ServiceConfig::isInitialized.AddObserver(observer);

    // The game's order: the manager (which publishes in its frame step), then the configuration.
    auto* services = Engine::SceneObject::Create("Services");
    services->AddComponent<ServiceManager>();
    services->AddComponent<ServiceConfig>();
    StepFrames(2);
    EXPECT_TRUE(ServiceManager::isInitialized.valueSync());
    EXPECT_TRUE(accepted.empty()) << "nothing is initialised while the one fetch runs";

    // A second start of the configuration (a scene loaded again) while the fetch still runs.
    services->AddComponent<ServiceConfig>();
    StepFrames(1);
    EXPECT_TRUE(accepted.empty());

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!ServiceConfig::isInitialized.value() && std::chrono::steady_clock::now() < deadline)
    {
        ServiceManager::s_serviceInstance()->Config().WaitForFetch();
        StepFrames(1);
    }
    ASSERT_EQ(accepted, std::vector<bool> { true }) << "heard once, with the fetched values";
    EXPECT_EQ(m_server.Requests("GET", "/config.json").size(), 1u);
    ServiceConfig::isInitialized.DelObserver(observer);
}
