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
    m_pressed = m_over = false;
    ApplyTint(m_interactable ? m_normalColor : m_disabledColor);
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (!m_interactable)
        return;
    m_pressed = true;
    m_over = true;
    ApplyTint(CurrentTint());
}

void Selectable::OnPointerUp(PointerEventData&)
{
    m_pressed = false;
    ApplyTint(CurrentTint());
}

void Selectable::OnPointerEnter(PointerEventData&)
{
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
    if (!on && group && notify && !group->CanSwitchOff(*this))
        return;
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
    m_allowSwitchOff = true;
    for (Toggle* toggle : GetActiveToggles())
        toggle->Set(false, true);
    m_allowSwitchOff = allow;
}

// ---- ScrollView ----

void ScrollView::Describe(TypeBuilder<ScrollView>& type)
{
    type.Name("Engine.ScrollView")
        .Field("m_content", &ScrollView::m_content)
        .Field("m_viewport", &ScrollView::m_viewport)
        .Field("m_horizontal", &ScrollView::m_horizontal)
        .Field("m_vertical", &ScrollView::m_vertical)
        .Field("m_inertia", &ScrollView::m_inertia)
        .Field("m_decelerationRate", &ScrollView::m_decelerationRate)
        .Field("m_scrollSensitivity", &ScrollView::m_scrollSensitivity);
}

UIRect* ScrollView::GetViewport() const
{
    if (UIRect* viewport = m_viewport.Get())
        return viewport;
    return GetComponent<UIRect>();
}

void ScrollView::CreationStep()
{
    // The viewport clips the content; add the mask when the scene did not.
    UIRect* viewport = GetViewport();
    if (viewport && !viewport->GetSceneObject()->GetComponent<Mask>())
        viewport->GetSceneObject()->AddComponent<Mask>();
}

Vec2 ScrollView::ToViewportDelta(Vec2 worldDelta) const
{
    UIRect* viewport = GetViewport();
    if (!viewport)
        return {};
    Affine2D world = viewport->GetWorldMatrix().ToAffine2D(), inverse;
    if (!world.Inverse(inverse))
        return {};
    return { inverse.a * worldDelta.x + inverse.c * worldDelta.y, inverse.b * worldDelta.x + inverse.d * worldDelta.y };
}

Vec2 ScrollView::MoveContent(Vec2 delta)
{
    UIRect* content = m_content.Get();
    UIRect* viewport = GetViewport();
    if (!content || !viewport)
        return {};
    if (!m_horizontal)
        delta.x = 0;
    if (!m_vertical)
        delta.y = 0;
    Vec2 before = content->m_anchoredPosition;
    content->m_anchoredPosition = before + delta;
    // Content bounds in viewport space (the content is expected to be a child of the viewport).
    Rect view = viewport->GetLocalRect();
    Vec2 position = content->GetLocalPosition();
    Rect local = content->GetLocalRect();
    Vec2 scale { content->m_localScale.x, content->m_localScale.y };
    float left = position.x + local.x * scale.x, right = position.x + local.XMax() * scale.x;
    float bottom = position.y + local.y * scale.y, top = position.y + local.YMax() * scale.y;
    Vec2 fix;
    if (right - left <= view.width)
        fix.x = view.x - left; // narrower than the view: keep its left edge at the view's
    else if (left > view.x)
        fix.x = view.x - left;
    else if (right < view.XMax())
        fix.x = view.XMax() - right;
    if (top - bottom <= view.height)
        fix.y = view.YMax() - top; // shorter than the view: keep its top at the view's top
    else if (top < view.YMax())
        fix.y = view.YMax() - top;
    else if (bottom > view.y)
        fix.y = view.y - bottom;
    if (!m_horizontal)
        fix.x = 0;
    if (!m_vertical)
        fix.y = 0;
    content->m_anchoredPosition = content->m_anchoredPosition + fix;
    return content->m_anchoredPosition - before;
}

Vec2 ScrollView::GetNormalizedPosition() const
{
    UIRect* content = m_content.Get();
    UIRect* viewport = GetViewport();
    if (!content || !viewport)
        return {};
    Rect view = viewport->GetLocalRect();
    Vec2 position = content->GetLocalPosition();
    Rect local = content->GetLocalRect();
    float top = position.y + local.YMax() * content->m_localScale.y;
    float height = local.height * content->m_localScale.y;
    float range = height - view.height;
    // 1 at the top, 0 scrolled to the bottom end.
    float y = range > 0 ? 1.0f - std::clamp((top - view.YMax()) / range, 0.0f, 1.0f) : 1.0f;
    float left = position.x + local.x * content->m_localScale.x;
    float width = local.width * content->m_localScale.x;
    float rangeX = width - view.width;
    float x = rangeX > 0 ? std::clamp((view.x - left) / rangeX, 0.0f, 1.0f) : 0.0f;
    return { x, y };
}

void ScrollView::SetNormalizedPosition(Vec2 target)
{
    UIRect* content = m_content.Get();
    UIRect* viewport = GetViewport();
    if (!content || !viewport)
        return;
    m_velocity = {};
    Rect view = viewport->GetLocalRect();
    Vec2 position = content->GetLocalPosition();
    Rect local = content->GetLocalRect();
    Vec2 delta;
    if (m_horizontal)
    {
        float width = local.width * content->m_localScale.x;
        float left = position.x + local.x * content->m_localScale.x;
        float range = std::max(width - view.width, 0.0f);
        float wantedLeft = view.x - std::clamp(target.x, 0.0f, 1.0f) * range;
        delta.x = wantedLeft - left;
    }
    if (m_vertical)
    {
        float height = local.height * content->m_localScale.y;
        float top = position.y + local.YMax() * content->m_localScale.y;
        float range = std::max(height - view.height, 0.0f);
        float wantedTop = view.YMax() + (1.0f - std::clamp(target.y, 0.0f, 1.0f)) * range;
        delta.y = wantedTop - top;
    }
    MoveContent(delta);
}

void ScrollView::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({ GetNormalizedPosition().x, y }); }

void ScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({ x, GetNormalizedPosition().y }); }

void ScrollView::OnScroll(PointerEventData& data)
{
    // Wheel away from the user shows what is above (vertical) or to the left.
    m_velocity = {};
    Vec2 step = data.scrollDelta * m_scrollSensitivity;
    if (m_vertical && !m_horizontal)
        MoveContent({ 0, -step.y });
    else if (m_horizontal && !m_vertical)
        MoveContent({ step.y != 0 ? step.y : -step.x, 0 });
    else
        MoveContent({ -step.x, -step.y });
}

void ScrollView::OnPointerDown(PointerEventData&) { m_velocity = {}; }

void ScrollView::OnBeginDrag(PointerEventData&)
{
    m_dragging = true;
    m_velocity = {};
    m_lastDragTime = GetClock().RealtimeSinceStartup();
}

void ScrollView::OnDrag(PointerEventData& data)
{
    if (!m_dragging)
        return;
    Vec2 moved = MoveContent(ToViewportDelta(data.delta));
    double now = GetClock().RealtimeSinceStartup();
    float dt = std::max(float(now - m_lastDragTime), GetClock().DeltaTime());
    m_lastDragTime = now;
    if (dt > 0)
    {
        // Smoothed, so one uneven frame does not fling the list.
        Vec2 speed = moved * (1.0f / dt);
        m_velocity = m_velocity * 0.5f + speed * 0.5f;
    }
}

void ScrollView::OnEndDrag(PointerEventData&)
{
    m_dragging = false;
    if (!m_inertia)
        m_velocity = {};
}

void ScrollView::FrameStep()
{
    if (m_dragging || !m_inertia)
        return;
    float dt = GetClock().DeltaTime();
    if (dt <= 0 || m_velocity.Length() < 1.0f)
    {
        if (m_velocity.Length() < 1.0f)
            m_velocity = {};
        return;
    }
    Vec2 moved = MoveContent(m_velocity * dt);
    m_velocity = m_velocity * std::pow(std::clamp(m_decelerationRate, 0.0f, 1.0f), dt);
    // Hitting an edge stops the motion along that axis.
    if (std::fabs(moved.x) < std::fabs(m_velocity.x * dt) * 0.5f)
        m_velocity.x = 0;
    if (std::fabs(moved.y) < std::fabs(m_velocity.y * dt) * 0.5f)
        m_velocity.y = 0;
}

// ---- AnimationPlayer ----

void AnimationKey::Describe(RecordBuilder<AnimationKey>& record)
{
    record.Field("time", &AnimationKey::time)
        .Field("position", &AnimationKey::position)
        .Field("scale", &AnimationKey::scale)
        .Field("alpha", &AnimationKey::alpha);
}

void AnimationClip::Describe(RecordBuilder<AnimationClip>& record)
{
    record.Field("name", &AnimationClip::name).Field("keys", &AnimationClip::keys).Field("loop", &AnimationClip::loop);
}

void AnimationPlayer::Describe(TypeBuilder<AnimationPlayer>& type)
{
    type.Name("Engine.AnimationPlayer")
        .Field("m_keys", &AnimationPlayer::m_keys)
        .Field("m_animatePosition", &AnimationPlayer::m_animatePosition)
        .Field("m_animateScale", &AnimationPlayer::m_animateScale)
        .Field("m_animateAlpha", &AnimationPlayer::m_animateAlpha)
        .Field("m_playOnEnable", &AnimationPlayer::m_playOnEnable)
        .Field("m_loop", &AnimationPlayer::m_loop)
        .Field("m_onFinished", &AnimationPlayer::m_onFinished)
        .Field("m_clips", &AnimationPlayer::m_clips)
        .Field("m_defaultClip", &AnimationPlayer::m_defaultClip)
        .Operation("Play", &AnimationPlayer::Play)
        .Operation("PlayClip", &AnimationPlayer::PlayClip)
        .Operation("Stop", &AnimationPlayer::Stop);
}

void AnimationPlayer::EnableStep()
{
    if (!m_playOnEnable)
        return;
    if (m_keys.empty() && !m_clips.empty())
        PlayClip(DefaultClipName());
    else
        Play();
}

void AnimationPlayer::PlayClip(std::string name)
{
    for (const AnimationClip& clip : m_clips)
        if (clip.name == name)
        {
            m_keys = clip.keys;
            m_loop = clip.loop;
            m_currentClip = clip.name;
            Play();
            return;
        }
    Log::Write(LogLevel::Warning, "AnimationPlayer.PlayClip(" + name + ") is failed. '" + name + "' is not a clip of '" +
                 GetSceneObject()->GetPath() + "'.");
}

std::string AnimationPlayer::DefaultClipName() const
{
    if (!m_defaultClip.empty())
        return m_defaultClip;
    return m_clips.empty() ? std::string() : m_clips.front().name;
}

void AnimationPlayer::Play()
{
    m_playing = !m_keys.empty();
    m_time = 0;
    Sample(0);
}

void AnimationPlayer::Stop() { m_playing = false; }

void AnimationPlayer::Sample(float time)
{
    if (m_keys.empty())
        return;
    const AnimationKey* a = &m_keys.front();
    const AnimationKey* b = a;
    for (size_t i = 0; i < m_keys.size(); ++i)
    {
        if (m_keys[i].time <= time)
            a = b = &m_keys[i];
        else
        {
            b = &m_keys[i];
            break;
        }
    }
    float span = b->time - a->time;
    float t = span > 0 ? std::clamp((time - a->time) / span, 0.0f, 1.0f) : 0.0f;
    auto lerp = [t](float p, float q) { return p + (q - p) * t; };
    if (m_animatePosition || m_animateScale)
        if (UIRect* rect = GetComponent<UIRect>())
        {
            if (m_animatePosition)
                rect->m_anchoredPosition = { lerp(a->position.x, b->position.x), lerp(a->position.y, b->position.y) };
            if (m_animateScale)
                rect->m_localScale = { lerp(a->scale.x, b->scale.x), lerp(a->scale.y, b->scale.y), 1 };
        }
    if (m_animateAlpha)
    {
        CanvasGroup* group = GetComponent<CanvasGroup>();
        if (!group)
            group = GetSceneObject()->AddComponent<CanvasGroup>();
        group->m_alpha = lerp(a->alpha, b->alpha);
    }
}

void AnimationPlayer::FrameStep()
{
    if (!m_playing)
        return;
    m_time += GetClock().DeltaTime();
    float duration = GetDuration();
    if (m_time >= duration)
    {
        if (m_loop && duration > 0)
            m_time = std::fmod(m_time, duration);
        else
        {
            m_time = duration;
            Sample(m_time);
            m_playing = false;
            m_onFinished.Raise();
            return;
        }
    }
    Sample(m_time);
}

} // namespace Engine
