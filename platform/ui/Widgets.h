#pragma once
// Interactive widgets: button, toggle and toggle group, scroll view, and a small animation
// player. Their scene-set fields are plain members (registered in each Describe).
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

/// Drags its content inside its viewport (clipped), with inertia after release, kept within
/// bounds: content smaller than the viewport stays at the top-left.
class ScrollView : public Component, public PointerDownHandler, public BeginDragHandler, public DragHandler,
                   public EndDragHandler, public ScrollHandler
{
public:
    static void Describe(TypeBuilder<ScrollView>& type);

    Weak<UIRect> m_content;
    /// The clipping area; this object's rectangle when not set.
    Weak<UIRect> m_viewport;
    bool m_horizontal { false };
    bool m_vertical { true };
    bool m_inertia { true };
    /// Share of the speed kept after one second of coasting.
    float m_decelerationRate { 0.135f };
    /// Canvas units one wheel step moves the content.
    float m_scrollSensitivity { 60.0f };

    Vec2 GetVelocity() const { return m_velocity; }
    /// The scroll position, 0..1 on each axis: x 0 = the left end shown, y 1 = the top end
    /// shown and 0 = the bottom end (content that fits reads 0 on x and 1 on y).
    Vec2 GetNormalizedPosition() const;
    /// Scrolls to `position` (same convention), kept within bounds; stops any coasting.
    void SetNormalizedPosition(Vec2 position);
    void SetVerticalNormalizedPosition(float y);
    void SetHorizontalNormalizedPosition(float x);
    /// A mouse wheel turned over the view (`delta` in wheel steps, positive = away from the user).
    void OnScroll(PointerEventData& data) override;
    void StopMovement() { m_velocity = {}; }

    void OnPointerDown(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void CreationStep() override;
    void FrameStep() override;

private:
    UIRect* GetViewport() const;
    /// Moves the content by `delta` (viewport units) and clamps it; answers the part actually moved.
    Vec2 MoveContent(Vec2 delta);
    Vec2 ToViewportDelta(Vec2 worldDelta) const;
    Vec2 m_velocity;
    bool m_dragging { false };
    double m_lastDragTime { 0 };
};

struct AnimationKey
{
    float time { 0 };
    Vec2 position { 0, 0 };
    Vec2 scale { 1, 1 };
    float alpha { 1 };
    static void Describe(RecordBuilder<AnimationKey>& record);
};

/// A named sequence of keys; a player can hold several and play one by name.
struct AnimationClip
{
    std::string name;
    std::vector<AnimationKey> keys;
    bool loop { false };
    static void Describe(RecordBuilder<AnimationClip>& record);
};

/// Plays keyframed anchored position, scale and alpha (through a canvas group) on its object.
class AnimationPlayer : public Component
{
public:
    static void Describe(TypeBuilder<AnimationPlayer>& type);

    std::vector<AnimationKey> m_keys;
    bool m_animatePosition { true };
    bool m_animateScale { true };
    bool m_animateAlpha { true };
    bool m_playOnEnable { true };
    bool m_loop { false };
    /// Scene calls raised when a non-looping play reaches its end.
    EventList m_onFinished;
    /// Named clips; playing one makes its keys the player's keys.
    std::vector<AnimationClip> m_clips;
    /// The clip played by name when none is given; the first clip when empty.
    std::string m_defaultClip;

    void Play();
    /// Plays the clip of that name from its start; an unknown name is a diagnostic and changes nothing.
    void PlayClip(std::string name);
    /// The default clip's name ("" without clips).
    std::string DefaultClipName() const;
    /// The clip played last by name ("" when the plain keys play).
    const std::string& CurrentClipName() const { return m_currentClip; }
    void Stop();
    bool IsPlaying() const { return m_playing; }
    float GetTime() const { return m_time; }
    float GetDuration() const { return m_keys.empty() ? 0 : m_keys.back().time; }
    /// Applies the pose at `time` seconds.
    void Sample(float time);

protected:
    void EnableStep() override;
    void FrameStep() override;

private:
    bool m_playing { false };
    float m_time { 0 };
    std::string m_currentClip;
};

} // namespace Engine
