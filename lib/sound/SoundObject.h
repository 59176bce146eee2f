#pragma once
// Sound objects and channels: each sound object owns the audio player on its scene object and
// belongs to a channel (music or effects) that the player switches on and off; the switch is
// kept in the preference store. The sound widgets play a one-shot through a named sound object
// when an object shows or hides, a button is clicked or a toggle goes on.
#include "lib/core/EventEx.h"
#include "lib/lifetime/RegisteredComponent.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Widgets.h"

#include <array>
#include <memory>
#include <string>

namespace Vireo
{

class SoundObject : public RegisteredComponent
{
public:
    enum TYPE : int
    {
        NONE = 0,
        MUSIC = 1,
        SOUNDS = 2,
    };

    /// One channel: its preference key, its switch event and its state.
    class Setting
    {
    public:
        explicit Setting(std::string name) : typeName(std::move(name)) {}
        std::string typeName;
        EventEx::Type<bool> onToggle;
        bool isOn() const;
        /// Stores 1 or 0 under `typeName` and raises `onToggle`, when the state changes.
        void isOn(bool value);
    };

    static void Describe(Engine::TypeBuilder<SoundObject>& type);

    Engine::Weak<Engine::AudioSource> m_audioSource;
    std::string m_szName;
    TYPE m_eType { SOUNDS };
    Setting* m_setting { nullptr };

    std::string BehaviourKey() const override { return m_szName; }

    static std::array<Setting, 3>& s_settings();
    static Setting* Get(int eType);
    static void SetOn(int eType, bool bOn);
    static bool IsOn(int eType);
    static void AddObserver(int eType, const EventEx::On<bool>& onToggleSound);
    static void DelObserver(int eType, const EventEx::On<bool>& onToggleSound);

    std::shared_ptr<Engine::AudioClip> clip() const;
    bool isPlaying() const;
    float volume() const;
    void volume(float value);
    float pitch() const;
    void pitch(float value);
    bool active() const;
    void active(bool value);
    void Play();
    void PlayOnce(const std::shared_ptr<Engine::AudioClip>& audioClip);
    void PlayOnce(const std::shared_ptr<Engine::AudioClip>& audioClip, float fVolume);
    void PlayLoop(const std::shared_ptr<Engine::AudioClip>& audioClip);
    void PlayLoop(const std::shared_ptr<Engine::AudioClip>& audioClip, float fVolume);
    void Stop();
    void Pause();
    void UnPause();

protected:
    void CreationStep() override;
    void DestructionStep() override;

private:
    void OnToggleSound(bool bOn);
    EventEx::On<bool> m_toggleHandler;
};

/// Shared part of the sound widgets: the sound object found by name, looked up on first use
/// and again on every use until it exists.
class UISoundBase : public Engine::Component
{
public:
    std::string m_szSoundObjectName;
    Engine::Weak<SoundObject> m_soundObject;

    void PlaySound(const std::shared_ptr<Engine::AudioClip>& argAudioClip);
};

class UISoundActive : public UISoundBase
{
public:
    static void Describe(Engine::TypeBuilder<UISoundActive>& type);

    std::shared_ptr<Engine::AudioClip> m_audioOnActive;
    std::shared_ptr<Engine::AudioClip> m_audioOnInactive;
    bool m_bPlayOnStart { false };
    bool m_bInitialized { false };

protected:
    void EnableStep() override;
    void StartStep() override { m_bInitialized = true; }
    void DisableStep() override;
};

class UISoundButton : public UISoundBase
{
public:
    static void Describe(Engine::TypeBuilder<UISoundButton>& type);

    std::shared_ptr<Engine::AudioClip> m_audioOnClick;
    void OnClick() { PlaySound(m_audioOnClick); }

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    Engine::Weak<Engine::Button> m_button;
    Engine::EventList::ListenerId m_listener { 0 };
};

class UISoundToggle : public UISoundBase
{
public:
    static void Describe(Engine::TypeBuilder<UISoundToggle>& type);

    std::shared_ptr<Engine::AudioClip> m_audioOnClick;
    void OnClick() { PlaySound(m_audioOnClick); }

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    Engine::Weak<Engine::Toggle> m_toggle;
    Engine::Toggle::ListenerId m_listener { 0 };
};

} // namespace Vireo
