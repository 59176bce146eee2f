#pragma once
// Interactive widgets: the selectable base, button, toggle and toggle group (the scroll view
// and the animation player have their own files). Scene-set fields are plain members.
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/scene/EventList.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/UIRect.h"

#include <functional>
#include <vector>

namespace Engine
{

class Graphic;
class ToggleGroup;

/// Tints its target graphic for its state: normal, pressed or disabled.
class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler
{
public:
    static void Describe(TypeBuilder<Selectable>& type);

    bool m_interactable { true };
    /// The graphic to tint; the graphic on the same object when not set.
    Weak<Graphic> m_targetGraphic;
    Color m_normalColor { Color::White() };
    Color m_pressedColor { 0.78f, 0.78f, 0.78f, 1 };
    /// While the pointer is over it (a mouse; touches go straight to pressed).
    Color m_highlightedColor { Color::White() };
    Color m_disabledColor { 0.78f, 0.78f, 0.78f, 0.5f };

    bool IsInteractable() const { return m_interactable && IsActiveAndEnabled(); }
    bool IsPressed() const { return m_pressed && m_over; }
    /// The tint for the current state.
    Color CurrentTint() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;

protected:
    void EnableStep() override;
    void LateStep() override;
    void DisableStep() override;
    Graphic* GetTarget() const;
    void ApplyTint(Color tint) const;

    bool m_pressed { false };
    bool m_over { false };
};

class Button : public Selectable, public PointerClickHandler
{
public:
    static void Describe(TypeBuilder<Button>& type);

    /// Scene calls, then code listeners, in the order added.
    EventList m_onClick;

    void OnPointerClick(PointerEventData& data) override;
    /// Clicks the button as a tap would (nothing when it is not interactable).
    void Press();
};

class Toggle : public Selectable, public PointerClickHandler
{
public:
    static void Describe(TypeBuilder<Toggle>& type);

    bool m_isOn { true };
    Weak<ToggleGroup> m_group;
    /// Shown while on (a check mark).
    Weak<Graphic> m_graphic;
    /// Scene calls raised on every change.
    EventList m_onValueChanged;

    using ListenerId = uint64_t;
    /// Code listeners, told the new state, in the order added.
    ListenerId AddListener(std::function<void(bool)> listener);
    void RemoveListener(ListenerId id);
    /// Told when a tap finds the toggle on and leaves it on (its group keeps one toggle on):
    /// the player chose the same thing again. Removed with RemoveListener.
    ListenerId AddReselectListener(std::function<void()> listener);
    /// Forgets every code listener; the scene's calls stay.
    void RemoveAllListeners()
    {
        m_listeners.clear();
        m_reselectListeners.clear();
    }

    bool IsOn() const { return m_isOn; }
    /// Changes the state; the group turns the others off; listeners hear about real changes.
    void SetIsOn(bool on);
    /// Changes the state without telling anyone (restoring saved settings).
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(PointerEventData& data) override;

protected:
    void EnableStep() override;
    void DisableStep() override;
    void LateStep() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    std::vector<std::pair<ListenerId, std::function<void(bool)>>> m_listeners;
    std::vector<std::pair<ListenerId, std::function<void()>>> m_reselectListeners;
    ListenerId m_nextListener { 1 };
    Weak<ToggleGroup> m_registeredGroup;
};

/// At most one of its toggles is on; with switch-off not allowed, tapping the one that is on keeps it on.
class ToggleGroup : public Component
{
public:
    static void Describe(TypeBuilder<ToggleGroup>& type);

    bool m_allowSwitchOff { false };

    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);
    /// `toggle` went on: the others go off.
    void NotifyToggleOn(Toggle& toggle);
    /// Whether `toggle` may go off now.
    bool CanSwitchOff(const Toggle& toggle) const;
    std::vector<Toggle*> GetActiveToggles() const;
    bool AnyTogglesOn() const;
    void SetAllTogglesOff();

private:
    std::vector<Weak<Toggle>> m_toggles;
};

} // namespace Engine
