#pragma once
// An audio player on a scene object: one current clip (looping or not) plus one-shots over it,
// with volume, pitch, pause and resume. A disabled player is silent: disabling it stops what
// it plays. Without a sound device every call still works and nothing is heard.
#include "platform/audio/Audio.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

#include <memory>
#include <vector>

namespace Engine
{

class AudioSource : public Component
{
public:
    static void Describe(TypeBuilder<AudioSource>& type);

    std::shared_ptr<AudioClip> m_clip;
    float m_volume { 1.0f };
    /// Speed and pitch together (1 = as recorded), for what starts playing from now on; the
    /// clip is resampled once per pitch.
    float m_pitch { 1.0f };
    bool m_loop { false };
    bool m_playOnEnable { false };

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    /// `clip` once over whatever plays, at the player's volume times `volumeScale`.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    void SetVolume(float volume);
    /// Clips started by this player that are still sounding (the current one and one-shots).
    int GetSoundingCount() const;

protected:
    void EnableStep() override;
    void DisableStep() override;
    void DestructionStep() override;

private:
    void StopAll();
    int m_channel { -1 };
    /// The clip asked for and the sound playing (its pitched copy, owned by that clip).
    std::shared_ptr<AudioClip> m_playingClip;
    const AudioClip* m_playingSound { nullptr };
    bool m_paused { false };
    struct OneShot
    {
        int channel;
        std::shared_ptr<AudioClip> clip;
        const AudioClip* sound;
    };
    std::vector<OneShot> m_oneShots;
};

} // namespace Engine
