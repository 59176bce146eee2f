/*
 * Checks that a sound channel switches all players of its type together, stores the switch in the
 * preferences and tells observers only when the state really changes. MakeSound builds a player on
 * a scene object, and static calls on SoundObject then switch its channel. The channel state is
 * not held by one player, so a player made later starts in the current state. The last test clicks
 * a button whose widget looks up its player by name.
 */
#include "lib/sound/SoundObject.h"

#include "support/LocalisationFixture.h"

#include <gtest/gtest.h>

using Vireo::SoundObject;

namespace
{

class SoundObjectTest : public PlumeTest::LocalisationFixture
{
protected:
    SoundObject* MakeSound(const std::string& name, SoundObject::TYPE type)
    {
        auto* object = Engine::SceneObject::Create(name);
        // Keeps the object inactive until the name and type are set, so it never becomes active
        // with a half-filled SoundObject.
        object->SetActive(false);
        object->AddComponent<Engine::AudioSource>();
        auto* sound = object->AddComponent<SoundObject>();
        sound->m_szName = name;
        sound->m_eType = type;
        object->SetActive(true);
        return sound;
    }
};

} // namespace

TEST_F(SoundObjectTest, ChannelsStartOnAndSwitchOncePerChange)
{
    SoundObject* music = MakeSound("BGM", SoundObject::MUSIC);
    SoundObject* effects = MakeSound("SFX", SoundObject::SOUNDS);
    EXPECT_TRUE(SoundObject::IsOn(SoundObject::MUSIC));
    EXPECT_TRUE(music->active());
    EXPECT_TRUE(effects->active());

    int raised = 0;
    Vireo::EventEx::On<bool> counter([&raised](bool) { ++raised; });
    SoundObject::AddObserver(SoundObject::MUSIC, counter);
    SoundObject::AddObserver(SoundObject::MUSIC, counter); // once only
    SoundObject::SetOn(SoundObject::MUSIC, false);
    SoundObject::SetOn(SoundObject::MUSIC, false);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(music->active()) << "a switched-off channel silences its players";
    EXPECT_TRUE(effects->active());
    // The switch is stored as 0 under the type's name; the default of -1 would reveal a missing
    // entry.
    EXPECT_EQ(Engine::Prefs::Store().GetInt("MUSIC", -1), 0);
    SoundObject::DelObserver(SoundObject::MUSIC, counter);

    // Out of range: nothing, and off.
    SoundObject::SetOn(3, true);
    EXPECT_FALSE(SoundObject::IsOn(-1));
    EXPECT_EQ(SoundObject::Get(3), nullptr);
    // A sound object of type NONE follows the key "NONE", which no screen switches.
    EXPECT_EQ(SoundObject::Get(SoundObject::NONE)->typeName, "NONE");
    // A new object of a switched-off channel starts silent.
    EXPECT_FALSE(MakeSound("BGM2", SoundObject::MUSIC)->active());
    SoundObject::SetOn(SoundObject::MUSIC, true);
    EXPECT_TRUE(music->active());
}

TEST_F(SoundObjectTest, ASoundButtonFindsItsSoundObjectOnceItExists)
{
    auto* object = Engine::SceneObject::Create("Button");
    auto* button = object->AddComponent<Engine::Button>();
    auto* widget = object->AddComponent<Vireo::UISoundButton>();
    widget->m_szSoundObjectName = "SFX";
    widget->m_audioOnClick = std::make_shared<Engine::AudioClip>(nullptr);
    StepFrames(1);
    button->m_onClick.Raise();
    // A click that finds no sound object leaves the reference empty, and the next click looks the
    // name up again.
    EXPECT_FALSE(widget->m_soundObject) << "no sound object yet";
    SoundObject* sound = MakeSound("SFX", SoundObject::SOUNDS);
    button->m_onClick.Raise();
    EXPECT_EQ(widget->m_soundObject.Get(), sound);
}
