#pragma once
// The feedback effects: short particle effects on their own layer, over the character and the
// screens and under the popups, taken from object pools that warm up once the asset layer is
// up. A screen plays one in one line: `UIEffects::Play(UIEffects::EFFECT::SPARKLE, button)`.
// Effects never take a tap, and each goes back to its pool the frame after it finished.
#include "lib/lifetime/StaticComponent.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/ui/ParticleSystem.h"

#include <optional>
#include <string>
#include <vector>

namespace Plume
{

class UIEffects : public Vireo::StaticComponent<UIEffects>
{
public:
    enum class EFFECT
    {
        SPARKLE,  ///< a purchase
        SPLASH,   ///< a dye (tinted with the dye's colour)
        PUFF,     ///< an object dropped on the remove area
        HEARTS,   ///< a saved slot
        TWINKLE,  ///< a reward
        CONFETTI, ///< a gift box opening
    };
    /// The render layer the effects draw on, named "Effects".
    static constexpr int LAYER_EFFECTS = 8;

    /// One effect: its pooled template and how many copies are made ahead of use.
    struct EffectEntry
    {
        EFFECT m_eEffect { EFFECT::SPARKLE };
        std::string m_szTemplate;
        int m_iWarmCount { 2 };
        static void Describe(Engine::RecordBuilder<EffectEntry>& record);
    };

    static void Describe(Engine::TypeBuilder<UIEffects>& type);

    std::vector<EffectEntry> m_lstEffects;

    /// Plays `effect` centred on a world point (screen pixels), its colours multiplied by
    /// `tint`. The effect's systems, or none when there is no effects layer in the scene (or
    /// its pool cannot make a copy).
    static Engine::ParticleSystem* Play(EFFECT effect, Engine::Vec2 worldPosition,
                                        Engine::Color tint = Engine::Color::White());
    /// Where `target`'s pictures show: the middle of the drawn pixels of its images (none
    /// when it draws no picture).
    static std::optional<Engine::Vec2> VisibleCentre(const Engine::SceneObject& target);
    /// Plays `effect` over the middle of what `target` shows (its pictures, else its rectangle).
    static Engine::ParticleSystem* Play(EFFECT effect, const Engine::SceneObject* target,
                                        Engine::Color tint = Engine::Color::White());
    /// Plays `effect` inside `parent` (a popup's own canvas, to show above its card) at
    /// `localPosition` in the parent's space; it still goes back to its pool when done.
    static Engine::ParticleSystem* PlayIn(EFFECT effect, Engine::SceneObject* parent, Engine::Vec2 localPosition,
                                          Engine::Color tint = Engine::Color::White());
    /// Plays `effect` inside `parent` over the middle of what `over` shows (its pictures, else
    /// its rectangle), so it keeps playing when `over`'s popup closes under it.
    static Engine::ParticleSystem* PlayIn(EFFECT effect, Engine::SceneObject* parent, const Engine::SceneObject* over,
                                          Engine::Color tint = Engine::Color::White());
    /// The template of `effect` ("" when the scene names none).
    static std::string TemplateOf(EFFECT effect);
    /// Whether every effect's pool holds its warm-up copies.
    static bool IsWarm();

protected:
    void StartStep() override;

private:
    Engine::Routine CoWarmPools();
    /// Where an effect over `target` centres, in screen pixels (none without pictures or a rectangle).
    static std::optional<Engine::Vec2> CentreOf(const Engine::SceneObject& target);
    static Engine::ParticleSystem* Launch(EFFECT effect, Engine::SceneObject* parent, Engine::Vec2 worldPosition,
                                          bool isLocal, Engine::Color tint);
};

} // namespace Plume
