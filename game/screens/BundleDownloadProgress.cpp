/*
 * Polls the asset and bundle managers and draws their state as a start-up download indicator.
 * StartStep and FrameStep both run Refresh, which reads everything afresh, so no events are
 * needed. Refresh looks for a finished asset layer first, then for an error, and only then draws
 * progress: CurrentFraction sets the width of the fill, and ProgressText turns the same fraction
 * and a byte total into the label.
 */
#include "game/screens/BundleDownloadProgress.h"

#include "lib/assets/AssetManager.h"
#include "lib/assets/BundleManager.h"
#include "lib/core/UtilFile.h"
#include "platform/engine/Format.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace Plume
{

void BundleDownloadProgress::Describe(Engine::TypeBuilder<BundleDownloadProgress>& type)
{
    type.Name("Plume.BundleDownloadProgress")
        .Field("m_view", &BundleDownloadProgress::m_view)
        .Field("m_bar", &BundleDownloadProgress::m_bar)
        .Field("m_fill", &BundleDownloadProgress::m_fill)
        .Field("m_label", &BundleDownloadProgress::m_label);
}

float BundleDownloadProgress::CurrentFraction()
{
    using Status = Vireo::AssetManager::STATUS;
    // A state that matches nothing below, with no bundle fetch running, leaves this at 0.
    float fraction = 0;
    switch (Vireo::AssetManager::currentStatus())
    {
    case Status::DOWNLOAD_ASSET_INFO:
        fraction = Vireo::AssetManager::downloadingAssetInfoProgress();
        break;
    case Status::LOAD_ASSET_INFO:
    case Status::INITIALIZED:
        // Loading the fetched table has no fraction of its own, so the bar stays full meanwhile.
        fraction = 1;
        break;
    default:
        // Before the asset table is asked for, only bundle fetches can be under way: the
        // preload, when the bundle information asks for one, or single bundles.
        if (IsPreloading())
            fraction = Vireo::BundleManager::Instance()->preloadProgress();
        else if (Vireo::BundleManager::ManagedBundle::downloadingCount() > 0)
            fraction = Vireo::BundleManager::ManagedBundle::downloadingProgress();
        break;
    }
    // Progress from a request can be NaN or overshoot on odd server answers: keep the bar sane.
    if (!(fraction >= 0))
        return 0;
    // The test above is a negation because every comparison with NaN is false: NaN and -0.2 both
    // return 0 there, while 1.3 is cut to 1 here.
    return std::min(fraction, 1.0f);
}

std::string BundleDownloadProgress::ProgressText(float fraction, std::int64_t totalBytes)
{
    // The small addition makes up for float rounding before the floor: a product of 28.99999 shows
    // 29, while 99.9 still shows 99.
    const int percent = int(std::floor(fraction * 100.0f + 0.0001f));
    if (totalBytes <= 0)
        return Engine::Format("{0}%", percent);
    // The done size is derived, not counted: 0.5 of 3000000 gives 1500000. Doubles are used
    // because a float holds only about seven digits.
    const auto done = std::int64_t(std::llround(double(fraction) * double(totalBytes)));
    return Engine::Format("{0}% ({1} / {2})", percent, Vireo::UtilFile::FileLengthToString(done),
                          Vireo::UtilFile::FileLengthToString(totalBytes));
}

bool BundleDownloadProgress::IsPreloading()
{
    using Status = Vireo::BundleManager::STATUS;
    const auto status = Vireo::BundleManager::currentStatus();
    // IsInstantiated is part of the answer, so callers may use Instance() right after a true
    // result.
    return Vireo::BundleManager::IsInstantiated() && (status == Status::LOADED_BUNDLEINFO || status == Status::PREDOWNLOADING);
}

bool BundleDownloadProgress::DownloadsFromServer()
{
    return Vireo::BundleManager::IsInstantiated() &&
           !Vireo::BundleManager::Instance()->settings().loadFromStreamingAssets;
}

void BundleDownloadProgress::SetViewActive(bool active)
{
    if (Engine::UIRect* view = m_view.Get())
        view->GetSceneObject()->SetActive(active);
}

void BundleDownloadProgress::Refresh()
{
    if (Vireo::AssetManager::isInitialized())
    {
        // CurrentFraction is not asked on this path, so the full value is set by hand for
        // shownFraction().
        m_shownFraction = 1;
        SetViewActive(false);
        GetSceneObject()->SetActive(false);
        return;
    }
    if (Vireo::AssetManager::isError() || Vireo::BundleManager::isError())
    {
        // Shown even when bundles come from streaming assets, where the panel is otherwise hidden;
        // the message would go unseen.
        SetViewActive(true);
        ShowError(Vireo::AssetManager::isError() ? Vireo::AssetManager::error() : Vireo::BundleManager::error());
        return;
    }

    m_shownFraction = CurrentFraction();
    SetViewActive(DownloadsFromServer());
    if (Engine::UIRect* fill = m_fill.Get())
    {
        // The fill spans the track from its left edge to the fraction of its width.
        fill->m_anchorMin = { 0, fill->m_anchorMin.y };
        fill->m_anchorMax = { m_shownFraction, fill->m_anchorMax.y };
        // A leftover width or offset in x would add to the anchored span, so both are zeroed; y
        // keeps its layout. At 0.25 the fill covers the left quarter.
        fill->m_sizeDelta = { 0, fill->m_sizeDelta.y };
        fill->m_anchoredPosition = { 0, fill->m_anchoredPosition.y };
    }
    // Stays 0 until the manager exists, which reduces the label to the percentage.
    std::int64_t total = 0;
    if (Vireo::BundleManager::IsInstantiated())
        total = IsPreloading() ? Vireo::BundleManager::Instance()->totalPreloadSize
                               : Vireo::BundleManager::Instance()->totalDownloadSize;
    if (Engine::UIText* label = m_label.Get())
        label->SetText(ProgressText(m_shownFraction, total));
}

void BundleDownloadProgress::ShowError(const std::string& error)
{
    if (Engine::UIRect* bar = m_bar.Get())
        bar->GetSceneObject()->SetActive(false);
    if (Engine::UIText* label = m_label.Get())
        label->SetText("Download failed: " + error);
}

} // namespace Plume
