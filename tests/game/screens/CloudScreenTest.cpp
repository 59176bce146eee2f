// The cloud save screen against a real WebDAV server (Apache with mod_dav on 127.0.0.1): signed
// out it refuses, signed in an upload shows the busy indicator until the result, and a second
// device's load brings the first device's character onto its main view.
#include "game/screens/UISave.h"
#include "game/state/UserManager.h"
#include "lib/ui/UIPopup.h"
#include "platform/system/AppFolders.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/cloud/sync/SyncCloudSave.h"
#include "platform/cloud/webdav/WebDavTransport.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "support/CatalogueBuilder.h"
#include "support/CloudServers.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using namespace Plume;
using namespace PlumeTest;

namespace
{

using GT = PartModelData::GET_TYPE;

CharacterPartsPtr Catalogue()
{
    return CatalogueBuilder()
        .Part("top", "tee")
        .Part("hat")
        .Model(101, "tee", "top", GT::BEGINNING)
        .Model(102, "blouse", "top", GT::BEGINNING)
        .Model(201, "cap", "hat", GT::BEGINNING)
        .Skin("light", Engine::Color::White())
        .Build();
}

class CloudScreenTest : public ScreenFixture
{
protected:
    UICloudSave* cloud {};
    Engine::SceneObject* busy {};

    /// Starts the screens as one device: its own store and data folder, `service` installed.
    void StartDevice(std::unique_ptr<Engine::CloudSave> service, const std::filesystem::path& data)
    {
        Engine::Shutdown();
        UserManager::ResetClassState();
        popups.clear();
        Engine::AppFolders::SetPersistentDataPath(data);
        m_stores.push_back(Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>()));
        Engine::CloudSave::SetService(std::move(service));
        StartScreens(Catalogue(), 0, 0, [&](Engine::SceneObject* root) {
            cloud = Node("Cloud", root)->AddComponent<UICloudSave>();
            busy = Node("Busy", root, false);
            cloud->m_objLoading = busy;
        });
        // As the main character view does: slot 0 again whenever a load completes.
        UserManager::onCloudLoadComplete += [] { UserManager::RequestLoadCharacter(0); };
        Finish();
    }
    std::unique_ptr<Engine::CloudSave> SignedIn(const DavServer& server, const std::filesystem::path& data)
    {
        Engine::SyncCloudSaveConfig config;
        config.account = "player";
        config.transport = std::make_unique<Engine::WebDavTransport>(Engine::WebDavSettings { server.Url(), "", "" }, "player");
        config.stateFolder = data / "cloud" / "player";
        return std::make_unique<Engine::SyncCloudSave>(std::move(config));
    }
    /// Frames until the service has nothing in flight, as the game's loop would run them.
    void Finish()
    {
        auto* sync = dynamic_cast<Engine::SyncCloudSave*>(&Engine::CloudSave::Get());
        while (sync && sync->IsBusy())
        {
            sync->WaitIdle();
            StepFrames(1);
        }
    }
    void TearDown() override
    {
        Engine::Shutdown();
        Finish();
        ScreenFixture::TearDown();
    }

    TempFolder m_dataA { "plume-cloud-screen-a" }, m_dataB { "plume-cloud-screen-b" };
    std::vector<std::unique_ptr<Engine::PrefsStore>> m_stores;
};

TEST_F(CloudScreenTest, SignedOutItShowsTheLoginFailureAndSignedInTheCharacterTravels)
{
    DavServer server(DavServer::Kind::Apache);
    if (!server.SkipReason().empty())
        GTEST_SKIP() << server.SkipReason();
    ASSERT_TRUE(server.Start()) << server.LogText();

    // Signed out: no account set.
    StartDevice(Engine::CreateCloudSave(Engine::CloudSettings {}, m_dataA.Path()), m_dataA.Path());
    cloud->OnClickSave();
    cloud->OnClickLoad();
    Finish();
    EXPECT_FALSE(busy->IsActiveSelf());
    EXPECT_FALSE(Vireo::GlobalTopUI::isWaiting());
    EXPECT_EQ((std::vector<std::string> { "FAILED_TO_LOGIN_CLOUD", "FAILED_TO_LOGIN_CLOUD" }), PopupMessages());

    // Device A, signed in: dresses the working character and uploads.
    StartDevice(SignedIn(server, m_dataA.Path()), m_dataA.Path());
    ASSERT_TRUE(Engine::CloudSave::Get().IsSignedIn());
    UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(102), nullptr);
    UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(201), nullptr);
    std::vector<std::string> dressed = MainView()->ShownGuids();
    popups.clear();
    cloud->OnClickSave();
    EXPECT_TRUE(busy->IsActiveSelf()) << "busy while the upload runs";
    EXPECT_TRUE(Vireo::GlobalTopUI::isWaiting()) << "the top layer's indicator shows too";
    EXPECT_TRUE(popups.empty());
    Finish();
    EXPECT_FALSE(busy->IsActiveSelf());
    EXPECT_FALSE(Vireo::GlobalTopUI::isWaiting());
    EXPECT_EQ((std::vector<std::string> { "SUCCESS_TO_SAVE_CLOUD" }), PopupMessages());

    // Device B: its own data; a load from the screen brings A's character onto its main view.
    StartDevice(SignedIn(server, m_dataB.Path()), m_dataB.Path());
    popups.clear();
    cloud->OnClickLoad();
    EXPECT_TRUE(busy->IsActiveSelf());
    EXPECT_TRUE(Vireo::GlobalTopUI::isWaiting());
    Finish();
    EXPECT_FALSE(busy->IsActiveSelf());
    EXPECT_FALSE(Vireo::GlobalTopUI::isWaiting());
    EXPECT_EQ((std::vector<std::string> { "SUCCESS_TO_LOAD_CLOUD" }), PopupMessages());
    EXPECT_EQ(dressed, MainView()->ShownGuids());

    // The server gone: the failure notice, and B keeps what it has.
    server.Stop();
    popups.clear();
    cloud->OnClickLoad();
    Finish();
    EXPECT_FALSE(busy->IsActiveSelf());
    EXPECT_EQ((std::vector<std::string> { "CLOUD_UNREACHABLE" }), PopupMessages());
    EXPECT_EQ(dressed, MainView()->ShownGuids());
}

} // namespace
