/*
 * Plays a list of keys by interpolating position, scale and alpha and writing them to components
 * of its object. Play restarts at time 0, FrameStep adds the clock's delta each frame, and Sample
 * turns the time into a pose. Clips aren't played in place: PlayClip copies one into the player's
 * own keys and loop flag, then calls Play.
 */
#include "platform/ui/AnimationPlayer.h"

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
    // The player's own keys win over clips. PlayClip fills them, so a later enable replays that
    // clip's keys, not the default clip.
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

// Shows the first pose at once instead of waiting for the next frame. Without keys nothing plays
// and m_onFinished isn't raised.
void AnimationPlayer::Play()
{
    m_playing = !m_keys.empty();
    m_time = 0;
    Sample(0);
}

void AnimationPlayer::Stop() { m_playing = false; }

// Keys must be in ascending time. Before the first key or after the last, a and b are the same key
// and its pose is held. With keys at 0, 1 and 3, a time of 1.5 lies between the last two at t =
// 0.5 / 2 = 0.25.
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
        // A group is added on first need, so alpha works on objects that have none.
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
        // The overshoot is kept: at 2.1 seconds a loop of 2 goes on from 0.1. A zero duration
        // can't loop and ends at once.
        if (m_loop && duration > 0)
            m_time = std::fmod(m_time, duration);
        else
        {
            m_time = duration;
            Sample(m_time);
            // Cleared before the event, so a handler that calls Play isn't stopped again.
            m_playing = false;
            m_onFinished.Raise();
            return;
        }
    }
    Sample(m_time);
}

} // namespace Engine
