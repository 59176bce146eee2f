#pragma once
// The start-up download indicator: while the asset layer comes up it shows how far the
// bundle downloads are (a bar whose fill follows the fraction, and a text with the share
// and the sizes); it hides itself once the layer is up, and on failure keeps only the error.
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

    /// The bar's track (hidden on failure) and its fill, stretched over the track's width by the fraction.
    Engine::Weak<Engine::UIRect> m_bar;
    Engine::Weak<Engine::UIRect> m_fill;
    Engine::Weak<Engine::UIText> m_label;

    /// 0..1: how far the start-up downloads are.
    static float CurrentFraction();
    /// "NN% (x / y)" with the sizes in short form; just "NN%" when nothing is to be fetched.
    static std::string ProgressText(float fraction, std::int64_t totalBytes);

    float shownFraction() const { return m_shownFraction; }

protected:
    void StartStep() override { Refresh(); }
    void FrameStep() override { Refresh(); }

private:
    void Refresh();
    void ShowError(const std::string& error);

    float m_shownFraction { 0 };
};

} // namespace Plume
