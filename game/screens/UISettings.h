#pragma once
// The settings panel over the home screen (music and sound switches, the current language's name
// with the language buttons beside it, the usage-data choice, the personalised-ads choice, Quit),
// the client-update popup that blocks an outdated installation once the remote configuration has
// been read, and the two button components that quit the game or open the cross-promotion store page.
#include "lib/core/EventEx.h"
#include "lib/localisation/StringLocalizer.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <string>

namespace Plume
{

class UISettings : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UISettings>& type);

    Engine::Weak<Engine::Toggle> m_toggleSoundEffect;
    Engine::Weak<Engine::Toggle> m_toggleSoundBgm;
    Engine::Weak<Engine::UIText> m_txtSelectedLanguage;
    /// The player's choice to share usage data.
    Engine::Weak<Engine::Toggle> m_toggleShareUsage;
    /// The player's answer to the consent card: on for personalised ads, off for general ones.
    Engine::Weak<Engine::Toggle> m_togglePersonalizedAds;
    /// The panel shown by Open and hidden by Close.
    Engine::Weak<Engine::SceneObject> m_objPanel;

    /// Channel observers: set the toggle when its state differs.
    void OnSoundEffect(bool argIsOn);
    void OnSoundBgm(bool argIsOn);
    void OnLanguage(Vireo::StringLocalizer::LANGUAGE eLang);
    /// Toggle listeners: switch the channel.
    void OnToggleSoundEffect(bool argIsOn);
    void OnToggleSoundBgm(bool argIsOn);
    void OnShareUsage(bool argIsOn);
    /// The usage-data choice changed elsewhere.
    void OnSharingChanged(bool argIsOn);
    /// Toggle listener: the ad services' consent state (1 personalised, 2 refused).
    void OnPersonalizedAds(bool argIsOn);
    void Open();
    void Close();
    bool IsOpen() const;

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    static void SyncToggle(Engine::Toggle* toggle, bool on);
    /// The ads toggle shows the consent state; a card not answered yet shows as off.
    void SyncPersonalizedAds();
    Vireo::EventEx::On<bool> m_onSoundEffect;
    Vireo::EventEx::On<bool> m_onSoundBgm;
    Vireo::EventEx::On<bool> m_onShareUsage;
    Vireo::EventEx::On<Vireo::StringLocalizer::LANGUAGE> m_onLanguage;
    Engine::Toggle::ListenerId m_effectListener { 0 };
    Engine::Toggle::ListenerId m_bgmListener { 0 };
    Engine::Toggle::ListenerId m_shareListener { 0 };
    Engine::Toggle::ListenerId m_adsListener { 0 };
    bool m_subscribed { false };
    /// Set while the toggle is being made to show the state, so showing it answers nothing.
    bool m_syncingAds { false };
};

/// An on/off switch's look: shows one object while its toggle is on and another while off
/// (the knob on the right over the accent track, or on the left over the grey one).
class UISwitchLook : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UISwitchLook>& type);

    Engine::Weak<Engine::Toggle> m_toggle;
    Engine::Weak<Engine::SceneObject> m_objOn;
    Engine::Weak<Engine::SceneObject> m_objOff;

    void Show(bool on);

protected:
    void StartStep() override;
    void LateStep() override;
    void DestructionStep() override;

private:
    Engine::Toggle::ListenerId m_listener { 0 };
};

class UIPopupClientUpdate : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIPopupClientUpdate>& type);

    /// The game's store page (the services setting "marketUrl").
    static std::string MARKET_URL();
    Engine::Weak<Engine::SceneObject> m_objRoot;

    void Open();
    void Close();
    bool IsOpen() const;
    void OnClickUpdate();
    void OnClickExit();
    void OnInitServiceConfig(bool argInitialized);
    void OnInvalidClientVersion();

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    Vireo::EventEx::On<bool> m_onInitialized;
    bool m_observing { false };
};

} // namespace Plume

/// Quits the game, the player's state written first.
class QuitGame : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<QuitGame>& type);
    static void Quit();
    void OnClickQuit() { Quit(); }
};

/// Opens the cross-promotion store page (the services setting "crossPromotionUrl").
class StoreLink : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<StoreLink>& type);
    static void Link();
    void OnClickLink() { Link(); }
};
