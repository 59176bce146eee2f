#include "platform/audio/AudioSource.h"
#include "platform/engine/SceneObject.h"
#include "support/EngineFixture.h"
#include "tests/support/AudioTestSupport.h"
#include "tests/support/RenderTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>

namespace
{

struct Sounding
{
    int peak { 0 };
    size_t frames { 0 }; ///< from the first to the last loud frame
};

Sounding Measure(const std::vector<int16_t>& samples)
{
    Sounding out;
    size_t first = 0, last = 0;
    bool any = false;
    for (size_t i = 0; i < samples.size(); i += 2)
    {
        int v = std::abs(int(samples[i]));
        out.peak = std::max(out.peak, v);
        if (v > 500)
        {
            if (!any)
                first = i / 2;
            any = true;
            last = i / 2;
        }
    }
    out.frames = any ? last - first + 1 : 0;
    return out;
}

class AudioSourceTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_output = PlumeTest::TestOutputPath(std::string("AudioSourceTest_") +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
        PlumeTest::UseDiskAudioFile(m_output);
        Engine::AudioSettings settings;
        settings.driver = "disk";
        settings.chunkSize = 512;
        ASSERT_TRUE(Engine::Audio::Open(settings));
        auto wav = PlumeTest::SquareWav(4410, 12000); // 0.1 s
        m_clip = Engine::AudioClip::LoadMemory(wav.data(), wav.size(), "square");
        ASSERT_TRUE(m_clip);
        auto* object = Engine::SceneObject::Create("Player");
        m_source = object->AddComponent<Engine::AudioSource>();
        m_source->m_clip = m_clip;
    }
    void TearDown() override
    {
        EngineFixture::TearDown(); // the player stops with the world
        m_clip.reset();
        Engine::Audio::Close();
    }
    /// Waits (bounded, real time: the driver runs on its own thread) until `done` holds.
    static bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000)
    {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (!done() && std::chrono::steady_clock::now() < deadline)
            SDL_Delay(1);
        return done();
    }
    Sounding Output()
    {
        Engine::Audio::Close();
        return Measure(PlumeTest::ReadDiskAudio(m_output));
    }

    std::string m_output;
    std::shared_ptr<Engine::AudioClip> m_clip;
    Engine::AudioSource* m_source { nullptr };
};

} // namespace

TEST_F(AudioSourceTest, PlaysItsClipAtItsVolumeOnceOrLooping)
{
    m_source->SetVolume(0.25f);
    m_source->Play();
    EXPECT_TRUE(m_source->IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return !m_source->IsPlaying(); }));
    EXPECT_EQ(m_source->GetSoundingCount(), 0);

    // Looping keeps sounding well past the clip's length, until stopped.
    m_source->m_loop = true;
    m_source->Play();
    SDL_Delay(300);
    EXPECT_TRUE(m_source->IsPlaying());
    m_source->Stop();
    EXPECT_FALSE(m_source->IsPlaying());
    Sounding out = Output();
    // A quarter of a 12000 square wave, within the mixer's rounding.
    EXPECT_GT(out.peak, 2500);
    EXPECT_LT(out.peak, 3500);
    // Out of range volumes are clamped.
    m_source->SetVolume(3);
    EXPECT_EQ(m_source->m_volume, 1.0f);
}

TEST_F(AudioSourceTest, ADisabledPlayerIsSilentAndPauseHoldsThePlace)
{
    // Disabling stops the clip and the one-shots; a disabled player plays nothing.
    m_source->m_loop = true;
    m_source->Play();
    m_source->PlayOneShot(m_clip, 0.5f);
    EXPECT_EQ(m_source->GetSoundingCount(), 2);
    m_source->SetEnabled(false);
    EXPECT_EQ(m_source->GetSoundingCount(), 0);
    m_source->Play();
    m_source->PlayOneShot(m_clip);
    EXPECT_EQ(m_source->GetSoundingCount(), 0);
    // Enabled again with play-on-enable: it plays by itself.
    m_source->m_playOnEnable = true;
    m_source->SetEnabled(true);
    EXPECT_TRUE(m_source->IsPlaying());
    m_source->Stop();

    // Paused, a clip does not run out; resumed, it finishes. The disk driver plays about ten times
    // faster than real time: a long clip keeps a busy machine from finishing it before the pause.
    auto wav = PlumeTest::SquareWav(44100 * 5, 12000);
    m_source->m_clip = Engine::AudioClip::LoadMemory(wav.data(), wav.size(), "long");
    ASSERT_TRUE(m_source->m_clip);
    m_source->m_loop = false;
    m_source->Play();
    m_source->Pause();
    EXPECT_TRUE(m_source->IsPaused());
    SDL_Delay(600); // longer than the clip takes to play at the driver's speed
    EXPECT_TRUE(m_source->IsPlaying());
    m_source->UnPause();
    EXPECT_FALSE(m_source->IsPaused());
    EXPECT_TRUE(WaitFor([&] { return !m_source->IsPlaying(); }));
    m_source->UnPause(); // not paused: nothing
    EXPECT_FALSE(m_source->IsPaused());
}

TEST_F(AudioSourceTest, PitchPlaysFasterAndHigherFromACachedCopy)
{
    const size_t frames = m_clip->GetFrameCount();
    ASSERT_GE(frames, 4410u); // the device may mix at another rate than the file's
    EXPECT_EQ(&m_clip->AtPitch(1.0f), m_clip.get());
    EXPECT_EQ(&m_clip->AtPitch(1.004f), m_clip.get()) << "pitches go in steps of 0.01";
    const Engine::AudioClip& doubled = m_clip->AtPitch(2.0f);
    EXPECT_NEAR(double(doubled.GetFrameCount()), frames / 2.0, 1.0);
    EXPECT_EQ(&m_clip->AtPitch(2.0f), &doubled) << "resampled once";
    EXPECT_NEAR(double(m_clip->AtPitch(100.0f).GetFrameCount()), frames / 4.0, 1.0) << "clamped to 4";
    EXPECT_EQ(m_clip->GetPitchedCount(), 2u);

    // Heard: the sound lasts half as long at pitch 2.
    m_source->m_pitch = 2.0f;
    m_source->Play();
    EXPECT_TRUE(m_source->IsPlaying());
    ASSERT_TRUE(WaitFor([&] { return !m_source->IsPlaying(); }));
    Sounding out = Output();
    EXPECT_GT(out.peak, 10000);
    EXPECT_NEAR(double(out.frames), frames / 2.0, frames * 0.05);
}
