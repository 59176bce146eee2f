/*
 * Plays sounds and music through SDL_mixer, keeping the state of the single audio device in
 * file-level variables. Audio::Open has to succeed first: until then loaders return null and play
 * calls return -1 or false. A sound clip wraps a mixer chunk that is either made at load or
 * decoded later from kept bytes, on a worker thread for large ones; playing, pitching and
 * measuring all obtain it through GetChunk. Music takes a separate path with one track at a time,
 * held by a shared pointer while it plays. Close halts playback before it shuts the device.
 */
#include "platform/audio/Audio.h"

#include "platform/engine/Format.h"
#include "platform/engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>

namespace Engine
{

namespace
{

// Set at the end of a successful Open and cleared by Close; loading, playing and stopping check it
// before they touch the mixer.
bool s_open = false;
bool s_muted = false;
// Close leaves this set, so reopening a muted device does not repeat the notice.
bool s_saidMuted = false;
std::string s_driver;
// The music playing keeps its clip alive: SDL_mixer reads it while it plays.
std::shared_ptr<MusicClip> s_music;

void Write(LogLevel level, const std::string& text)
{
    if (Log::IsEnabled())
        Log::Write(level, text);
}

// ALSA writes its own error lines straight to stderr ("ALSA lib pcm.c:...: Unknown PCM default")
// while SDL probes for a device; a player without a sound card would see a screenful of them.
// They go to the debug log instead: the one line that matters is ours.
extern "C" void QuietAlsaError(const char* file, int line, const char* function, int, const char* fmt, ...)
{
    if (!Log::IsEnabled())
        return;
    // A longer message is cut to 511 characters and the terminator.
    char text[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Log::Write(LogLevel::Log, Format("ALSA {0}:{1} ({2}): {3}", file ? file : "", line, function ? function : "", text));
}

// Has to run before the first SDL_InitSubSystem, since that is where SDL probes ALSA and the error
// lines appear.
void QuietAudioLibraries()
{
    static bool done = false;
    if (done)
        return;
    // Set before the attempt, so a system without the library is not asked again on a later Open.
    done = true;
    // SDL loads the same library by this name; the handler set here is the one it meets. The
    // handle stays open so that the handler stays in place.
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa)
        return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&QuietAlsaError);
}

// Leaves either an open device or no trace of the attempt; `reason` is written only on failure.
bool TryOpen(const char* driver, const AudioSettings& settings, std::string& reason)
{
    // The mixer starts SDL's audio subsystem itself when it is not running, so the driver is chosen
    // through the hint and the subsystem started here. A driver asked for by name wins over
    // SDL_AUDIODRIVER in the environment (the dummy fallback must start even when that one fails);
    // without one the environment's choice, else SDL's own order, applies.
    if (driver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    else
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    bool started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    // The hint matters only while the subsystem starts. Clearing it on both outcomes keeps a
    // forced driver from leaking into a later attempt that names none.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!started)
    {
        reason = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, settings.channels, settings.chunkSize) != 0)
    {
        reason = Mix_GetError();
        // SDL counts subsystem starts and keeps the running driver, so without this the retry with
        // "dummy" would not switch drivers.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

// Maps 0..1 onto the mixer's 0..128, clamping first: 0.5 gives 64, and 1.7 gives 128.
int ToMixVolume(float volume)
{
    return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

AudioClip::~AudioClip()
{
    // A worker may still be reading `m_encoded`. get() waits for it before the members are
    // destroyed, and hands over the chunk so that it is freed below.
    if (m_decoding.valid())
        m_chunk = m_decoding.get();
    // Freeing a chunk halts the channels playing it; after Close the mixer holds none.
    if (m_chunk)
        Mix_FreeChunk(m_chunk);
}

namespace
{

// Runs on the worker or on the calling thread. The stream reads directly from `bytes`, which must
// stay unchanged until this returns; the argument 1 makes the mixer close the stream, on failure
// too.
Mix_Chunk* DecodeChunk(const std::vector<uint8_t>& bytes)
{
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

// Below this a sound decodes in well under a millisecond where it is first played.
constexpr size_t kDecodeOnWorkerBytes = 64 * 1024;

} // namespace

// Returns the chunk already made, else the worker's result (waiting if it is still running), else
// decodes here. There is one attempt only: afterwards a failed clip stays null, and the error is
// logged once. While audio is closed, bytes without a worker are kept for a later Open.
Mix_Chunk* AudioClip::GetChunk() const
{
    if (m_chunk)
        return m_chunk;
    bool tried = false;
    if (m_decoding.valid())
    {
        m_chunk = m_decoding.get();
        tried = true;
    }
    else if (!m_encoded.empty() && s_open)
    {
        m_chunk = DecodeChunk(m_encoded);
        tried = true;
    }
    if (tried)
    {
        // The worker has finished by now, so nothing reads the bytes any more. clear() alone would
        // keep the capacity; shrink_to_fit() asks for it to be released.
        m_encoded.clear();
        m_encoded.shrink_to_fit();
        if (!m_chunk)
            Write(LogLevel::Error, Format("AudioClip::LoadMemory() is failed. '{0}' cannot be decoded.", GetName()));
    }
    return m_chunk;
}

// A returned clip means only that the bytes were accepted; a decoding failure shows later, in
// GetChunk. From 65536 bytes up the worker starts at once, while smaller sounds wait for their
// first use.
std::shared_ptr<AudioClip> AudioClip::LoadDeferred(std::vector<uint8_t> bytes, const std::string& what)
{
    if (!s_open)
    {
        Write(LogLevel::Error, Format("AudioClip::LoadMemory() is failed. '{0}': audio is not open.", what));
        return nullptr;
    }
    // GetChunk takes empty bytes to mean there is nothing left to decode, so empty input goes to
    // LoadMemory, which fails and logs now.
    if (bytes.empty())
        return LoadMemory(bytes.data(), 0, what);
    auto clip = std::make_shared<AudioClip>(nullptr);
    clip->m_encoded = std::move(bytes);
    clip->SetName(what);
    // The bytes must already be in the clip, since the worker reads them there. The raw pointer
    // avoids tying the clip's lifetime to its own future, and it stays valid because the
    // destructor waits for the worker.
    if (clip->m_encoded.size() >= kDecodeOnWorkerBytes)
        clip->m_decoding = std::async(std::launch::async, [clip = clip.get()] { return DecodeChunk(clip->m_encoded); });
    return clip;
}

// Decodes the whole file on the calling thread; the clip then owns the chunk and frees it in its
// destructor.
std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path)
{
    if (!s_open)
    {
        Write(LogLevel::Error, Format("AudioClip::LoadFile() is failed. '{0}': audio is not open.", path));
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
    {
        Write(LogLevel::Error, Format("AudioClip::LoadFile() is failed. '{0}': {1}", path, Mix_GetError()));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(chunk);
    clip->SetName(path);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadMemory(const void* data, size_t size, const std::string& what)
{
    if (!s_open)
    {
        Write(LogLevel::Error, Format("AudioClip::LoadMemory() is failed. '{0}': audio is not open.", what));
        return nullptr;
    }
    // SDL refuses a zero size, so empty input ends in the failure branch. The data is needed only
    // during this call, because the chunk holds its own decoded samples.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk)
    {
        Write(LogLevel::Error, Format("AudioClip::LoadMemory() is failed. '{0}': {1}", what, Mix_GetError()));
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(chunk);
    clip->SetName(what);
    return clip;
}

namespace
{

// A chunk holding `chunk` resampled by `pitch` (linear interpolation per channel); null for
// sample formats other than 16-bit and 32-bit float.
Mix_Chunk* Resample(const Mix_Chunk& chunk, double pitch, Uint16 format, int channels)
{
    int bytes = SDL_AUDIO_BITSIZE(format) / 8;
    bool isFloat = SDL_AUDIO_ISFLOAT(format);
    // Samples are copied below as native numbers, so a format in the other byte order is refused
    // as well.
    bool native = (SDL_AUDIO_ISBIGENDIAN(format) != 0) == (SDL_BYTEORDER == SDL_BIG_ENDIAN);
    if (!native || !((bytes == 2 && !isFloat && SDL_AUDIO_ISSIGNED(format)) || (bytes == 4 && isFloat)))
        return nullptr;
    // A frame is one sample for each channel: 16-bit stereo takes 2 * 2 = 4 bytes.
    size_t frameBytes = size_t(bytes) * size_t(channels);
    size_t frames = chunk.alen / frameBytes;
    // A higher pitch leaves fewer frames to play at the same rate: 1000 frames become 500 at pitch
    // 2 and 2000 at pitch 0.5. At least one frame always remains.
    size_t outFrames = std::max<size_t>(1, size_t(double(frames) / pitch));
    if (frames == 0)
        return nullptr;
    auto* out = static_cast<uint8_t*>(SDL_malloc(outFrames * frameBytes));
    auto* chunkOut = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    if (!out || !chunkOut)
    {
        // Either allocation may have succeeded; SDL_free ignores the null one.
        SDL_free(out);
        SDL_free(chunkOut);
        return nullptr;
    }
    auto sample = [&](size_t frame, int channel) -> float {
        const uint8_t* at = chunk.abuf + frame * frameBytes + size_t(channel) * size_t(bytes);
        if (isFloat)
        {
            float v;
            std::memcpy(&v, at, 4);
            return v;
        }
        int16_t v;
        std::memcpy(&v, at, 2);
        return float(v);
    };
    for (size_t i = 0; i < outFrames; ++i)
    {
        // At pitch 1.5, output frame 3 sits at position 4.5: `a` is 4, `b` is 5 and `t` is 0.5,
        // halfway between the two. Past the last frame both indices stop at frames - 1, which
        // repeats the final sample instead of reading beyond the buffer.
        double position = double(i) * pitch;
        size_t a = std::min(frames - 1, size_t(position));
        size_t b = std::min(frames - 1, a + 1);
        float t = float(position - double(a));
        for (int c = 0; c < channels; ++c)
        {
            float v = sample(a, c) + (sample(b, c) - sample(a, c)) * t;
            uint8_t* at = out + i * frameBytes + size_t(c) * size_t(bytes);
            if (isFloat)
                std::memcpy(at, &v, 4);
            else
            {
                // Rounded and held to the 16-bit range before narrowing; float samples are stored
                // as computed.
                auto s16 = int16_t(std::clamp(std::lround(v), -32768L, 32767L));
                std::memcpy(at, &s16, 2);
            }
        }
    }
    // Mix_FreeChunk frees both with SDL_free, as for a chunk the mixer made.
    chunkOut->allocated = 1;
    chunkOut->abuf = out;
    chunkOut->alen = Uint32(outFrames * frameBytes);
    chunkOut->volume = chunk.volume;
    return chunkOut;
}

} // namespace

size_t AudioClip::GetFrameCount() const
{
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // GetChunk comes first because it may be what fills `m_chunk`, which is read directly below.
    if (!GetChunk() || !s_open || !Mix_QuerySpec(&frequency, &format, &channels) || channels <= 0)
        return 0;
    // The chunk was converted to the device's format on loading, so that format gives the frame
    // size: 176400 bytes of 16-bit stereo are 44100 frames.
    return m_chunk->alen / (size_t(SDL_AUDIO_BITSIZE(format) / 8) * size_t(channels));
}

// Returns this clip or a resampled copy that it owns, so the reference depends on this clip
// staying alive. Pitches are rounded to hundredths to serve as the cache key: 1.004 gives 100 and
// plays the original, 1.25 gives 125.
const AudioClip& AudioClip::AtPitch(float pitch)
{
    int key = int(std::lround(std::clamp(pitch, kMinPitch, kMaxPitch) * 100.0f));
    if (key == 100 || !GetChunk() || !s_open)
        return *this;
    if (auto it = m_pitched.find(key); it != m_pitched.end())
        return *it->second;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_Chunk* chunk = nullptr;
    if (Mix_QuerySpec(&frequency, &format, &channels) && channels > 0)
        chunk = Resample(*m_chunk, key / 100.0, format, channels);
    if (!chunk)
    {
        Write(LogLevel::Warning, Format("AudioClip::AtPitch({0}) is failed. '{1}' plays at its own pitch.", pitch,
                                        GetName()));
        return *this;
    }
    auto clip = std::make_unique<AudioClip>(chunk);
    clip->SetName(GetName());
    return *(m_pitched[key] = std::move(clip));
}

MusicClip::~MusicClip()
{
    if (m_music)
        Mix_FreeMusic(m_music);
}

std::shared_ptr<MusicClip> MusicClip::LoadFile(const std::string& path)
{
    if (!s_open)
    {
        Write(LogLevel::Error, Format("MusicClip::LoadFile() is failed. '{0}': audio is not open.", path));
        return nullptr;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music)
    {
        Write(LogLevel::Error, Format("MusicClip::LoadFile() is failed. '{0}': {1}", path, Mix_GetError()));
        return nullptr;
    }
    // The byte buffer stays empty because the mixer reads from the file itself.
    auto clip = std::make_shared<MusicClip>(music, std::vector<uint8_t> {});
    clip->SetName(path);
    return clip;
}

std::shared_ptr<MusicClip> MusicClip::LoadMemory(const void* data, size_t size, const std::string& what)
{
    if (!s_open)
    {
        Write(LogLevel::Error, Format("MusicClip::LoadMemory() is failed. '{0}': audio is not open.", what));
        return nullptr;
    }
    // Music is decoded while it plays, not on loading, so the clip needs its own copy of the
    // encoded bytes for as long as the music exists.
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music)
    {
        Write(LogLevel::Error, Format("MusicClip::LoadMemory() is failed. '{0}': {1}", what, Mix_GetError()));
        return nullptr;
    }
    // Moving a vector hands over its buffer without relocating it, so the address the stream reads
    // from stays valid.
    auto clip = std::make_shared<MusicClip>(music, std::move(bytes));
    clip->SetName(what);
    return clip;
}

// With a device already open this returns true and ignores `settings`. Otherwise it tries the
// requested or default driver, then the silent dummy, and false means that neither started.
bool Audio::Open(const AudioSettings& settings)
{
    if (s_open)
        return true;
    QuietAudioLibraries();
    std::string reason;
    const char* first = settings.driver.empty() ? nullptr : settings.driver.c_str();
    if (TryOpen(first, settings, reason))
    {
        // The dummy may also have been chosen through the settings or the environment; that counts
        // as muted but brings no warning.
        s_muted = std::string(SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "") == "dummy";
    }
    else
    {
        // The second attempt overwrites `reason`, and the messages need the cause of the first
        // failure.
        std::string firstReason = reason;
        if (!TryOpen("dummy", settings, reason))
        {
            Write(LogLevel::Error, Format("Audio::Open() is failed. No sound device ({0}) and the dummy driver "
                                          "cannot start ({1}).",
                                          firstReason, reason));
            return false;
        }
        s_muted = true;
        // Said to the player (the terminal and the log file), once per run.
        if (!s_saidMuted)
            Log::Report(LogLevel::Warning, Format("no sound device was found ({0}); the game runs muted.", firstReason));
        s_saidMuted = true;
    }
    Mix_AllocateChannels(std::max(1, settings.mixChannels));
    const char* driver = SDL_GetCurrentAudioDriver();
    s_driver = driver ? driver : "";
    s_open = true;
    return true;
}

void Audio::Close()
{
    if (!s_open)
        return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    // Released while the mixer is still open: if this is the last owner, the clip's destructor
    // calls Mix_FreeMusic here.
    s_music.reset();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_open = false;
    s_muted = false;
    s_driver.clear();
}

bool Audio::IsOpen() { return s_open; }
bool Audio::IsMuted() { return s_open && s_muted; }
std::string Audio::GetDriverName() { return s_driver; }

int Audio::PlayOneShot(const AudioClip& clip, float volume)
{
    if (!s_open || !clip.GetChunk())
        return -1;
    // Channel -1 asks the mixer for a free channel; when all are busy the call fails and the sound
    // is dropped with a warning.
    int channel = Mix_PlayChannel(-1, clip.GetChunk(), 0);
    if (channel < 0)
    {
        Write(LogLevel::Warning, Format("Audio::PlayOneShot() is failed. '{0}': {1}", clip.GetName(), Mix_GetError()));
        return -1;
    }
    // A channel keeps the volume of its previous sound, so it is set on each play.
    Mix_Volume(channel, ToMixVolume(volume));
    return channel;
}

int Audio::PlayChannel(const AudioClip& clip, float volume, bool loop)
{
    if (!s_open || !clip.GetChunk())
        return -1;
    // The last argument counts extra repeats: 0 plays once, -1 loops without end.
    int channel = Mix_PlayChannel(-1, clip.GetChunk(), loop ? -1 : 0);
    if (channel < 0)
    {
        Write(LogLevel::Warning, Format("Audio::PlayChannel() is failed. '{0}': {1}", clip.GetName(), Mix_GetError()));
        return -1;
    }
    Mix_Volume(channel, ToMixVolume(volume));
    return channel;
}

void Audio::StopChannel(int channel)
{
    // To the mixer -1 means every channel, so without the check the -1 from a failed play would
    // stop all sounds. Pause, resume and volume are guarded for the same reason.
    if (s_open && channel >= 0)
        Mix_HaltChannel(channel);
}

void Audio::PauseChannel(int channel)
{
    if (s_open && channel >= 0)
        Mix_Pause(channel);
}

void Audio::ResumeChannel(int channel)
{
    if (s_open && channel >= 0)
        Mix_Resume(channel);
}

void Audio::SetChannelVolume(int channel, float volume)
{
    if (s_open && channel >= 0)
        Mix_Volume(channel, ToMixVolume(volume));
}

bool Audio::IsChannelPlaying(int channel, const AudioClip& clip)
{
    // Channel numbers are reused, so the chunk is compared too, in case another sound has taken
    // the channel. A pitched copy has a chunk of its own and must be asked about as that copy. A
    // paused channel still counts as playing.
    return s_open && channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == clip.GetChunk();
}

void Audio::StopAllSounds()
{
    if (s_open)
        Mix_HaltChannel(-1);
}

int Audio::GetPlayingSoundCount() { return s_open ? Mix_Playing(-1) : 0; }

bool Audio::PlayMusic(const std::shared_ptr<MusicClip>& music, bool loop)
{
    if (!s_open || !music || !music->GetMusic())
        return false;
    // Unlike the repeat count for sounds, this is the number of plays, so 1 means once.
    if (Mix_PlayMusic(music->GetMusic(), loop ? -1 : 1) != 0)
    {
        Write(LogLevel::Error, Format("Audio::PlayMusic() is failed. '{0}': {1}", music->GetName(), Mix_GetError()));
        return false;
    }
    // Replaced only after the mixer has switched tracks; dropping the old clip earlier could free
    // music that is still playing.
    s_music = music;
    return true;
}

void Audio::StopMusic()
{
    if (!s_open)
        return;
    // Halted before the reference is dropped, since that may free the clip.
    Mix_HaltMusic();
    s_music.reset();
}

void Audio::SetMusicVolume(float volume)
{
    if (s_open)
        Mix_VolumeMusic(ToMixVolume(volume));
}

bool Audio::IsMusicPlaying() { return s_open && Mix_PlayingMusic(); }

} // namespace Engine
