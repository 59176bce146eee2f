#include "tools/contentbuild/CatalogueCheck.h"

#include "game/state/CharacterPartsLoader.h"
#include "platform/engine/Format.h"
#include "platform/engine/Template.h"

#include <set>

namespace Tools
{

namespace fs = std::filesystem;

fs::path CataloguePath(const fs::path& contentDir) { return contentDir / "resources" / "catalogue" / "CharacterParts.json"; }

bool CheckCatalogue(const fs::path& contentDir, std::string& error)
{
    const fs::path path = CataloguePath(contentDir);
    std::error_code ec;
    if (!fs::exists(path, ec))
        return true;
    // Templates are only looked for: reading them needs the game's component types, and the
    // art build reads the ones with pictures anyway.
    const fs::path resources = contentDir / "resources";
    // The template made here carries only its name. A null result tells the loader that no such
    // template file exists.
    auto resolver = [&](const std::string& name) -> std::shared_ptr<Engine::Template> {
        std::error_code missing;
        return fs::is_regular_file(resources / (name + ".template.json"), missing) ? std::make_shared<Engine::Template>(name)
                                                                                   : nullptr;
    };
    std::string reason;
    Plume::CharacterPartsPtr catalogue = Plume::CharacterPartsLoader::LoadFile(path, resolver, &reason);
    if (!catalogue)
    {
        error = "catalogue: " + reason;
        return false;
    }
    const auto& parts = catalogue->listParts();
    for (size_t i = 0; i < parts.size(); ++i)
    {
        const std::string& guid = parts[i]->defaultModel();
        if (guid.empty())
            continue;
        bool found = false;
        // The identifier alone is not enough: a model with the right guid that belongs to another
        // part does not count, so part 3 cannot name a model of part 5 as its default.
        for (const auto& model : catalogue->listModels())
            found = found || (model->guid() == guid && model->partData() == parts[i]);
        if (!found)
        {
            error = Engine::Format("catalogue: '{0}' parts[{1}], field 'defaultModel': no model '{2}' of the part '{3}'",
                                   path.string(), i, guid, parts[i]->assetName());
            return false;
        }
    }
    return true;
}

} // namespace Tools
