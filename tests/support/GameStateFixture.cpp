/*
 * Swaps the process-wide services that game state uses for in-memory and scripted ones, and undoes
 * the swaps in TearDown. StartGame relies on SetUp having run, and Restart shuts the engine down
 * before going through StartGame again. The raw pointers to the store and the cloud service only
 * borrow, as ownership moves to the engine side.
 */
#include "support/GameStateFixture.h"

#include "game/state/SceneMain.h"
#include "game/state/UserManager.h"
#include "lib/storage/AesEncryptor.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/prefs/PrefsStore.h"
#include "support/FakeCharacterView.h"

namespace PlumeTest
{

void GameStateFixture::SetUp()
{
    EngineFixture::SetUp();
    Plume::UserManager::ResetClassState();
    // A fixed test key: the game's real key comes from its settings.
    Vireo::AesEncryptor::SetKeyString("plume-test-key-0123456789");
    Vireo::EncryptPrefs::SetVector(std::vector<uint8_t>(16, 0x5A));
    auto store = std::make_unique<Engine::MemoryPrefsStore>();
    // Taken before the move below gives the store away. SetStore hands back the store it replaces,
    // which is kept for TearDown.
    m_store = store.get();
    m_previousStore = Engine::Prefs::SetStore(std::move(store));
    Engine::AppFolders::SetPersistentDataPath(m_folder.Path());
    auto cloud = std::make_unique<Engine::ScriptedCloudSave>();
    m_cloud = cloud.get();
    Engine::CloudSave::SetService(std::move(cloud));
}

void GameStateFixture::TearDown()
{
    // The world goes first, while the test's store, key and data folder are still in place, so
    // anything written on the way down does not reach the previous store.
    EngineFixture::TearDown();
    Plume::UserManager::ResetClassState();
    Engine::CloudSave::SetService(nullptr);
    m_cloud = nullptr;
    Engine::Prefs::SetStore(std::move(m_previousStore));
    m_store = nullptr;
    Engine::AppFolders::Reset();
    Vireo::AesEncryptor::SetKeyString("");
    Vireo::EncryptPrefs::SetVector(std::nullopt);
}

void GameStateFixture::StartGame(Plume::CharacterPartsPtr parts, int startGem, int startDye,
                                 const std::function<void(Plume::UserManager&)>& configure)
{
    Engine::LoadScene("main", [&] {
        auto* root = Engine::SceneObject::Create("Main");
        auto* viewObject = Engine::SceneObject::Create("MainView", root);
        m_view = viewObject->AddComponent<FakeCharacterView>();
        root->AddComponent<Plume::SceneMain>()->m_characterParts = parts;
        auto* manager = root->AddComponent<Plume::UserManager>();
        manager->startGem = startGem;
        manager->startDye = startDye;
        manager->m_mainViewToSave = m_view;
        // Runs last, so it can override the values set above, including m_mainViewToSave.
        if (configure)
            configure(*manager);
    });
    StepFrames(1);
}

void GameStateFixture::Restart(Plume::CharacterPartsPtr parts, int startGem, int startDye)
{
    // Has to come before the class state is cleared, because the quit save needs the user
    // manager's data.
    Engine::Shutdown();
    Plume::UserManager::ResetClassState();
    // The cloud service is new after a restart, so a reference from an earlier Cloud() call must
    // be fetched again.
    auto cloud = std::make_unique<Engine::ScriptedCloudSave>();
    m_cloud = cloud.get();
    Engine::CloudSave::SetService(std::move(cloud));
    StartGame(std::move(parts), startGem, startDye);
}

} // namespace PlumeTest
