#pragma once
// The main scene's start-up component: hands the catalogue to the user manager as soon as
// it is created (every component is created before any starts, so the catalogue is in
// place before the user manager loads).
#include "game/state/CharacterParts.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

namespace Engine
{
class AssetRegistry;
}

namespace Plume
{

class SceneMain : public Engine::Component
{
public:
    /// The catalogue asset (a scene file names it; see RegisterCatalogueLoader).
    CharacterPartsPtr m_characterParts;

    static void Describe(Engine::TypeBuilder<SceneMain>& type);

    /// Teaches `assets` to load a catalogue asset: "<name>.json" read with the catalogue
    /// loader, its object templates loaded through the same registry.
    static void RegisterCatalogueLoader(Engine::AssetRegistry& assets);

protected:
    void CreationStep() override;
    void StartStep() override;
};

} // namespace Plume
