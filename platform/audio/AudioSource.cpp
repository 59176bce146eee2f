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
    m_playingClip = m_clip;
    m_channel = Audio::PlayChannel(*m_clip, m_volume, m_loop);
    m_paused = false;
}

void AudioSource::Stop()
{
    Audio::StopChannel(m_channel);
    m_channel = -1;
    m_playingClip.reset();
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
    std::erase_if(m_oneShots, [](const auto& entry) { return !Audio::IsChannelPlaying(entry.first, *entry.second); });
    int channel = Audio::PlayOneShot(*clip, std::clamp(m_volume * volumeScale, 0.0f, 1.0f));
    if (channel >= 0)
        m_oneShots.emplace_back(channel, clip);
}

bool AudioSource::IsPlaying() const { return m_playingClip && Audio::IsChannelPlaying(m_channel, *m_playingClip); }

void AudioSource::SetVolume(float volume)
{
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (IsPlaying())
        Audio::SetChannelVolume(m_channel, m_volume);
}

int AudioSource::GetSoundingCount() const
{
    int count = IsPlaying() ? 1 : 0;
    for (const auto& [channel, clip] : m_oneShots)
        count += Audio::IsChannelPlaying(channel, *clip) ? 1 : 0;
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
    for (const auto& [channel, clip] : m_oneShots)
        if (Audio::IsChannelPlaying(channel, *clip))
            Audio::StopChannel(channel);
    m_oneShots.clear();
}

void AudioSource::DisableStep() { StopAll(); }

void AudioSource::DestructionStep() { StopAll(); }

} // namespace Engine
