// The start-up scene's download indicator, as the game loads it.
#include "game/screens/BundleDownloadProgress.h"
#include "lib/assets/AssetManager.h"
#include "support/DemoAppFixture.h"

#include <chrono>

namespace
{

// Starts the demo scene and follows its download indicator until the asset manager is ready. The
// test first checks the indicator's references, then watches its panel frame by frame, and last
// checks that the host object has switched itself off.
class StartupProgressSceneTest : public PlumeTest::DemoAppFixture
{
};

TEST_F(StartupProgressSceneTest, TheIndicatorIsWiredAndStaysOutOfTheWayOfAnOfflineStart)
{
    ASSERT_TRUE(StartDemo());
    Engine::SceneObject* host = Engine::FindObject("Canvas/DownloadProgress");
    ASSERT_TRUE(host);
    auto* progress = host->GetComponent<Plume::BundleDownloadProgress>();
    ASSERT_TRUE(progress);
    // Every reference of the scene file names an object that is there.
    ASSERT_TRUE(progress->m_view.Get());
    EXPECT_TRUE(progress->m_bar.Get());
    EXPECT_TRUE(progress->m_fill.Get());
    EXPECT_TRUE(progress->m_label.Get());
    Engine::SceneObject* panel = progress->m_view.Get()->GetSceneObject();

    bool everShown = false;
    // The bundles load on other threads: on a busy machine that takes more frames, so the bound
    // is time, and a generous one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!Vireo::AssetManager::isInitialized() && !Vireo::AssetManager::isError() &&
           std::chrono::steady_clock::now() < deadline)
    {
        m_app->Frame();
        everShown = everShown || panel->IsActiveInHierarchy();
    }
    ASSERT_TRUE(Vireo::AssetManager::isInitialized()) << Vireo::AssetManager::error();
    m_app->Frame();
    EXPECT_FALSE(everShown) << "the shipped bundles need no download panel";
    EXPECT_FALSE(host->IsActiveSelf());
}

} // namespace
