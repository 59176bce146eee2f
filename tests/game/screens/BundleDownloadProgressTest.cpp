/*
 * Runs the asset layer's start-up against the fixture's server and checks what the download
 * indicator's panel, fill and label show while it goes on. The fixture builds the indicator's
 * widgets by hand, StartAssetLayer launches the start-up, and StepUntil advances frames until a
 * status is reached. Server faults, extra bundles or the shipped content have to be in place
 * before StartAssetLayer, because the start-up meets them on its way. The label's text is also
 * checked apart from any scene, through the static ProgressText.
 */
#include "game/screens/BundleDownloadProgress.h"
#include "lib/core/UtilFile.h"
#include "tests/lib/assets/AssetsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

using Plume::BundleDownloadProgress;
using Vireo::AssetManager;
using Vireo::UtilFile;

TEST(BundleDownloadProgressText, ShowsShareAndSizes)
{
    struct Case
    {
        float fraction;
        std::int64_t total;
        const char* text;
    };
    // The first size is the fraction times the total, and units step at 1024: half of 2097152
    // bytes reads 1 MB, 1536 bytes read 1.5 KB, and 1000 stay in Bytes.
    const Case cases[] = {
        { 0.5f, 2 * 1024 * 1024, "50% (1 MB / 2 MB)" },
        { 1.0f, 1536, "100% (1.5 KB / 1.5 KB)" },
        { 0.0f, 1000, "0% (0 Bytes / 1000 Bytes)" },
        // Never rounds up to a full bar before the download is complete.
        { 0.999f, 1000, "99% (999 Bytes / 1000 Bytes)" },
        // Nothing to fetch (everything cached or shipped): no sizes.
        { 0.25f, 0, "25%" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(BundleDownloadProgress::ProgressText(c.fraction, c.total), c.text) << c.fraction << " of " << c.total;
}

class BundleDownloadProgressTest : public PlumeTest::AssetsFixture
{
protected:
    void SetUp() override
    {
        AssetsFixture::SetUp();
        // The indicator as the start-up scene lays it out: a hidden panel holding a track with
        // its fill and a label.
        m_host = Engine::SceneObject::Create("DownloadProgress");
        m_host->AddComponent<Engine::UIRect>();
        m_panel = Engine::SceneObject::Create("Panel", m_host);
        auto* view = m_panel->AddComponent<Engine::UIRect>();
        // Starts hidden, so a panel found active later was switched on by the indicator.
        m_panel->SetActive(false);
        auto* bar = Engine::SceneObject::Create("Bar", m_panel);
        auto* barRect = bar->AddComponent<Engine::UIRect>();
        barRect->m_sizeDelta = { 400, 30 };
        m_fill = Engine::SceneObject::Create("Fill", bar)->AddComponent<Engine::UIRect>();
        m_label = Engine::SceneObject::Create("Label", m_panel)->AddComponent<Engine::UIText>();
        // Sits on the host and not on the panel it hides, so it can keep updating while the panel
        // is inactive.
        m_progress = m_host->AddComponent<BundleDownloadProgress>();
        m_progress->m_view = view;
        m_progress->m_bar = barRect;
        m_progress->m_fill = m_fill;
        m_progress->m_label = m_label;
    }
    // Leaves the start-up running on an object of its own. The routine's handle is dropped, so
    // tests follow AssetManager's status instead.
    void StartAssetLayer()
    {
        auto* host = Engine::SceneObject::Create("Host")->AddComponent<Host>();
        (void)host->StartRoutine(AssetManager::CoInitializeAssetLayer());
    }

    Engine::SceneObject* m_host { nullptr };
    Engine::SceneObject* m_panel { nullptr };
    Engine::UIRect* m_fill { nullptr };
    Engine::UIText* m_label { nullptr };
    BundleDownloadProgress* m_progress { nullptr };
};

TEST_F(BundleDownloadProgressTest, FollowsAHeldBackDownloadAndHidesWhenTheAssetLayerIsUp)
{
    // Has to come before the start, so that the download is held part way and its progress can be
    // examined at rest.
    m_server->SetStalled(BundlePath(AssetManager::AssetInfo::BUNDLE_NAME));
    StartAssetLayer();
    ASSERT_TRUE(StepUntil([] {
        return AssetManager::currentStatus() == AssetManager::STATUS::DOWNLOAD_ASSET_INFO &&
               AssetManager::downloadingAssetInfoProgress() > 0.4f;
    }));
    // One more frame lets the indicator take over the progress that ended the wait.
    Engine::Step();

    const float half = AssetManager::downloadingAssetInfoProgress();
    EXPECT_NEAR(half, 0.5f, 0.05f);
    EXPECT_TRUE(m_panel->IsActiveInHierarchy());
    EXPECT_FLOAT_EQ(m_progress->shownFraction(), half);
    // With anchors from 0 to the fraction and no extra size, the fill's width is that share of the
    // track: at 0.5, 200 of the 400 units.
    EXPECT_FLOAT_EQ(m_fill->m_anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(m_fill->m_anchorMax.x, half) << "the fill spans the fraction of the track";
    EXPECT_FLOAT_EQ(m_fill->m_sizeDelta.x, 0.0f);

    const std::int64_t total = Vireo::BundleManager::Instance()->totalDownloadSize;
    ASSERT_GT(total, 0) << "a first start has bundles to fetch";
    const std::string text = m_label->GetText();
    // The percentage is cut, not rounded, so a held share just under one half reads 49%.
    EXPECT_TRUE(text.starts_with("49% (") || text.starts_with("50% (")) << text;
    EXPECT_TRUE(text.ends_with(" / " + UtilFile::FileLengthToString(total) + ")")) << text;

    m_server->ReleaseStalled();
    ASSERT_TRUE(StepUntil([] { return AssetManager::isInitialized(); })) << AssetManager::error();
    Engine::Step();
    EXPECT_FALSE(m_panel->IsActiveSelf()) << "hidden once the asset layer is up";
    EXPECT_FALSE(m_host->IsActiveSelf()) << "and no longer polls";
}

TEST_F(BundleDownloadProgressTest, APreloadFromTheServerRunsAtStartUpAndTheBarReachesAFullShare)
{
    // The new bundle names Y as a dependency, and the expected total below counts Y once beside X
    // and pre.
    m_content.Write("bundles.txt", ReadContent("bundles.txt") + "bundle pre depends=Y preload\n  pre.txt\n");
    m_content.Write("pre.txt", "preloaded");
    // The content is rebuilt after both writes and before the start, so the start-up finds the new
    // bundle.
    ASSERT_TRUE(m_content.Build().ok);
    StartAssetLayer();
    std::vector<float> shares;
    std::string lastPreloadText;
    ASSERT_TRUE(StepUntil([&] {
        // Sampled inside the wait's condition, because the preload is over by the time the wait
        // ends.
        if (Vireo::BundleManager::currentStatus() == Vireo::BundleManager::STATUS::PREDOWNLOADING)
        {
            shares.push_back(m_progress->shownFraction());
            lastPreloadText = m_label->GetText();
        }
        // Errors end the wait too, so a failure is reported with its text by the next assertion
        // and not as a plain timeout.
        return AssetManager::isInitialized() || AssetManager::isError() || Vireo::BundleManager::isError();
    })) << "status " << Vireo::BundleManager::ToString(Vireo::BundleManager::currentStatus());
    ASSERT_TRUE(AssetManager::isInitialized()) << AssetManager::error() << Vireo::BundleManager::error();
    ASSERT_FALSE(shares.empty()) << "the preload ran";
    // Equal neighbours count as sorted, so frames without new bytes pass.
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end())) << "the bar never moves back";
    const auto total = Vireo::BundleManager::Instance()->totalPreloadSize;
    EXPECT_EQ(total, int64_t(BundleBytes("X").size() + BundleBytes("Y").size() + BundleBytes("pre").size()));
    EXPECT_EQ(Vireo::BundleManager::Instance()->preloadProgress(), 1.0f);
    for (const char* name : { "X", "Y", "pre" })
    {
        auto bundle = Vireo::BundleManager::ManagedBundle::Find(name);
        EXPECT_TRUE(Engine::BundleCache::IsVersionCached(bundle->downloadUrl(), bundle->hash())) << name;
    }
    // The last sampled frame may fall short of the full share, so the 100% text is made from the
    // final progress, and the sampled label is checked for its total only.
    EXPECT_EQ(BundleDownloadProgress::ProgressText(Vireo::BundleManager::Instance()->preloadProgress(), total),
              "100% (" + UtilFile::FileLengthToString(total) + " / " + UtilFile::FileLengthToString(total) + ")");
    EXPECT_TRUE(lastPreloadText.ends_with(" / " + UtilFile::FileLengthToString(total) + ")")) << lastPreloadText;
}

TEST_F(BundleDownloadProgressTest, StaysHiddenWhenTheBundlesComeFromTheShippedContent)
{
    UseStreamingAssets();
    StartAssetLayer();
    bool everShown = false;
    ASSERT_TRUE(StepUntil([&] {
        // Checked throughout the wait, since a panel that appeared briefly and hid again would go
        // unnoticed at the end.
        everShown = everShown || m_panel->IsActiveSelf();
        return AssetManager::isInitialized() || AssetManager::isError();
    }));
    ASSERT_TRUE(AssetManager::isInitialized()) << AssetManager::error();
    Engine::Step();
    EXPECT_FALSE(everShown) << "a local start-up takes a few frames: no flash of the panel";
    EXPECT_FALSE(m_panel->IsActiveSelf());
}

TEST_F(BundleDownloadProgressTest, AFailedDownloadHidesTheBarAndShowsTheError)
{
    m_server->SetStatus(BundlePath(AssetManager::AssetInfo::BUNDLE_NAME), 404);
    StartAssetLayer();
    ASSERT_TRUE(StepUntil([] { return AssetManager::isError(); }));
    Engine::Step();

    EXPECT_TRUE(m_panel->IsActiveSelf()) << "the error stays on screen";
    // The label is the bar's sibling under the panel, so the bar can go while the error text stays
    // visible.
    EXPECT_FALSE(m_progress->m_bar.Get()->GetSceneObject()->IsActiveSelf());
    EXPECT_TRUE(m_label->GetText().starts_with("Download failed: ")) << m_label->GetText();
    EXPECT_NE(m_label->GetText().find(AssetManager::error()), std::string::npos) << m_label->GetText();
    // An empty error would be found in whatever the label says, so the check above means something
    // only together with this one.
    EXPECT_FALSE(AssetManager::error().empty());
}

} // namespace
