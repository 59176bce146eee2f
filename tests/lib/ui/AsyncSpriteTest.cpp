/*
 * Drives UIAsyncSprite through loads from a small asset set and checks which sprite its image
 * shows at each moment. SetUp writes two pictures and starts the asset layer, MakeImage builds an
 * image with the component under test, and Shown reduces the image's sprite to its name so that
 * expectations compare text. The tests start a load and then step frames until m_asyncPortrait,
 * the pending request, is cleared or reports that it is done.
 */
#include "lib/ui/UIAsyncSprite.h"

#include "lib/assets/AssetsFixture.h"
#include "platform/ui/UIRect.h"
#include "support/PictureFreeSprites.h"

#include <gtest/gtest.h>

using namespace Vireo;

namespace
{

class AsyncSpriteTest : public PlumeTest::AssetsFixture
{
protected:
    void SetUp() override
    {
        AssetsFixture::SetUp();
        PlumeTest::InstallPictureFreeSprites(Engine::GetAssets());
        // The files hold one letter rather than PNG data, because the tests tell sprites apart by
        // name and not by pixels. They are written before the asset layer starts.
        WriteResource("portraits/a.png", "a");
        WriteResource("portraits/b.png", "b");
        ASSERT_TRUE(InitAssetLayer()) << AssetManager::error();
    }
    UIAsyncSprite* MakeImage(bool hideOnFail, bool withLoading)
    {
        auto* object = Engine::SceneObject::Create("Portrait");
        object->AddComponent<Engine::UIRect>();
        image = object->AddComponent<Engine::UIImage>();
        // The image needs its sprite before UIAsyncSprite is added: the component records it as
        // m_spriteDefalut, and the first test checks that without stepping a frame.
        image->m_sprite = defaultSprite;
        auto* async = object->AddComponent<UIAsyncSprite>();
        async->hideOnFail = hideOnFail;
        if (withLoading)
            async->m_spriteLoading = loadingSprite;
        return async;
    }
    std::string Shown() const { return image->m_sprite ? image->m_sprite->GetName() : "(none)"; }

    std::shared_ptr<Engine::Sprite> defaultSprite = Named("default");
    std::shared_ptr<Engine::Sprite> loadingSprite = Named("loading");
    Engine::UIImage* image { nullptr };

private:
    static std::shared_ptr<Engine::Sprite> Named(const std::string& name)
    {
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->SetName(name);
        return sprite;
    }
};

} // namespace

TEST_F(AsyncSpriteTest, OnlyTheLatestRequestShowsAndRestoringTheDefaultDropsAPendingOne)
{
    UIAsyncSprite* async = MakeImage(false, true);
    EXPECT_EQ(async->m_spriteDefalut, defaultSprite);
    async->SetSpriteAsync("");
    EXPECT_EQ(async->m_asyncPortrait, nullptr) << "an empty path does nothing";

    // The loading sprite shows at once; a later request replaces an earlier one still running.
    async->SetSpriteAsync("portraits/a");
    EXPECT_EQ(Shown(), "loading");
    async->SetSpriteAsync("portraits/b");
    ASSERT_TRUE(StepUntil([&] { return async->m_asyncPortrait == nullptr; }));
    EXPECT_EQ(Shown(), "portraits/b");
    // Extra frames give the replaced request for "portraits/a" time to arrive late and overwrite
    // the picture, if it could.
    for (int i = 0; i < 3; ++i)
        Engine::Step();
    EXPECT_EQ(Shown(), "portraits/b") << "the first request never shows";

    // Restoring while a load runs: the default stays when the load finishes.
    image->SetEnabled(false);
    async->SetSpriteAsync("portraits/a");
    async->RestoreDefaultSprite();
    EXPECT_TRUE(image->IsEnabled());
    for (int i = 0; i < 5; ++i)
        Engine::Step();
    EXPECT_EQ(Shown(), "default");
}

TEST_F(AsyncSpriteTest, AFailedLoadHidesTheImageOnlyWhenAsked)
{
    for (bool hideOnFail : { false, true })
    {
        UIAsyncSprite* async = MakeImage(hideOnFail, false);
        async->SetSpriteAsync("portraits/missing");
        // A failed request stays in m_asyncPortrait, so the wait asks isDone; a successful one
        // resets the pointer to null, as the later wait expects.
        ASSERT_TRUE(StepUntil([&] { return async->m_asyncPortrait->isDone(); }));
        // One more frame lets the component react to the finished request.
        Engine::Step();
        EXPECT_EQ(Shown(), "default") << hideOnFail;
        EXPECT_EQ(image->IsEnabled(), !hideOnFail);
        // Hidden again every frame while the failed request stays, until a new one shows.
        image->SetEnabled(true);
        Engine::Step();
        EXPECT_EQ(image->IsEnabled(), !hideOnFail);
        async->SetSpriteAsync("portraits/a");
        ASSERT_TRUE(StepUntil([&] { return async->m_asyncPortrait == nullptr; }));
        EXPECT_EQ(Shown(), "portraits/a");
        EXPECT_TRUE(image->IsEnabled());
        Engine::Destroy(async->GetSceneObject());
    }
}
