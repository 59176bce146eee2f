#pragma once
// The home screen: one state at a time around the main character (home, bag, shop,
// wardrobe). The state is process-wide; every panel listens to its change event and shows
// itself exactly in its own state.
#include "lib/core/EventEx.h"
#include "lib/storage/ObTypes.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/AnimationPlayer.h"

namespace Plume
{

struct UIHndHome
{
    Engine::Weak<Engine::UIText> m_txtGem;
    Engine::Weak<Engine::Button> m_btnBag;
    Engine::Weak<Engine::Button> m_btnShop;
    Engine::Weak<Engine::Button> m_btnWardrobe;
    Engine::Weak<Engine::SceneObject> m_objHome;
    Engine::Weak<Engine::SceneObject> m_characterView;

    /// Binds the bag, shop and wardrobe buttons to the state changes.
    void Initialize();
    void ShowHome(bool bShow);
    void SetGem(int iGold);
    /// Lets the main character stand on the floor again.
    void SetFlat();

    static void Describe(Engine::RecordBuilder<UIHndHome>& record);
};

class UIHome : public Engine::Component
{
public:
    enum class STATE : int
    {
        HOME = 0,
        BAG = 1,
        SHOP = 2,
        WARDROBE = 3,
    };

    UIHndHome m_uiHandle;
    /// Plays its "pop" clip when the gem count changes (a purchase, a refresh).
    Engine::Weak<Engine::AnimationPlayer> m_gemFeedback;

    static STATE state() { return s_eState; }
    /// Changes the state; the same state again changes nothing and raises nothing.
    static void state(STATE newState);
    static void OnClickHome() { state(STATE::HOME); }
    static void OnClickBag() { state(STATE::BAG); }
    static void OnClickShop() { state(STATE::SHOP); }
    static void OnClickWardrobe() { state(STATE::WARDROBE); }

    void Initialize(STATE newState);
    void OnChangedState(STATE newState);
    void OnChangedUserGem(Vireo::ObEncInt& gem);

    static inline Vireo::EventEx::On<STATE> onChangedState;

    static void Describe(Engine::TypeBuilder<UIHome>& type);
    static void ResetClassState();

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    // Scene bindings of the static state changes.
    void ClickHome() { OnClickHome(); }
    void ClickBag() { OnClickBag(); }
    void ClickShop() { OnClickShop(); }
    void ClickWardrobe() { OnClickWardrobe(); }

    static inline STATE s_eState { STATE::HOME };
    Vireo::EventEx::On<STATE> m_stateHandler;
    Vireo::ObEncInt::Callback m_gemHandler;
    bool m_subscribed { false };
    bool m_gemShown { false };
};

/// A panel shown exactly in one state, with a home button bound to going home.
class UIStatePanel : public Engine::Component
{
public:
    void OnChangedState(UIHome::STATE newState);

protected:
    explicit UIStatePanel(UIHome::STATE own) : m_eOwnState(own) {}
    void StartStep() override;
    void DestructionStep() override;
    /// Each time the panel comes on screen.
    virtual void OnShown() {}
    virtual Engine::SceneObject* PanelRoot() const = 0;
    virtual Engine::Button* HomeButton() const = 0;

private:
    UIHome::STATE m_eOwnState;
    Vireo::EventEx::On<UIHome::STATE> m_stateHandler;
};

/// The bag panel (inventory, dye and skin menus).
class UIBag final : public UIStatePanel
{
public:
    UIBag() : UIStatePanel(UIHome::STATE::BAG) {}
    struct UIHndBag
    {
        Engine::Weak<Engine::SceneObject> m_objBag;
        Engine::Weak<Engine::Button> m_btnHome;
        /// The sheet carrying the fold toggle: the bag always opens unfolded.
        Engine::Weak<Engine::SceneObject> m_objFold;
        static void Describe(Engine::RecordBuilder<UIHndBag>& record);
    };
    UIHndBag m_uiHandle;
    static void Describe(Engine::TypeBuilder<UIBag>& type);

protected:
    void OnShown() override;
    Engine::SceneObject* PanelRoot() const override { return m_uiHandle.m_objBag.Get(); }
    Engine::Button* HomeButton() const override { return m_uiHandle.m_btnHome.Get(); }
};

/// The wardrobe panel (save slots and cloud save).
class UIWardrobe final : public UIStatePanel
{
public:
    UIWardrobe() : UIStatePanel(UIHome::STATE::WARDROBE) {}
    struct UIHndWardrobe
    {
        Engine::Weak<Engine::SceneObject> m_objWardrobe;
        Engine::Weak<Engine::Button> m_btnHome;
        static void Describe(Engine::RecordBuilder<UIHndWardrobe>& record);
    };
    UIHndWardrobe m_uiHandle;
    static void Describe(Engine::TypeBuilder<UIWardrobe>& type);

protected:
    Engine::SceneObject* PanelRoot() const override { return m_uiHandle.m_objWardrobe.Get(); }
    Engine::Button* HomeButton() const override { return m_uiHandle.m_btnHome.Get(); }
};

} // namespace Plume
