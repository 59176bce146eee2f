/*
 * Keeps one current sound and a list of one-shots, each as a mixer channel number plus the sound
 * started on it. Since channels are reused, a number alone doesn't tell whether that sound is
 * still there; IsPlaying and the one-shot checks ask Audio about both. Disabling or destroying the
 * component ends in StopAll.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

namespace Engine
{

void AudioSource::Describe(TypeBuilder<AudioSource>& type)
{
    type.Name("Engine.AudioSource")
        .Field("m_clip", &AudioSource::m_clip)
        .Field("m_volume", &AudioSource::m_volume)
        .Field("m_pitch", &AudioSource::m_pitch)
        .Field("m_loop", &AudioSource::m_loop)
        .Field("m_playOnEnable", &AudioSource::m_playOnEnable)
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

void AudioSource::Play()
{
    if (!IsActiveAndEnabled() || !m_clip)
        return;
    Audio::StopChannel(m_channel);
    // Holds the clip itself, because the sound may be a pitched copy that dies with it; m_clip can
    // then be changed while this plays.
    m_playingClip = m_clip;
    m_playingSound = &m_clip->AtPitch(m_pitch);
    m_channel = Audio::PlayChannel(*m_playingSound, m_volume, m_loop);
    m_paused = false;
}

void AudioSource::Stop()
{
    Audio::StopChannel(m_channel);
    m_channel = -1;
    m_playingClip.reset();
    m_playingSound = nullptr;
    m_paused = false;
}

void AudioSource::Pause()
{
    if (IsPlaying())
    {
        Audio::PauseChannel(m_channel);
        m_paused = true;
    }
}

void AudioSource::UnPause()
{
    if (m_paused)
    {
        Audio::ResumeChannel(m_channel);
        m_paused = false;
    }
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    if (!clip || !IsActiveAndEnabled())
        return;
    // Ended shots are dropped before the new one starts. Afterwards, an old entry for the same
    // sound on the same reused channel would look alive again and be counted twice.
    std::erase_if(m_oneShots, [](const OneShot& shot) { return !Audio::IsChannelPlaying(shot.channel, *shot.sound); });
    const AudioClip& sound = clip->AtPitch(m_pitch);
    int channel = Audio::PlayOneShot(sound, std::clamp(m_volume * volumeScale, 0.0f, 1.0f));
    if (channel >= 0)
        m_oneShots.push_back({ channel, clip, &sound });
}

bool AudioSource::IsPlaying() const { return m_playingSound && Audio::IsChannelPlaying(m_channel, *m_playingSound); }

void AudioSource::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (IsPlaying())
        Audio::SetChannelVolume(m_channel, m_volume);
}

int AudioSource::GetSoundingCount() const
{
    int count = IsPlaying() ? 1 : 0;
    for (const OneShot& shot : m_oneShots)
        count += Audio::IsChannelPlaying(shot.channel, *shot.sound) ? 1 : 0;
    return count;
}

void AudioSource::EnableStep()
{
    if (m_playOnEnable)
        Play();
}

void AudioSource::StopAll()
{
    Stop();
    // A one-shot's channel may since have gone to another sound, so it is stopped only while it
    // still plays ours.
    for (const OneShot& shot : m_oneShots)
        if (Audio::IsChannelPlaying(shot.channel, *shot.sound))
            Audio::StopChannel(shot.channel);
    m_oneShots.clear();
}

void AudioSource::DisableStep() { StopAll(); }

void AudioSource::DestructionStep() { StopAll(); }

} // namespace Engine
