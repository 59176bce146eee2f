/*
 * Drives the audio player through SDL's disk and dummy drivers, so sound can be checked on a
 * machine without a sound device. With the disk driver, a test opens the device, lets it run,
 * closes it and then searches the written samples for their peak. With the dummy driver, the tests
 * look at return values, playing counts and captured log lines instead. The player is global state
 * shared by the tests, so each one opens it with its own settings and the fixture closes it
 * afterwards.
 */
#include "platform/audio/Audio.h"
#include "platform/engine/Log.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/RenderTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

// The loudest sample the disk driver has written so far.
int PeakInFile(const std::string& path)
{
    return PlumeTest::PeakOf(PlumeTest::ReadDiskAudio(path));
}

class AudioTest : public ::testing::Test
{
protected:
    // Runs even when a failed ASSERT leaves a test early, so an open device is not carried into
    // the next test. Some tests have closed it themselves by then, which makes this a second
    // Close.
    void TearDown() override { Engine::Audio::Close(); }
};

TEST_F(AudioTest, AOneShotReallyReachesTheDevice)
{
    std::string out = PlumeTest::TestOutputPath("AudioTest_disk.raw");
    // The path is set before Open, because SDL's disk driver chooses its output when the device
    // opens.
    PlumeTest::UseDiskAudioFile(out);
    Engine::AudioSettings settings;
    settings.driver = "disk";
    settings.frequency = 44100;
    settings.chunkSize = 512;
    ASSERT_TRUE(Engine::Audio::Open(settings));
    EXPECT_EQ(Engine::Audio::GetDriverName(), "disk");
    EXPECT_FALSE(Engine::Audio::IsMuted());

    auto wav = PlumeTest::SquareWav(4410, 12000);
    auto clip = Engine::AudioClip::LoadMemory(wav.data(), wav.size(), "square");
    ASSERT_TRUE(clip);
    EXPECT_GE(Engine::Audio::PlayOneShot(*clip, 0.5f), 0);
    EXPECT_EQ(Engine::Audio::GetPlayingSoundCount(), 1);

    // The driver's thread writes on its own; wait (bounded) until the sound has gone through.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (Engine::Audio::GetPlayingSoundCount() > 0 && std::chrono::steady_clock::now() < deadline)
        SDL_Delay(1);
    // Closing first means the driver's thread is no longer writing when the file is read.
    Engine::Audio::Close();
    int peak = PeakInFile(out);
    // Half volume of a 12000 square wave, within the mixer's rounding.
    EXPECT_GT(peak, 5000);
    // The expected peak is 0.5 * 12000 = 6000. The window of 1000 to either side rejects both
    // silence and the unscaled 12000.
    EXPECT_LT(peak, 7000);
}

TEST_F(AudioTest, SilenceWhenNothingPlays)
{
    std::string out = PlumeTest::TestOutputPath("AudioTest_silence.raw");
    PlumeTest::UseDiskAudioFile(out);
    Engine::AudioSettings settings;
    settings.driver = "disk";
    settings.chunkSize = 512;
    ASSERT_TRUE(Engine::Audio::Open(settings));
    // The device runs for at least 30 ms with nothing queued, so that it has time to write chunks.
    auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(30))
        SDL_Delay(1);
    Engine::Audio::Close();
    EXPECT_EQ(PeakInFile(out), 0);
}

TEST_F(AudioTest, NoDeviceRunsMutedAndSaysSoOnce)
{
    Engine::LogCapture capture;
    Engine::AudioSettings settings;
    settings.driver = "no-such-driver";
    // An unknown driver name is no failure: Open succeeds and falls back to the dummy driver.
    ASSERT_TRUE(Engine::Audio::Open(settings));
    EXPECT_TRUE(Engine::Audio::IsMuted());
    EXPECT_EQ(Engine::Audio::GetDriverName(), "dummy");
    EXPECT_TRUE(capture.Contains("runs muted", Engine::LogLevel::Warning));
    auto wav = PlumeTest::SquareWav(441, 1000);
    auto clip = Engine::AudioClip::LoadMemory(wav.data(), wav.size(), "beep");
    ASSERT_TRUE(clip);
    EXPECT_GE(Engine::Audio::PlayOneShot(*clip), 0);
    Engine::Audio::Close();
    // The same failing settings are opened again, so the first warning has to be cleared for the
    // check below to see only new lines.
    capture.Clear();
    ASSERT_TRUE(Engine::Audio::Open(settings));
    EXPECT_FALSE(capture.Contains("runs muted"));
}

TEST_F(AudioTest, BadClipsAndClosedAudioAreQuiet)
{
    Engine::LogCapture capture;
    EXPECT_FALSE(Engine::AudioClip::LoadFile("/nonexistent.wav"));
    // Nothing has been opened yet, so the closed player is reported rather than the absent path.
    EXPECT_TRUE(capture.Contains("audio is not open", Engine::LogLevel::Error));
    Engine::AudioSettings settings;
    settings.driver = "dummy";
    ASSERT_TRUE(Engine::Audio::Open(settings));
    const char garbage[] = "not a sound at all";
    EXPECT_FALSE(Engine::AudioClip::LoadMemory(garbage, sizeof garbage, "garbage"));
    EXPECT_TRUE(capture.Contains("garbage", Engine::LogLevel::Error));
    EXPECT_FALSE(Engine::MusicClip::LoadFile("/nonexistent.ogg"));
    EXPECT_FALSE(Engine::Audio::PlayMusic(nullptr));

    // A clip dropped while it plays stops playing; nothing reads freed memory.
    auto wav = PlumeTest::SquareWav(44100, 1000);
    // The clip is ten times as long as the one-shot in the first test, so a count of 0 right after
    // the reset comes from dropping it and not from its natural end.
    auto clip = Engine::AudioClip::LoadMemory(wav.data(), wav.size(), "long");
    ASSERT_TRUE(clip);
    EXPECT_GE(Engine::Audio::PlayOneShot(*clip), 0);
    clip.reset();
    EXPECT_EQ(Engine::Audio::GetPlayingSoundCount(), 0);
    auto music = Engine::MusicClip::LoadMemory(wav.data(), wav.size(), "music");
    ASSERT_TRUE(music);
    EXPECT_TRUE(Engine::Audio::PlayMusic(music));
    EXPECT_TRUE(Engine::Audio::IsMusicPlaying());
    music.reset(); // the player keeps what it plays
    EXPECT_TRUE(Engine::Audio::IsMusicPlaying());
    Engine::Audio::StopMusic();
    EXPECT_FALSE(Engine::Audio::IsMusicPlaying());
}

} // namespace
