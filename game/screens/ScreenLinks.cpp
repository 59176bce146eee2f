/*
 * Carries the screens' requests to the popups, localiser, focus objects, sounds, effects and model
 * objects. Each forwarding function first looks at its static hook: a set hook takes the call in
 * place of the real service. The file also finds the character view on a node and manages lists of
 * cells copied from a template.
 */
#include "game/screens/ScreenLinks.h"

#include "game/screens/CharacterViewAdapter.h"
#include "game/view/ObjectPart.h"
#include "lib/core/DebugEmpty.h"
#include "lib/localisation/UILocalizedText.h"
#include "lib/sound/SoundObject.h"
#include "lib/ui/UIFocus.h"
#include "lib/ui/UIPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace Plume
{

namespace
{
// A popup button taps, then runs the screen's action (the popup has closed itself first).
Vireo::UIAction Tapping(ScreenAction action)
{
    // The returned action is non-empty even when the screen gave none, so a button without an
    // action still makes the tap sound.
    return [action = std::move(action)] {
        ScreenLinks::PlaySound("tap");
        if (action)
            action();
    };
}
} // namespace

void ScreenLinks::ShowYesNo(const std::string& popupName, const std::string& messageKey, ScreenAction onClickOk,
                            ScreenAction onClickCancel)
{
    // The hook gets the screen's actions unwrapped, so running them from a test plays no tap.
    // Moving them here is fine because this branch returns.
    if (showYesNo)
        return showYesNo(popupName, messageKey, std::move(onClickOk), std::move(onClickCancel));
    if (!Vireo::UIPopupGlobalYesNo::ShowPopup(popupName, messageKey, Tapping(std::move(onClickOk)),
                                              Tapping(std::move(onClickCancel))))
        Vireo::DebugEmpty::LogWarningFormat("No global popup '{0}' for '{1}'.", popupName, messageKey);
}

void ScreenLinks::ShowItemQuestion(const std::string& popupName, const std::string& messageKey,
                                   const std::shared_ptr<Engine::Sprite>& item, ScreenAction onClickOk,
                                   ScreenAction onClickCancel)
{
    // Shares the yes/no hook, whose signature has no place for the item, so the sprite is not
    // passed on.
    if (showYesNo)
        return showYesNo(popupName, messageKey, std::move(onClickOk), std::move(onClickCancel));
    if (!Vireo::UIPopupGlobalYesNo::ShowItemQuestion(popupName, messageKey, item, Tapping(std::move(onClickOk)),
                                                     Tapping(std::move(onClickCancel))))
        Vireo::DebugEmpty::LogWarningFormat("No global popup '{0}' for '{1}'.", popupName, messageKey);
}

void ScreenLinks::ShowOkay(const std::string& popupName, const std::string& messageKey, ScreenAction onClickOk)
{
    if (showOkay)
        return showOkay(popupName, messageKey, std::move(onClickOk));
    // The second action is a plain nullptr and not an empty action put through Tapping, which
    // would count as set.
    if (!Vireo::UIPopupGlobalYesNo::ShowPopup(popupName, messageKey, Tapping(std::move(onClickOk)), nullptr))
        Vireo::DebugEmpty::LogWarningFormat("No global popup '{0}' for '{1}'.", popupName, messageKey);
}

void ScreenLinks::ShowImage(const std::string& popupName, const std::string& title, const std::string& message,
                            const std::shared_ptr<Engine::Sprite>& image, ScreenAction onClickOk,
                            ScreenAction onClickCancel)
{
    if (showImage)
        return showImage(popupName, title, message, image, std::move(onClickOk), std::move(onClickCancel));
    if (!Vireo::UIPopupGlobalImage::ShowPopup(popupName, title, message, image, Tapping(std::move(onClickOk)),
                                              Tapping(std::move(onClickCancel))))
        Vireo::DebugEmpty::LogWarningFormat("No global popup '{0}' for '{1}'.", popupName, message);
}

std::string ScreenLinks::Localize(const std::string& key)
{
    return localize ? localize(key) : Vireo::StringLocalizer::GetLocalizedString(key);
}

void ScreenLinks::SetLocalizedText(Engine::UIText* text, const std::string& key)
{
    if (!text)
        return;
    // Shown at once; the localised-text widget then follows language changes.
    text->SetText(Localize(key));
    // Skipped under the localize hook: the widget takes its text from the key, not from the hook.
    if (!localize)
        Vireo::TextEx::SetLocalizedText(text, key);
}

void ScreenLinks::ProcessEscape()
{
    if (processEscape)
        processEscape();
    else
        Vireo::UIFocusObject::ProcessEscapeObjects();
}

// A name with no registered sound object plays nothing and logs nothing, unlike a missing popup.
void ScreenLinks::PlaySound(const std::string& name)
{
    if (playSound)
        return playSound(name);
    // Each effect is a sound object of the scene registered under its name; a one-shot, so
    // quick taps overlap instead of cutting each other off.
    if (auto* sound = Vireo::RegisteredComponent::GetCachedBehaviour<Vireo::SoundObject>(name))
        sound->PlayOnce(sound->clip());
}

void ScreenLinks::PlayEffect(UIEffects::EFFECT effect, const Engine::SceneObject* over, Engine::Color tint)
{
    if (playEffect)
        return playEffect(effect, over, tint);
    (void)UIEffects::Play(effect, over, tint);
}

void ScreenLinks::PlayEffectIn(UIEffects::EFFECT effect, Engine::SceneObject* parent, const Engine::SceneObject* over)
{
    if (playEffectIn)
        return playEffectIn(effect, parent, over);
    (void)UIEffects::PlayIn(effect, parent, over);
}

// The hooks are static and outlast the test that set them. A new hook in ScreenLinks or
// ScreenObjectOps needs its line here, or it leaks into the next test.
void ScreenLinks::Reset()
{
    showYesNo = {};
    showOkay = {};
    showImage = {};
    localize = {};
    processEscape = {};
    playSound = {};
    playEffect = {};
    playEffectIn = {};
    ScreenObjectOps::initializeForItem = {};
    ScreenObjectOps::applyDye = {};
    ScreenObjectOps::applyIconSetting = {};
    ScreenObjectOps::applySkin = {};
}

ScreenCharacterView* ScreenCharacterView::Of(Engine::SceneObject* node)
{
    if (!node)
        return nullptr;
    // A component that implements the interface itself wins over the adapter. Otherwise the call
    // below may add an adapter to the node, so this lookup can change the scene.
    if (auto* own = node->GetComponent<ScreenCharacterView>())
        return own;
    return CharacterViewScreenAdapter::For(node);
}

void UIChildList::Clear() const
{
    // Items returns a list of its own, so destroying the cells does not disturb the loop. With a
    // template and three cells under the root, it destroys the three and leaves the template.
    for (Engine::SceneObject* child : Items())
        Engine::Destroy(child);
}

// A given source works even when the list has no template; only the root is always needed. Callers
// must expect null when the root is gone, when there is nothing to copy or when the copy fails.
Engine::SceneObject* UIChildList::Add(Engine::SceneObject* source) const
{
    if (!source)
        source = m_template.Get();
    if (!m_root || !source)
        return nullptr;
    Engine::SceneObject* copy = Engine::Instantiate(*source, m_root.Get());
    if (copy)
        copy->SetActive(true);
    return copy;
}

std::vector<Engine::SceneObject*> UIChildList::Items() const
{
    std::vector<Engine::SceneObject*> items;
    if (!m_root)
        return items;
    // Destroyed children can still hang under the root, so they are skipped; a list cleared and
    // refilled at once then shows just its new cells. The order is that of the root's children.
    for (Engine::SceneObject* child : m_root->GetChildren())
        if (child != m_template.Get() && !child->IsDestroyed())
            items.push_back(child);
    return items;
}

// Just the two references are described; the cells are not stored but read from the root on each
// call.
void UIChildList::Describe(Engine::RecordBuilder<UIChildList>& record)
{
    record.Field("m_root", &UIChildList::m_root).Field("m_template", &UIChildList::m_template);
}

// As with the three operations below, a set hook runs instead of the part's own method, so the
// part stays as it was unless the hook changes it.
void ScreenObjectOps::InitializeForItem(ObjectPart& part)
{
    if (initializeForItem)
        initializeForItem(part);
    else
        part.InitializeForItem();
}

void ScreenObjectOps::ApplyDye(ObjectPart& part, int iDyeIndex)
{
    if (applyDye)
        applyDye(part, iDyeIndex);
    else
        part.ApplyDye(iDyeIndex);
}

void ScreenObjectOps::ApplyIconSetting(ObjectPart& part)
{
    if (applyIconSetting)
        applyIconSetting(part);
    else
        part.ApplyIconSetting();
}

void ScreenObjectOps::ApplySkin(ObjectPart& part, const SkinData& skin)
{
    if (applySkin)
        applySkin(part, skin);
    else
        part.ApplySkin(skin);
}

} // namespace Plume
