#pragma once
// A fresh process state for game-state tests: engine, encrypted preferences over an
// in-memory store, a temporary data folder, a scripted cloud service, and the user manager's
// class-wide state cleared. Restart() starts the main scene again over the same store and
// data folder, as a new run of the application would.
#include "game/state/CharacterParts.h"
#include "platform/cloud/scripted/ScriptedCloudSave.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

#include <functional>
#include <memory>

namespace Plume
{
class UserManager;
}

namespace PlumeTest
{

class FakeCharacterView;

class GameStateFixture : public EngineFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Loads the main scene (SceneMain with `parts`, a UserManager with the given start
    /// counts and a fake main view) and runs its first frame, which loads the user data.
    void StartGame(Plume::CharacterPartsPtr parts, int startGem = 0, int startDye = 0,
                   const std::function<void(Plume::UserManager&)>& configure = {});
    /// Quits (the quit save runs), forgets all class-wide state, and starts again.
    void Restart(Plume::CharacterPartsPtr parts, int startGem = 0, int startDye = 0);

    Engine::MemoryPrefsStore& Store() { return *m_store; }
    Engine::ScriptedCloudSave& Cloud() { return *m_cloud; }
    FakeCharacterView* View() const { return m_view; }
    const TempFolder& DataFolder() const { return m_folder; }

private:
    TempFolder m_folder { "plume-game-state" };
    Engine::MemoryPrefsStore* m_store { nullptr };
    std::unique_ptr<Engine::PrefsStore> m_previousStore;
    Engine::ScriptedCloudSave* m_cloud { nullptr };
    FakeCharacterView* m_view { nullptr };
};

} // namespace PlumeTest
