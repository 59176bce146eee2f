/*
 * Turns byte counts into short size texts and does the file access for the JSON templates in the
 * header, where a failed read comes back as false and a failed write is thrown.
 */
#include "lib/core/UtilFile.h"

#include "platform/file/FileIO.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Vireo
{

namespace
{

// "{0:0.##}": at most two decimals, trailing zeros and a bare point dropped.
std::string TwoDecimals(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text(buffer);
    // Two decimals guarantee a point, so this stops there and 100.00 becomes 100, not 1.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return text;
}

} // namespace

// Rounding happens after the unit is chosen, so 1048575 bytes gives "1024 KB", not "1 MB".
std::string UtilFile::FileLengthToString(std::int64_t fileLength)
{
    if (static_cast<float>(fileLength) < KILO_BYTE_SIZE)
        return std::to_string(fileLength) + " Bytes";
    if (static_cast<float>(fileLength) < MEGA_BYTE_SIZE)
        return TwoDecimals(static_cast<float>(fileLength) / KILO_BYTE_SIZE) + " KB";
    // Compared as double: a float would round 1073741823 up to the GB limit.
    if (static_cast<double>(fileLength) < GIGA_BYTE_SIZE)
        return TwoDecimals(static_cast<float>(fileLength) / MEGA_BYTE_SIZE) + " MB";
    if (static_cast<double>(fileLength) < TERA_BYTE_SIZE)
        return TwoDecimals(static_cast<double>(fileLength) / GIGA_BYTE_SIZE) + " GB";
    return TwoDecimals(static_cast<double>(fileLength) / TERA_BYTE_SIZE) + " TB";
}

bool UtilFile::ReadText(const std::string& path, std::string& text) { return Engine::FileIO::ReadText(path, text); }

void UtilFile::WriteText(const std::string& path, const std::string& text)
{
    Engine::FileIO::WriteError error;
    if (!Engine::FileIO::WriteAtomic(path, text, &error, { .mode = 0644, .createFolder = false }))
        throw std::runtime_error("SaveObjectToJson() is failed. " + error.text);
}

} // namespace Vireo
