#pragma once
// Reads the part catalogue from its JSON data asset (content/catalogue/). A bad file is
// reported with the file, the entry and the field, and gives no catalogue at all.
#include "game/state/CharacterParts.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Engine
{
class Template;
}

namespace Plume
{

/// Finds an object template by asset name; null when there is none.
using TemplateResolver = std::function<std::shared_ptr<Engine::Template>(const std::string& assetName)>;

class CharacterPartsLoader
{
public:
    /// The catalogue in `file`, not yet initialised; null (and an error logged, and put in
    /// `error` when given) for a missing or bad file. Without a resolver the models keep only
    /// their template names.
    static CharacterPartsPtr LoadFile(const std::filesystem::path& file, const TemplateResolver& resolver,
                                      std::string* error = nullptr);
    /// The same from parsed JSON; `source` names the file in diagnostics.
    static CharacterPartsPtr LoadJson(const nlohmann::json& json, std::string_view source,
                                      const TemplateResolver& resolver, std::string* error = nullptr);
};

} // namespace Plume
