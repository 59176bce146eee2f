#pragma once
// What the house-ad service draws over the game: a creative played full screen (a rewarded
// video with its countdown, or the interstitial card), the banner strip and the consent
// card. Each is a root canvas above the game's own, made in code, destroyed when done.
#include "lib/services/AdServices.h"
#include "lib/services/house/HouseCreative.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine
{
class AudioSource;
class SceneObject;
class UIRect;
class UIImage;
class UIText;
class CanvasGroup;
} // namespace Engine

namespace Vireo
{

class HouseAdProvider;

/// Drives the provider's main-thread half once per frame.
class HouseAdDriver : public Engine::Component
{
public:
    std::weak_ptr<HouseAdProvider> m_provider;
    Engine::Weak<Engine::SceneObject> m_video;
    Engine::Weak<Engine::SceneObject> m_consent;
    Engine::Weak<Engine::SceneObject> m_banner;

    static void Describe(Engine::TypeBuilder<HouseAdDriver>& type);

protected:
    void FrameStep() override;
};

/// A creative played over the game.
class HouseAdOverlay : public Engine::Component
{
public:
    HouseCreative m_creative;
    /// Once, when a rewarded video has played to its end.
    std::function<void()> m_onFinished;
    /// Once, when it closes; whether the player tapped the card (interstitials).
    std::function<void(bool clicked)> m_onClosed;

    float elapsed() const { return m_elapsed; }
    bool finished() const { return m_finished; }
    /// Closes it now, as the close button does.
    void Close(bool clicked = false);

    /// Builds the overlay of `creative` (its pictures must be loaded) at `sortingOrder`.
    static HouseAdOverlay* Make(const HouseCreative& creative, int sortingOrder);
    /// The banner strip at the screen's top or bottom edge.
    static Engine::SceneObject* MakeBanner(const HouseCreative& creative, MediationService::BannerPosition position,
                                           int width, int height, int sortingOrder);
    /// The consent card: personalised (1) or not (2).
    static Engine::SceneObject* MakeConsentCard(std::function<void(int state)> onAnswer, int sortingOrder);

    static void Describe(Engine::TypeBuilder<HouseAdOverlay>& type);

protected:
    void FrameStep() override;
    void DestructionStep() override;

private:
    struct LayerView
    {
        const HouseCreativeLayer* layer { nullptr };
        Engine::Weak<Engine::SceneObject> object;
        Engine::Weak<Engine::UIRect> rect;
        Engine::Weak<Engine::CanvasGroup> group;
    };
    void Apply();
    void UpdateCountdown();

    std::vector<LayerView> m_layers;
    Engine::Weak<Engine::UIText> m_countdown;
    Engine::Weak<Engine::SceneObject> m_countdownPill;
    Engine::Weak<Engine::AudioSource> m_music;
    float m_elapsed { 0 };
    bool m_finished { false };
    bool m_closed { false };
    int m_shownSeconds { -1 };
};

} // namespace Vireo
