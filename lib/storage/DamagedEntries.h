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
    /// A file in `folder` that does not exist yet: "<stem><extension>", else "<stem>_<n><extension>"
    /// with the lowest n this process has not handed out for the stem (so naming many copies of
    /// one stem does not probe 1, 2, ... each time).
    static std::filesystem::path FreeName(const std::filesystem::path& folder, const std::string& stem,
                                          std::string_view extension);
    /// The kept files in `dataFolder`, sorted by name.
    static std::vector<std::filesystem::path> List(const std::filesystem::path& dataFolder);
};

} // namespace Vireo
