/*
 * Runs the typed configuration lookups end to end against a scripted HTTP server: fetch,
 * conditional refetch, refusal, failure, restart and encrypted values. A test shapes the server's
 * answer first, then InitializeConfig() starts the services, waits for the fetch and raises its
 * queued result on the test's own thread. Restart() drops the engine but keeps the data folder,
 * which is how a test shows that earlier values still answer. The URL override, timeout, version,
 * folders and preferences store are process-wide, so the fixture sets them before the services
 * start and undoes them afterwards.
 */
#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"

#include "lib/storage/AesEncryptor.h"
#include "platform/system/AppFolders.h"
#include "platform/system/AppInfo.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "platform/services/ServiceHost.h"
#include "support/EngineFixture.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Vireo::ServiceConfig;
using Vireo::ServiceManager;
using Client = Engine::RemoteConfigClient;

namespace
{

// Each value covers one conversion: "GEMS" is a number written as text, "RATE" a fraction, "BIG"
// too large for 32 bits, "FLAGS" an object and "WORD" text that is no number.
const char* kConfig = R"({"VALID_CLIENT_VERSION": "1.2.0", "GEMS": "12", "RATE": 2.5, "BIG": 9000000000,
                          "FLAGS": {"shop": true, "gift": false}, "WORD": "hello"})";

class RemoteConfigTest : public PlumeTest::EngineFixture
{
protected:
    // A skip here leaves SetUp at once and the test body does not run, but TearDown still does, so
    // it has to cope with nothing having been installed. Everything below must be set before
    // StartServices(), because the fetch begins during InitializeConfig().
    void SetUp() override
    {
        EngineFixture::SetUp();
        if (!m_server.SkipReason().empty())
            GTEST_SKIP() << m_server.SkipReason();
        m_previousStore = Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
        Engine::AppFolders::SetPersistentDataPath(m_data.Path());
        Engine::ServiceSettings::SetConfigUrlOverride(m_server.Url("/config.json"));
        Engine::ServiceHost::SetConfigTimeoutForTests(1500);
        m_server.Serve("config.json", kConfig);
    }
    // The engine stops before the overrides are lifted, so services still shutting down keep
    // seeing the test's URL and folder. m_previousStore is null after a skip, and then the store
    // is left alone.
    void TearDown() override
    {
        EngineFixture::TearDown();
        Engine::ServiceSettings::SetConfigUrlOverride(std::nullopt);
        Engine::ServiceHost::SetConfigTimeoutForTests(std::nullopt);
        Engine::AppInfo::SetVersionForTests(std::nullopt);
        Engine::AppFolders::Reset();
        if (m_previousStore)
            Engine::Prefs::SetStore(std::move(m_previousStore));
    }
    // Blocks until the services are up, then publishes isInitialized by hand because no frame is
    // stepped here. The returned pointer shares ownership of the host.
    std::shared_ptr<Engine::ServiceHost> StartServices()
    {
        ServiceManager::InitServices();
        ServiceManager::WaitForStart();
        ServiceManager::isInitialized.Update();
        return ServiceManager::s_serviceInstance();
    }
    /// Initialize, then the fetch's result raised as the frame step would.
    void InitializeConfig()
    {
        auto host = StartServices();
        // A fatal assertion in a helper leaves only the helper, not the calling test.
        ASSERT_TRUE(host);
        ServiceConfig::Initialize(nullptr);
        host->Config().WaitForFetch();
        ServiceConfig::RaiseQueuedCallbacks();
        // This holds after a failed fetch too: initialised means the lookups may answer from kept
        // values or defaults, not that the server replied. The failure tests rely on it.
        ASSERT_TRUE(ServiceConfig::isInitialized.value());
    }
    /// The services stopped (as at a restart), keeping the data folder.
    void Restart()
    {
        // The reset makes the fixture's old time source unusable, so a new one is installed and
        // m_time pointed at it. The raw pointer has to be taken before the move. Callers set the
        // data path again before they start the services.
        Engine::Reset();
        auto source = std::make_unique<Engine::ScriptedTimeSource>(0.125);
        m_time = source.get();
        Engine::GetClock().SetSource(std::move(source));
    }
    // Returns a copy, so it stays valid after a restart. The services must be running, as the
    // instance is dereferenced unchecked.
    Client::FetchInfo LastFetch() { return ServiceManager::s_serviceInstance()->Config().LastFetchInfo(); }

    PlumeTest::ScriptedHttpServer m_server;
    PlumeTest::TempFolder m_data { "plume-remote-config" };
    std::unique_ptr<Engine::PrefsStore> m_previousStore;
};

} // namespace

TEST_F(RemoteConfigTest, TypedLookupsAnswerDefaultsUntilInitialisedThenTheRemoteValues)
{
    // The server already offers "hello", but nothing has been read, so the caller's default
    // answers.
    EXPECT_EQ(ServiceConfig::GetString("WORD", "default"), "default");
    EXPECT_TRUE(ServiceConfig::CheckClientVersion()) << "nothing required before the configuration is read";
    InitializeConfig();
    EXPECT_EQ(LastFetch().status, Client::FetchStatus::Success);
    EXPECT_EQ(ServiceConfig::GetString("WORD", "default"), "hello");
    // Text that holds a whole number converts: "12" gives 12.
    EXPECT_EQ(ServiceConfig::GetInt("GEMS", 0), 12);
    EXPECT_EQ(ServiceConfig::GetLong("BIG", 0), 9000000000);
    // Out-of-range values are clamped, not cut to their low bits: 9000000000 gives 2147483647,
    // where plain truncation would give 410065408.
    EXPECT_EQ(ServiceConfig::GetInt("BIG", 0), INT32_MAX);
    EXPECT_DOUBLE_EQ(ServiceConfig::GetDouble("RATE", 0), 2.5);
    EXPECT_FLOAT_EQ(ServiceConfig::GetFloat("RATE", 0), 2.5f);
    auto flags = ServiceConfig::GetValue<std::map<std::string, bool>>("FLAGS", {});
    EXPECT_EQ(flags, (std::map<std::string, bool> { { "shop", true }, { "gift", false } }));
    // Missing keys and values of the wrong kind give the caller's default, never a throw.
    EXPECT_EQ(ServiceConfig::GetInt("MISSING", 7), 7);
    EXPECT_EQ(ServiceConfig::GetInt("WORD", 7), 7);
    EXPECT_DOUBLE_EQ(ServiceConfig::GetDouble("FLAGS", 1.5), 1.5);
    // The container kind has to match: "FLAGS" is an object, so asking for a vector gives the
    // default list.
    EXPECT_EQ(ServiceConfig::GetValue<std::vector<int>>("FLAGS", { 1 }), std::vector<int> { 1 });
    EXPECT_EQ(ServiceConfig::GetValue<int>("WORD", 3), 3);
}

TEST_F(RemoteConfigTest, AnUnchangedDocumentIsAskedForWithItsTagAndAnswered304)
{
    InitializeConfig();
    // Without this step FetchAsync would return false, as the initial fetch has only just been
    // made.
    m_time->Advance(ServiceConfig::MIN_FETCH_INTERVAL + 1);
    bool finished = false, result = false;
    ASSERT_TRUE(ServiceConfig::FetchAsync([&](bool success) { finished = true, result = success; }));
    ServiceManager::s_serviceInstance()->Config().WaitForFetch();
    EXPECT_FALSE(finished) << "results reach the caller only from the queue, on the main thread";
    ServiceConfig::RaiseQueuedCallbacks();
    // A 304 counts as success for the caller, although no new body arrived.
    EXPECT_TRUE(finished && result);
    auto gets = m_server.Requests("GET", "/config.json");
    ASSERT_EQ(gets.size(), 2u);
    // The first request has no earlier answer to refer to, so it carries no tag. The second one
    // does, and that lets the server reply 304.
    EXPECT_FALSE(gets[0]["headers"].contains("if-none-match"));
    EXPECT_EQ(gets[1]["status"], 304);
    EXPECT_TRUE(LastFetch().notModified);
    EXPECT_EQ(ServiceConfig::GetString("WORD", ""), "hello");
}

TEST_F(RemoteConfigTest, FetchesWithinTheIntervalAreRefusedAndAFetchUnderWayIsPending)
{
    InitializeConfig();
    int calls = 0;
    // The clock has not moved since the initial fetch, so this call falls inside the interval and
    // returns false. Its callback is dropped, not queued.
    EXPECT_FALSE(ServiceConfig::FetchAsync([&](bool) { ++calls; }));
    ServiceConfig::RaiseQueuedCallbacks();
    EXPECT_EQ(calls, 0) << "a refused fetch never calls back";
    EXPECT_EQ(m_server.Requests("GET", "/config.json").size(), 1u);

    // The client asked again while its fetch is held up by the server.
    m_server.SetControl({ { "/config.json", { { "stall", 1.0 }, { "body", kConfig } } } });
    // Goes straight to the client, past the interval check in ServiceConfig, which would refuse
    // the call before the client could report Pending.
    auto& client = ServiceManager::s_serviceInstance()->Config();
    client.FetchAsync(nullptr);
    std::optional<Client::FetchInfo> second;
    // The Pending answer is given inside this call. That is why it can be checked with no wait and
    // no queue step in between.
    client.FetchAsync([&](const Client::FetchInfo& info) { second = info; });
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, Client::FetchStatus::Pending);
    // Waits out the held-up fetch so that it is not still running when the fixture tears down.
    client.WaitForFetch();
}

// A good fetch stores "hello" first. Each case then restarts against one broken answer and expects
// a reported failure with "hello" still answering.
TEST_F(RemoteConfigTest, FailedFetchesKeepTheLastValues)
{
    InitializeConfig();
    // Well-formed JSON with 307200 characters in its value, so its size is the reason for refusing
    // it, not its syntax.
    std::string big = R"({"WORD": ")" + std::string(300 * 1024, 'x') + R"("})";
    struct Case
    {
        const char* what;
        nlohmann::json control;
        Client::FailureReason reason;
    };
    // Only the 429 with a Retry-After header is expected as Throttled; the other cases, the 503
    // among them, end as Error. Bodies that carry a different "WORD" would show up in the lookup
    // if a bad answer were taken over.
    const std::vector<Case> cases {
        { "429 with Retry-After", { { "status", 429 }, { "headers", { { "Retry-After", "120" } } } }, Client::FailureReason::Throttled },
        { "503 without Retry-After", { { "status", 503 } }, Client::FailureReason::Error },
        { "500", { { "status", 500 } }, Client::FailureReason::Error },
        { "404", { { "status", 404 } }, Client::FailureReason::Error },
        { "a torn body", { { "truncate", true }, { "body", R"({"WORD": "torn"})" } }, Client::FailureReason::Error },
        { "not an object", { { "body", R"(["WORD", "list"])" } }, Client::FailureReason::Error },
        { "not JSON", { { "body", "WORD=changed" } }, Client::FailureReason::Error },
        { "an oversized body", { { "body", big } }, Client::FailureReason::Error },
        { "a stalled server", { { "stall", 5.0 }, { "body", R"({"WORD": "late"})" } }, Client::FailureReason::Error },
        { "a redirect to another host", { { "redirect", "http://localhost:1/config.json" } }, Client::FailureReason::Error },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set before the restart, because InitializeConfig() fetches straight away.
        m_server.SetControl({ { "/config.json", c.control } });
        Restart(); // a fresh start (and no throttle left from the case before), same kept values
        Engine::AppFolders::SetPersistentDataPath(m_data.Path());
        InitializeConfig();
        auto info = LastFetch();
        EXPECT_EQ(info.status, Client::FetchStatus::Failure);
        EXPECT_EQ(info.reason, c.reason) << info.error;
        EXPECT_EQ(ServiceConfig::GetString("WORD", ""), "hello") << "the kept values answer";
        if (c.reason == Client::FailureReason::Throttled)
        {
            ASSERT_TRUE(info.throttledEnd);
            // The header asked for 120 seconds. Checking for more than 100 leaves room for the
            // time the test itself takes.
            auto left = *info.throttledEnd - Client::Clock::now();
            EXPECT_GT(left, std::chrono::seconds(100));
            // Until then nothing goes to the server.
            size_t asked = m_server.Requests("GET", "/config.json").size();
            // Past the interval ServiceConfig accepts the call and returns true, but the client's
            // own throttle still holds: the outcome is Throttled and the server's request count
            // stays the same.
            m_time->Advance(ServiceConfig::MIN_FETCH_INTERVAL + 1);
            ASSERT_TRUE(ServiceConfig::FetchAsync(nullptr));
            ServiceManager::s_serviceInstance()->Config().WaitForFetch();
            EXPECT_EQ(LastFetch().reason, Client::FailureReason::Throttled);
            EXPECT_EQ(m_server.Requests("GET", "/config.json").size(), asked);
        }
    }
}

TEST_F(RemoteConfigTest, ARedirectOnTheSameHostIsFollowed)
{
    m_server.Serve("moved.json", R"({"WORD": "moved"})");
    // The old address still has its file with "hello", so reading "moved" proves that the redirect
    // was followed.
    m_server.SetControl({ { "/config.json", { { "redirect", m_server.Url("/moved.json") } } } });
    InitializeConfig();
    EXPECT_EQ(LastFetch().status, Client::FetchStatus::Success) << LastFetch().error;
    EXPECT_EQ(ServiceConfig::GetString("WORD", ""), "moved");
}

TEST_F(RemoteConfigTest, AnOfflineStartAnswersTheKeptValuesAndAFirstStartTheDefaults)
{
    // Stopped before the first fetch, so there is neither a remote value nor a kept one.
    m_server.Stop();
    InitializeConfig();
    EXPECT_EQ(LastFetch().status, Client::FetchStatus::Failure);
    EXPECT_EQ(ServiceConfig::GetString("WORD", "default"), "default") << "nothing fetched yet: defaults";
    std::map<std::string, std::string> defaults { { "WORD", "service default" } };
    // With the server still down, the answer can only come from this map. It ranks above the
    // default passed to the lookup: "service default" wins over "default".
    ServiceConfig::Initialize(&defaults);
    ServiceManager::s_serviceInstance()->Config().WaitForFetch();
    EXPECT_EQ(ServiceConfig::GetString("WORD", "default"), "service default");
}

TEST_F(RemoteConfigTest, KeptValuesSurviveARestartWithoutNetwork)
{
    InitializeConfig();
    Restart();
    Engine::AppFolders::SetPersistentDataPath(m_data.Path());
    // Stopped before the second start, so "hello" and 12 below can only be what the first run
    // stored. They answer once the configuration is initialised, not before.
    m_server.Stop();
    EXPECT_EQ(ServiceConfig::GetString("WORD", "default"), "default") << "not initialised yet";
    InitializeConfig();
    EXPECT_EQ(LastFetch().status, Client::FetchStatus::Failure);
    EXPECT_EQ(ServiceConfig::GetString("WORD", "default"), "hello");
    EXPECT_EQ(ServiceConfig::GetInt("GEMS", 0), 12);
}

TEST_F(RemoteConfigTest, EncryptedValuesAreReadWithTheGameKey)
{
    auto encrypted = Vireo::AesEncryptor::Encrypt(std::string(R"({"gems": 30})"));
    ASSERT_TRUE(encrypted);
    // Both keys hold the same JSON text, one encrypted and one plain. If plain text were accepted,
    // "PLAIN" would give gems 30 and not the empty default.
    nlohmann::json config { { "SECRET", *encrypted }, { "PLAIN", R"({"gems": 30})" } };
    m_server.Serve("config.json", config.dump());
    InitializeConfig();
    auto value = ServiceConfig::GetEncryptedValue<std::map<std::string, int>>("SECRET", {});
    EXPECT_EQ(value, (std::map<std::string, int> { { "gems", 30 } }));
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's argument.
    EXPECT_TRUE((ServiceConfig::GetEncryptedValue<std::map<std::string, int>>("PLAIN", {}).empty())) << "not encrypted: the default";
}

TEST_F(RemoteConfigTest, TheClientVersionCheckLetsTheFirstDifferingPartDecide)
{
    struct Case
    {
        const char* running;
        const char* required;
        bool accepted;
    };
    // Parts compare as numbers from the left: "1.9" fails against "1.10" because 9 is below 10,
    // though as text it would sort higher. A missing part does not refuse, so "1.2" meets "1.2.0".
    // "0.9" against "1.beta" is settled at 0 below 1, before the unreadable part matters.
    for (const Case& c : std::vector<Case> { { "1.2", "1.2.0", true },
                                             { "1.9", "1.10", false },
                                             { "2.0", "1.5", true },
                                             { "1.5", "2.0", false },
                                             { "1.2.3", "1.2.4", false },
                                             { "1.3.0", "1.2.9", true },
                                             { "1.2.0", "1.2", true },
                                             { "1.x", "1.0", true },
                                             { "0.9", "1.beta", false },
                                             { "10", "9.99", true } })
        EXPECT_EQ(ServiceConfig::IsVersionAccepted(c.running, c.required), c.accepted) << c.running << " against " << c.required;

    // Through the configuration: "1.2.0" is required.
    InitializeConfig();
    // Counts the refusals: 1.1.9 is below 1.2.0 at the second part and raises the event once,
    // while 2.0 passes without raising it. No queue step is needed in between.
    int refused = 0;
    Vireo::EventEx::On<> counter([&refused] { ++refused; });
    ServiceConfig::onInvalidClientVersion.Add(counter);
    Engine::AppInfo::SetVersionForTests("1.1.9");
    EXPECT_FALSE(ServiceConfig::CheckClientVersion());
    Engine::AppInfo::SetVersionForTests("2.0");
    EXPECT_TRUE(ServiceConfig::CheckClientVersion());
    EXPECT_EQ(refused, 1);
}

TEST_F(RemoteConfigTest, NoticesAreReadFromTheirKeyInStartOrder)
{
    // The later notice is listed first, so the order checked below comes from sorting. Both
    // accepted forms appear: a date as a bare number or as an object with "value", and a title as
    // plain text or as one text per language.
    nlohmann::json config { { "NOTICES", nlohmann::json::array({
                                             { { "m_dateStart", 638400000000000000 }, { "m_szTitle", "Later" }, { "m_bRepeat", true } },
                                             { { "m_dateStart", { { "value", 638300000000000000 } } },
                                               { "m_szTitle", { { "kor", "공지" }, { "eng", "Notice" } } },
                                               { "m_szBody", "Plain body" },
                                               { "m_dateExpire", 638310000000000000 } },
                                         }) } };
    m_server.Serve("config.json", config.dump());
    InitializeConfig();
    auto notices = ServiceConfig::GetNotices();
    ASSERT_EQ(notices.size(), 2u);
    // The ID equals the start date's number, so index 0 is the notice listed second.
    EXPECT_EQ(notices[0].ID(), 638300000000000000);
    EXPECT_EQ(notices[0].body(), "Plain body");
    // Expiry is at 638310000000000000: the first moment lies after it, the second between start
    // and expiry.
    EXPECT_TRUE(notices[0].IsExpired(Vireo::DateTime(638320000000000000)));
    EXPECT_FALSE(notices[0].IsExpired(Vireo::DateTime(638305000000000000)));
    EXPECT_TRUE(notices[1].isRepeat());
    EXPECT_FALSE(notices[1].IsChecked(Vireo::DateTime(638500000000000000)));
    // The given moment is before this notice's start of 638400000000000000, which is what makes it
    // reserved.
    EXPECT_TRUE(notices[1].IsReserved(Vireo::DateTime(638300000000000000)));
    EXPECT_LT(notices[0].CompareTo(&notices[1]), 0);
    // Null sorts before any notice, so the comparison is positive.
    EXPECT_GT(notices[0].CompareTo(nullptr), 0);
}
