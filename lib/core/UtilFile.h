#pragma once
// Short human-readable file sizes, and one object kept as a JSON text file.
#include "lib/core/DebugEmpty.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace Vireo
{

class UtilFile
{
public:
    static constexpr float KILO_BYTE_SIZE = 1024.0f;
    static constexpr float MEGA_BYTE_SIZE = 1024.0f * 1024.0f;
    static constexpr double GIGA_BYTE_SIZE = 1024.0 * 1024.0 * 1024.0;
    static constexpr double TERA_BYTE_SIZE = 1024.0 * 1024.0 * 1024.0 * 1024.0;

    /// "1023 Bytes", "1.5 KB", "1 MB", ...: at most two decimals, trailing zeros dropped.
    static std::string FileLengthToString(std::int64_t fileLength);

    /// Reads the whole file and parses it into a T (through nlohmann-json's conversions). None,
    /// with a log line, when the text does not parse to a T; none silently when the file cannot be read.
    template <typename T>
    static std::optional<T> LoadJsonToObject(const std::string& loadPath)
    {
        std::string text;
        if (!ReadText(loadPath, text))
            return std::nullopt;
        try
        {
            const nlohmann::json json = nlohmann::json::parse(text);
            if (!json.is_null())
                return json.get<T>();
        }
        catch (const nlohmann::json::exception&)
        {
        }
        DebugEmpty::LogError("UtilFile.LoadObject( " + loadPath + " ) - failed read json data");
        return std::nullopt;
    }

    /// Writes the object's JSON text (indented when `prettyPrint`) to the file, replacing it.
    /// A failure reaches the caller as std::runtime_error (or nlohmann-json's own error).
    template <typename T>
    static void SaveObjectToJson(const T& saveObject, const std::string& savePath, bool prettyPrint = true)
    {
        const nlohmann::json json = saveObject;
        WriteText(savePath, prettyPrint ? json.dump(4) : json.dump());
    }

private:
    static bool ReadText(const std::string& path, std::string& text);
    static void WriteText(const std::string& path, const std::string& text);
};

} // namespace Vireo
