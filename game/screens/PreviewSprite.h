#pragma once
// The preview picture of a model for a list cell. A preview that cannot be loaded (missing, or a
// file that is not a picture) is reported once per name, saying what the cell shows instead.
#include "game/state/PartModelData.h"

#include <memory>
#include <string_view>

namespace Engine
{
class Sprite;
}

namespace Plume
{

/// The model's preview; null when it has none or it cannot be loaded (then reported once, with
/// `fallback`: what the caller shows instead).
std::shared_ptr<Engine::Sprite> LoadPreviewSprite(const PartModelData& model, std::string_view fallback);

} // namespace Plume
