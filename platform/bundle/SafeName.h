#pragma once
// Checks for names that come from outside (manifests, tables, servers) before they become
// parts of a file path: a name must never lead out of the folder it is meant for.
#include <string_view>

namespace Engine
{

/// A single file name: not empty, not "." or "..", no '/', '\\', ':' or control characters.
bool IsSafeFileName(std::string_view name);

/// A relative path of safe file names joined by '/': no leading '/', no empty, "." or ".."
/// parts, no '\\', ':' or control characters.
bool IsSafeRelativePath(std::string_view path);

} // namespace Engine
