#pragma once
// The gift box: a two-step reward popup. Opening draws one outcome by weight; the player taps
// the closed box, it opens with a short animation and the drawn outcome's popup shows while
// its reward is granted (a few gems or one dye item). It opens when a gift slot of the shop
// is bought and when a rewarded video for a gift has been watched; afterwards an interstitial
// is shown when one is loaded.
#include "lib/core/DateTime.h"
#include "lib/core/EventEx.h"
#include "lib/lifetime/StaticComponent.h"
#include "lib/services/UIButtonRV.h"
#include "lib/ui/UIHandles.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Routine.h"
#include "platform/scene/EventList.h"

#include <string>
#include <vector>

namespace Engine
{
class AnimationPlayer;
} // namespace Engine

namespace Plume
{

class UIGiftBox : public Vireo::StaticComponent<UIGiftBox>
{
public:
    struct Result
    {
        Vireo::UIHandlePopupOk m_uiResult;
        /// The outcome's weight; weights need not add up to anything.
        float m_fProperty { 0 };
        /// What the outcome grants (one of the reward operations, bound in the scene).
        Engine::EventList m_actionReward;
        /// What the reward twinkles over as the outcome shows (its picture; none: no twinkle).
        Engine::Weak<Engine::SceneObject> m_objTwinkle;

        void OpenResult();
        void CloseResult();

        static void Describe(Engine::RecordBuilder<Result>& record);
    };

    Vireo::UIHandlePopupOk m_uiHandle;
    std::vector<Result> m_results;
    /// The closed box's pieces: each plays its default clip when the box shows and its "open"
    /// clip when the player taps it (none: the box opens without motion).
    std::vector<Engine::Weak<Engine::AnimationPlayer>> m_boxAnimations;
    /// How long the box takes to open before the outcome shows (game seconds).
    float m_fOpenSeconds { 0.6f };

    /// Raised with the outcome popup's root as it shows (a hook for confetti).
    static inline Vireo::EventEx::On<Engine::SceneObject*> onGiftBoxOpened;

    /// Opens the gift box of the live instance; false when there is none or it cannot open.
    static bool OpenGiftBox();
    bool OpenPopup();
    void ClosePopup();
    void OpenRewardVideoComplete();
    void ShowInterstitial();

    void RewardGem2();
    void RewardGem3();
    void RewardGem4();
    void RewardGem5();
    void RewardDye();

    /// The outcome the weight walk picks for `r` (0 to the sum of `weights`): the first whose
    /// weight r does not exceed, r less each weight passed; -1 when the walk ends without one.
    static int PickByWeight(const std::vector<float>& weights, float r);
    /// The outcome drawn by the last opening; -1 before any.
    int chosenIndex() const { return m_iChosen; }
    bool isOpening() const { return m_bOpening; }

    static void Describe(Engine::TypeBuilder<UIGiftBox>& type);

protected:
    void CreationStep() override;
    void DestructionStep() override;

private:
    Engine::Routine CoOpenBox(int index);
    Engine::Routine CoShowInterstitial();
    void Reveal(int index);

    int m_iChosen { -1 };
    bool m_bOpening { false };
    Engine::RoutineHandle m_openRoutine {};
};

/// The home screen's gift button: a rewarded-video button with a cool-down that survives
/// restarts (its end is kept in UTC in the encrypted preferences).
class UIButtonRvGiftBox : public Vireo::UIButtonRV
{
public:
    Engine::Weak<Engine::UIText> m_txtCooltime;
    Engine::Weak<Engine::SceneObject> m_objCooltime;
    Engine::Weak<Engine::SceneObject> m_objReady;
    Engine::Weak<Engine::SceneObject> m_objNoAds;
    /// Shown for a moment when the button is pressed while no video can be had (optional).
    Engine::Weak<Engine::SceneObject> m_objNoVideoNotice;
    float m_fCooltime { 300 };
    std::string m_szLocalSaveKey { "KEY_COOL_END_TIME" };
    Vireo::DateTime m_dateCoolEnd { Vireo::DateTime::MinValue() };

    /// Seconds left of the cool-down; negative once it is over.
    float remainCooltime() const;
    void RenewCoolEndTime();
    void UpdateRewardStatus();
    /// Shows the no-video notice (the scene binds it to the button's unavailable event).
    void ShowNoVideoNotice();

    void OnClickOpenVideo() override;
    void OnRewardedVideo() override;
    void OnReadyRewardVideo() override;
    void OnNoRewardVideo() override;

    static void Describe(Engine::TypeBuilder<UIButtonRvGiftBox>& type);

protected:
    void StartStep() override;
    void FrameStep() override;
};

} // namespace Plume
