/*
 * Writes texts that could not be decoded to files of their own and lists those files again.
 * KeepAside builds a stem from the key and the current UTC time, lets FreeName turn it into a path
 * that is not taken, and writes the text there. The one piece of shared state is FreeName's table
 * of counters, which lives as long as the process.
 */
#include "lib/storage/DamagedEntries.h"

#include "lib/core/DebugEmpty.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/file/FileIO.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <unordered_map>

namespace Vireo
{

namespace
{

// UTC calendar date of .NET ticks (100 ns since 0001-01-01).
std::string StampOfTicks(int64_t ticks)
{
    int64_t seconds = ticks / 10000000;
    int64_t days = seconds / 86400;
    int64_t rest = seconds % 86400;
    // Days since 0001-01-01 to a civil date (proleptic Gregorian).
    int64_t z = days + 719468 - 719162; // shift to days since 1970-01-01, then to the era epoch
    // Years are counted from 1 March here, so a leap day falls at the end of its year. For ticks
    // 0, z is 306, yoe 0, doy 306 and mp 10, which gives d 1 and m 1; January and February belong
    // to the next civil year, so y becomes 1.
    int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    int64_t doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t y = yoe + era * 400;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int64_t d = doy - (153 * mp + 2) / 5 + 1;
    int64_t m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
    char text[96];
    std::snprintf(text, sizeof text, "%04lld%02lld%02lldT%02lld%02lld%02lldZ", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d), static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
    return text;
}

} // namespace

std::filesystem::path DamagedEntries::KeepAside(std::string_view key, std::string_view text, std::string* reason)
{
    std::error_code error;
    std::filesystem::path folder = Engine::AppFolders::PersistentDataPath() / FOLDER_NAME;
    std::filesystem::create_directories(folder, error);
    // Key names become file names: anything but plain characters is replaced.
    std::string name;
    // Different keys may end up alike ("a/b" and "a.b" both give "a_b"); FreeName then tells their
    // files apart. The cast is needed because isalnum is undefined for negative char values.
    for (char c : key.substr(0, 64))
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
    std::filesystem::path path = FreeName(folder, name + "_" + StampOfTicks(Engine::GetClock().UtcNowTicks()), ".txt");
    Engine::FileIO::WriteError failure;
    if (!Engine::FileIO::WriteAtomic(path, text, &failure, { .mode = 0600 }))
    {
        if (reason)
            *reason = failure.text;
        return {};
    }
    return path;
}

std::filesystem::path DamagedEntries::FreeName(const std::filesystem::path& folder, const std::string& stem,
                                              std::string_view extension)
{
    static std::mutex s_mutex;
    static std::unordered_map<std::string, uint64_t> s_next;
    std::error_code error;
    std::filesystem::path path = folder / (stem + std::string(extension));
    if (!std::filesystem::exists(path, error))
        return path;
    // Numbers already handed out for this stem are not probed again; one that another process
    // took meanwhile is skipped.
    std::lock_guard lock(s_mutex);
    // A new counter starts at 0, so the first number tried is 1. It moves on even if the caller
    // never creates the file.
    uint64_t& next = s_next[(folder / stem).string()];
    do
        path = folder / (stem + "_" + std::to_string(++next) + std::string(extension));
    while (std::filesystem::exists(path, error));
    return path;
}

std::vector<std::filesystem::path> DamagedEntries::List(const std::filesystem::path& dataFolder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // A missing folder sets error and gives an empty range, hence an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder / FOLDER_NAME, error))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace Vireo
