#pragma once
// Fits layout rectangles into the screen's safe area (the part no notch or rounded corner
// covers): their anchors become the safe area as fractions of the screen, less an optional
// border per orientation. A border rectangle is four insets in screen fractions: x = left,
// y = bottom, width = right, height = top.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIRect.h"

#include <vector>

namespace Vireo
{

class UICanvasSafeArea : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UICanvasSafeArea>& type);

    /// The rectangles to fit (scene-set).
    std::vector<Engine::Weak<Engine::UIRect>> m_arrRectTransforms;
    /// The safe area last applied (pixels); empty until the first one.
    Engine::Rect m_currentSafeArea;
    Engine::Rect m_borderPortrait;
    Engine::Rect m_borderLandscape;

    /// Applies the screen's safe area unless it is the one applied last.
    virtual void ApplySafeArea(Engine::ScreenOrientation orientation);
    /// Sets both anchors of every listed rectangle that exists.
    void ApplySafeArea(Engine::Vec2 anchorMin, Engine::Vec2 anchorMax);
    /// Moves the anchors in by the orientation's border (portrait's, landscape-left's, else none).
    virtual void ApplyBorder(Engine::ScreenOrientation orientation, Engine::Vec2& anchorMin, Engine::Vec2& anchorMax);
    void OnScreenOrientation(Engine::ScreenOrientation orientation) { ApplySafeArea(orientation); }

protected:
    void StartStep() override;
    /// Follows the screen: a new orientation, or a new safe area (a resized window), is applied.
    void LateStep() override;

    Engine::ScreenOrientation m_orientation { Engine::ScreenOrientation::Portrait };
};

/// A safe area for banners: no border; with `m_bUseBorderOnly` the rectangles cover the whole screen.
class UICanvasSafeBannerArea : public UICanvasSafeArea
{
public:
    static void Describe(Engine::TypeBuilder<UICanvasSafeBannerArea>& type);

    bool m_bUseBorderOnly { false };

    using UICanvasSafeArea::ApplySafeArea;
    void ApplySafeArea(Engine::ScreenOrientation orientation) override;
    void ApplyBorder(Engine::ScreenOrientation orientation, Engine::Vec2& anchorMin, Engine::Vec2& anchorMax) override;
};

} // namespace Vireo
