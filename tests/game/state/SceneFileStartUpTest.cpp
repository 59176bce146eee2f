/*
 * Starts the game from a scene text and the content folder in the source tree, instead of a
 * catalogue built in the test. The scene names two components, and the test checks what they have
 * set up at creation and then after one frame: catalogue, user data, stored gem count and shop
 * lists.
 */
#include "game/state/UserManager.h"

#include "game/GameTypes.h"
#include "lib/assets/BundleManager.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/system/AppFolders.h"
#include "platform/ui/UiComponents.h"
#include "support/GameStateFixture.h"
#include "support/PictureFreeSprites.h"

#include <gtest/gtest.h>

namespace
{

using Plume::UserManager;
using Vireo::EncryptPrefs;

class SceneFileStartUpTest : public PlumeTest::GameStateFixture
{
};

TEST_F(SceneFileStartUpTest, ASceneFileWithTheShippedCatalogueLoadsTheUserData)
{
    Engine::AppFolders::SetContentPath(std::string(PLUME_SOURCE_DIR) + "/content");
    Engine::GetAssets().ClearSources();
    Engine::UseBuiltInResources();
    // The scene below names its components by type string, so the types are registered before it
    // is loaded.
    Plume::RegisterGameTypes();
    Engine::RegisterUiComponents();
    PlumeTest::InstallPictureFreeSprites(Engine::GetAssets());
    auto result = Engine::LoadSceneText("main", R"({"objects":[{"name":"GameState","components":[
        {"type":"Plume.SceneMain","fields":{"m_characterParts":"catalogue/CharacterParts"}},
        {"type":"Plume.UserManager","fields":{"startGem":120,"startDye":4}}]}]})",
                                        "main.scene.json");
    ASSERT_TRUE(result.IsOk()) << (result.errors.empty() ? "" : result.errors[0].ToString());
    // Checked before any frame has run: the catalogue must be in place as soon as the load
    // returns.
    ASSERT_NE(nullptr, UserManager::characterParts()) << "handed over on creation";
    StepFrames(1);
    EXPECT_TRUE(UserManager::isCloudLoaded());
    EXPECT_NE(Vireo::BundleManager::STATUS::NONE, Vireo::BundleManager::currentStatus())
        << "the start-up component brings up the asset layer, bundles first";
    // 120 is the startGem given in the scene text, so the field's value has travelled through the
    // component into the stored preferences.
    EXPECT_EQ(120, EncryptPrefs::GetInt("cloudGem"));
    EXPECT_FALSE(UserManager::listShopItemIDs().empty());
    EXPECT_TRUE(UserManager::IsInBag(1000));
    EXPECT_TRUE(UserManager::RefreshRandomShopList(12).has_value());
    EXPECT_EQ(12u, UserManager::listRandomShopIDs()->size());
    // Empties the asset registry that this test filled, so its content doesn't carry over into
    // later tests.
    Engine::GetAssets().UnloadAll();
    Engine::GetAssets().ClearSources();
}

} // namespace
