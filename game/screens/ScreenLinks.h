#pragma once
// What the game screens need of the UI framework and of the character view, behind one
// small seam: the global popups by key, the string localiser, the focus objects' back-key
// stack, the feedback sounds (sound objects by name), and the character views the screens
// drive. Each goes to the scene's service objects; a test may replace it through the hook of
// the same name to watch the calls. A popup key with no popup in the scene is logged.
#include "game/state/CharacterData.h"
#include "game/state/CharacterParts.h"
#include "game/state/EquipData.h"
#include "game/view/UIEffects.h"
#include "lib/core/EventEx.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class SceneObject;
class Sprite;
class UIRect;
class UIText;
} // namespace Engine

namespace Plume
{

class ObjectPart;

using ScreenAction = std::function<void()>;

struct ScreenLinks
{
    /// Replaces the global yes/no popup (tests).
    static inline std::function<void(const std::string& popupName, const std::string& messageKey, ScreenAction onClickOk,
                                     ScreenAction onClickCancel)>
        showYesNo;
    /// Replaces the global one-button popup (tests).
    static inline std::function<void(const std::string& popupName, const std::string& messageKey, ScreenAction onClickOk)>
        showOkay;
    /// Replaces the global image popup (tests).
    static inline std::function<void(const std::string& popupName, const std::string& title, const std::string& message,
                                     const std::shared_ptr<Engine::Sprite>& image, ScreenAction onClickOk,
                                     ScreenAction onClickCancel)>
        showImage;
    /// Replaces the string localiser (tests); texts then do not follow language changes.
    static inline std::function<std::string(const std::string& key)> localize;
    /// Replaces handing a back-key press to the focus objects (tests).
    static inline std::function<void()> processEscape;
    /// Replaces playing a feedback sound (tests).
    static inline std::function<void(const std::string& name)> playSound;
    /// Replaces playing a feedback effect (tests).
    static inline std::function<void(UIEffects::EFFECT effect, const Engine::SceneObject* over, Engine::Color tint)>
        playEffect;
    /// Replaces playing a feedback effect inside a popup's canvas (tests).
    static inline std::function<void(UIEffects::EFFECT effect, Engine::SceneObject* parent, const Engine::SceneObject* over)>
        playEffectIn;

    /// Opens the global yes/no popup registered under `popupName` with a message key; each
    /// button closes it, taps, then runs its action.
    static void ShowYesNo(const std::string& popupName, const std::string& messageKey, ScreenAction onClickOk,
                          ScreenAction onClickCancel);
    static void ShowOkay(const std::string& popupName, const std::string& messageKey, ScreenAction onClickOk = {});
    /// The yes/no popup asking about one item, its preview in place of the message's picture
    /// (under a test's showYesNo, that one).
    static void ShowItemQuestion(const std::string& popupName, const std::string& messageKey,
                                 const std::shared_ptr<Engine::Sprite>& item, ScreenAction onClickOk,
                                 ScreenAction onClickCancel);
    static void ShowImage(const std::string& popupName, const std::string& title, const std::string& message,
                          const std::shared_ptr<Engine::Sprite>& image, ScreenAction onClickOk,
                          ScreenAction onClickCancel);
    static std::string Localize(const std::string& key);
    /// Writes the localised text of `key` into `text` (nothing for no text).
    static void SetLocalizedText(Engine::UIText* text, const std::string& key);
    /// Hands a back-key press to the most recently enabled focus object.
    static void ProcessEscape();
    /// Plays the sound object registered under `name` ("tap", "purchase", "dye") once.
    static void PlaySound(const std::string& name);
    /// Plays a feedback effect over the middle of `over`'s rectangle, its colours times `tint`
    /// (a dye's colour); nothing when the scene has no effects layer.
    static void PlayEffect(UIEffects::EFFECT effect, const Engine::SceneObject* over,
                           Engine::Color tint = Engine::Color::White());
    /// Plays a feedback effect inside `parent` (a popup's own canvas, which draws over the effects
    /// layer) over the middle of what `over` shows.
    static void PlayEffectIn(UIEffects::EFFECT effect, Engine::SceneObject* parent, const Engine::SceneObject* over);
    /// Forgets every hook (tests).
    static void Reset();
};

/// A reference to an interface implemented by an engine object: reads as none once the
/// object is destroyed.
template <typename I>
class ScreenRef
{
public:
    ScreenRef() = default;
    ScreenRef(I* target) : m_target(target), m_life(target ? target->lifeObject() : nullptr) {}
    I* Get() const { return m_life ? m_target : nullptr; }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const ScreenRef& a, const ScreenRef& b) { return a.Get() == b.Get(); }

private:
    I* m_target { nullptr };
    Engine::Weak<Engine::Object> m_life;
};

/// One part of a character view as the screens see it.
class ScreenPartView
{
public:
    virtual ~ScreenPartView() = default;
    /// The engine object whose life this view shares (for weak references).
    virtual Engine::Object* lifeObject() = 0;
    virtual PartModelPtr modelData() const = 0;
    /// The current object, or null.
    virtual ObjectPart* objectPart() const = 0;
    /// Puts the current object back to its model's stored dye (dye 0 when none is stored).
    virtual void RestoreDye() = 0;
};

/// A character view as the screens see it: the main view of the home screen, or the
/// preview of a save slot.
class ScreenCharacterView
{
public:
    virtual ~ScreenCharacterView() = default;
    /// The engine object whose life this view shares (for weak references).
    virtual Engine::Object* lifeObject() = 0;
    /// Clears the jump flag and applies it (the character stands on the floor).
    virtual void CharacterViewFlat() = 0;
    /// Shows one equip record in `iDyeIndex` (negative: the model's stored dye).
    virtual void ApplyModel(const EquipData& equipData, int iDyeIndex) = 0;
    virtual void SetCharacterData(const std::shared_ptr<CharacterData>& characterData,
                                  const CharacterPartsPtr& characterParts) = 0;
    virtual void ClearPartViews() = 0;
    /// Shows a record with these dye sets (model identifier to dye index) over the player's own.
    virtual void SetCharacterDataDyed(const std::shared_ptr<CharacterData>& characterData,
                                      const CharacterPartsPtr& characterParts, const std::map<int, int>& dyes)
    {
        (void)dyes;
        SetCharacterData(characterData, characterParts);
    }
    /// Raised whenever a part view's content changed or a part was touched (none allowed).
    virtual Vireo::EventEx::On<ScreenPartView*>& onLoadObjectPart() = 0;
    /// Frames the character for choosing models of `part` (the whole figure for none) above
    /// `sheet`, the panel's sheet (the dressing view).
    virtual void FrameForDressing(const PartData* part, Engine::UIRect* sheet) { (void)part, (void)sheet; }

    /// The character view on `node` (a component implementing this, or the adapter made for
    /// the game's character view there); null when none.
    static ScreenCharacterView* Of(Engine::SceneObject* node);
};

/// Children made from one template under one parent (a list's cells, a menu's swatches).
struct UIChildList
{
    Engine::Weak<Engine::SceneObject> m_root;
    /// The cell; kept inactive in the scene, each copy is activated.
    Engine::Weak<Engine::SceneObject> m_template;

    /// Destroys every child of the root except the template.
    void Clear() const;
    /// A new active copy of `source` (the list's own template when null) as the root's last child; null without one.
    Engine::SceneObject* Add(Engine::SceneObject* source = nullptr) const;
    /// The children made so far (not the template), in order.
    std::vector<Engine::SceneObject*> Items() const;

    static void Describe(Engine::RecordBuilder<UIChildList>& record);
};

/// Operations on a model's object that the list icons and the dye menu use; tests may
/// replace them to watch the calls.
struct ScreenObjectOps
{
    /// Prepares a copy of a model's template to be a list icon (no dragging, icon placement).
    static inline std::function<void(ObjectPart&)> initializeForItem;
    static inline std::function<void(ObjectPart&, int iDyeIndex)> applyDye;
    static inline std::function<void(ObjectPart&)> applyIconSetting;
    static inline std::function<void(ObjectPart&, const SkinData&)> applySkin;

    static void InitializeForItem(ObjectPart& part);
    static void ApplyDye(ObjectPart& part, int iDyeIndex);
    static void ApplyIconSetting(ObjectPart& part);
    static void ApplySkin(ObjectPart& part, const SkinData& skin);
};

} // namespace Plume
