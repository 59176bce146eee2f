/*
 * Points the hooks that screens use for popups, sounds, effects and escape at lambdas that record
 * each call, so a test can check what was asked for and answer a popup by running its stored
 * action. StartScreens builds on StartGame, adding a part-based character view and then the test's
 * own tree. The node helpers make the pieces of such a tree.
 */
#include "support/ScreenFixture.h"

#include "game/state/UserManager.h"
#include "platform/ui/UIRect.h"

namespace PlumeTest
{

void ScreenFixture::SetUp()
{
    // The base clears the user manager's class state, so it runs before s_showGlobalPopup is set
    // below.
    GameStateFixture::SetUp();
    Plume::ScreenLinks::Reset();
    // The hooks capture this fixture, so they must not be called after it is gone. In the record
    // the key takes the message place and the title stays empty.
    Plume::ScreenLinks::showYesNo = [this](const std::string& name, const std::string& key, Plume::ScreenAction ok,
                                           Plume::ScreenAction cancel) {
        popups.push_back({ "YesNo", name, key, "", std::move(ok), std::move(cancel) });
    };
    Plume::ScreenLinks::showOkay = [this](const std::string& name, const std::string& key, Plume::ScreenAction ok) {
        popups.push_back({ "Okay", name, key, "", std::move(ok), {} });
    };
    Plume::ScreenLinks::showImage = [this](const std::string& name, const std::string& title, const std::string& message,
                                           const std::shared_ptr<Engine::Sprite>&, Plume::ScreenAction ok,
                                           Plume::ScreenAction cancel) {
        // The record holds the message before the title, the reverse of the parameter order. The
        // sprite is not recorded.
        popups.push_back({ "Image", name, message, title, std::move(ok), std::move(cancel) });
    };
    Plume::ScreenLinks::processEscape = [this] { ++escapeCalls; };
    Plume::UserManager::s_showGlobalPopup = [this](const std::string& name, const std::string& key) {
        // Stored as an "Okay" popup without actions, so these appear among the screens' own popups
        // in the order raised.
        popups.push_back({ "Okay", name, key, "", {}, {} });
    };
    Plume::ScreenLinks::playSound = [this](const std::string& name) { sounds.push_back(name); };
    Plume::ScreenLinks::playEffect = [this](Plume::UIEffects::EFFECT effect, const Engine::SceneObject* over,
                                            Engine::Color tint) { effects.push_back({ effect, over, tint }); };
}

void ScreenFixture::TearDown()
{
    // The world goes down while the hooks are still set, so a component that calls one as it is
    // destroyed still finds it.
    GameStateFixture::TearDown();
    Plume::ScreenLinks::Reset();
    m_mainView = nullptr;
}

void ScreenFixture::StartScreens(Plume::CharacterPartsPtr parts, int startGem, int startDye,
                                 const std::function<void(Engine::SceneObject* root)>& build)
{
    StartGame(std::move(parts), startGem, startDye, [&](Plume::UserManager& manager) {
        Engine::SceneObject* root = manager.GetSceneObject();
        auto* viewNode = Node("CharacterView", root);
        m_mainView = viewNode->AddComponent<FakeScreenView>();
        // Replaces the FakeCharacterView that StartGame has just assigned. That view stays in the
        // scene and View() still returns it, but the manager now works with m_mainView.
        manager.m_mainViewToSave = m_mainView;
        // Called before StartGame steps its first frame, so the screens built here are already
        // present when the user data loads.
        if (build)
            build(root);
    });
}

std::vector<std::string> ScreenFixture::PopupMessages() const
{
    std::vector<std::string> messages;
    for (const auto& popup : popups)
        messages.push_back(popup.message);
    return messages;
}

// An inactive node is switched off before it is returned, so components the caller adds afterwards
// join a node that is already inactive.
Engine::SceneObject* ScreenFixture::Node(const std::string& name, Engine::SceneObject* parent, bool active)
{
    auto* node = Engine::SceneObject::Create(name, parent);
    node->AddComponent<Engine::UIRect>();
    node->SetActive(active);
    return node;
}

Engine::Button* ScreenFixture::MakeButton(const std::string& name, Engine::SceneObject* parent)
{
    auto* node = Node(name, parent);
    node->AddComponent<Engine::UIImage>();
    return node->AddComponent<Engine::Button>();
}

Engine::UIText* ScreenFixture::MakeText(const std::string& name, Engine::SceneObject* parent)
{
    return Node(name, parent)->AddComponent<Engine::UIText>();
}

Engine::Toggle* ScreenFixture::MakeToggle(const std::string& name, Engine::SceneObject* parent)
{
    auto* node = Node(name, parent);
    node->AddComponent<Engine::UIImage>();
    auto* toggle = node->AddComponent<Engine::Toggle>();
    // Starts off whatever the component's default is, so switching it on in a test is a real
    // change.
    toggle->m_isOn = false;
    return toggle;
}

Engine::ToggleGroup* ScreenFixture::MakeShopAndBagGroup(Engine::SceneObject* parent)
{
    return Node("Shop&Bag", parent)->AddComponent<Engine::ToggleGroup>();
}

} // namespace PlumeTest
