#pragma once
// Stored texts that could not be decoded are kept aside in the data folder before anything
// overwrites them, one file per key and time, so a damaged entry never silently wipes a
// saved character or a bag of purchases.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo
{

class DamagedEntries
{
public:
    /// Folder under the persistent data folder that holds the kept texts.
    static constexpr const char* FOLDER_NAME = "damaged";

    /// Writes `text` durably to "<data>/damaged/<key>_<UTC yyyyMMddTHHmmssZ>[_n].txt"; the
    /// path, or empty with `error` (when given) saying why it could not be written.
    static std::filesystem::path KeepAside(std::string_view key, std::string_view text, std::string* error = nullptr);
    /// The kept files in `dataFolder`, sorted by name.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& dataFolder);
};

} // namespace Vireo
