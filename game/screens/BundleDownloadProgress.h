#pragma once
// The start-up download indicator: while the asset layer fetches its bundles from a server it
// shows how far the downloads are (a bar whose fill follows the fraction, and a text with the
// share and the sizes); it hides once the layer is up, and on failure keeps only the error.
// Bundles read from the shipped streaming assets come up in a few frames: no indicator then.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

#include <cstdint>
#include <string>

namespace Plume
{

class BundleDownloadProgress : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<BundleDownloadProgress>& type);

    /// What is shown while downloading (the panel); the component's own object stays active.
    Engine::Weak<Engine::UIRect> m_view;
    /// The bar's track (hidden on failure) and its fill, stretched over the track's width by the fraction.
    Engine::Weak<Engine::UIRect> m_bar;
    Engine::Weak<Engine::UIRect> m_fill;
    Engine::Weak<Engine::UIText> m_label;

    /// 0..1: how far the start-up downloads are.
    static float CurrentFraction();
    /// "NN% (x / y)" with the sizes in short form; just "NN%" when nothing is to be fetched.
    static std::string ProgressText(float fraction, std::int64_t totalBytes);

    /// Whether the start-up fetches go to a server (so there is something to show).
    static bool DownloadsFromServer();
    /// Whether the bundle manager is preloading (or about to): the bar then follows the preload.
    static bool IsPreloading();

    float shownFraction() const { return m_shownFraction; }

protected:
    void StartStep() override { Refresh(); }
    void FrameStep() override { Refresh(); }

private:
    void Refresh();
    void ShowError(const std::string& error);
    void SetViewActive(bool active);

    float m_shownFraction { 0 };
};

} // namespace Plume
