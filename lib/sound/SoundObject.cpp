/*
 * Plays sound through the audio source beside each sound object and switches those sources on or
 * off by channel. A channel's state lives in the preference store; changing it saves the value and
 * raises an event, which every sound object subscribed in CreationStep answers by enabling or
 * disabling its source. The widgets at the end find a sound object by name and send it one-shots
 * on show, hide, click or toggle. Sources, buttons and toggles are held weakly, so each use checks
 * that they still exist.
 */
#include "lib/sound/SoundObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/Widgets.h"

namespace Vireo
{

namespace
{

// The bool exists only so that its initialiser registers the hook at program start. The channels
// are static and outlive any scene, so their listeners have to be dropped by hand on a reset.
const bool s_SoundObjectResetRegistered = [] {
    Engine::AddResetHook([] {
        for (auto& setting : SoundObject::s_settings())
            setting.onToggle.DeleteAll();
    });
    return true;
}();

} // namespace

// Built on the first call, and the elements never move, so the pointers that Get() hands out stay
// valid while the program runs.
std::array<SoundObject::Setting, 3>& SoundObject::s_settings()
{
    // One per TYPE member in declaration order; the member names are the preference keys.
    static std::array<Setting, 3> s_array { Setting("NONE"), Setting("MUSIC"), Setting("SOUNDS") };
    return s_array;
}

// Read from the store each time, with no copy kept here. The default of 1 means that a channel the
// player never touched is on.
bool SoundObject::Setting::isOn() const { return Engine::Prefs::Store().GetInt(typeName, 1) > 0; }

void SoundObject::Setting::isOn(bool value)
{
    // Setting the same state again neither writes the file nor raises the event.
    if (value == isOn())
        return;
    Engine::Prefs::Store().SetInt(typeName, value ? 1 : 0);
    // The player's switch is on disk by the end of its frame.
    Engine::Prefs::Store().Save();
    // Raised after the store is updated, so a listener that asks isOn() sees the new state.
    onToggle.Call(value);
}

SoundObject::Setting* SoundObject::Get(int eType)
{
    // The type arrives as a plain int, so it is checked before indexing. The static calls below
    // all go through here: an unknown type is ignored, and IsOn() answers false for it.
    if (eType < 0 || eType >= int(s_settings().size()))
        return nullptr;
    return &s_settings()[size_t(eType)];
}

void SoundObject::SetOn(int eType, bool bOn)
{
    if (Setting* setting = Get(eType))
        setting->isOn(bOn);
}

bool SoundObject::IsOn(int eType)
{
    Setting* setting = Get(eType);
    return setting && setting->isOn();
}

void SoundObject::AddObserver(int eType, const EventEx::On<bool>& onToggleSound)
{
    if (Setting* setting = Get(eType))
        setting->onToggle.Add(onToggleSound);
}

void SoundObject::DelObserver(int eType, const EventEx::On<bool>& onToggleSound)
{
    if (Setting* setting = Get(eType))
        setting->onToggle.Delete(onToggleSound);
}

// The audio source and the channel are not described, because CreationStep finds them again from
// the scene object and `m_eType`.
void SoundObject::Describe(Engine::TypeBuilder<SoundObject>& type)
{
    type.Name("Vireo.SoundObject")
        .Field("m_szName", &SoundObject::m_szName)
        .Field("m_eType", &SoundObject::m_eType)
        .Operation("Play", &SoundObject::Play)
        .Operation("Stop", &SoundObject::Stop);
}

void SoundObject::CreationStep()
{
    RegisteredComponent::CreationStep();
    m_audioSource = GetSceneObject()->GetComponent<Engine::AudioSource>();
    m_setting = Get(m_eType);
    // With an unknown type the source keeps the enabled state it has, and no handler is added.
    if (!m_setting)
        return;
    // The event reports only changes, so the current state has to be applied here once.
    active(m_setting->isOn());
    // Kept in a member because DestructionStep must hand the same handler to Delete().
    m_toggleHandler = EventEx::On<bool>(this, &SoundObject::OnToggleSound, "OnToggleSound");
    m_setting->onToggle.Add(m_toggleHandler);
}

void SoundObject::DestructionStep()
{
    RegisteredComponent::DestructionStep();
    // The channel outlives this object, so a handler left behind would be called on a destroyed
    // component.
    if (m_setting)
        m_setting->onToggle.Delete(m_toggleHandler);
}

void SoundObject::OnToggleSound(bool bOn) { active(bOn); }

// The accessors below share one rule: without a source, setters do nothing and getters return a
// neutral value (no clip, not playing, volume 0, pitch 1, inactive).
std::shared_ptr<Engine::AudioClip> SoundObject::clip() const
{
    Engine::AudioSource* source = m_audioSource.Get();
    return source ? source->m_clip : nullptr;
}

bool SoundObject::isPlaying() const
{
    Engine::AudioSource* source = m_audioSource.Get();
    return source && source->IsPlaying();
}

float SoundObject::volume() const
{
    Engine::AudioSource* source = m_audioSource.Get();
    return source ? source->m_volume : 0.0f;
}

void SoundObject::volume(float value)
{
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->SetVolume(value);
}

float SoundObject::pitch() const
{
    Engine::AudioSource* source = m_audioSource.Get();
    return source ? source->m_pitch : 1.0f;
}

void SoundObject::pitch(float value)
{
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->m_pitch = value;
}

// Reports whether the source is enabled, which can differ from the channel's stored switch if
// someone called the setter directly.
bool SoundObject::active() const
{
    Engine::AudioSource* source = m_audioSource.Get();
    return source && source->IsEnabled();
}

void SoundObject::active(bool value)
{
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->SetEnabled(value);
}

void SoundObject::Play()
{
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->Play();
}

void SoundObject::PlayOnce(const std::shared_ptr<Engine::AudioClip>& audioClip)
{
    Engine::AudioSource* source = m_audioSource.Get();
    if (!audioClip || !source)
        return;
    // The loop flag belongs to the source, and PlayLoop sets it again. The pitch is left alone
    // here, while the overload with a volume resets it to 1.
    source->m_loop = false;
    source->PlayOneShot(audioClip);
}

void SoundObject::PlayOnce(const std::shared_ptr<Engine::AudioClip>& audioClip, float fVolume)
{
    Engine::AudioSource* source = m_audioSource.Get();
    if (!audioClip || !source)
        return;
    source->m_loop = false;
    source->m_pitch = 1.0f;
    // The volume goes with this one shot; the source's own volume is not set, unlike in PlayLoop.
    source->PlayOneShot(audioClip, fVolume);
}

void SoundObject::PlayLoop(const std::shared_ptr<Engine::AudioClip>& audioClip)
{
    Engine::AudioSource* source = m_audioSource.Get();
    if (!audioClip || !source)
        return;
    // The clip and its settings have to be in place before Play(), which takes no arguments and
    // works from the source's fields.
    source->m_clip = audioClip;
    source->m_pitch = 1.0f;
    source->m_loop = true;
    source->Play();
}

void SoundObject::PlayLoop(const std::shared_ptr<Engine::AudioClip>& audioClip, float fVolume)
{
    // Checked before the volume is touched, so a call without a clip leaves the source as it was.
    // The new volume stays on the source afterwards.
    if (!audioClip || !m_audioSource)
        return;
    volume(fVolume);
    PlayLoop(audioClip);
}

void SoundObject::Stop()
{
    if (Engine::AudioSource* source = m_audioSource.Get())
    {
        source->Stop();
        // Letting go of the clip means that a later Play() has nothing to start until PlayLoop
        // sets one; Pause() keeps it for UnPause(). The pitch returns to 1 for the next user.
        source->m_clip.reset();
        source->m_pitch = 1.0f;
    }
}

void SoundObject::Pause()
{
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->Pause();
}

void SoundObject::UnPause()
{
    if (Engine::AudioSource* source = m_audioSource.Get())
        source->UnPause();
}

// ---- Sound widgets

void UISoundBase::PlaySound(const std::shared_ptr<Engine::AudioClip>& argAudioClip)
{
    if (!argAudioClip)
        return;
    // The weak reference empties when the sound object is destroyed, so a replacement of the same
    // name is found on the next use.
    if (!m_soundObject)
        m_soundObject = RegisteredComponent::GetCachedBehaviour<SoundObject>(m_szSoundObjectName);
    if (SoundObject* sound = m_soundObject.Get())
        sound->PlayOnce(argAudioClip);
}

void UISoundActive::Describe(Engine::TypeBuilder<UISoundActive>& type)
{
    type.Name("Vireo.UISoundActive")
        .Field("m_szSoundObjectName", &UISoundActive::m_szSoundObjectName)
        .Field("m_audioOnActive", &UISoundActive::m_audioOnActive)
        .Field("m_audioOnInactive", &UISoundActive::m_audioOnInactive)
        .Field("m_bPlayOnStart", &UISoundActive::m_bPlayOnStart);
}

void UISoundActive::EnableStep()
{
    // `m_bInitialized` is set in StartStep, so an enable before that stays silent unless
    // `m_bPlayOnStart` asks for the sound.
    if (m_bInitialized || m_bPlayOnStart)
        PlaySound(m_audioOnActive);
}

// The clip plays on the named sound object's source, not on a source of this widget.
void UISoundActive::DisableStep() { PlaySound(m_audioOnInactive); }

void UISoundButton::Describe(Engine::TypeBuilder<UISoundButton>& type)
{
    type.Name("Vireo.UISoundButton")
        .Field("m_szSoundObjectName", &UISoundButton::m_szSoundObjectName)
        .Field("m_audioOnClick", &UISoundButton::m_audioOnClick)
        .Operation("OnClick", &UISoundButton::OnClick);
}

void UISoundButton::StartStep()
{
    Engine::Button* button = GetSceneObject()->GetComponent<Engine::Button>();
    // A widget without a button stays silent, and the empty `m_button` makes DestructionStep skip
    // the removal.
    if (!button)
        return;
    m_button = button;
    // The button may outlive this widget, so the listener holds a weak reference rather than
    // `this`.
    Engine::Weak<UISoundButton> self(this);
    m_listener = button->m_onClick.AddListener([self] {
        if (UISoundButton* sound = self.Get())
            sound->OnClick();
    });
}

void UISoundButton::DestructionStep()
{
    if (Engine::Button* button = m_button.Get())
        button->m_onClick.RemoveListener(m_listener);
}

void UISoundToggle::Describe(Engine::TypeBuilder<UISoundToggle>& type)
{
    type.Name("Vireo.UISoundToggle")
        .Field("m_szSoundObjectName", &UISoundToggle::m_szSoundObjectName)
        .Field("m_audioOnClick", &UISoundToggle::m_audioOnClick)
        .Operation("OnClick", &UISoundToggle::OnClick);
}

void UISoundToggle::StartStep()
{
    Engine::Toggle* toggle = GetSceneObject()->GetComponent<Engine::Toggle>();
    if (!toggle)
        return;
    m_toggle = toggle;
    Engine::Weak<UISoundToggle> self(this);
    m_listener = toggle->AddListener([self](bool on) {
        // Going off makes no sound, so moving from one toggle to another is heard once.
        if (UISoundToggle* sound = self.Get(); sound && on)
            sound->OnClick();
    });
}

void UISoundToggle::DestructionStep()
{
    // The toggle may already be gone, in which case there is no listener left to remove.
    if (Engine::Toggle* toggle = m_toggle.Get())
        toggle->RemoveListener(m_listener);
}

} // namespace Vireo
