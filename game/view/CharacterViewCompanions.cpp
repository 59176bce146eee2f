/*
 * Slides a panel between two fixed heights, mirrors a character on a button press and exposes
 * pointer event lists to the scene. A fold toggle flips its flag before turning the arrow, which
 * reads that flag, and calls the character view's operations by name, so those strings must match
 * the view's registered ones. Missing scene references are skipped, so the panel still moves
 * without a view or an arrow.
 */
#include "game/view/CharacterViewCompanions.h"

#include "game/view/CharacterView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

#include <cmath>

namespace Plume
{

void Fold::Describe(Engine::TypeBuilder<Fold>& type)
{
    type.Name("Plume.Fold")
        .Field("isFold", &Fold::isFold)
        .Field("characterView", &Fold::characterView)
        .Field("arrow", &Fold::arrow)
        .Operation("FoldInventory", &Fold::FoldInventory)
        .Operation("FoldClear", &Fold::FoldClear);
}

void Fold::RecordPosition()
{
    if (auto* rect = GetComponent<Engine::UIRect>())
    {
        Engine::Vec2 local = rect->GetLocalPosition();
        posInven = { local.x, local.y, 0 };
    }
}

void Fold::MovePanel(float y)
{
    if (auto* rect = GetComponent<Engine::UIRect>())
        rect->SetLocalPosition({ 0, y });
}

// Only the sign of the vertical scale carries the direction. Taking the absolute value first makes
// repeated calls harmless: a scale of 1.5 becomes -1.5 when folded and 1.5 again when open.
void Fold::PointArrow()
{
    if (Engine::SceneObject* icon = arrow.Get())
        if (auto* rect = icon->GetComponent<Engine::UIRect>())
            rect->m_localScale.y = isFold ? -std::abs(rect->m_localScale.y) : std::abs(rect->m_localScale.y);
}

void Fold::FoldInventory()
{
    // Recorded before the move, so posInven keeps the position being left, for example y -640 when
    // an open panel folds to -940.
    RecordPosition();
    isFold = !isFold;
    Engine::SceneObject* view = characterView.Get();
    if (isFold)
    {
        MovePanel(FOLDED_Y);
        if (view)
            Engine::Invoke(*view, "CharacterViewFlat");
    }
    else
    {
        MovePanel(OPEN_Y);
        if (view)
            Engine::Invoke(*view, "CharacterViewJump");
    }
    PointArrow();
}

void Fold::FoldClear()
{
    RecordPosition();
    // A panel that is already open stops here, so repeated calls do not raise the character again.
    if (!isFold)
        return;
    isFold = false;
    MovePanel(OPEN_Y);
    PointArrow();
    if (Engine::SceneObject* view = characterView.Get())
        Engine::Invoke(*view, "CharacterViewJump");
}

void ReverseButton::Describe(Engine::TypeBuilder<ReverseButton>& type)
{
    type.Name("Plume.ReverseButton")
        .Field("m_characterview", &ReverseButton::m_characterview)
        .Operation("Rerverse", &ReverseButton::Rerverse);
}

void ReverseButton::Rerverse()
{
    CharacterView* view = m_characterview.Get();
    if (!view)
        return;
    view->m_bReverse = !view->m_bReverse;
    view->ApplyReverse();
}

} // namespace Plume

namespace Orvid
{

void UIPointerEvent::Describe(Engine::TypeBuilder<UIPointerEvent>& type)
{
    type.Name("Orvid.UIPointerEvent")
        .Field("PointerClick", &UIPointerEvent::PointerClick)
        .Field("PointerUp", &UIPointerEvent::PointerUp)
        .Field("PointerDown", &UIPointerEvent::PointerDown)
        .Field("PointerEnter", &UIPointerEvent::PointerEnter)
        .Field("PointerExit", &UIPointerEvent::PointerExit);
}

} // namespace Orvid
