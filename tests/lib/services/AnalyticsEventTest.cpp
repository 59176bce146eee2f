/*
 * Checks how events reach the analytics journal on disk: which names and parameters are accepted,
 * what is stored with them, how funnel steps are logged once, and how the sharing choice decides
 * what goes out. The tests log through the static Analytics and Funnel calls, and most then parse
 * the journal files back as JSON. The prefs store, data folder and version are process-wide, so
 * the fixture replaces them before a test and puts them back once the services have stopped.
 */
#include "lib/services/ServiceManager.h"

#include "platform/system/AppFolders.h"
#include "platform/system/AppInfo.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "platform/services/ServiceHost.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

using Vireo::ServiceManager;
using Analytics = Vireo::ServiceManager::Analytics;
using Funnel = Vireo::ServiceManager::Funnel;

namespace
{

class AnalyticsEventTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        // SetStore hands back the store it replaces, which is kept for TearDown. The new one lives
        // in memory, so nothing kept by an earlier test, such as a funnel step, carries over.
        m_previousStore = Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
        Engine::AppFolders::SetPersistentDataPath(m_data.Path());
        Engine::AppInfo::SetVersionForTests("1.4.2");
    }
    void TearDown() override
    {
        // Has to come first: services still running could otherwise use the folder, version and
        // store that are taken away below.
        EngineFixture::TearDown(); // stops the services
        Engine::AppInfo::SetVersionForTests(std::nullopt);
        Engine::AppFolders::Reset();
        Engine::Prefs::SetStore(std::move(m_previousStore));
    }
    void Start()
    {
        ServiceManager::InitServices();
        // The start runs on after InitServices returns, so its outcome is known only after this
        // wait.
        ServiceManager::WaitForStart();
        ASSERT_TRUE(ServiceManager::s_serviceInstance());
    }
    /// The journal's events in order (whatever the sharing choice).
    std::vector<nlohmann::json> Logged() const
    {
        std::vector<nlohmann::json> events;
        auto folder = Engine::ServiceHost::AnalyticsFolder(m_data.Path());
        // A start that made no folder counts as no events; iterating a missing directory would
        // throw.
        if (!std::filesystem::exists(folder))
            return events;
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".jsonl")
                files.push_back(entry.path());
        // Directory iteration has no fixed order. Sorting restores the order of events as long as
        // file names sort in the order they were written.
        std::sort(files.begin(), files.end());
        for (const auto& file : files)
        {
            std::ifstream in(file);
            std::string line;
            // Each line is a JSON object of its own with the event under "event"; a damaged line
            // throws and so fails the test.
            while (std::getline(in, line))
                events.push_back(nlohmann::json::parse(line)["event"]);
        }
        return events;
    }
    std::vector<std::string> LoggedNames() const
    {
        std::vector<std::string> names;
        for (const auto& event : Logged())
            names.push_back(event.value("name", ""));
        return names;
    }

    PlumeTest::TempFolder m_data { "plume-analytics" };
    std::unique_ptr<Engine::PrefsStore> m_previousStore;
};

} // namespace

TEST_F(AnalyticsEventTest, NothingIsLoggedBeforeTheServicesStartedButTheCallStartsThem)
{
    // This call starts the services but its event is dropped, not queued: the journal is still
    // empty after the start, and later holds "Later" alone.
    Analytics::LogEvent("Early");
    ServiceManager::WaitForStart();
    EXPECT_TRUE(ServiceManager::s_serviceInstance()) << "the first call started the services";
    EXPECT_TRUE(LoggedNames().empty());
    Analytics::LogEvent("Later");
    EXPECT_EQ(LoggedNames(), (std::vector<std::string> { "Later" }));
    EXPECT_TRUE(std::filesystem::is_directory(Engine::ServiceHost::ConfigFolder(m_data.Path()))) << "service folders are made";
}

TEST_F(AnalyticsEventTest, EventsCarryTypedParametersPropertiesSessionAndVersion)
{
    Start();
    Analytics::SetUserProperty("Language", "JAPANESE");
    // 1 << 40 is 1099511627776, too large for 32 bits, so a narrowed integer would show in the
    // check of "Big".
    Analytics::LogEvent("RewardVideo_Rewarded", { { "RewardType", "GEM" }, { "Count", 3 }, { "Big", int64_t(1) << 40 }, { "Ratio", 0.25 } });
    Analytics::LogEvent("One", "Value", 7);
    Analytics::LogEvent("Text", "Value", std::string(150, 'a'));
    auto events = Logged();
    ASSERT_EQ(events.size(), 3u);
    const auto& params = events[0]["params"];
    EXPECT_EQ(params["RewardType"], "GEM");
    // The type is checked apart from the value because the JSON library treats 3 and 3.0 as equal.
    EXPECT_TRUE(params["Count"].is_number_integer());
    EXPECT_EQ(params["Count"], 3);
    EXPECT_EQ(params["Big"].get<int64_t>(), int64_t(1) << 40);
    EXPECT_TRUE(params["Ratio"].is_number_float());
    EXPECT_EQ(events[0]["user"]["Language"], "JAPANESE");
    EXPECT_EQ(events[0]["version"], "1.4.2");
    EXPECT_EQ(events[0]["session"], events[2]["session"]);
    EXPECT_EQ(events[0]["session"].get<std::string>().size(), 16u);
    EXPECT_LT(events[0]["seq"].get<int>(), events[1]["seq"].get<int>());
    EXPECT_EQ(events[0]["time"].get<std::string>().size(), 24u); // 2027-01-02T17:55:00.123Z
    EXPECT_EQ(events[2]["params"]["Value"].get<std::string>().size(), 100u) << "long texts are cut";
}

TEST_F(AnalyticsEventTest, BadNamesAreRefused)
{
    Start();
    // Each name breaks a rule: empty, a leading digit, a space, a dash, and 47 characters of
    // length.
    for (const char* name : { "", "9lives", "has space", "dash-name", "a_name_that_is_far_too_long_to_be_an_event_name" })
        Analytics::LogEvent(name);
    // A bad parameter name costs that parameter alone; the event is still logged with the others.
    Analytics::LogEvent("Good", { { "bad name", 1 }, { "fine", 2 } });
    auto events = Logged();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["params"].dump(), R"({"fine":2})");
}

TEST_F(AnalyticsEventTest, AFailedDependencyCheckIsRetriedOnTheNextUse)
{
    // The data folder's place is a plain file: nothing can be made there.
    std::filesystem::path blocked = m_data / "blocked";
    { std::ofstream(blocked) << "x"; }
    Engine::AppFolders::SetPersistentDataPath(blocked / "data");
    Analytics::LogEvent("A");
    ServiceManager::WaitForStart();
    EXPECT_FALSE(ServiceManager::s_serviceInstance());
    EXPECT_FALSE(ServiceManager::s_bInitializing()) << "a failed start ends, so the next use tries again";
    // Clears the cause of the failure. No InitServices follows, so it is the logging of "B" that
    // starts the services again.
    std::filesystem::remove(blocked);
    Engine::AppFolders::SetPersistentDataPath(m_data.Path());
    Analytics::LogEvent("B");
    ServiceManager::WaitForStart();
    EXPECT_TRUE(ServiceManager::s_serviceInstance());
}

TEST_F(AnalyticsEventTest, FunnelLogsEveryStepUpToTheNewOneOncePerInstallation)
{
    Start();
    enum class Step { One = 1, Two, Three, Four };
    Funnel::AddSteps<Step>({ { Step::One, "Step1" }, { Step::Two, "Step2" }, { Step::Three, "Step3" }, { Step::Four, "Step4" } });
    // Step 2 is already registered under this name, so the list stays at four.
    Funnel::AddStep(2, "Step2");
    EXPECT_EQ(Funnel::s_stepInfos.size(), 4u) << "an equal step is not added twice";

    struct Case
    {
        int step;
        // The names this one call adds to the journal, not the journal's whole content.
        std::vector<std::string> logged;
        int stored;
    };
    // The cases build on each other through the stored step, so their order counts. From nothing,
    // 3 logs steps 1 to 3 and stores 3; 2 and 3 are not above that and log nothing; 4 logs Step4
    // alone.
    for (const Case& c : std::vector<Case> { { 3, { "Step1", "Step2", "Step3" }, 3 }, { 2, {}, 3 }, { 3, {}, 3 }, { 4, { "Step4" }, 4 } })
    {
        // The journal only grows here, so the count before the call marks where this call's events
        // begin.
        size_t before = Logged().size();
        Funnel::LogStep(c.step);
        auto names = LoggedNames();
        EXPECT_EQ(std::vector<std::string>(names.begin() + long(before), names.end()), c.logged) << "LogStep(" << c.step << ")";
        EXPECT_EQ(Funnel::currentStep(), c.stored);
    }
}

TEST_F(AnalyticsEventTest, SharingIsOffUntilThePlayerAllowsIt)
{
    Start();
    EXPECT_FALSE(Analytics::IsSharingAllowed());
    int raised = 0;
    Vireo::EventEx::On<bool> counter([&raised](bool) { ++raised; });
    Analytics::onSharingChanged.Add(counter);
    Analytics::SetSharingAllowed(true);
    // Setting the value it already has must not raise the event: `raised` is 1 after both calls.
    Analytics::SetSharingAllowed(true);
    EXPECT_TRUE(Analytics::IsSharingAllowed());
    EXPECT_EQ(raised, 1);
    Analytics::LogEvent("Shared");
    Analytics::SetSharingAllowed(false);
    Analytics::LogEvent("Private");
    auto journal = ServiceManager::s_serviceInstance();
    // Sharing is off again by now, yet "Shared" is still in the batch: what counts is the choice
    // at the time of logging, not at the time of sending.
    auto batch = journal->Journal().NextBatch(10, 1 << 20);
    ASSERT_TRUE(batch);
    ASSERT_EQ(batch->events.size(), 1u) << "what was logged while sharing was off never goes out";
    EXPECT_EQ(batch->events[0]["name"], "Shared");
}
