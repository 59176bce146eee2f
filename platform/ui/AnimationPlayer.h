#pragma once
// A small animation player: keys of position, scale and alpha over time.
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
