/*
 * Drives the settings panel and the update popup through their widgets and checks the effect on
 * the sound channels, stored preferences, usage sharing, language and quitting. The fixture points
 * the engine at a temporary data folder and takes its overrides back afterwards. Panel tests wire
 * the toggles and the label before the component starts, then change either the widget or the
 * state behind it and look at the other. The popup's version test writes a configuration file
 * first and steps the service start by hand, because the popup decides once the configuration has
 * been read.
 */
#include "game/screens/UISettings.h"

#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"
#include "lib/sound/SoundObject.h"
#include "platform/system/AppFolders.h"
#include "platform/system/AppInfo.h"
#include "platform/file/FileIO.h"
#include "platform/services/ServiceHost.h"
#include "support/LocalisationFixture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using Plume::UIPopupClientUpdate;
using Plume::UISettings;
using Vireo::ServiceConfig;
using Vireo::ServiceManager;
using Vireo::SoundObject;
using Vireo::StringLocalizer;

namespace
{

class SettingsPanelTest : public PlumeTest::LocalisationFixture
{
protected:
    void SetUp() override
    {
        LocalisationFixture::SetUp();
        Engine::AppFolders::SetPersistentDataPath(m_data.Path());
        Engine::ServiceSettings::SetConfigUrlOverride("");
    }
    // The base fixture is torn down while the temporary data folder is still in force. The
    // overrides are static, so one left set would reach the tests that run later in the process.
    void TearDown() override
    {
        LocalisationFixture::TearDown();
        Engine::ServiceSettings::SetConfigUrlOverride(std::nullopt);
        Engine::AppInfo::SetVersionForTests(std::nullopt);
        Engine::AppFolders::Reset();
    }

    Engine::Toggle* MakeToggle(const std::string& name, Engine::SceneObject* parent)
    {
        return Engine::SceneObject::Create(name, parent)->AddComponent<Engine::Toggle>();
    }
    UISettings* MakePanel()
    {
        auto* root = Engine::SceneObject::Create("Settings");
        root->SetActive(false);
        auto* panel = Engine::SceneObject::Create("Panel", root);
        panel->SetActive(false);
        auto* settings = root->AddComponent<UISettings>();
        settings->m_toggleSoundBgm = MakeToggle("Music", panel);
        settings->m_toggleSoundEffect = MakeToggle("Sound", panel);
        settings->m_toggleShareUsage = MakeToggle("Share", panel);
        settings->m_txtSelectedLanguage = Engine::SceneObject::Create("Language", panel)->AddComponent<Engine::UIText>();
        settings->m_objPanel = panel;
        root->SetActive(true);
        StepFrames(1);
        return settings;
    }

    PlumeTest::TempFolder m_data { "plume-settings" };
};

} // namespace

TEST_F(SettingsPanelTest, TogglesFollowTheChannelsAndSwitchThemWithoutEchoes)
{
    SoundObject::SetOn(SoundObject::SOUNDS, false); // stored before the panel starts
    UISettings* settings = MakePanel();
    EXPECT_TRUE(settings->m_toggleSoundBgm->IsOn());
    EXPECT_FALSE(settings->m_toggleSoundEffect->IsOn());
    EXPECT_FALSE(settings->m_toggleShareUsage->IsOn()) << "usage data is shared only when allowed";

    int musicEvents = 0;
    // Counts the events of the music channel, so a toggle and a channel that kept answering each
    // other would show as extra counts.
    Vireo::EventEx::On<bool> counter([&musicEvents](bool) { ++musicEvents; });
    SoundObject::AddObserver(SoundObject::MUSIC, counter);
    // Switched off elsewhere: the toggle follows, its listener sets the channel once more, no further event.
    SoundObject::SetOn(SoundObject::MUSIC, false);
    EXPECT_FALSE(settings->m_toggleSoundBgm->IsOn());
    EXPECT_EQ(musicEvents, 1);
    // The player's switch reaches the channel and its stored key.
    settings->m_toggleSoundBgm->SetIsOn(true);
    EXPECT_TRUE(SoundObject::IsOn(SoundObject::MUSIC));
    // The default of -1 tells a key that was not written from a stored 0.
    EXPECT_EQ(Engine::Prefs::Store().GetInt("MUSIC", -1), 1);
    EXPECT_EQ(musicEvents, 2);
    settings->m_toggleSoundEffect->SetIsOn(true);
    EXPECT_TRUE(SoundObject::IsOn(SoundObject::SOUNDS));
    settings->m_toggleShareUsage->SetIsOn(true);
    EXPECT_TRUE(ServiceManager::Analytics::IsSharingAllowed());
    // The counter refers to a local variable, so it has to leave the channel before the test ends.
    SoundObject::DelObserver(SoundObject::MUSIC, counter);

    // Destroyed: the panel no longer follows anything.
    auto* toggle = settings->m_toggleSoundBgm.Get();
    // Destroying the component leaves the toggle alive on its own child object. Its pointer is
    // fetched first because it is reached through the component.
    Engine::Destroy(settings);
    SoundObject::SetOn(SoundObject::MUSIC, false);
    EXPECT_TRUE(toggle->IsOn());
}

TEST_F(SettingsPanelTest, ShowsTheCurrentLanguagesNameAndFollowsAChange)
{
    MakeLocalizer(Table());
    UISettings* settings = MakePanel();
    EXPECT_EQ(settings->m_txtSelectedLanguage->GetText(), "ENGLISH");
    // The panel is still closed here: the label follows the language without being opened.
    StringLocalizer::currentLanguage(StringLocalizer::JAPANESE);
    EXPECT_EQ(settings->m_txtSelectedLanguage->GetText(), "日本語");
    EXPECT_FALSE(settings->IsOpen());
    settings->Open();
    EXPECT_TRUE(settings->IsOpen());
    settings->Close();
    EXPECT_FALSE(settings->IsOpen());
}

TEST_F(SettingsPanelTest, TheUpdatePopupOpensOnlyForARefusedVersionOnceTheConfigurationIsRead)
{
    // A configuration kept from an earlier run requires 2.0; this start is offline.
    ASSERT_TRUE(Engine::FileIO::WriteAtomic(Engine::ServiceHost::ConfigFolder(m_data.Path()) / "config.json",
                                            std::string(R"({"values": {"VALID_CLIENT_VERSION": "2.0"}})")));
    struct Case
    {
        const char* running;
        bool open;
    };
    // Versions have to compare number by number: as text "10.0" would sort before "2.0" and be
    // refused. The required version itself is accepted.
    for (const Case& c : std::vector<Case> { { "1.9.9", true }, { "2.0", false }, { "10.0", false } })
    {
        SCOPED_TRACE(c.running);
        Engine::Reset();
        Engine::AppFolders::SetPersistentDataPath(m_data.Path());
        Engine::AppInfo::SetVersionForTests(c.running);
        auto* object = Engine::SceneObject::Create("Update");
        auto* root = Engine::SceneObject::Create("Root", object);
        auto* popup = object->AddComponent<UIPopupClientUpdate>();
        popup->m_objRoot = root;
        StepFrames(1);
        EXPECT_FALSE(popup->IsOpen()) << "closed until the configuration is read";

        // The start and the fetch are waited for, so the outcome does not hang on timing; the
        // popup is checked after the queued callbacks have been raised.
        ServiceManager::InitServices();
        ServiceManager::WaitForStart();
        ServiceManager::isInitialized.Update();
        ServiceConfig::Initialize(nullptr);
        ServiceManager::s_serviceInstance()->Config().WaitForFetch();
        ServiceConfig::RaiseQueuedCallbacks();
        EXPECT_EQ(popup->IsOpen(), c.open);
    }
}

TEST_F(SettingsPanelTest, UpdateOpensTheStorePageAndExitQuitsWithTheStateWritten)
{
    std::string opened;
    // Records the address instead of opening it. The lambda holds a reference to a local variable,
    // so it is removed before the test ends.
    Engine::AppInfo::SetUrlOpener([&opened](const std::string& url) {
        opened = url;
        return true;
    });
    auto* object = Engine::SceneObject::Create("Update");
    auto* popup = object->AddComponent<UIPopupClientUpdate>();
    StepFrames(1);
    popup->OnClickUpdate();
    EXPECT_EQ(opened, UIPopupClientUpdate::MARKET_URL());
    // With position 0, rfind can match only at the start of the text, so this is a prefix check.
    EXPECT_EQ(opened.rfind("https://", 0), 0u);
    Engine::AppInfo::SetUrlOpener(nullptr);

    // A changed value makes the store dirty, so a clean store after the exit click shows that the
    // click wrote it.
    Engine::Prefs::Store().SetInt("PROBE", 1);
    ASSERT_TRUE(Engine::Prefs::Store().IsDirty());
    popup->OnClickExit();
    EXPECT_TRUE(Engine::IsQuitRequested());
    EXPECT_FALSE(Engine::Prefs::Store().IsDirty()) << "written before quitting";
}
