/*
 * Checks that pictures, sprite sheets and sounds load through the asset registry once the media
 * loaders are installed. The fixture writes small generated files into a temporary source folder
 * and gives the loaders a headless renderer, which picture loading depends on. A picture may have
 * a JSON description beside it, and a sheet file lets several named sprites share one picture. The
 * clip test opens and closes the audio itself.
 */
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/MediaLoaders.h"
#include "platform/audio/Audio.h"
#include "platform/render/Texture.h"

#include "support/EngineFixture.h"
#include "support/RenderTestSupport.h"
#include "support/TempFolder.h"

#include <cstring>
#include <fstream>

namespace
{

// The string_view carries its length, so the zero bytes inside the WAV data are written too.
void WriteFile(const std::filesystem::path& path, std::string_view text)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

/// A mono 16-bit PCM WAV of `samples` silent samples.
std::string SilentWav(int samples)
{
    // WAV numbers are stored lowest byte first: 22050 is 0x5622 and becomes 22 56 00 00.
    auto u32 = [](uint32_t v) { return std::string { char(v), char(v >> 8), char(v >> 16), char(v >> 24) }; };
    auto u16 = [](uint16_t v) { return std::string { char(v), char(v >> 8) }; };
    std::string data(size_t(samples) * 2, '\0');
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus the data. For 2205 samples, a tenth of a second, that is
    // 36 + 4410 = 4446. The byte rate is 22050 samples of 2 bytes, 44100.
    return "RIFF" + u32(uint32_t(36 + data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

class MediaLoadersTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_renderer = PlumeTest::MakeHeadlessRenderer(32, 32);
        ASSERT_TRUE(m_renderer);
        auto root = m_folder / "res";
        std::filesystem::create_directories(root / "ui");
        ASSERT_TRUE(PlumeTest::SolidImage(20, 10, { 255, 0, 0, 255 }).SavePng((root / "ui/button.png").string()));
        WriteFile(root / "ui/button.sprite.json", R"({"region":[2,0,16,10],"pivot":[0,1],"border":[4,2,4,2]})");
        ASSERT_TRUE(PlumeTest::SolidImage(16, 8, { 0, 0, 255, 255 }).SavePng((root / "ui/icons.png").string()));
        WriteFile(root / "ui/icons.sheet.json", R"({"sprites":{"star":{"region":[0,0,8,8]},"heart":{"region":[8,0,8,8]}}})");
        ASSERT_TRUE(PlumeTest::SolidImage(4, 4, { 0, 255, 0, 255 }).SavePng((root / "plain.png").string()));
        ASSERT_TRUE(PlumeTest::SolidImage(4, 4, { 0, 255, 0, 255 }).SavePng((root / "odd.png").string()));
        // Asks for 8x8 pixels of a 4x4 picture, so the picture itself is good and only its
        // description fails.
        WriteFile(root / "odd.sprite.json", R"({"region":[0,0,8,8]})");
        WriteFile(root / "fake.png", "not a picture");
        WriteFile(root / "sfx/click.wav", SilentWav(2205));
        m_assets.AddSource(std::make_shared<Engine::FolderSource>(root));
        Engine::InstallMediaLoaders(m_assets, m_renderer);
    }

    PlumeTest::TempFolder m_folder { "plume-media" };
    Engine::AssetRegistry& m_assets { Engine::GetAssets() };
    std::shared_ptr<Engine::Renderer> m_renderer;
};

TEST_F(MediaLoadersTest, SpritesComeFromPicturesWithTheirOwnDescription)
{
    auto plain = m_assets.Load<Engine::Sprite>("plain");
    ASSERT_TRUE(plain);
    // Without a description the sprite covers the whole picture and pivots at its centre.
    EXPECT_EQ((Engine::RectI { 0, 0, 4, 4 }), plain->GetRegion());
    EXPECT_EQ((Engine::Vec2 { 0.5f, 0.5f }), plain->GetPivot());

    auto button = m_assets.Load<Engine::Sprite>("ui/button");
    ASSERT_TRUE(button);
    EXPECT_EQ((Engine::RectI { 2, 0, 16, 10 }), button->GetRegion());
    EXPECT_EQ((Engine::Vec2 { 0, 1 }), button->GetPivot());
    EXPECT_EQ((std::array<float, 4> { 4, 2, 4, 2 }), button->GetBorder());
    // The texture keeps the full 20-pixel width; the 16-pixel region only selects a part of it.
    EXPECT_EQ(20, button->GetTexture()->GetWidth());
}

TEST_F(MediaLoadersTest, SheetSpritesShareOneTexture)
{
    // There is no ui/icons folder: the last part of the name picks a sprite inside
    // ui/icons.sheet.json.
    auto star = m_assets.Load<Engine::Sprite>("ui/icons/star");
    auto heart = m_assets.Load<Engine::Sprite>("ui/icons/heart");
    ASSERT_TRUE(star && heart);
    EXPECT_EQ(star->GetTexture(), heart->GetTexture());
    EXPECT_EQ((Engine::RectI { 8, 0, 8, 8 }), heart->GetRegion());

    Engine::LogCapture capture;
    EXPECT_EQ(nullptr, m_assets.Load<Engine::Sprite>("ui/icons/moon"));
    EXPECT_TRUE(capture.Contains("the sheet 'ui/icons' has no sprite 'moon'", Engine::LogLevel::Error));
}

TEST_F(MediaLoadersTest, BadPicturesAndDescriptionsAreDiagnostics)
{
    struct Case
    {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        { "odd", "odd.sprite.json: \"region\" leaves the 4x4 picture" },
        { "fake", "'fake.png' is not a readable picture" },
        { "missing", "no file 'missing.png' in any source" },
        { "ui/nothing/here", "no sheet 'ui/nothing.sheet.json'" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine::LogCapture capture;
        EXPECT_EQ(nullptr, m_assets.Load<Engine::Sprite>(c.name));
        EXPECT_TRUE(capture.Contains(c.reason, Engine::LogLevel::Error));
    }
}

TEST_F(MediaLoadersTest, PicturesNeedALiveRenderer)
{
    // Installing the loaders must not keep the renderer alive: once the fixture lets go, a load
    // reports an error instead of using it.
    m_renderer.reset();
    Engine::LogCapture capture;
    EXPECT_EQ(nullptr, m_assets.Load<Engine::Sprite>("plain"));
    EXPECT_TRUE(capture.Contains("there is no renderer", Engine::LogLevel::Error));
}

TEST_F(MediaLoadersTest, ClipsDecodeFromTheSources)
{
    Engine::AudioSettings settings;
    settings.driver = "dummy";
    ASSERT_TRUE(Engine::Audio::Open(settings));
    auto click = m_assets.Load<Engine::AudioClip>("sfx/click");
    EXPECT_TRUE(click);
    EXPECT_EQ(nullptr, m_assets.Load<Engine::AudioClip>("sfx/none"));
    // Both holders of the clip, this pointer and the registry's cache, let go before the audio
    // closes, so the clip does not outlive it.
    click.reset();
    m_assets.UnloadAll();
    Engine::Audio::Close();
}

} // namespace
