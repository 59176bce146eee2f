#pragma once
// Visible UI elements: images (a sprite with a colour multiplied in) and text. Both can be
// raycast targets, which is what pointer events hit.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"
#include "platform/text/TextRasterizer.h"

#include <memory>
#include <string>

namespace Engine
{

class UIRect;
class UISystem;

class Graphic : public Component
{
public:
    static void Describe(TypeBuilder<Graphic>& type);

    Color m_color { Color::White() };
    /// Whether pointer events can hit this element.
    bool m_raycastTarget { true };

    /// The element's UI rectangle (on the same object), or null.
    UIRect* GetRect() const;

    /// Adds this element's quads: `world` maps its local space, `local` is its rectangle there and
    /// `alpha` the product of the groups above it. `ui` gives shared drawing services.
    virtual void BuildDraw(DrawList& list, const Affine2D& world, const Rect& local, float alpha, UISystem& ui) = 0;
    /// Whether a point in the element's local space hits it (its rectangle unless a widget says more).
    virtual bool HitsLocalPoint(Vec2 local, const Rect& rect) const
    {
        return local.x >= rect.x && local.x <= rect.XMax() && local.y >= rect.y && local.y <= rect.YMax();
    }

    /// Whether this element draws at a sorting order of its own (like a canvas that overrides
    /// sorting) instead of in its canvas's place; `order` is that order.
    virtual bool OverridesSorting(int& /*order*/) const { return false; }

    /// The colour a selectable (a button) puts over `m_color` while it is pressed or disabled.
    Color m_tint { Color::White() };
};

/// What an image without a sprite draws: a plain rectangle, a rectangle with round corners of
/// `m_cornerRadius` (a circle when the radius is half the side), or a soft shadow whose edge
/// fades over `m_cornerRadius`.
enum class ImageShape
{
    Rectangle,
    RoundedRect,
    SoftShadow,
};

class UIImage final : public Graphic
{
public:
    static void Describe(TypeBuilder<UIImage>& type);

    ImageShape m_shape { ImageShape::Rectangle };
    /// Canvas units.
    float m_cornerRadius { 0 };

    /// Null draws a plain rectangle of the colour.
    std::shared_ptr<Sprite> m_sprite;
    /// Keep the sprite's proportions inside the rectangle (centred).
    bool m_preserveAspect { false };

    /// Sizes the rectangle to the sprite's native size.
    void SetNativeSize();
    void BuildDraw(DrawList& list, const Affine2D& world, const Rect& local, float alpha, UISystem& ui) override;
};

enum class TextAnchor
{
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class UIText final : public Graphic
{
public:
    static void Describe(TypeBuilder<UIText>& type);

    UIText() { m_color = Color::Black(); }

    std::string m_text;
    /// In canvas units; drawn at that size times the element's scale on screen, so it stays sharp.
    int m_fontSize { 32 };
    TextAnchor m_alignment { TextAnchor::UpperLeft };
    /// Wrap at the rectangle's width; otherwise only "\n" breaks lines.
    bool m_wrap { true };
    bool m_richText { true };
    bool m_bold { false };
    float m_lineSpacing { 1.0f };
    /// Shrink the font (down to m_minFontSize) until the text fits the rectangle.
    bool m_bestFit { false };
    int m_minFontSize { 12 };
    /// Shown characters [begin, end) drawn underlined (code points after tags; -1: none). A text
    /// field marks the IME composition in progress with it.
    int m_underlineBegin { -1 };
    int m_underlineEnd { -1 };

    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& GetText() const { return m_text; }
    /// The size the text takes in canvas units at the current screen scale (0 without fonts).
    Vec2 GetPreferredSize();
    /// The font size it is drawn at: m_fontSize, or with best fit the largest size down to
    /// m_minFontSize at which it fits `rectSize` (canvas units) at `scale` pixels a unit.
    int FittedFontSize(Vec2 rectSize, float scale);

    void BuildDraw(DrawList& list, const Affine2D& world, const Rect& local, float alpha, UISystem& ui) override;

private:
    /// The screen scale of the last draw, and the one its picture was rasterised at.
    float m_lastScale { 0 };
    float m_rasterScale { 0 };
    /// The last best-fit answer and what it was for.
    std::string m_fitText;
    Vec2 m_fitRect;
    float m_fitScale { 0 };
    int m_fitBase { 0 };
    int m_fitSize { 0 };
};

} // namespace Engine
