#pragma once
// Sound through SDL2_mixer: one music player and one-shot sound effects. Without a sound device
// the game runs muted on SDL's dummy driver (said once) and every call still works.
#include "platform/engine/Object.h"

#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace Engine
{

/// A sound decoded into memory, for effects. Safe to drop while it plays (playback stops).
class AudioClip final : public Object
{
public:
    explicit AudioClip(Mix_Chunk* chunk) : m_chunk(chunk) {}
    ~AudioClip() override;
    /// The decoded samples (a deferred clip decodes them now); null when there are none.
    Mix_Chunk* GetChunk() const;

    /// A compressed sound decoded the first time it plays, not now (a start-up loads every
    /// sound of the scene, most of them played later or never). The bytes are kept until then.
    static std::shared_ptr<AudioClip> LoadDeferred(std::vector<uint8_t> bytes, const std::string& what);

    /// Decodes a WAV/OGG/MP3 file; null (logged) on failure or when audio is not open.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& path);
    /// Decodes a sound from memory; `what` names it in diagnostics.
    static std::shared_ptr<AudioClip> LoadMemory(const void* data, size_t size, const std::string& what);

    /// Pitches a clip can play at: faster and higher, or slower and lower, as a tape played at
    /// another speed.
    static constexpr float kMinPitch = 0.1f;
    static constexpr float kMaxPitch = 4.0f;
    /// This sound at `pitch` (clamped; steps of 0.01): resampled on first use and kept as long as
    /// this clip lives; the clip itself at pitch 1, or when it cannot be resampled (logged).
    const AudioClip& AtPitch(float pitch);
    /// How many pitched copies are kept.
    size_t GetPitchedCount() const { return m_pitched.size(); }
    /// Sample frames of the decoded sound (0 when audio is closed).
    size_t GetFrameCount() const;

private:
    mutable Mix_Chunk* m_chunk { nullptr };
    mutable std::vector<uint8_t> m_encoded;
    /// A long sound (music) decodes on a worker from the moment it is loaded.
    mutable std::future<Mix_Chunk*> m_decoding;
    std::map<int, std::unique_ptr<AudioClip>> m_pitched;
};

/// Streamed music. Safe to drop while it plays (the music stops).
class MusicClip final : public Object
{
public:
    MusicClip(Mix_Music* music, std::vector<uint8_t> bytes) : m_music(music), m_bytes(std::move(bytes)) {}
    ~MusicClip() override;
    Mix_Music* GetMusic() const { return m_music; }

    static std::shared_ptr<MusicClip> LoadFile(const std::string& path);
    /// Keeps a copy of the bytes, since the decoder streams from them while playing.
    static std::shared_ptr<MusicClip> LoadMemory(const void* data, size_t size, const std::string& what);

private:
    Mix_Music* m_music { nullptr };
    std::vector<uint8_t> m_bytes;
};

struct AudioSettings
{
    /// SDL audio driver to try first (empty: SDL's choice); "disk" lets tests hear what played.
    std::string driver;
    int frequency { 44100 };
    int channels { 2 };
    int chunkSize { 1024 };
    int mixChannels { 16 };
};

class Audio
{
public:
    /// Opens the sound device, falling back to the dummy driver (muted) when there is none.
    /// False only when even that fails; then every call is a quiet no-op.
    static bool Open(const AudioSettings& settings = {});
    static void Close();
    static bool IsOpen();
    /// True when running on the dummy driver: nothing is heard.
    static bool IsMuted();
    /// The SDL driver in use, empty when closed.
    static std::string GetDriverName();

    /// Plays a clip once at `volume` (0..1); the mixing channel, or -1 when it could not play.
    static int PlayOneShot(const AudioClip& clip, float volume = 1.0f);
    static void StopAllSounds();
    /// Plays a clip on a mixing channel of its own, looping for ever when asked; the channel or -1.
    static int PlayChannel(const AudioClip& clip, float volume, bool loop);
    static void StopChannel(int channel);
    static void PauseChannel(int channel);
    static void ResumeChannel(int channel);
    static void SetChannelVolume(int channel, float volume);
    /// Whether `channel` is still playing `clip` (a channel is reused once it ends).
    static bool IsChannelPlaying(int channel, const AudioClip& clip);
    /// How many one-shot channels are playing.
    static int GetPlayingSoundCount();

    /// Starts music (looping by default), replacing what played; false (logged) on failure.
    static bool PlayMusic(const std::shared_ptr<MusicClip>& music, bool loop = true);
    static void StopMusic();
    static void SetMusicVolume(float volume);
    static bool IsMusicPlaying();
};

} // namespace Engine
