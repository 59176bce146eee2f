// Every popup of the home scene sounds as it opens and as it closes, through the "popup" sound
// object on the effects channel.
#include "lib/sound/SoundObject.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Widgets.h"

#include "support/DemoAppFixture.h"

#include <gtest/gtest.h>

namespace
{

class PopupSoundsTest : public PlumeTest::DemoAppFixture
{
protected:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            m_app->Frame();
    }
    void Click(const std::string& path)
    {
        Engine::SceneObject* object = Engine::FindObject(path);
        ASSERT_TRUE(object) << path;
        object->GetComponent<Engine::Button>()->m_onClick.Raise();
        Frames(2);
    }
    /// The popup sounds started since the last call (the ones still sounding are stopped first).
    int Sounded()
    {
        int count = m_popup->GetSoundingCount();
        m_popup->SetEnabled(false);
        m_popup->SetEnabled(true);
        return count;
    }

    Engine::AudioSource* m_popup { nullptr };
};

} // namespace

TEST_F(PopupSoundsTest, EachPopupSoundsAsItOpensAndAsItCloses)
{
    ASSERT_TRUE(StartDemo("", 720, 1280, "home"));
    Frames(150); // the title fades, the consent card and the first notice show
    AnswerConsent();
    for (int i = 0; i < 3; ++i)
        Click("Global/GlobalPopups/Disposable/Popup/Panel/Ok");
    ASSERT_TRUE(Vireo::SoundObject::IsOn(Vireo::SoundObject::SOUNDS));
    Engine::SceneObject* sounds = Engine::FindObject("Sounds/popup");
    ASSERT_TRUE(sounds);
    m_popup = sounds->GetComponent<Engine::AudioSource>();
    ASSERT_TRUE(m_popup);

    // The settings, opened and closed as a player does.
    (void)Sounded();
    Click("UI/SafeArea/Home/Panel/Dock/Settings");
    EXPECT_EQ(Sounded(), 1) << "the settings opened silently";
    Click("UI/SafeArea/Settings/Panel/Card/Close");
    EXPECT_EQ(Sounded(), 1) << "the settings closed silently";

    // The popups over the home screen, shown and hidden.
    for (const char* path : { "Gift/Box", "Gift/Result0", "Gift/Result4", "Photo/Preview", "Look/SafeArea/Panel", "Update/Root" })
    {
        SCOPED_TRACE(path);
        Engine::SceneObject* popup = Engine::FindObject(path);
        ASSERT_TRUE(popup);
        ASSERT_FALSE(popup->IsActiveSelf());
        ASSERT_TRUE(popup->GetParent() && popup->GetParent()->IsActiveInHierarchy());
        (void)Sounded();
        popup->SetActive(true);
        EXPECT_EQ(Sounded(), 1) << "opened silently";
        popup->SetActive(false);
        EXPECT_EQ(Sounded(), 1) << "closed silently";
    }
}
