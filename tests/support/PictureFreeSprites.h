#pragma once
// Tests that load the shipped catalogue without a drawing device: its templates name sprites,
// which here are checked to exist and made without a texture.
#include "platform/assets/AssetRegistry.h"
#include "platform/render/Texture.h"

#include <memory>

namespace PlumeTest
{

inline void InstallPictureFreeSprites(Engine::AssetRegistry& assets)
{
    assets.SetLoader<Engine::Sprite>("Engine.Sprite", [](Engine::AssetLoadContext& context) -> std::shared_ptr<Engine::Sprite> {
        if (!context.Exists(context.GetName() + ".png"))
        {
            context.Fail("no file '" + context.GetName() + ".png' in any source");
            return nullptr;
        }
        auto sprite = std::make_shared<Engine::Sprite>();
        sprite->SetName(context.GetName());
        return sprite;
    });
}

} // namespace PlumeTest
