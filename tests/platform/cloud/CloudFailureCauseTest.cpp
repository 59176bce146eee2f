// A failed transfer says why: the cause the player is told during its completion event, and a
// warning in plume.log whatever the build (a release build writes nothing else there).
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/folder/FolderTransport.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "platform/cloud/webdav/WebDavTransport.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/file/FileIO.h"
#include "support/CloudServers.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

using namespace Engine;
namespace fs = std::filesystem;
using PlumeTest::DavServer;
using PlumeTest::TempFolder;

class CloudFailureCauseTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(Log::OpenFile((m_data.Path() / "plume.log").string())); }
    void TearDown() override
    {
        Log::CloseFile();
        Engine::Reset();
    }

    std::unique_ptr<SyncCloudSave> Service(std::unique_ptr<CloudTransport> transport)
    {
        SyncCloudSaveConfig config;
        config.account = "solo";
        config.transport = std::move(transport);
        config.stateFolder = m_data.Path() / "cloud" / "solo";
        auto service = std::make_unique<SyncCloudSave>(std::move(config));
        service->Initialize(true, true, false);
        return service;
    }
    static std::unique_ptr<CloudTransport> Dav(const DavServer& server, std::string user = {}, std::string password = {})
    {
        return std::make_unique<WebDavTransport>(WebDavSettings { server.Url(), std::move(user), std::move(password), 5, 10 }, "solo");
    }
    /// A load, then an upload: the cause each completion event reports.
    static std::vector<CloudFailure> Transfer(SyncCloudSave& service)
    {
        std::vector<CloudFailure> causes;
        service.AddLoadComplete([&](bool ok) { causes.push_back(ok ? CloudFailure::None : service.LastFailure()); });
        service.AddSaveComplete([&](bool ok) { causes.push_back(ok ? CloudFailure::None : service.LastFailure()); });
        service.Download();
        service.WaitIdle();
        service.DeliverCompletions();
        service.Upload();
        service.WaitIdle();
        service.DeliverCompletions();
        return causes;
    }
    std::string LogText() const
    {
        std::string text;
        FileIO::ReadText(m_data.Path() / "plume.log", text);
        return text;
    }

    TempFolder m_data { "plume-cloud-cause" };
};

TEST_F(CloudFailureCauseTest, EachFailureNamesItsCauseAndLeavesAWarningInTheLog)
{
    DavServer guarded(DavServer::Kind::Apache, "alice", "the-right-one");
    DavServer open(DavServer::Kind::Apache);
    if (!guarded.SkipReason().empty())
        GTEST_SKIP() << guarded.SkipReason();
    ASSERT_TRUE(guarded.Start()) << guarded.LogText();
    ASSERT_TRUE(open.Start()) << open.LogText();

    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<CloudTransport>()> transport;
        CloudFailure cause;
    };
    TempFolder gone;
    const fs::path missing = gone.Path() / "not-mounted";
    const Case cases[] = {
        { "a wrong password", [&] { return Dav(guarded, "alice", "a-wrong-one"); }, CloudFailure::WrongPassword },
        { "a server that refuses", [&] {
             std::ofstream(open.Root() / "plume") << "a file where the account's folder goes";
             return Dav(open);
         }, CloudFailure::Refused },
        { "a server that is not there", [&] {
             int port = PlumeTest::FreeLoopbackPort();
             return std::make_unique<WebDavTransport>(WebDavSettings { "http://127.0.0.1:" + std::to_string(port) + "/", "", "", 5, 10 },
                                                      "solo");
         }, CloudFailure::Unreachable },
        { "a synced folder that is not mounted", [&] { return std::make_unique<FolderTransport>(missing, "solo"); },
          CloudFailure::Unreachable },
    };
    for (const Case& c : cases)
    {
        auto service = Service(c.transport());
        EXPECT_EQ((std::vector<CloudFailure> { c.cause, c.cause }), Transfer(*service)) << c.name;
        service.reset();
        std::string log = LogText();
        EXPECT_NE(std::string::npos, log.find("CloudSave: the load from")) << c.name << "\n" << log;
        EXPECT_NE(std::string::npos, log.find("CloudSave: the upload to")) << c.name << "\n" << log;
        EXPECT_EQ(std::string::npos, log.find("a-wrong-one")) << "the password is never logged";
        std::ofstream(m_data.Path() / "plume.log", std::ios::trunc);
    }
}

TEST_F(CloudFailureCauseTest, SettingsThatCannotSignInAreAWarningAndAreSignedOut)
{
    CloudSettings settings;
    settings.account = "../x";
    auto service = CreateCloudSave(settings, m_data.Path());
    service->Initialize(true, true, true);
    EXPECT_FALSE(service->IsSignedIn());
    std::vector<CloudFailure> causes;
    service->AddLoadComplete([&](bool) { causes.push_back(service->LastFailure()); });
    service->Download();
    dynamic_cast<SyncCloudSave&>(*service).DeliverCompletions();
    EXPECT_EQ((std::vector<CloudFailure> { CloudFailure::SignedOut }), causes);
    EXPECT_NE(std::string::npos, LogText().find("signed out")) << LogText();
}

} // namespace
