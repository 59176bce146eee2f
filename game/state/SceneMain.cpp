/*
 * Makes the character catalogue loadable from JSON and passes the loaded one to UserManager. The
 * loader is registered before the catalogue field is declared, the catalogue is handed over on
 * creation, and the asset layer's routine is started in the later start step.
 */
#include "game/state/SceneMain.h"

#include "game/state/CharacterPartsLoader.h"
#include "game/state/UserManager.h"
#include "lib/assets/AssetManager.h"
#include "lib/core/DebugEmpty.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/engine/Template.h"

#include <nlohmann/json.hpp>

namespace Plume
{

void SceneMain::Describe(Engine::TypeBuilder<SceneMain>& type)
{
    // The catalogue field names an asset: the registry must know how to make one first.
    RegisterCatalogueLoader(Engine::GetAssets());
    type.Name("Plume.SceneMain").Field("m_characterParts", &SceneMain::m_characterParts);
}

void SceneMain::RegisterCatalogueLoader(Engine::AssetRegistry& assets)
{
    assets.SetLoader<CharacterParts>("Plume.CharacterParts", [](Engine::AssetLoadContext& context) -> CharacterPartsPtr {
        std::string path = context.GetName() + ".json";
        auto bytes = context.Read(path);
        if (!bytes)
        {
            context.Fail("no file '" + path + "' in any source");
            return nullptr;
        }
        // The final false turns exceptions off: bad text yields a discarded value, which is
        // reported through the context like a missing file.
        auto json = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
        if (json.is_discarded())
        {
            context.Fail("'" + path + "' is not valid JSON");
            return nullptr;
        }
        // LoadJson fills this on failure. The lambda sends template names back through the same
        // context, so templates load as part of this asset.
        std::string error;
        auto parts = CharacterPartsLoader::LoadJson(
            json, path, [&context](const std::string& name) { return context.Load<Engine::Template>(name); }, &error);
        if (!parts)
            context.Fail(error);
        return parts;
    });
}

void SceneMain::CreationStep()
{
    UserManager::SetCharacterParts(m_characterParts);
}

void SceneMain::StartStep()
{
    StartRoutine(Vireo::AssetManager::CoInitializeAssetLayer());
}

} // namespace Plume
