#pragma once
// Durable whole-file replacement: a crash at any moment leaves the old or the new content.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Engine::AtomicFile
{

/// Writes `bytes` to a temporary file beside `path`, flushes it to disk, renames it over
/// `path` and flushes the folder. Creates the folder when missing. On failure the old file
/// is untouched, the temporary is removed and `error` (when given) says why.
bool Write(const std::filesystem::path& path, std::span<const uint8_t> bytes, std::string* error = nullptr);

/// The temporary file name Write() uses for `path`.
std::filesystem::path TemporaryPathFor(const std::filesystem::path& path);

} // namespace Engine::AtomicFile
