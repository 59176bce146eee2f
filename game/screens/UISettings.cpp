/*
 * Keeps each settings toggle in step with the channel behind it (sound, music, usage sharing, ad
 * consent): a toggle listener writes the channel, and for the first three an observer writes a
 * change made elsewhere back through SyncToggle. Ad consent has no observer here, so it is read
 * again at the start and whenever the panel opens. The update popup stays hidden until the service
 * configuration reports itself read and the version check fails. The listeners and observers added
 * in the StartStep methods are taken back in the DestructionStep methods. The quit and store-link
 * components are static helpers wrapped for scene buttons.
 */
#include "game/screens/UISettings.h"

#include "lib/core/DebugEmpty.h"
#include "lib/services/AdManager.h"
#include "lib/services/AdServices.h"
#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"
#include "lib/sound/SoundObject.h"
#include "platform/system/AppInfo.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceHost.h"

using Vireo::ServiceManager;
using Vireo::SoundObject;
using Vireo::StringLocalizer;

namespace Plume
{

// UISettings ---------------------------------------------------------------------------------

void UISettings::Describe(Engine::TypeBuilder<UISettings>& type)
{
    // The strings are registered separately from the C++ names, so renaming a member leaves the
    // registered name as it was.
    type.Name("Plume.UISettings")
        .Field("m_toggleSoundEffect", &UISettings::m_toggleSoundEffect)
        .Field("m_toggleSoundBgm", &UISettings::m_toggleSoundBgm)
        .Field("m_txtSelectedLanguage", &UISettings::m_txtSelectedLanguage)
        .Field("m_toggleShareUsage", &UISettings::m_toggleShareUsage)
        .Field("m_togglePersonalizedAds", &UISettings::m_togglePersonalizedAds)
        .Field("m_objPanel", &UISettings::m_objPanel)
        .Operation("Open", &UISettings::Open)
        .Operation("Close", &UISettings::Close);
}

// The listeners are attached before the first sync, so a toggle that differs at the start calls
// back into its channel with the value that channel already holds. For the ads toggle m_syncingAds
// swallows that call.
void UISettings::StartStep()
{
    if (auto* toggle = m_toggleSoundEffect.Get())
        m_effectListener = toggle->AddListener([this](bool on) { OnToggleSoundEffect(on); });
    if (auto* toggle = m_toggleSoundBgm.Get())
        m_bgmListener = toggle->AddListener([this](bool on) { OnToggleSoundBgm(on); });
    if (auto* toggle = m_toggleShareUsage.Get())
        m_shareListener = toggle->AddListener([this](bool on) { OnShareUsage(on); });
    if (auto* toggle = m_togglePersonalizedAds.Get())
        m_adsListener = toggle->AddListener([this](bool on) { OnPersonalizedAds(on); });

    // The handlers are members because DestructionStep has to name the same ones to remove them.
    m_onSoundEffect = Vireo::EventEx::On<bool>(this, &UISettings::OnSoundEffect, "OnSoundEffect");
    m_onSoundBgm = Vireo::EventEx::On<bool>(this, &UISettings::OnSoundBgm, "OnSoundBgm");
    m_onShareUsage = Vireo::EventEx::On<bool>(this, &UISettings::OnSharingChanged, "OnSharingChanged");
    m_onLanguage = Vireo::EventEx::On<StringLocalizer::LANGUAGE>(this, &UISettings::OnLanguage, "OnLanguage");
    SoundObject::AddObserver(SoundObject::SOUNDS, m_onSoundEffect);
    SoundObject::AddObserver(SoundObject::MUSIC, m_onSoundBgm);
    ServiceManager::Analytics::onSharingChanged.Add(m_onShareUsage);
    StringLocalizer::onLanguage.Add(m_onLanguage);
    m_subscribed = true;

    // The widgets are brought to the current state by hand; a toggle that already agrees is left
    // untouched.
    OnSoundEffect(SoundObject::IsOn(SoundObject::SOUNDS));
    OnSoundBgm(SoundObject::IsOn(SoundObject::MUSIC));
    SyncToggle(m_toggleShareUsage.Get(), ServiceManager::Analytics::IsSharingAllowed());
    SyncPersonalizedAds();
    OnLanguage(StringLocalizer::currentLanguage());
}

// A panel destroyed before its StartStep has subscribed to nothing, which m_subscribed records.
// The toggles are weak references and may be gone before the panel, so each is checked again.
void UISettings::DestructionStep()
{
    if (m_subscribed)
    {
        SoundObject::DelObserver(SoundObject::SOUNDS, m_onSoundEffect);
        SoundObject::DelObserver(SoundObject::MUSIC, m_onSoundBgm);
        ServiceManager::Analytics::onSharingChanged.Delete(m_onShareUsage);
        StringLocalizer::onLanguage.Delete(m_onLanguage);
        m_subscribed = false;
    }
    if (auto* toggle = m_toggleSoundEffect.Get())
        toggle->RemoveListener(m_effectListener);
    if (auto* toggle = m_toggleSoundBgm.Get())
        toggle->RemoveListener(m_bgmListener);
    if (auto* toggle = m_toggleShareUsage.Get())
        toggle->RemoveListener(m_shareListener);
    if (auto* toggle = m_togglePersonalizedAds.Get())
        toggle->RemoveListener(m_adsListener);
}

// For example, the player turns the sound off: OnToggleSoundEffect(false) sets the channel, its
// observer calls OnSoundEffect(false), and the toggle, already off, is not set again. A missing
// toggle is skipped.
void UISettings::SyncToggle(Engine::Toggle* toggle, bool on)
{
    // Only a real difference reaches the toggle, so a channel and its toggle never call each other forever.
    if (toggle && toggle->IsOn() != on)
        toggle->SetIsOn(on);
}

void UISettings::OnSoundEffect(bool argIsOn) { SyncToggle(m_toggleSoundEffect.Get(), argIsOn); }
void UISettings::OnSoundBgm(bool argIsOn) { SyncToggle(m_toggleSoundBgm.Get(), argIsOn); }

void UISettings::OnLanguage(StringLocalizer::LANGUAGE eLang)
{
    if (auto* text = m_txtSelectedLanguage.Get())
        text->SetText(StringLocalizer::GetLanguageName(eLang));
}

void UISettings::OnToggleSoundEffect(bool argIsOn) { SoundObject::SetOn(SoundObject::SOUNDS, argIsOn); }
void UISettings::OnToggleSoundBgm(bool argIsOn) { SoundObject::SetOn(SoundObject::MUSIC, argIsOn); }
void UISettings::OnSharingChanged(bool argIsOn) { SyncToggle(m_toggleShareUsage.Get(), argIsOn); }
void UISettings::OnShareUsage(bool argIsOn) { ServiceManager::Analytics::SetSharingAllowed(argIsOn); }

// A consent not yet answered shows as off. If the toggle stood on, setting it off would call
// OnPersonalizedAds(false) and record a refusal the player never gave; the flag around the sync
// prevents that. It works because the listener runs inside SetIsOn.
void UISettings::SyncPersonalizedAds()
{
    m_syncingAds = true;
    SyncToggle(m_togglePersonalizedAds.Get(), Vireo::AdManager::consentState() == Vireo::ConsentService::PERSONALIZED);
    m_syncingAds = false;
}

// Only a change by the player gets past the flag. Off is stored as NON_PERSONALIZED, an explicit
// answer and not a return to the unanswered state; a state already held is not written again.
void UISettings::OnPersonalizedAds(bool argIsOn)
{
    if (m_syncingAds)
        return;
    int state = argIsOn ? Vireo::ConsentService::PERSONALIZED : Vireo::ConsentService::NON_PERSONALIZED;
    if (Vireo::AdManager::consentState() != state)
        Vireo::AdManager::SetConsentState(state);
}

void UISettings::Open()
{
    // The consent card may have been answered since the panel last showed.
    SyncPersonalizedAds();
    if (auto* panel = m_objPanel.Get())
        panel->SetActive(true);
}

void UISettings::Close()
{
    if (auto* panel = m_objPanel.Get())
        panel->SetActive(false);
}

// An unset or destroyed panel counts as closed.
bool UISettings::IsOpen() const
{
    auto* panel = m_objPanel.Get();
    return panel && panel->IsActiveSelf();
}

// UISwitchLook -------------------------------------------------------------------------------

void UISwitchLook::Describe(Engine::TypeBuilder<UISwitchLook>& type)
{
    type.Name("Plume.UISwitchLook")
        .Field("m_toggle", &UISwitchLook::m_toggle)
        .Field("m_objOn", &UISwitchLook::m_objOn)
        .Field("m_objOff", &UISwitchLook::m_objOff);
}

// The listener reports later changes only, so the toggle's present state is shown once by hand.
void UISwitchLook::StartStep()
{
    if (auto* toggle = m_toggle.Get())
    {
        m_listener = toggle->AddListener([this](bool on) { Show(on); });
        Show(toggle->IsOn());
    }
}

// The on object stands for the whole look in this comparison; without it there is no catching up
// here, and the off object follows the listener alone.
void UISwitchLook::LateStep()
{
    // A change made while this was not listening yet (the panel hidden) still shows.
    if (auto* toggle = m_toggle.Get(); toggle && m_objOn.Get() && m_objOn->IsActiveSelf() != toggle->IsOn())
        Show(toggle->IsOn());
}

void UISwitchLook::DestructionStep()
{
    if (auto* toggle = m_toggle.Get())
        toggle->RemoveListener(m_listener);
}

// One call sets both objects to opposite states, so the two looks do not overlap; either may be
// unset.
void UISwitchLook::Show(bool on)
{
    if (auto* object = m_objOn.Get())
        object->SetActive(on);
    if (auto* object = m_objOff.Get())
        object->SetActive(!on);
}

// UIPopupClientUpdate ------------------------------------------------------------------------

void UIPopupClientUpdate::Describe(Engine::TypeBuilder<UIPopupClientUpdate>& type)
{
    type.Name("Plume.UIPopupClientUpdate")
        .Field("m_objRoot", &UIPopupClientUpdate::m_objRoot)
        .Operation("OnClickUpdate", &UIPopupClientUpdate::OnClickUpdate)
        .Operation("OnClickExit", &UIPopupClientUpdate::OnClickExit);
}

std::string UIPopupClientUpdate::MARKET_URL() { return Engine::ServiceSettings::Load().marketUrl; }

// Closing comes before observing: should the registration itself report a finished configuration,
// the popup it opens stays open. In the other order Close() would hide it again.
void UIPopupClientUpdate::StartStep()
{
    Close();
    m_onInitialized = Vireo::EventEx::On<bool>(this, &UIPopupClientUpdate::OnInitServiceConfig, "OnInitServiceConfig");
    m_observing = true;
    Vireo::ServiceConfig::isInitialized.AddObserver(m_onInitialized, true);
}

void UIPopupClientUpdate::DestructionStep()
{
    if (m_observing)
        Vireo::ServiceConfig::isInitialized.DelObserver(m_onInitialized);
    m_observing = false;
}

// False means the configuration is not read yet, so nothing is decided. Later reports decide
// afresh: a version that passes also closes a popup opened earlier.
void UIPopupClientUpdate::OnInitServiceConfig(bool argInitialized)
{
    if (!argInitialized)
        return;
    if (Vireo::ServiceConfig::CheckClientVersion())
        Close();
    else
        Open();
}

// Opens without asking CheckClientVersion(), for a caller that already knows the version is
// refused.
void UIPopupClientUpdate::OnInvalidClientVersion() { Open(); }

void UIPopupClientUpdate::Open()
{
    if (auto* root = m_objRoot.Get())
        root->SetActive(true);
}

void UIPopupClientUpdate::Close()
{
    if (auto* root = m_objRoot.Get())
        root->SetActive(false);
}

bool UIPopupClientUpdate::IsOpen() const
{
    auto* root = m_objRoot.Get();
    return root && root->IsActiveSelf();
}

// The popup is not closed here, so it still covers the game when the player returns from the store
// page. With no address set the click is logged and the popup stays.
void UIPopupClientUpdate::OnClickUpdate()
{
    std::string url = MARKET_URL();
    if (url.empty())
    {
        Vireo::DebugEmpty::LogError("UIPopupClientUpdate.OnClickUpdate(): no store address is set");
        return;
    }
    Engine::AppInfo::OpenUrl(url);
}

// Leaves through QuitGame, so the preferences are flushed on this way out too.
void UIPopupClientUpdate::OnClickExit() { QuitGame::Quit(); }

} // namespace Plume

// QuitGame, StoreLink ------------------------------------------------------------------------

void QuitGame::Describe(Engine::TypeBuilder<QuitGame>& type)
{
    // The registered operation is the member wrapper OnClickQuit; the static Quit() serves callers
    // without a component, such as the update popup.
    type.Name("QuitGame").Operation("Quit", &QuitGame::OnClickQuit);
}

void QuitGame::Quit()
{
    // What this frame changed is written now, not left to the quit steps.
    Engine::Prefs::Store().Flush();
    Engine::RequestQuit();
}

void StoreLink::Describe(Engine::TypeBuilder<StoreLink>& type)
{
    type.Name("StoreLink").Operation("Link", &StoreLink::OnClickLink);
}

// An empty address makes the button do nothing, without the log entry the update popup writes.
void StoreLink::Link()
{
    std::string url = Engine::ServiceSettings::Load().crossPromotionUrl;
    if (!url.empty())
        Engine::AppInfo::OpenUrl(url);
}
