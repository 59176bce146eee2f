/*
 * Moves and scales the character so that the region being dressed fills the screen area left free
 * above an open sheet. Frame() and Home() choose what is framed, Zoom() adds the player's zoom and
 * pan, and GetTarget() combines both afresh on each call. LateStep eases m_current towards that
 * target and passes it to the CharacterView on the same object, while Settle() goes there at once.
 */
#include "game/view/UIDressingView.h"

#include "game/view/CharacterView.h"
#include "game/view/CharacterViewCompanions.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace Plume
{

namespace
{

struct CanvasFrame
{
    Engine::Vec2 centre; // the root canvas's centre, world pixels
    float scale { 1 };   // pixels per canvas unit
};

CanvasFrame CanvasOf(const Engine::SceneObject* object)
{
    // Without a canvas the frame stays at centre (0, 0) and scale 1, so pixels count as canvas
    // units.
    CanvasFrame frame;
    Engine::Canvas* canvas = object ? object->GetComponentInParent<Engine::Canvas>() : nullptr;
    if (!canvas)
        return frame;
    Engine::Canvas* root = canvas->GetRootCanvas();
    Engine::Rect area = root->GetPixelRect();
    frame.centre = { area.x + area.width * 0.5f, area.y + area.height * 0.5f };
    // The conversions divide by this scale, so it must not reach zero.
    frame.scale = std::max(0.0001f, root->GetScaleFactor());
    return frame;
}

} // namespace

void UIDressingView::Describe(Engine::TypeBuilder<UIDressingView>& type)
{
    type.Name("Plume.UIDressingView")
        .Field("m_fTopMargin", &UIDressingView::m_fTopMargin)
        .Field("m_fMargin", &UIDressingView::m_fMargin)
        .Field("m_fMinScale", &UIDressingView::m_fMinScale)
        .Field("m_fMaxScale", &UIDressingView::m_fMaxScale)
        .Field("m_fMinZoom", &UIDressingView::m_fMinZoom)
        .Field("m_fMaxZoom", &UIDressingView::m_fMaxZoom)
        .Field("m_fSpeed", &UIDressingView::m_fSpeed);
}

// The tighter axis sets the scale, and the offset brings the scaled region's centre onto the free
// centre. A 200 x 400 region centred at (0, 100), in a 720 x 600 area centred at (0, 200) with
// margin 20, has room min(3.4, 1.4) = 1.4. If the limits allow that, the offset is (0, 200 - 140)
// = (0, 60).
DressingPlacement UIDressingView::Fit(const DressingRegion& region, const Engine::Rect& free, float margin,
                                      float minScale, float maxScale)
{
    DressingPlacement placement;
    // At least one unit each way, so an empty region does not divide by zero.
    float w = std::max(1.0f, region.Width()), h = std::max(1.0f, region.Height());
    float room = std::min((free.width - 2 * margin) / w, (free.height - 2 * margin) / h);
    // std::clamp needs its lower bound not above its upper one; if the limits are crossed,
    // minScale wins.
    placement.scale = std::clamp(room, minScale, std::max(minScale, maxScale));
    Engine::Vec2 regionCentre { (region.xMin + region.xMax) * 0.5f, (region.yMin + region.yMax) * 0.5f };
    Engine::Vec2 freeCentre { free.x + free.width * 0.5f, free.y + free.height * 0.5f };
    placement.offset = { freeCentre.x - placement.scale * regionCentre.x, freeCentre.y - placement.scale * regionCentre.y };
    return placement;
}

CharacterView* UIDressingView::View() const { return GetComponent<CharacterView>(); }

void UIDressingView::Frame(DressingFrame frame, Engine::UIRect* sheet)
{
    // Zoom and pan survive a repeated call with the same frame and sheet, and start over when
    // either changes.
    if (!m_framing || frame != m_frame || sheet != m_sheet.Get())
        ResetZoom();
    m_framing = true;
    m_frame = frame;
    m_sheet = sheet;
}

void UIDressingView::Home()
{
    // Resets only when a framing ends, so a zoom made at home outlasts further Home() calls.
    if (m_framing)
        ResetZoom();
    m_framing = false;
    m_sheet = nullptr;
}

void UIDressingView::ResetZoom()
{
    m_zoom = 1;
    m_pan = {};
}

DressingPlacement UIDressingView::FramedPlacement() const
{
    CharacterView* view = View();
    if (!m_framing || !view)
        return {};
    CanvasFrame canvas = CanvasOf(GetSceneObject());
    // With the canvas centre at (540, 960) and scale 1.5, the pixel (1080, 1500) becomes (360,
    // 360).
    auto toCanvas = [&](Engine::Vec2 world) {
        return Engine::Vec2 { (world.x - canvas.centre.x) / canvas.scale, (world.y - canvas.centre.y) / canvas.scale };
    };
    Engine::Rect safe = Engine::Screen::GetSafeArea();
    // The margin is in canvas units and the safe area in pixels, hence the factor.
    float top = safe.YMax() - m_fTopMargin * canvas.scale;
    float bottom = safe.y;
    DressingFrame frame = m_frame;
    // A sheet that is gone or inactive covers nothing, so the free area then reaches down to the
    // safe area's edge.
    if (Engine::UIRect* sheet = m_sheet.Get(); sheet && sheet->GetSceneObject()->IsActiveInHierarchy())
    {
        auto corners = sheet->GetWorldCorners();
        // The highest corner is the sheet's top edge, whatever order the corners come in.
        bottom = std::max({ corners[0].y, corners[1].y, corners[2].y, corners[3].y });
        // A player folds the bag away to see the whole figure.
        if (const Fold* fold = sheet->GetComponent<Fold>(); fold && fold->isFold)
            frame = DressingFrame::WHOLE;
    }
    // A sheet that leaves no room still gets a strip to show the part in.
    bottom = std::min(bottom, top - 160 * canvas.scale);
    Engine::Vec2 low = toCanvas({ safe.x, bottom }), high = toCanvas({ safe.XMax(), top });
    // Measured from the character's home centre: offsets then move it from there.
    Engine::Vec2 home = view->HomePosition();
    Engine::Rect free { low.x - home.x, low.y - home.y, high.x - low.x, high.y - low.y };
    return Fit(DressingRegionOf(frame), free, m_fMargin, m_fMinScale, m_fMaxScale);
}

DressingPlacement UIDressingView::GetTarget() const
{
    DressingPlacement target = FramedPlacement();
    target.scale *= m_zoom;
    target.offset = target.offset + m_pan;
    return target;
}

void UIDressingView::Zoom(float factor, Engine::Vec2 pivot)
{
    CharacterView* view = View();
    // Written as a negated comparison so that NaN is refused along with zero and negative factors.
    if (!view || !(factor > 0) || !std::isfinite(factor))
        return;
    float zoom = std::clamp(m_zoom * factor, m_fMinZoom, m_fMaxZoom);
    // The change left after the limits: at zoom 1.8 with a maximum of 2, a factor of 1.5 applies
    // only about 1.11. At the limit it is 1, and the character does not drift.
    float applied = zoom / m_zoom;
    if (applied == 1.0f)
        return;
    // The pivot, in canvas units from the home centre, keeps the same character point under it.
    CanvasFrame canvas = CanvasOf(GetSceneObject());
    Engine::Vec2 home = view->HomePosition();
    Engine::Vec2 c { (pivot.x - canvas.centre.x) / canvas.scale - home.x, (pivot.y - canvas.centre.y) / canvas.scale - home.y };
    DressingPlacement target = GetTarget();
    // The distance from offset to pivot grows by the applied factor. With c.x = 100, offset 20 and
    // factor 2, the new offset is 100 - 2 * 80 = -60, and the point once 80 away is now 160 away,
    // still at 100.
    Engine::Vec2 offset { c.x - applied * (c.x - target.offset.x), c.y - applied * (c.y - target.offset.y) };
    m_zoom = zoom;
    // Only the difference from the framing is kept, because GetTarget() adds the framed offset
    // again; the pan thus carries over when the sheet moves.
    m_pan = offset - FramedPlacement().offset;
}

void UIDressingView::Settle()
{
    // Setting m_current as well leaves the next LateStep nothing to glide through.
    m_current = GetTarget();
    if (CharacterView* view = View())
        view->SetPlacement(m_current.offset, m_current.scale);
    m_applied = true;
}

void UIDressingView::StartStep()
{
    // The event reports later changes only, so the state already in force is applied by hand.
    OnChangedUIState(HomeStateLink::state);
    m_stateHandler = Vireo::EventEx::On<HomeStateLink::STATE>(this, &UIDressingView::OnChangedUIState);
    Vireo::EventEx::Combine(HomeStateLink::onChangedState, m_stateHandler);
}

void UIDressingView::DestructionStep() { Vireo::EventEx::Remove(HomeStateLink::onChangedState, m_stateHandler); }

void UIDressingView::OnChangedUIState(HomeStateLink::STATE state)
{
    // The bag and the shop say what they frame; every other state stands the character at home.
    if (state != HomeStateLink::STATE::BAG && state != HomeStateLink::STATE::SHOP)
        Home();
}

void UIDressingView::LateStep()
{
    CharacterView* view = View();
    if (!view)
        return;
    // Taken anew each frame, so a sheet that slides or folds is followed as it moves.
    DressingPlacement target = GetTarget();
    float dt = Engine::GetClock().DeltaTime();
    // Exponential easing gives the same motion at any frame rate: at speed 10, one step of 0.1 s
    // covers about 63 % of the way, and so do two of 0.05 s together. The max calls keep t from
    // going negative.
    float t = 1.0f - std::exp(-std::max(0.0f, m_fSpeed) * std::max(0.0f, dt));
    DressingPlacement next { m_current.offset + (target.offset - m_current.offset) * t,
                             m_current.scale + (target.scale - m_current.scale) * t };
    // Close enough to stop: under a tenth of a pixel's worth.
    if (std::abs(next.scale - target.scale) < 0.0005f && std::abs(next.offset.x - target.offset.x) < 0.1f &&
        std::abs(next.offset.y - target.offset.y) < 0.1f)
        next = target;
    // Exact comparison works because the step above lands precisely on the target; at rest the
    // view is left alone. Until m_applied is set, the placement is sent even if nothing moved.
    bool changed = !m_applied || next.scale != m_current.scale || !(next.offset == m_current.offset);
    m_current = next;
    if (changed)
        view->SetPlacement(m_current.offset, m_current.scale);
    m_applied = true;
}

} // namespace Plume
