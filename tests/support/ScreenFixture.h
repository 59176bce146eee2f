#pragma once
// Game-state fixture with the home screens: a fake main character view that follows the
// user manager, the global popups recorded instead of shown, and helpers to build small
// widget trees for the screens.
#include "game/screens/ScreenLinks.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"
#include "support/FakeScreenView.h"
#include "support/GameStateFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace PlumeTest
{

struct PopupCall
{
    std::string kind; // "YesNo", "Okay" or "Image"
    std::string name;
    std::string message;
    std::string title;
    Plume::ScreenAction ok;
    Plume::ScreenAction cancel;
};

class ScreenFixture : public GameStateFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Starts the main scene with the fake main view at "Main/MainView"; `build` adds the
    /// screens under the scene root before anything is created.
    void StartScreens(Plume::CharacterPartsPtr parts, int startGem, int startDye,
                      const std::function<void(Engine::SceneObject* root)>& build);

    FakeScreenView* MainView() const { return m_mainView; }
    std::vector<PopupCall> popups;
    std::vector<std::string> sounds;
    /// The feedback effects asked for: which, over what, in which tint.
    struct EffectCall
    {
        Plume::UIEffects::EFFECT effect;
        const Engine::SceneObject* over;
        Engine::Color tint;
    };
    std::vector<EffectCall> effects;
    int escapeCalls { 0 };

    /// The messages of the popups shown so far, in order.
    std::vector<std::string> PopupMessages() const;

public:
    static Engine::SceneObject* Node(const std::string& name, Engine::SceneObject* parent, bool active = true);
    static Engine::Button* MakeButton(const std::string& name, Engine::SceneObject* parent);
    static Engine::UIText* MakeText(const std::string& name, Engine::SceneObject* parent);
    static Engine::Toggle* MakeToggle(const std::string& name, Engine::SceneObject* parent);
    /// The node named "Shop&Bag" with its toggle group.
    static Engine::ToggleGroup* MakeShopAndBagGroup(Engine::SceneObject* parent);

private:
    FakeScreenView* m_mainView { nullptr };
};

} // namespace PlumeTest
