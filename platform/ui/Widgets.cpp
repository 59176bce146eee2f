/*
 * Turns pointer events into tints, clicks and on/off changes, and keeps the toggles of a group
 * exclusive. The pointer handlers of Selectable set two flags, and the tint is worked out from
 * these and m_interactable, at once and again each frame. Taps and calls from code share one path:
 * Press for a button, Set for a toggle. Set asks the group before going off and tells it after
 * going on; the group then calls Set on the others. Toggles and groups refer to each other weakly,
 * so neither keeps the other alive.
 */
#include "platform/ui/Widgets.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiFields.h"

#include <algorithm>
#include <cmath>

namespace Engine
{

// ---- Selectable ----

void Selectable::Describe(TypeBuilder<Selectable>& type)
{
    // Scene files refer to fields by these strings, so a string must stay as it is when its member
    // is renamed.
    type.Name("Engine.Selectable")
        .Field("m_interactable", &Selectable::m_interactable)
        .Field("m_targetGraphic", &Selectable::m_targetGraphic)
        .Field("m_normalColor", &Selectable::m_normalColor)
        .Field("m_pressedColor", &Selectable::m_pressedColor)
        .Field("m_highlightedColor", &Selectable::m_highlightedColor)
        .Field("m_disabledColor", &Selectable::m_disabledColor);
}

Graphic* Selectable::GetTarget() const
{
    if (Graphic* target = m_targetGraphic.Get())
        return target;
    return GetComponent<Graphic>();
}

Color Selectable::CurrentTint() const
{
    if (!m_interactable)
        return m_disabledColor;
    if (IsPressed())
        return m_pressedColor;
    // Pressed but dragged off the widget gives the normal colour; dragging back in gives the
    // pressed one again, because m_pressed lasts until the pointer goes up.
    return m_over && !m_pressed ? m_highlightedColor : m_normalColor;
}

void Selectable::ApplyTint(Color tint) const
{
    if (Graphic* target = GetTarget())
        target->m_tint = tint;
}

void Selectable::EnableStep() { ApplyTint(CurrentTint()); }

// The tint follows the state each frame, so changing `m_interactable` from code shows at once.
void Selectable::LateStep() { ApplyTint(CurrentTint()); }

void Selectable::DisableStep()
{
    // Forget the pointer, or a widget disabled in mid-press would come back looking pressed.
    m_pressed = m_over = false;
    ApplyTint(m_interactable ? m_normalColor : m_disabledColor);
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!m_interactable)
        return;
    m_pressed = true;
    // IsPressed needs both flags, so a press shows even when no enter event came before it.
    m_over = true;
    ApplyTint(CurrentTint());
}

void Selectable::OnPointerUp(PointerEventData&)
{
    // m_over stays set: a mouse still on the widget goes back to the highlighted colour, not the
    // normal one.
    m_pressed = false;
    ApplyTint(CurrentTint());
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    // Noted even while not interactable, so the highlight is right as soon as m_interactable turns
    // true.
    m_over = true;
    ApplyTint(CurrentTint());
}

void Selectable::OnPointerExit(PointerEventData&)
{
    m_over = false;
    ApplyTint(CurrentTint());
}

// ---- Button ----

void Button::Describe(TypeBuilder<Button>& type)
{
    type.Name("Engine.Button").Base<Selectable>().Field("m_onClick", &Button::m_onClick).Operation("Press", &Button::Press);
}

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press()
{
    if (!IsInteractable())
        return;
    m_onClick.Raise();
}

// ---- Toggle ----

void Toggle::Describe(TypeBuilder<Toggle>& type)
{
    type.Name("Engine.Toggle")
        .Base<Selectable>()
        .Field("m_isOn", &Toggle::m_isOn)
        .Field("m_group", &Toggle::m_group)
        .Field("m_graphic", &Toggle::m_graphic)
        .Field("m_onValueChanged", &Toggle::m_onValueChanged)
        .Operation("SetIsOn", &Toggle::SetIsOn);
}

Toggle::ListenerId Toggle::AddListener(std::function<void(bool)> listener)
{
    // Both listener lists draw from this one counter, so an id is unique across them and
    // RemoveListener can search both.
    ListenerId id = m_nextListener++;
    m_listeners.emplace_back(id, std::move(listener));
    return id;
}

void Toggle::RemoveListener(ListenerId id)
{
    std::erase_if(m_listeners, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(m_reselectListeners, [id](const auto& entry) { return entry.first == id; });
}

Toggle::ListenerId Toggle::AddReselectListener(std::function<void()> listener)
{
    ListenerId id = m_nextListener++;
    m_reselectListeners.emplace_back(id, std::move(listener));
    return id;
}

void Toggle::EnableStep()
{
    Selectable::EnableStep();
    if (ToggleGroup* group = m_group.Get())
    {
        group->Register(*this);
        m_registeredGroup = group;
    }
}

void Toggle::DisableStep()
{
    Selectable::DisableStep();
    // Leaves the group it actually joined: m_group may have been pointed at another one since.
    if (ToggleGroup* group = m_registeredGroup.Get())
        group->Unregister(*this);
    m_registeredGroup.Reset();
}

void Toggle::LateStep()
{
    Selectable::LateStep();
    // A group set from code after the toggle was enabled takes effect here.
    if (m_group.Get() != m_registeredGroup.Get())
    {
        if (ToggleGroup* old = m_registeredGroup.Get())
            old->Unregister(*this);
        m_registeredGroup = m_group;
        if (ToggleGroup* group = m_group.Get())
            group->Register(*this);
    }
    // Catches m_isOn written directly as a field. Only the mark follows then; the group and the
    // listeners hear nothing.
    if (Graphic* graphic = m_graphic.Get())
        if (graphic->IsEnabled() != m_isOn)
            graphic->SetEnabled(m_isOn);
}

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify)
{
    if (on == m_isOn)
        return;
    ToggleGroup* group = m_group.Get();
    // Only a notifying call can be refused. A silent one may leave the group with no toggle on.
    if (!on && group && notify && !group->CanSwitchOff(*this))
        return;
    // Must be set before the group is told. With A on and B tapped, the group switches A off, and
    // CanSwitchOff(A) agrees only because B already reads as on. A's listeners therefore hear
    // false before B's hear true.
    m_isOn = on;
    if (Graphic* graphic = m_graphic.Get())
        graphic->SetEnabled(on);
    if (on && group)
        group->NotifyToggleOn(*this);
    if (!notify)
        return;
    m_onValueChanged.Raise();
    // Listeners may add or remove listeners; they are told from a copy.
    auto listeners = m_listeners;
    Weak<Toggle> self(this);
    for (auto& [id, listener] : listeners)
    {
        // A listener may destroy this toggle; the remaining ones are then not called.
        if (!self)
            break;
        if (listener)
            listener(on);
    }
}

void Toggle::OnPointerClick(PointerEventData&)
{
    if (!IsInteractable())
        return;
    const bool wasOn = m_isOn;
    SetIsOn(!m_isOn);
    if (wasOn && m_isOn)
    {
        // A copy: a listener may add or remove listeners.
        auto listeners = m_reselectListeners;
        for (const auto& [id, listener] : listeners)
            if (listener)
                listener();
    }
}

// ---- ToggleGroup ----

void ToggleGroup::Describe(TypeBuilder<ToggleGroup>& type)
{
    type.Name("Engine.ToggleGroup").Field("m_allowSwitchOff", &ToggleGroup::m_allowSwitchOff);
}

void ToggleGroup::Register(Toggle& toggle)
{
    std::erase_if(m_toggles, [](const Weak<Toggle>& t) { return !t; });
    // Joins the list before the check below, since CanSwitchOff looks for the other toggle that is
    // on in this list. If A, B and C all start on and register in that order, each turns off the
    // one before and C stays on.
    if (std::find(m_toggles.begin(), m_toggles.end(), &toggle) == m_toggles.end())
        m_toggles.emplace_back(&toggle);
    if (toggle.IsOn())
        NotifyToggleOn(toggle);
}

void ToggleGroup::Unregister(Toggle& toggle)
{
    std::erase_if(m_toggles, [&toggle](const Weak<Toggle>& t) { return !t || t.Get() == &toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle& on)
{
    // Walks a copy, because switching a toggle off runs its listeners, and these may register or
    // unregister toggles.
    for (const Weak<Toggle>& weak : std::vector<Weak<Toggle>>(m_toggles))
        if (Toggle* other = weak.Get())
            if (other != &on && other->IsOn())
                other->Set(false, true);
}

bool ToggleGroup::CanSwitchOff(const Toggle& toggle) const
{
    if (m_allowSwitchOff)
        return true;
    for (const Weak<Toggle>& weak : m_toggles)
        if (Toggle* other = weak.Get())
            if (other != &toggle && other->IsOn())
                return true; // another is on: this one may go (the switch from one to the other)
    return false;
}

std::vector<Toggle*> ToggleGroup::GetActiveToggles() const
{
    std::vector<Toggle*> out;
    for (const Weak<Toggle>& weak : m_toggles)
        if (Toggle* toggle = weak.Get())
            if (toggle->IsOn())
                out.push_back(toggle);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !GetActiveToggles().empty(); }

void ToggleGroup::SetAllTogglesOff()
{
    bool allow = m_allowSwitchOff;
    // Without this the last toggle that is on would be refused by CanSwitchOff and stay on. The
    // scene's own setting is put back after the loop.
    m_allowSwitchOff = true;
    for (Toggle* toggle : GetActiveToggles())
        toggle->Set(false, true);
    m_allowSwitchOff = allow;
}

} // namespace Engine
