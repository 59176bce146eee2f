/*
 * Turns images and text into draw-list quads, and measures text for layout. An image draws as a
 * plain rectangle, a stretched shape picture or a sprite, chosen in that order of fallbacks. Text
 * is measured and rasterised in screen pixels, and the results are divided by the scale to return
 * to canvas units. Measuring, best fit and drawing build their style through one helper, so they
 * agree on size and wrapping. A text element remembers its last scale, the scale of its picture
 * and its last best-fit answer between draws.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiFields.h"

#include <cmath>

namespace Engine
{

void Graphic::Describe(TypeBuilder<Graphic>& type)
{
    // `m_tint` is left out of the described fields: it is the passing colour a selectable puts
    // over `m_color`.
    type.Name("Engine.Graphic").Field("m_color", &Graphic::m_color).Field("m_raycastTarget", &Graphic::m_raycastTarget);
}

UIRect* Graphic::GetRect() const { return GetSceneObject() ? GetSceneObject()->GetComponent<UIRect>() : nullptr; }

void UIImage::Describe(TypeBuilder<UIImage>& type)
{
    type.Name("Engine.UIImage")
        .Base<Graphic>()
        .Field("m_sprite", &UIImage::m_sprite)
        .Field("m_preserveAspect", &UIImage::m_preserveAspect)
        .Field("m_shape", &UIImage::m_shape)
        .Field("m_cornerRadius", &UIImage::m_cornerRadius);
}

void UIImage::SetNativeSize()
{
    UIRect* rect = GetRect();
    if (rect && m_sprite)
        rect->SetSize(m_sprite->GetNativeSize());
}

// `alpha` multiplies the element's own alpha, and nothing is added once the product reaches zero.
void UIImage::BuildDraw(DrawList& list, const Affine2D& world, const Rect& local, float alpha, UISystem& ui)
{
    Color color = m_color * m_tint;
    color.a *= alpha;
    if (color.a <= 0)
        return;
    // A sprite that has no texture counts as no sprite, so the shape or plain rectangle stands in
    // for it.
    if (!m_sprite || !m_sprite->GetTexture())
    {
        const Sprite* shape = m_shape == ImageShape::Rectangle || m_cornerRadius <= 0 ? nullptr : ui.GetShapeSprite(m_shape);
        if (!shape)
        {
            list.AddRect(world, local, color);
            return;
        }
        // The shape's picture has borders of half its size: corners of that radius.
        float radius = std::min({ m_cornerRadius, local.width * 0.5f, local.height * 0.5f });
        // The last argument shrinks or grows the picture's borders to the wanted radius. With
        // `m_cornerRadius` 16 in a 100 × 20 rectangle the radius is cut to 10; a picture with
        // borders of 40 is then drawn with a border scale of 0.25.
        list.AddSlicedSprite(*shape, world, local, color, radius / shape->GetBorder()[0]);
        return;
    }
    Rect target = local;
    if (m_preserveAspect)
    {
        Vec2 native = m_sprite->GetNativeSize();
        if (native.x > 0 && native.y > 0 && local.width > 0 && local.height > 0)
        {
            // The smaller ratio makes both sides fit. A 200 × 100 sprite in a 100 × 100 rectangle
            // gets min(0.5, 1) = 0.5, so it is 100 × 50 and sits 25 units above the bottom edge.
            float scale = std::min(local.width / native.x, local.height / native.y);
            float w = native.x * scale, h = native.y * scale;
            target = { local.x + (local.width - w) * 0.5f, local.y + (local.height - h) * 0.5f, w, h };
        }
    }
    const auto& border = m_sprite->GetBorder();
    // A sprite with borders keeps its corners when stretched (a panel, a speech bubble).
    if (!m_preserveAspect && (border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0))
        list.AddSlicedSprite(*m_sprite, world, target, color);
    else
        list.AddSprite(*m_sprite, world, target, color);
}

void UIText::Describe(TypeBuilder<UIText>& type)
{
    type.Name("Engine.UIText")
        .Base<Graphic>()
        .Field("m_text", &UIText::m_text)
        .Field("m_fontSize", &UIText::m_fontSize)
        .Field("m_alignment", &UIText::m_alignment)
        .Field("m_wrap", &UIText::m_wrap)
        .Field("m_richText", &UIText::m_richText)
        .Field("m_bold", &UIText::m_bold)
        .Field("m_lineSpacing", &UIText::m_lineSpacing)
        .Field("m_bestFit", &UIText::m_bestFit)
        .Field("m_minFontSize", &UIText::m_minFontSize);
}

namespace
{

// Rotation leaves this length unchanged. Only the vertical scale counts; a different horizontal
// scale does not show in it.
float ScreenScale(const Affine2D& world)
{
    // The length of the element's up axis on screen: how many pixels one canvas unit of text takes.
    return std::sqrt(world.c * world.c + world.d * world.d);
}

// `scale` is pixels per canvas unit; `width` and `fontSize` are in canvas units.
TextStyle StyleFor(const UIText& text, float scale, float width, int fontSize)
{
    TextStyle style;
    // A font size of 32 at scale 1.5 gives 48 pixels. The lower bound of 1 keeps tiny scales from
    // asking for a zero-sized font.
    style.pixelSize = std::max(1, int(std::lround(float(fontSize) * scale)));
    style.color = text.m_color * text.m_tint;
    style.wrap = text.m_wrap;
    // Rounded to whole pixels, so 100.4 units at scale 1.5 wrap at 151; -1 is passed when the text
    // does not wrap.
    style.maxWidth = text.m_wrap ? std::floor(width * scale + 0.5f) : -1.0f;
    style.rich = text.m_richText;
    style.bold = text.m_bold;
    style.lineSpacing = text.m_lineSpacing;
    style.underlineBegin = text.m_underlineBegin;
    style.underlineEnd = text.m_underlineEnd;
    // The anchors run row by row, three to a row, so the remainder is the column: `MiddleRight` is
    // 5, which gives 2, the right.
    int column = int(text.m_alignment) % 3;
    style.align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    return style;
}

} // namespace

// Wrapped text is measured at the rectangle's present width, so the height returned depends on
// that width being set first.
Vec2 UIText::GetPreferredSize()
{
    UISystem* ui = UISystem::Get();
    TextCache* cache = ui ? ui->GetTextCache() : nullptr;
    if (!cache)
        return {};
    float scale = 1.0f;
    float width = 0;
    if (UIRect* rect = GetRect())
    {
        scale = ScreenScale(rect->GetWorldMatrix().ToAffine2D());
        width = rect->GetSize().x;
    }
    if (scale <= 0)
        return {};
    int fontSize = m_fontSize;
    if (UIRect* rect = GetRect(); rect && m_bestFit)
        fontSize = FittedFontSize(rect->GetSize(), scale);
    TextMetrics metrics = cache->GetRasterizer().Measure(m_text, StyleFor(*this, scale, width, fontSize));
    return { metrics.width / scale, metrics.height / scale };
}

int UIText::FittedFontSize(Vec2 rectSize, float scale)
{
    if (!m_bestFit || m_text.empty() || scale <= 0 || m_minFontSize >= m_fontSize)
        return m_fontSize;
    // Measuring is repeated only when the text, rectangle, scale or base size differs from the
    // remembered answer; a size of 0 means there is none yet.
    if (m_fitSize > 0 && m_fitText == m_text && m_fitRect == rectSize && m_fitScale == scale && m_fitBase == m_fontSize)
        return m_fitSize;
    UISystem* ui = UISystem::Get();
    TextCache* cache = ui ? ui->GetTextCache() : nullptr;
    if (!cache)
        return m_fontSize;
    auto fits = [&](int size) {
        TextMetrics metrics = cache->GetRasterizer().Measure(m_text, StyleFor(*this, scale, rectSize.x, size));
        // Half a pixel of slack keeps rounding from rejecting a size that fits.
        return metrics.width <= rectSize.x * scale + 0.5f && metrics.height <= rectSize.y * scale + 0.5f;
    };
    // The largest size that fits, found by halving (the size a text takes grows with its font).
    int best = std::max(1, m_minFontSize);
    if (fits(m_fontSize))
        best = m_fontSize;
    else
    {
        // `low` is the answer so far, and stays at the minimum even if that does not fit. Between
        // 12 and 31 the first try is 22.
        int low = best, high = m_fontSize - 1;
        while (low < high)
        {
            // Rounding up is needed for the loop to end: with `low` 22 and `high` 23, rounding
            // down would try 22 again and again.
            int middle = (low + high + 1) / 2;
            if (fits(middle))
                low = middle;
            else
                high = middle - 1;
        }
        best = low;
    }
    m_fitText = m_text;
    m_fitRect = rectSize;
    m_fitScale = scale;
    m_fitBase = m_fontSize;
    m_fitSize = best;
    return best;
}

void UIText::BuildDraw(DrawList& list, const Affine2D& world, const Rect& local, float alpha, UISystem& ui)
{
    TextCache* cache = ui.GetTextCache();
    if (!cache || m_text.empty())
        return;
    float scale = ScreenScale(world);
    if (scale <= 1e-4f)
        return;
    const int fontSize = m_bestFit ? FittedFontSize({ local.width, local.height }, scale) : m_fontSize;
    TextStyle style = StyleFor(*this, scale, local.width, fontSize);
    // While the scale changes from frame to frame (a pop-in, a window being resized) the
    // picture drawn last is drawn scaled, as long as it stays within a factor of 1.5 of the
    // size on screen; the text is rasterised again at the exact size once the scale holds.
    bool scaling = m_lastScale > 0 && std::abs(scale - m_lastScale) > scale * 1e-4f;
    m_lastScale = scale;
    const TextCache::Entry* entry = nullptr;
    float rasterScale = scale;
    if (scaling && m_rasterScale > 0 && scale / m_rasterScale < 1.5f && m_rasterScale / scale < 1.5f)
    {
        // The lookup uses the old raster scale. A miss, or an entry without a texture, falls
        // through to rasterising at the present scale.
        entry = cache->Find(m_text, StyleFor(*this, m_rasterScale, local.width, fontSize));
        if (entry && entry->texture)
            rasterScale = m_rasterScale;
        else
            entry = nullptr;
    }
    if (!entry)
    {
        entry = &cache->Get(m_text, style);
        m_rasterScale = scale;
    }
    if (!entry->texture)
        return;
    float alphaOut = style.color.a * alpha;
    if (alphaOut <= 0)
        return;
    // The block was drawn at its raster scale; back in local units it is its pixel size / that scale.
    float w = entry->metrics.width / rasterScale, h = std::ceil(entry->metrics.height) / rasterScale;
    // `LowerCenter` is 7: column 1, row 2. Since y points up, row 0 hangs from `YMax()` and row 2
    // stands on `local.y`.
    int column = int(m_alignment) % 3, row = int(m_alignment) / 3;
    float x = column == 0 ? local.x : column == 1 ? local.x + (local.width - w) * 0.5f : local.XMax() - w;
    float y = row == 0 ? local.YMax() - h : row == 1 ? local.y + (local.height - h) * 0.5f : local.y;
    // Whole pixels keep glyphs from being resampled when the element is not rotated.
    if (world.b == 0 && world.c == 0)
    {
        // The correction is found in pixels and divided by the scale to apply in local units: an
        // origin at 10.3 with `world.a` 2 moves x by -0.15.
        Vec2 origin = world.Apply({ x, y });
        x += (std::round(origin.x) - origin.x) / world.a;
        y += (std::round(origin.y) - origin.y) / world.d;
    }
    // The text's colour already went into the style given to the cache, so the quad is white and
    // carries only the alpha.
    list.AddTexture(entry->texture, world, { x, y, w, h }, { 1, 1, 1, alphaOut });
}

} // namespace Engine
