#pragma once
// Keeping a reference aspect ratio: the UI scalers match the height on screens wider than the
// reference, and a camera's picture keeps the reference aspect with bars.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"

#include <vector>

namespace Orvid
{

class UIWideScreenScaler : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIWideScreenScaler>& type);

    /// The reference resolution.
    int defaultWidth { 1280 };
    int defaultHeight { 720 };
    /// The UI scalers to adjust (scene-set).
    std::vector<Engine::Weak<Engine::CanvasScaler>> m_arrCanvasScaler;

protected:
    /// A screen wider than the reference makes every listed scaler match the height.
    void StartStep() override;
};

} // namespace Orvid

namespace Vireo
{

class UIWorldSpaceCameraScaler : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIWorldSpaceCameraScaler>& type);

    int defaultWidth { 1280 };
    int defaultHeight { 720 };
    /// The camera on the same object.
    Engine::Weak<Engine::Camera> uiCamera;
    /// The screen size last handled (0 before the first).
    int cachedWidth { 0 };
    int cachedHeight { 0 };

    /// The viewport keeping the reference aspect on a `width` × `height` screen: bars left and
    /// right on a wider screen, above and below on a taller one.
    Engine::Rect ComputeViewport(int width, int height) const;

protected:
    void CreationStep() override;
    void LateStep() override { Refresh(); }

private:
    void Refresh();
};

} // namespace Vireo
