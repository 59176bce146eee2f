// Pictures loaded as assets keep only their size until they are drawn: the first draw decodes
// and uploads them, a picture nothing draws for a while gives its pixels back, and the next
// draw shows it again as it was. A picture whose pixels cannot be made says so once.
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/MediaLoaders.h"
#include "platform/engine/Log.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/render/sdl/SdlRenderer.h"

#include "support/EngineFixture.h"
#include "support/RenderTestSupport.h"
#include "support/TempFolder.h"

#include <fstream>

namespace
{

class DeferredPicturesTest : public PlumeTest::EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        m_renderer = PlumeTest::MakeHeadlessRenderer(16, 16);
        ASSERT_TRUE(m_renderer);
        const auto root = m_folder / "res";
        std::filesystem::create_directories(root);
        ASSERT_TRUE(PlumeTest::SolidImage(4, 4, { 0, 255, 0, 255 }).SavePng((root / "green.png").string()));
        // A whole header, then pixel data that does not inflate.
        std::vector<uint8_t> png = PlumeTest::SolidImage(4, 4, { 0, 0, 255, 255 }).EncodePng();
        for (size_t i = 41; i < png.size() - 12; ++i)
            png[i] ^= 0x5A;
        std::ofstream(root / "broken.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        m_assets.AddSource(std::make_shared<Engine::FolderSource>(root));
        Engine::InstallMediaLoaders(m_assets, m_renderer);
    }
    void TearDown() override
    {
        m_assets.UnloadAll();
        EngineFixture::TearDown();
    }

    /// One frame: `sprite` over the whole output when given, else nothing; the frame's middle pixel.
    std::array<uint8_t, 4> Frame(const Engine::Sprite* sprite)
    {
        Engine::DrawList list;
        if (sprite)
            list.AddSprite(*sprite, Engine::Affine2D {}, { 0, 0, 16, 16 }, Engine::Color::White());
        m_renderer->BeginFrame(Engine::Color::Black());
        m_renderer->Submit(list);
        auto image = m_renderer->ReadPixels();
        m_renderer->Present();
        return image ? image->GetPixel(8, 8) : std::array<uint8_t, 4> {};
    }

    PlumeTest::TempFolder m_folder { "plume-deferred" };
    Engine::AssetRegistry& m_assets { Engine::GetAssets() };
    std::shared_ptr<Engine::Renderer> m_renderer;
};

TEST_F(DeferredPicturesTest, DecodedWhenDrawnGivenBackWhenIdleAndShownAgain)
{
    auto sprite = m_assets.Load<Engine::Sprite>("green");
    ASSERT_TRUE(sprite);
    const auto& texture = sprite->GetTexture();
    EXPECT_EQ(4, texture->GetWidth());
    EXPECT_TRUE(texture->IsDeferred());
    EXPECT_FALSE(texture->IsResident()) << "nothing drew it yet";

    EXPECT_TRUE(Engine::ColorNear(Frame(sprite.get()), { 0, 255, 0, 255 }, 2));
    EXPECT_TRUE(texture->IsResident());

    for (uint64_t i = 0; i <= Engine::SdlRenderer::kIdleTextureFrames + 60; ++i)
        Frame(nullptr);
    EXPECT_FALSE(texture->IsResident()) << "not drawn for a while";

    EXPECT_TRUE(Engine::ColorNear(Frame(sprite.get()), { 0, 255, 0, 255 }, 2)) << "drawn again as it was";
    EXPECT_TRUE(texture->IsResident());
}

TEST_F(DeferredPicturesTest, APictureThatCannotBeDecodedSaysSoOnceAndDrawsNothing)
{
    auto sprite = m_assets.Load<Engine::Sprite>("broken");
    ASSERT_TRUE(sprite) << "its header is whole";
    Engine::LogCapture capture;
    EXPECT_TRUE(Engine::ColorNear(Frame(sprite.get()), { 0, 0, 0, 255 }, 2));
    EXPECT_TRUE(capture.Contains("cannot be drawn", Engine::LogLevel::Error));
    const size_t said = capture.Count(Engine::LogLevel::Error);
    EXPECT_TRUE(Frame(sprite.get()) == Frame(nullptr));
    EXPECT_EQ(said, capture.Count(Engine::LogLevel::Error)) << "not tried again every frame";
}

TEST_F(DeferredPicturesTest, APictureWhoseFileWentAwaySaysSoWhenDrawn)
{
    // A folder's picture is read again from its file when it is decoded.
    std::filesystem::copy_file(m_folder / "res" / "green.png", m_folder / "res" / "gone.png");
    auto sprite = m_assets.Load<Engine::Sprite>("gone");
    ASSERT_TRUE(sprite);
    std::filesystem::remove(m_folder / "res" / "gone.png");
    Engine::LogCapture capture;
    EXPECT_TRUE(Engine::ColorNear(Frame(sprite.get()), { 0, 0, 0, 255 }, 2));
    EXPECT_TRUE(capture.Contains("cannot be drawn", Engine::LogLevel::Error));
}

} // namespace
