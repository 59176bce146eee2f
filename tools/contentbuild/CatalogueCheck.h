#pragma once
// The content build's check of the part catalogue (content/resources/catalogue/): the game's own
// loader reads it, so everything the game would refuse at start (a repeated identifier, a price
// below 0, a base body without a default model, a misspelt field) stops the build instead, with
// the file and the entry. The build also checks what the loader cannot see alone: every model's
// object template is a file of the content, and every part's default model is one of its models.
#include <filesystem>
#include <string>

namespace Tools
{

/// The catalogue's path under a content folder.
std::filesystem::path CataloguePath(const std::filesystem::path& contentDir);

/// True when the content has no catalogue or a sound one; false with `error` naming the file,
/// the entry and the field otherwise.
bool CheckCatalogue(const std::filesystem::path& contentDir, std::string& error);

} // namespace Tools
