#pragma once
// Loaders for assets that need the platform's devices: textures and sprites (the renderer),
// sound clips and music (the audio device).
//
// A sprite "ui/button" is "ui/button.png", with "ui/button.sprite.json" for its region, pivot
// and borders when present. Without such a picture, "ui/icons/star" is the sprite "star" of the
// sheet "ui/icons.png" described by "ui/icons.sheet.json" (see SpriteFrame.h); sprites of one
// sheet share its texture. Clips are ".wav", ".ogg" or ".mp3" files.
#include <memory>

namespace Engine
{

class AssetRegistry;
class Renderer;

/// Registers the texture, sprite, clip and music loaders with `assets`. The loaders keep only a
/// weak reference to the renderer: once it is gone, picture assets fail to load (logged).
void InstallMediaLoaders(AssetRegistry& assets, const std::shared_ptr<Renderer>& renderer);

} // namespace Engine
