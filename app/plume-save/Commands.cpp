/*
 * Prints the store as readable JSON and converts single records between their binary stream and
 * JSON. The dump opens the store read-only and sorts its entries into encrypted and plain ones
 * before it builds one object. Decode and encode do not open the store: they take a record from
 * the arguments or a file, pass it through RecordToJson or RecordFromJson, and print the result.
 * Results go to stdout and the messages of Fail to stderr, so output can be piped from one command
 * into the other.
 */
#include "app/plume-save/Commands.h"

#include "app/plume-save/Records.h"
#include "app/plume-save/StoreReading.h"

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

// Encrypted and plain entries are kept in two maps because the same name can occur in both.
// Damaged texts and reservations are added after the entries, under names in parentheses that set
// them apart.
int CommandDump()
{
    std::string error;
    if (!PrepareKeys(error))
        return Fail(kFailed, error);
    std::unique_ptr<Engine::FilePrefsStore> store;
    if (int status = OpenStore(store, Engine::FilePrefsStore::Access::ReadOnly))
        return status;
    auto entries = ReadEntries(*store);
    // The maps point into entries, so that list must outlive them and must not grow or shrink
    // while they are in use.
    std::map<std::string, const Entry*> encrypted;
    std::map<std::string, const Entry*> plain;
    for (const auto& entry : entries)
        (entry.kind == Entry::Kind::Encrypted ? encrypted : plain)[entry.name] = &entry;

    Json out = Json::object();
    // Known names come first, in the order KnownNames gives. Each one is erased once shown, so the
    // loop after this adds just the remaining ones, in the map's alphabetical order.
    for (const auto& name : KnownNames())
        if (auto it = encrypted.find(name); it != encrypted.end())
        {
            out[name] = DisplayValue(*it->second);
            encrypted.erase(it);
        }
    for (const auto& [name, entry] : encrypted)
        out[name] = DisplayValue(*entry);
    for (const auto& [key, entry] : plain)
    {
        // A plain key never hides an encrypted entry of the same name.
        std::string shown = out.contains(key) ? "(plain) " + key : key;
        // A value that is not UTF-8 is shown as an object with "base64", since replacing its bad
        // bytes would hide what is stored.
        out[shown] = IsUtf8(entry->storeValue) ? Json(entry->storeValue) : Json { { "base64", Engine::Base64::Encode(entry->storeValue) } };
    }
    // Stored texts the game could not decode, kept aside before anything overwrote them.
    auto kept = Plume::DamagedEntries::List(Engine::AppFolders::PersistentDataPath());
    if (!kept.empty())
    {
        Json list = Json::array();
        for (const auto& file : kept)
        {
            std::string text;
            Engine::FileIO::ReadText(file, text);
            list.push_back({ { "file", file.filename().string() },
                             { "text", IsUtf8(text) ? Json(text) : Json { { "base64", Engine::Base64::Encode(text) } } } });
        }
        out["(kept aside)"] = list;
    }
    // An "error" in this result is simply shown as part of the dump, whereas export may stop on
    // it.
    Json reservations = ReservationsJson();
    if (!reservations.is_null())
        out["(reservations)"] = reservations;
    std::cout << Dump(out) << "\n";
    return 0;
}

// Fills stream from one of three sources: the --base64 text, a raw file or a Base64 file.
// CommandDecode has already made sure that there is exactly one source, so positional[1] exists
// whenever base64 is not set.
int ReadRecordInput(const Arguments& args, std::vector<uint8_t>& stream)
{
    std::string error;
    if (args.base64)
    {
        auto bytes = Engine::Base64::Decode(TrimLineEnd(*args.base64), &error);
        if (!bytes)
            return Fail(kBadUsage, "--base64 is not Base64: " + error);
        stream = std::move(*bytes);
        return 0;
    }
    std::vector<uint8_t> content;
    if (!ReadFileBytes(args.positional[1], content, error))
        return Fail(kBadUsage, error);
    // A raw stream begins with its header record (type 0); text never holds a NUL.
    if (!content.empty() && content[0] == 0)
    {
        stream = std::move(content);
        return 0;
    }
    std::string_view text(reinterpret_cast<const char*>(content.data()), content.size());
    auto bytes = Engine::Base64::Decode(TrimLineEnd(text), &error);
    if (!bytes)
        return Fail(kFailed, "'" + args.positional[1] + "' is neither a raw stream nor Base64 text: " + error);
    stream = std::move(*bytes);
    return 0;
}

int CommandDecode(const Arguments& args)
{
    if (args.positional.empty())
        return Fail(kBadUsage, "decode needs a TYPE");
    auto type = ParseRecordType(args.positional[0]);
    if (!type)
        return Fail(kBadUsage, "unknown record type '" + args.positional[0] + "'");
    // The two sides are equal when both sources are given or neither is, and both cases are
    // refused. "decode CharacterData" alone compares false with false and fails. The size test is
    // still needed for --base64 with three positionals, where true and false differ.
    if (args.base64.has_value() == (args.positional.size() == 2) || args.positional.size() > 2)
        return Fail(kBadUsage, "decode needs either --base64 TEXT or one FILE");
    std::vector<uint8_t> stream;
    if (int status = ReadRecordInput(args, stream))
        return status;
    std::string error;
    auto json = RecordToJson(*type, stream, error);
    if (!json)
        return Fail(kFailed, std::string(RecordTypeName(*type)) + " does not decode: " + error);
    std::cout << Dump(*json) << "\n";
    return 0;
}

int CommandEncode(const Arguments& args)
{
    if (args.positional.empty())
        return Fail(kBadUsage, "encode needs a TYPE");
    auto type = ParseRecordType(args.positional[0]);
    if (!type)
        return Fail(kBadUsage, "unknown record type '" + args.positional[0] + "'");
    // The same either-or rule as in decode, with --file as the option and the JSON text as the
    // second positional.
    if (args.file.has_value() == (args.positional.size() == 2) || args.positional.size() > 2)
        return Fail(kBadUsage, "encode needs either JSON or --file F");
    std::string text;
    if (args.file)
    {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!ReadFileBytes(*args.file, bytes, error))
            return Fail(kBadUsage, error);
        text.assign(bytes.begin(), bytes.end());
    }
    else
        text = args.positional[1];
    // Parsed with exceptions off, so a syntax error gives a discarded value instead of a throw.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return Fail(kBadUsage, "the JSON does not parse");
    std::string error;
    auto stream = RecordFromJson(*type, json, error);
    if (!stream)
        return Fail(kBadUsage, "the JSON is not a " + std::string(RecordTypeName(*type)) + ": " + error);
    if (args.raw)
    {
        // Raw output is the bare stream with no newline, as an extra byte would become part of the
        // record. Flushing here lets a failed write still change the exit status.
        std::fwrite(stream->data(), 1, stream->size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : Fail(kFailed, "cannot write the output");
    }
    // The newline does no harm on the way back: decode trims it before it reads the Base64.
    std::cout << Engine::Base64::Encode(*stream) << "\n";
    return 0;
}

} // namespace PlumeSave
