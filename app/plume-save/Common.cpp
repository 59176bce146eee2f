/*
 * Supplies what the commands share: the error line with its exit status, file reading, the UTF-8
 * test and the JSON forms of numbers. The functions keep no state between calls. Two of them form
 * a pair with import: the names FloatJson gives to values JSON cannot hold and the "0x" prefix
 * that Hex writes are what ReadFloating expects, so a change here has to be matched there.
 */
#include "app/plume-save/Common.h"

#include "app/plume-save/Records.h"

#include "game/state/DamagedEntries.h"
#include "lib/storage/AesEncryptor.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/file/FileIO.h"
#include "game/state/ReserveFile.h"
#include "game/state/StoreSchema.h"
#include "platform/prefs/file/FilePrefsStore.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"

#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace PlumeSave
{

using Vireo::AesEncryptor;
using Vireo::EncryptPrefs;

// One line on stderr; the caller returns the status.
int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "plume-save: %s\n", message.c_str());
    return status;
}


// On failure out keeps its old content and error names the path; on success the bytes are moved
// and not copied.
bool ReadFileBytes(const fs::path& path, std::vector<uint8_t>& out, std::string& error)
{
    Engine::FileIO::ReadResult result = Engine::FileIO::ReadWhole(path);
    if (!result.ok())
    {
        error = "cannot read '" + path.string() + "': " +
                (result.status == Engine::FileIO::ReadStatus::Missing ? std::string("no such file") : result.error);
        return false;
    }
    out = std::move(result.bytes);
    return true;
}

// Returns a view into the caller's buffer, which must outlive it. Text made up of nothing but
// these characters becomes empty.
std::string_view TrimLineEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

// Decodes one character per round and checks its code point. The bytes E2 82 AC give 0x02, then
// 0x82, then 0x20AC, which is the euro sign and valid. Empty text is valid too.
bool IsUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size())
    {
        auto c = uint8_t(text[i]);
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        size_t extra = 0;
        uint32_t code = 0;
        // The high bits of the first byte tell how many bytes follow, and the mask keeps its share
        // of the code point. A continuation byte in this place matches none of the patterns and is
        // refused.
        if ((c >> 5) == 0x06)
            extra = 1, code = c & 0x1F;
        else if ((c >> 4) == 0x0E)
            extra = 2, code = c & 0x0F;
        else if ((c >> 3) == 0x1E)
            extra = 3, code = c & 0x07;
        else
            return false;
        // Keeps the loop below inside the text: a lone C3 at the end has one byte left but needs
        // two.
        if (text.size() - i <= extra)
            return false;
        for (size_t k = 1; k <= extra; ++k)
        {
            auto next = uint8_t(text[i + k]);
            if ((next >> 6) != 2)
                return false;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 1 && code < 0x80) || (extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000)
            || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

std::string Dump(const Json& json)
{
    // Shown text only: a record's invalid UTF-8 is replaced rather than failing the output.
    return json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

Json FloatJson(double value)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

/// A single-precision value in its shortest form (0.1, not 0.10000000149011612): the shortest
/// decimal that reads back as this float, which the JSON writer prints as it stands.
Json FloatJson(float value)
{
    // NaN and the infinities have no decimal form, so the double version turns them into names.
    if (!std::isfinite(value))
        return FloatJson(double(value));
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = double(value);
    // to_chars writes no terminating NUL, so written.ptr marks the end. For 0.1f the text is
    // "0.1", which is read back as the double 0.1 and printed that way.
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

// The digit count is a minimum width filled with zeros, so 1 with 8 digits gives 0x00000001. The
// buffer has room for the prefix, 16 digits and the NUL.
std::string Hex(uint64_t bits, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(bits));
    return text;
}

} // namespace PlumeSave
