/*
 * Lets a colour be mixed for each dyeable area of a piece and previews it live. Open copies the
 * piece's areas into m_dye, the working copy; input from the ring, the square and the recent
 * colours changes m_hsv and m_dye, and ApplyCustomDye shows the result on the piece. UserManager
 * is asked to store it only once the question of OnClickKeep is confirmed, while Close has the
 * view restore the kept look. m_hsv is held beside the 8-bit colour because a grey or black would
 * lose its hue there and the knobs would jump. UIColorPickerArea turns pointer positions into the
 * fractions the ring and square handlers take.
 */
#include "game/screens/UIColorPicker.h"

#include "game/screens/UIDyeMenu.h"
#include "game/screens/UIPartLocks.h"
#include "game/state/UserManager.h"
#include "game/view/ObjectPart.h"
#include "platform/engine/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Plume
{

namespace
{

// Recolours a chip in place, so a drag need not rebuild the list. A null chip, or one without its
// item or image, is left alone.
void SetChipColor(Engine::SceneObject* chip, Rgb rgb)
{
    if (auto* item = chip ? chip->GetComponent<UIDyeMenuItem>() : nullptr)
        if (Engine::UIImage* image = item->m_uiHandle.m_image.Get())
            image->m_color = FromRgb(rgb);
}

} // namespace

void UIColorPicker::Describe(Engine::TypeBuilder<UIColorPicker>& type)
{
    type.Name("Plume.UIColorPicker")
        .Field("m_objPanel", &UIColorPicker::m_objPanel)
        .Field("m_rtRing", &UIColorPicker::m_rtRing)
        .Field("m_rtRingKnob", &UIColorPicker::m_rtRingKnob)
        .Field("m_rtSquare", &UIColorPicker::m_rtSquare)
        .Field("m_imgSquareHue", &UIColorPicker::m_imgSquareHue)
        .Field("m_rtSquareKnob", &UIColorPicker::m_rtSquareKnob)
        .Field("m_imgRingKnobFill", &UIColorPicker::m_imgRingKnobFill)
        .Field("m_imgSquareKnobFill", &UIColorPicker::m_imgSquareKnobFill)
        .Field("m_childAreas", &UIColorPicker::m_childAreas)
        .Field("m_childRecent", &UIColorPicker::m_childRecent)
        .Field("m_objRecentLabel", &UIColorPicker::m_objRecentLabel)
        .Field("m_txtDyeAmount", &UIColorPicker::m_txtDyeAmount)
        .Field("m_uiPopup", &UIColorPicker::m_uiPopup)
        .Field("m_dyeMenu", &UIColorPicker::m_dyeMenu)
        .Field("m_locks", &UIColorPicker::m_locks)
        .Field("m_dyeFeedback", &UIColorPicker::m_dyeFeedback)
        .Field("m_fRingInner", &UIColorPicker::m_fRingInner)
        .Operation("OnClickKeep", &UIColorPicker::OnClickKeep)
        .Operation("OnClickClose", &UIColorPicker::OnClickClose);
}

ObjectPart* UIColorPicker::CurrentObject() const
{
    ScreenPartView* part = m_partView.Get();
    return part ? part->objectPart() : nullptr;
}

bool UIColorPicker::isOpen() const { return m_objPanel && m_objPanel->IsActiveSelf(); }

// Every reason to refuse is checked before any member changes, so a refused call leaves the picker
// as it was. The piece must be dyeable, be in the bag and have at least one area; later code
// relies on that when it reads areas.front().
bool UIColorPicker::Open(ScreenPartView* partView)
{
    ObjectPart* object = partView ? partView->objectPart() : nullptr;
    PartModelPtr model = partView ? partView->modelData() : nullptr;
    if (!object || !model || !object->isDyeAvailable() || !UserManager::IsInBag(model->uniqueID()))
        return false;
    std::vector<CustomDye::Area> areas = object->dyeAreas();
    if (areas.empty())
        return false;
    m_partView = ScreenRef<ScreenPartView>(partView);
    m_model = model;
    m_dye.areas = std::move(areas);
    m_iArea = 0;
    m_hsv = ToHsv(FromRgb(m_dye.areas.front().color));
    m_bRingDrag = false;
    m_uiPopup.ClosePopup();
    // The handlers are made at the first opening and used again by later ones, since they are
    // bound to this object and not to a piece.
    if (m_areaHandler.IsEmpty())
    {
        m_areaHandler = Vireo::EventEx::On<int>(this, &UIColorPicker::OnSelectArea);
        m_recentHandler = Vireo::EventEx::On<int>(this, &UIColorPicker::OnSelectRecent);
    }
    if (UIPartLocks* locks = m_locks.Get())
        locks->Close();
    if (m_objPanel)
        m_objPanel->SetActive(true);
    // The chips are marked and the knobs placed from m_dye, m_iArea and m_hsv, so these calls must
    // follow the assignments above.
    ShowAreas();
    ShowRecent();
    ShowPicker();
    return true;
}

void UIColorPicker::Close()
{
    m_uiPopup.ClosePopup();
    // Taken before the panel is hidden, as isOpen reads the panel's own state. UIDyeMenu calls
    // Close at each change of piece, and without this test a picker that was not open would
    // restore a dye too.
    const bool wasOpen = isOpen();
    if (m_objPanel)
        m_objPanel->SetActive(false);
    if (wasOpen)
        if (ScreenPartView* part = m_partView.Get())
            part->RestoreDye();
    // With the view forgotten, CurrentObject returns null until the next Open.
    m_partView = {};
    m_model.reset();
    m_bRingDrag = false;
}

// The way out that brings the dye menu back. Close alone does not tell the menu, which suits the
// menu's own call while it moves to another piece.
void UIColorPicker::OnClickClose()
{
    Close();
    if (UIDyeMenu* menu = m_dyeMenu.Get())
        menu->OnColorPickerClosed();
}

void UIColorPicker::OnPressRing(Engine::Vec2 uv)
{
    // Fractions from 0 to 1 become offsets from -1 to 1 around the centre, so the ring's outer
    // edge lies at radius 1.
    const float dx = uv.x * 2 - 1, dy = uv.y * 2 - 1;
    const float radius = std::sqrt(dx * dx + dy * dy);
    // The band of the ring, a little generous on both sides; the hole and the corners do nothing.
    m_bRingDrag = radius >= m_fRingInner * 0.9f && radius <= 1.08f;
    // With m_fRingInner at 0.72 the band runs from 0.648 to 1.08. A press at radius 0.3 clears the
    // flag, and the drag that follows it is ignored.
    if (m_bRingDrag)
        OnDragRing(uv);
}

void UIColorPicker::OnDragRing(Engine::Vec2 uv)
{
    if (!m_bRingDrag || !isOpen())
        return;
    const float dx = uv.x * 2 - 1, dy = uv.y * 2 - 1;
    // Within 0.001 of the centre the angle would leap about with tiny movements, so the last hue
    // stays.
    if (dx * dx + dy * dy < 1e-6f)
        return;
    // The angle comes as -pi to pi and is turned into a share of a full turn. Straight down gives
    // -0.25, which becomes 0.75 after the correction for negative values.
    float hue = std::atan2(dy, dx) / (2 * std::numbers::pi_v<float>);
    if (hue < 0)
        hue += 1;
    // A very small negative hue plus 1 rounds to exactly 1, so the result is capped at the largest
    // float below 1.
    m_hsv.h = std::min(hue, std::nextafter(1.0f, 0.0f));
    // A grey has no hue to show: a turn of the ring means the player wants colour.
    if (m_hsv.s < 0.05f)
        m_hsv.s = 0.6f;
    // Near black no hue can be seen either, so the brightness is raised in the same way.
    if (m_hsv.v < 0.05f)
        m_hsv.v = 0.8f;
    ApplyPicked();
}

void UIColorPicker::OnPickSquare(Engine::Vec2 uv)
{
    if (!isOpen())
        return;
    // A drag may run past the edges and then stays at the nearest one. Saturation grows to the
    // right, value upwards.
    m_hsv.s = std::clamp(uv.x, 0.0f, 1.0f);
    m_hsv.v = std::clamp(uv.y, 0.0f, 1.0f);
    ApplyPicked();
}

// Only the selection and the knobs change. Colours already picked for other areas stay in m_dye
// and on the piece, so nothing is applied again.
void UIColorPicker::OnSelectArea(int index)
{
    if (index < 0 || size_t(index) >= m_dye.areas.size())
        return;
    m_iArea = index;
    m_hsv = ToHsv(FromRgb(m_dye.areas[size_t(index)].color));
    MarkArea();
    ShowPicker();
}

void UIColorPicker::OnSelectRecent(int index)
{
    const std::vector<Rgb>& recent = UserManager::recentCustomColors();
    if (index < 0 || size_t(index) >= recent.size() || m_dye.areas.empty())
        return;
    m_hsv = ToHsv(FromRgb(recent[size_t(index)]));
    // The stored colour is copied as it is and not converted back from m_hsv, so no rounding can
    // change it.
    m_dye.areas[size_t(m_iArea)].color = recent[size_t(index)];
    if (ObjectPart* object = CurrentObject())
        object->ApplyCustomDye(m_dye);
    const auto chips = m_childAreas.Items();
    SetChipColor(size_t(m_iArea) < chips.size() ? chips[size_t(m_iArea)] : nullptr, m_dye.areas[size_t(m_iArea)].color);
    ShowPicker();
}

void UIColorPicker::ApplyPicked()
{
    if (m_dye.areas.empty())
        return;
    // Shown as it will be kept: 8 bits a channel.
    m_dye.areas[size_t(m_iArea)].color = ToRgb(FromHsv(m_hsv));
    if (ObjectPart* object = CurrentObject())
        object->ApplyCustomDye(m_dye);
    else
    {
        // The piece went away under the picker.
        OnClickClose();
        return;
    }
    // Chips are matched to areas by index, and the size test covers a list that holds fewer chips
    // than there are areas.
    const auto chips = m_childAreas.Items();
    SetChipColor(size_t(m_iArea) < chips.size() ? chips[size_t(m_iArea)] : nullptr, m_dye.areas[size_t(m_iArea)].color);
    ShowPicker();
}

// Draws the knobs and tints from m_hsv alone and does not touch the piece, so it can run after any
// change of selection or colour.
void UIColorPicker::ShowPicker()
{
    if (Engine::UIImage* hue = m_imgSquareHue.Get())
        hue->m_color = FromHsv({ m_hsv.h, 1, 1 });
    if (Engine::UIImage* fill = m_imgRingKnobFill.Get())
        fill->m_color = FromHsv({ m_hsv.h, 1, 1 });
    // The trip through Rgb gives the knob the same rounding as the colour set on the piece.
    if (Engine::UIImage* fill = m_imgSquareKnobFill.Get())
        fill->m_color = FromRgb(ToRgb(FromHsv(m_hsv)));
    if (Engine::UIRect* ring = m_rtRing.Get())
        if (Engine::UIRect* knob = m_rtRingKnob.Get())
        {
            const float angle = m_hsv.h * 2 * std::numbers::pi_v<float>;
            // Half the width is the outer radius, and the knob sits midway between the inner and
            // outer edge. For a width of 200 and an inner ratio of 0.72 that is 1.72 * 0.25 * 200
            // = 86, between 72 and 100.
            const float radius = (1 + m_fRingInner) * 0.25f * ring->m_sizeDelta.x;
            knob->m_anchoredPosition = { std::cos(angle) * radius, std::sin(angle) * radius };
        }
    if (Engine::UIRect* square = m_rtSquare.Get())
        if (Engine::UIRect* knob = m_rtSquareKnob.Get())
            knob->m_anchoredPosition = { (m_hsv.s - 0.5f) * square->m_sizeDelta.x, (m_hsv.v - 0.5f) * square->m_sizeDelta.y };
}

// Each chip gets its area's index, which comes back through m_areaHandler to OnSelectArea when it
// is clicked.
void UIColorPicker::ShowAreas()
{
    m_childAreas.Clear();
    for (size_t i = 0; i < m_dye.areas.size(); ++i)
    {
        Engine::SceneObject* chip = m_childAreas.Add();
        auto* item = chip ? chip->GetComponent<UIDyeMenuItem>() : nullptr;
        if (!item)
            continue;
        item->Initialize(DyeData { m_dye.areas[i].name, FromRgb(m_dye.areas[i].color), {} }, int(i), m_areaHandler);
    }
    MarkArea();
}

void UIColorPicker::MarkArea()
{
    const auto chips = m_childAreas.Items();
    for (size_t i = 0; i < chips.size(); ++i)
        if (Engine::SceneObject* on = chips[i]->Find("On"))
            on->SetActive(int(i) == m_iArea);
}

void UIColorPicker::ShowRecent()
{
    m_childRecent.Clear();
    const std::vector<Rgb>& recent = UserManager::recentCustomColors();
    // The label goes away with an empty list, so no heading stands over nothing.
    if (m_objRecentLabel)
        m_objRecentLabel->SetActive(!recent.empty());
    for (size_t i = 0; i < recent.size(); ++i)
        if (Engine::SceneObject* chip = m_childRecent.Add())
            if (auto* item = chip->GetComponent<UIDyeMenuItem>())
                item->Initialize(DyeData { {}, FromRgb(recent[i]), {} }, int(i), m_recentHandler);
}

void UIColorPicker::OnClickKeep()
{
    ObjectPart* object = CurrentObject();
    if (!object || !m_model || m_dye.areas.empty())
        return;
    const int uniqueID = m_model->uniqueID();
    // The same colours as the kept ones close the picker without a question and without spending a
    // dye item.
    if (const CustomDye* kept = UserManager::GetCustomDye(uniqueID); kept && *kept == m_dye)
    {
        // Nothing new to keep.
        OnClickClose();
        return;
    }
    if (UserManager::userDye().Value() <= 0)
    {
        ScreenLinks::ShowOkay("Okay", "NOT_ENOUGH_DYE_ITEM");
        return;
    }
    // The answer comes later, when the picker may be gone, so the callbacks hold a weak reference.
    // The id and the dye are copies, so a yes keeps the look that was asked about.
    Engine::Weak<UIColorPicker> self(this);
    const CustomDye dye = m_dye;
    m_uiPopup.Open(
        [self, uniqueID, dye] {
            // Done before the test of self, so a confirmed dye is stored even if the picker no
            // longer exists.
            const bool kept = UserManager::DyeBagItemCustom(uniqueID, dye);
            if (kept)
                ScreenLinks::PlaySound("dye");
            if (!self)
                return;
            self->m_uiPopup.ClosePopup();
            // When keeping fails, the picker stays open with the colours still on the piece.
            if (!kept)
                return;
            // Must come before m_partView is cleared below, as CurrentObject finds the piece
            // through it.
            if (ObjectPart* dyed = self->CurrentObject())
            {
                Engine::Color color = FromRgb(dye.areas.front().color);
                ScreenLinks::PlayEffect(UIEffects::EFFECT::SPLASH, dyed->GetSceneObject(), color);
            }
            if (Engine::AnimationPlayer* feedback = self->m_dyeFeedback.Get())
                feedback->PlayClip("pop");
            // The kept colour is what the piece shows now: nothing to put back.
            self->m_partView = {};
            self->OnClickClose();
        },
        [self] {
            if (self)
                self->m_uiPopup.ClosePopup();
        });
}

void UIColorPicker::OnChangedDyeAmount(Vireo::ObEncInt& dye)
{
    if (Engine::UIText* text = m_txtDyeAmount.Get())
        text->SetText(std::to_string(dye.Value()));
}

void UIColorPicker::StartStep()
{
    m_dyeAmountHandler = Vireo::ObEncInt::Callback(this, &UIColorPicker::OnChangedDyeAmount);
    UserManager::userDye().AddObserver(m_dyeAmountHandler, true);
}

void UIColorPicker::DestructionStep()
{
    // The handler is empty when StartStep did not run, and there is then nothing to remove.
    if (!m_dyeAmountHandler.IsEmpty())
        UserManager::userDye().DelObserver(m_dyeAmountHandler);
}

// ---- the ring and the square ----

void UIColorPickerArea::Describe(Engine::TypeBuilder<UIColorPickerArea>& type)
{
    type.Name("Plume.UIColorPickerArea")
        .Field("m_picker", &UIColorPickerArea::m_picker)
        .Field("m_eKind", &UIColorPickerArea::m_eKind);
}

Engine::Vec2 UIColorPickerArea::Fraction(Engine::Vec2 world) const
{
    const auto* rect = GetComponent<Engine::UIRect>();
    // Without a rectangle the centre is reported, which the ring ignores because its radius is 0.
    if (!rect)
        return { 0.5f, 0.5f };
    const auto corners = rect->GetWorldCorners();
    // The lowest and highest coordinates are searched for, so the order of the corners does not
    // matter. With x running from 100 to 300, a pointer at 250 gives 0.75. Points outside give
    // values below 0 or above 1, which the picker's handlers deal with.
    Engine::Vec2 lo = corners[0], hi = corners[0];
    for (const auto& c : corners)
    {
        lo = { std::min(lo.x, c.x), std::min(lo.y, c.y) };
        hi = { std::max(hi.x, c.x), std::max(hi.y, c.y) };
    }
    // The small floor avoids a division by zero while the rectangle has no size.
    const float w = std::max(hi.x - lo.x, 1e-3f), h = std::max(hi.y - lo.y, 1e-3f);
    return { (world.x - lo.x) / w, (world.y - lo.y) / h };
}

void UIColorPickerArea::OnPointerDown(Engine::PointerEventData& eventData)
{
    UIColorPicker* picker = m_picker.Get();
    if (!picker)
        return;
    // On the ring the press decides whether the following drag counts; on the square a press and a
    // drag are the same pick.
    if (m_eKind == KIND::RING)
        picker->OnPressRing(Fraction(eventData.position));
    else
        picker->OnPickSquare(Fraction(eventData.position));
}

// The start of a drag is treated as its first move, so that position is not lost.
void UIColorPickerArea::OnBeginDrag(Engine::PointerEventData& eventData) { OnDrag(eventData); }

void UIColorPickerArea::OnDrag(Engine::PointerEventData& eventData)
{
    UIColorPicker* picker = m_picker.Get();
    if (!picker)
        return;
    if (m_eKind == KIND::RING)
        picker->OnDragRing(Fraction(eventData.position));
    else
        picker->OnPickSquare(Fraction(eventData.position));
}

} // namespace Plume
