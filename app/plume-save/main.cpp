// plume-save: shows, converts, backs up and restores a player's stored state.
//
//   plume-save dump [--data-dir DIR]
//   plume-save decode TYPE (--base64 TEXT | FILE)
//   plume-save encode TYPE (JSON | --file F) [--raw]
//   plume-save export FILE [--data-dir DIR]
//   plume-save import FILE [--data-dir DIR]
//
// TYPE is CharacterData, UserSaveData or Reservations. --content-dir DIR picks the content
// folder whose key settings are used. Bad usage, unreadable folders and files, and bad JSON
// exit with status 2; a record or store that cannot be read exits with status 1.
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

namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using Vireo::AesEncryptor;
using Vireo::EncryptPrefs;
using namespace PlumeSave;

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;
constexpr const char* kBackupFormat = "plume-save backup";
constexpr int kBackupVersion = 1;

const char* kUsage = "usage: plume-save dump [--data-dir DIR]\n"
                     "       plume-save decode TYPE (--base64 TEXT | FILE)\n"
                     "       plume-save encode TYPE (JSON | --file F) [--raw]\n"
                     "       plume-save export FILE [--data-dir DIR]\n"
                     "       plume-save import FILE [--data-dir DIR]\n"
                     "TYPE: CharacterData, UserSaveData, Reservations; --content-dir DIR for the key settings\n";

// One line on stderr; the caller returns the status.
int Fail(int status, const std::string& message)
{
    std::fprintf(stderr, "plume-save: %s\n", message.c_str());
    return status;
}

struct Arguments
{
    std::string command;
    std::vector<std::string> positional;
    std::optional<std::string> base64;
    std::optional<std::string> file;
    bool raw { false };
};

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

std::string_view TrimLineEnd(std::string_view text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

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
        if ((c >> 5) == 0x06)
            extra = 1, code = c & 0x1F;
        else if ((c >> 4) == 0x0E)
            extra = 2, code = c & 0x0F;
        else if ((c >> 3) == 0x1E)
            extra = 3, code = c & 0x07;
        else
            return false;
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
    if (!std::isfinite(value))
        return FloatJson(double(value));
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    double shortest = double(value);
    std::from_chars(text, written.ptr, shortest);
    return shortest;
}

std::string Hex(uint64_t bits, int digits)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(bits));
    return text;
}

// The names the game stores encrypted, in the order dump shows them.
std::vector<std::string> KnownNames()
{
    namespace Schema = Plume::StoreSchema;
    std::vector<std::string> names { Schema::kGemKey, Schema::kDyeKey, Schema::kPopupCheckNoKey, Schema::kUserDataKey };
    for (int slot = 0; slot < Schema::kSlotCount; ++slot)
        names.push_back(Schema::SlotKey(slot));
    names.push_back(Schema::kSkinIndexKey);
    names.push_back("KEY_COOL_END_TIME");
    return names;
}

// One entry of the store as the game wrote it.
struct Entry
{
    enum class Kind
    {
        Encrypted, // the key decrypts to a name that encrypts back to the same store key
        Plain,     // anything else (plain keys, or keys of another key text)
    };
    Kind kind { Kind::Plain };
    std::string name; // the preference key name (the store key itself for plain entries)
    std::string storeKey;
    std::string storeValue;
};

std::vector<Entry> ReadEntries(const Engine::PrefsStore& store)
{
    const auto& vector = EncryptPrefs::vector();
    std::vector<Entry> entries;
    store.ForEach([&](const std::string& key, const std::string& value) {
        Entry entry { Entry::Kind::Plain, key, key, value };
        if (vector)
        {
            auto name = AesEncryptor::DecryptIV(key, *vector);
            if (name && EncryptPrefs::EncryptKey(*name) == key)
            {
                entry.kind = Entry::Kind::Encrypted;
                entry.name = *name;
            }
        }
        entries.push_back(std::move(entry));
    });
    return entries;
}

struct TypedValue
{
    std::string type; // int, short, long, float, double, bool, string
    Json value;       // the value as JSON (strings as they are stored)
    std::optional<uint64_t> bits;
    std::string text; // the plain bytes, for strings
};

std::optional<TypedValue> DecryptValue(const std::string& storeValue, std::string& error)
{
    struct Tag
    {
        std::string_view postfix;
        const char* type;
        size_t size; // 0: any (string)
    };
    const Tag tags[] = {
        { EncryptPrefs::INT_POSTFIX, "int", 4 },     { EncryptPrefs::SHORT_POSTFIX, "short", 2 },
        { EncryptPrefs::LONG_POSTFIX, "long", 8 },   { EncryptPrefs::FLOAT_POSTFIX, "float", 4 },
        { EncryptPrefs::DOUBLE_POSTFIX, "double", 8 }, { EncryptPrefs::BOOL_POSTFIX, "bool", 1 },
        { EncryptPrefs::STRING_POSTFIX, "string", 0 },
    };
    for (const auto& tag : tags)
    {
        if (!std::string_view(storeValue).ends_with(tag.postfix))
            continue;
        auto sealed = EncryptPrefs::GetEncryptedData(storeValue, tag.postfix);
        if (!sealed)
        {
            error = "the value is not Base64";
            return std::nullopt;
        }
        auto plain = AesEncryptor::Decrypt(std::span<const uint8_t>(*sealed));
        if (!plain)
        {
            error = "the value does not decrypt";
            return std::nullopt;
        }
        if (tag.size != 0 && plain->size() != tag.size)
        {
            error = "the decrypted value has " + std::to_string(plain->size()) + " bytes, not " + std::to_string(tag.size);
            return std::nullopt;
        }
        uint64_t raw = 0;
        for (size_t i = tag.size; i-- > 0;)
            raw = raw << 8 | (*plain)[i];
        TypedValue typed { tag.type, nullptr, std::nullopt, {} };
        std::string_view type = tag.type;
        if (type == "int")
            typed.value = int32_t(uint32_t(raw));
        else if (type == "short")
            typed.value = int16_t(uint16_t(raw));
        else if (type == "long")
            typed.value = int64_t(raw);
        else if (type == "bool")
            typed.value = raw != 0;
        else if (type == "float")
        {
            typed.value = FloatJson(std::bit_cast<float>(uint32_t(raw)));
            typed.bits = raw;
        }
        else if (type == "double")
        {
            typed.value = FloatJson(std::bit_cast<double>(raw));
            typed.bits = raw;
        }
        else
        {
            typed.text.assign(plain->begin(), plain->end());
            typed.value = typed.text;
        }
        return typed;
    }
    error = "the value has no known type tag";
    return std::nullopt;
}

bool PrepareKeys(std::string& error)
{
    if (!AesEncryptor::HasKey())
    {
        error = "no key text in '" + (Engine::AppFolders::SettingsPath() / AesEncryptor::KEY_SETTING_FILE).string() + "'";
        return false;
    }
    if (!EncryptPrefs::vector())
    {
        error = "no key-name IV in '" + (Engine::AppFolders::BuiltInResourcesPath() / EncryptPrefs::ENCRYPTPREFS_SETTING_FILE).string() + "'";
        return false;
    }
    return true;
}

// Opens the data folder's store without changing anything; status 0 on success.
int OpenStore(std::unique_ptr<Engine::FilePrefsStore>& store, Engine::FilePrefsStore::Access access)
{
    fs::path folder = Engine::AppFolders::PersistentDataPath();
    std::error_code ec;
    if (access == Engine::FilePrefsStore::Access::ReadOnly && !fs::is_directory(folder, ec))
        return Fail(kBadUsage, "cannot read folder '" + folder.string() + "'");
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        return Fail(kBadUsage, "'" + folder.string() + "' is not a folder");
    store = std::make_unique<Engine::FilePrefsStore>(folder / Engine::FilePrefsStore::kFileName, access);
    if (store->GetLoadResult() == Engine::FilePrefsStore::LoadResult::Rejected)
        return Fail(kFailed, "the store " + store->GetLoadError());
    return 0;
}

fs::path ReserveFilePath() { return Engine::AppFolders::PersistentDataPath() / Plume::StoreSchema::kReserveFileName; }

// The shop reservations file as JSON: null when there is none; its raw bytes with the reason
// when it does not decode (or cannot be read).
Json ReservationsJson()
{
    Engine::FileIO::ReadResult read = Engine::FileIO::ReadWhole(ReserveFilePath());
    if (read.status == Engine::FileIO::ReadStatus::Missing)
        return nullptr;
    if (!read.ok())
        return Json { { "error", "cannot read: " + read.error } };
    std::string error;
    auto record = Plume::ReserveFile::Record(read.bytes, &error);
    auto json = record ? RecordToJson(RecordType::Reservations, *record, error) : std::nullopt;
    if (!json)
        return Json { { "error", "Reservations does not decode: " + error },
                      { "base64", Engine::Base64::Encode(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size())) } };
    return *json;
}

Json DisplayValue(const Entry& entry)
{
    std::string error;
    auto typed = DecryptValue(entry.storeValue, error);
    if (!typed)
        return Json { { "error", error }, { "stored", entry.storeValue } };
    if (typed->type == "string")
    {
        if (auto record = RecordTypeOfKey(entry.name))
        {
            auto json = StoredTextToJson(*record, typed->text, error);
            if (!json)
                return Json { { "error", std::string(RecordTypeName(*record)) + " does not decode: " + error },
                              { "stored", typed->text } };
            return *json;
        }
    }
    return typed->value;
}

int CommandDump()
{
    std::string error;
    if (!PrepareKeys(error))
        return Fail(kFailed, error);
    std::unique_ptr<Engine::FilePrefsStore> store;
    if (int status = OpenStore(store, Engine::FilePrefsStore::Access::ReadOnly))
        return status;
    auto entries = ReadEntries(*store);
    std::map<std::string, const Entry*> encrypted;
    std::map<std::string, const Entry*> plain;
    for (const auto& entry : entries)
        (entry.kind == Entry::Kind::Encrypted ? encrypted : plain)[entry.name] = &entry;

    Json out = Json::object();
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
    Json reservations = ReservationsJson();
    if (!reservations.is_null())
        out["(reservations)"] = reservations;
    std::cout << Dump(out) << "\n";
    return 0;
}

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
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return Fail(kBadUsage, "the JSON does not parse");
    std::string error;
    auto stream = RecordFromJson(*type, json, error);
    if (!stream)
        return Fail(kBadUsage, "the JSON is not a " + std::string(RecordTypeName(*type)) + ": " + error);
    if (args.raw)
    {
        std::fwrite(stream->data(), 1, stream->size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : Fail(kFailed, "cannot write the output");
    }
    std::cout << Engine::Base64::Encode(*stream) << "\n";
    return 0;
}

// ---- Backup -------------------------------------------------------------------------

Json BackupEntry(const Entry& entry)
{
    if (entry.kind == Entry::Kind::Encrypted && IsUtf8(entry.name))
    {
        std::string error;
        auto typed = DecryptValue(entry.storeValue, error);
        // A record that does not decode would not pass import's checks: keep it raw.
        std::string reason;
        auto record = RecordTypeOfKey(entry.name);
        bool usable = typed && (typed->type != "string" || IsUtf8(typed->text))
            && (!record || StoredTextToJson(*record, typed->text, reason));
        if (usable)
        {
            Json out { { "key", entry.name }, { "type", typed->type }, { "value", typed->value } };
            if (typed->bits)
                out["bits"] = Hex(*typed->bits, typed->type == "float" ? 8 : 16);
            return out;
        }
    }
    if (entry.kind == Entry::Kind::Plain && IsUtf8(entry.storeKey) && IsUtf8(entry.storeValue))
        return Json { { "plainKey", entry.storeKey }, { "value", entry.storeValue } };
    // Whatever cannot be shown as text or does not decrypt is kept exactly as stored.
    return Json { { "rawKey", Engine::Base64::Encode(entry.storeKey) }, { "rawValue", Engine::Base64::Encode(entry.storeValue) } };
}

int CommandExport(const Arguments& args)
{
    if (args.positional.size() != 1)
        return Fail(kBadUsage, "export needs one FILE");
    // Only into a folder that is there: a mistyped path is reported, never made.
    const std::filesystem::path target = args.positional[0];
    std::error_code ec;
    if (!std::filesystem::is_directory(target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path(), ec))
        return Fail(kBadUsage, "the folder of '" + target.string() + "' does not exist");
    std::string error;
    if (!PrepareKeys(error))
        return Fail(kFailed, error);
    std::unique_ptr<Engine::FilePrefsStore> store;
    if (int status = OpenStore(store, Engine::FilePrefsStore::Access::ReadOnly))
        return status;
    Json entries = Json::array();
    for (const auto& entry : ReadEntries(*store))
        entries.push_back(BackupEntry(entry));
    Json backup { { "format", kBackupFormat }, { "version", kBackupVersion }, { "entries", entries } };
    // The shop reservations live in their own file; a backup holds them too, decoded or raw.
    Json reservations = ReservationsJson();
    if (!reservations.is_null())
    {
        if (reservations.is_object() && reservations.contains("error") && !reservations.contains("base64"))
            return Fail(kFailed, "'" + ReserveFilePath().string() + "' " + reservations["error"].get<std::string>());
        backup["reservations"] = reservations;
    }
    std::string text = backup.dump(2) + "\n";
    Engine::FileIO::WriteError failure;
    if (!Engine::FileIO::WriteAtomic(target, text, &failure, { .mode = 0600, .createFolder = false }))
        return Fail(kFailed, failure.text);
    return 0;
}

// Reads a float or double entry: exact "bits" when given, else the number or its name.
bool ReadFloating(const Json& entry, bool isFloat, double& out, uint64_t& bits, bool& exact, std::string& error)
{
    exact = false;
    if (entry.contains("bits"))
    {
        if (!entry["bits"].is_string())
            return (error = "\"bits\" must be hex text", false);
        const std::string& text = entry["bits"].get_ref<const std::string&>();
        char* end = nullptr;
        errno = 0;
        unsigned long long value = std::strtoull(text.c_str(), &end, 16);
        if (text.size() < 3 || text.compare(0, 2, "0x") != 0 || *end != '\0' || errno != 0
            || (isFloat && value > 0xFFFFFFFFull))
            return (error = "\"bits\" is not a " + std::string(isFloat ? "32" : "64") + "-bit hex number", false);
        bits = value;
        exact = true;
        return true;
    }
    const Json& value = entry["value"];
    if (value.is_number())
        out = value.get<double>();
    else if (value == "NaN")
        out = std::numeric_limits<double>::quiet_NaN();
    else if (value == "Infinity")
        out = std::numeric_limits<double>::infinity();
    else if (value == "-Infinity")
        out = -std::numeric_limits<double>::infinity();
    else
        return (error = "the value is not a number", false);
    return true;
}

template <typename T>
bool ReadInteger(const Json& value, T& out)
{
    if (value.is_number_unsigned())
    {
        auto v = value.get<uint64_t>();
        if (v > uint64_t(std::numeric_limits<T>::max()))
            return false;
        out = T(v);
        return true;
    }
    if (!value.is_number_integer())
        return false;
    auto v = value.get<int64_t>();
    if (v < int64_t(std::numeric_limits<T>::min()) || v > int64_t(std::numeric_limits<T>::max()))
        return false;
    out = T(v);
    return true;
}

// Writes one backup entry into the (staging) store; false with `error` when it does not validate.
bool RestoreEntry(const Json& entry, std::set<std::string>& storeKeys, std::string& error)
{
    if (!entry.is_object())
        return (error = "an entry is not an object", false);
    auto& store = Engine::Prefs::Store();
    std::string storeKey;
    if (entry.contains("rawKey"))
    {
        if (!entry["rawKey"].is_string() || !entry.contains("rawValue") || !entry["rawValue"].is_string())
            return (error = "a raw entry needs \"rawKey\" and \"rawValue\" texts", false);
        auto key = Engine::Base64::Decode(entry["rawKey"].get_ref<const std::string&>());
        auto value = Engine::Base64::Decode(entry["rawValue"].get_ref<const std::string&>());
        if (!key || !value)
            return (error = "a raw entry is not Base64", false);
        storeKey.assign(key->begin(), key->end());
        if (!storeKeys.insert(storeKey).second)
            return (error = "a store key appears twice", false);
        store.SetString(storeKey, std::string(value->begin(), value->end()));
        return true;
    }
    if (entry.contains("plainKey"))
    {
        if (!entry["plainKey"].is_string() || !entry.contains("value") || !entry["value"].is_string())
            return (error = "a plain entry needs \"plainKey\" and a text \"value\"", false);
        storeKey = entry["plainKey"];
        if (!storeKeys.insert(storeKey).second)
            return (error = "the key '" + storeKey + "' appears twice", false);
        store.SetString(storeKey, entry["value"].get_ref<const std::string&>());
        return true;
    }
    if (!entry.contains("key") || !entry["key"].is_string() || !entry.contains("type") || !entry["type"].is_string()
        || !entry.contains("value"))
        return (error = "an entry needs \"key\", \"type\" and \"value\" (or a plain or raw form)", false);
    const std::string& key = entry["key"].get_ref<const std::string&>();
    const std::string& type = entry["type"].get_ref<const std::string&>();
    const Json& value = entry["value"];
    auto encryptedKey = EncryptPrefs::EncryptKey(key);
    if (!encryptedKey)
        return (error = "the key '" + key + "' cannot be encrypted", false);
    if (!storeKeys.insert(*encryptedKey).second)
        return (error = "the key '" + key + "' appears twice", false);
    error = "the value of '" + key + "' is not a " + type;
    // The game reads its counts as whole numbers that are never below zero.
    const bool isCount = Plume::StoreSchema::KindOfKey(key) == Plume::StoreSchema::EntryKind::Count;
    if (isCount && type != "int")
        return (error = "the count '" + key + "' must be an int", false);
    if (type == "int")
    {
        int32_t v;
        if (!ReadInteger(value, v))
            return false;
        if (isCount && v < 0)
            return (error = "the count '" + key + "' is " + std::to_string(v) + "; a count cannot be below 0", false);
        EncryptPrefs::SetInt(key, v);
    }
    else if (type == "short")
    {
        int16_t v;
        if (!ReadInteger(value, v))
            return false;
        EncryptPrefs::SetShort(key, v);
    }
    else if (type == "long")
    {
        int64_t v;
        if (!ReadInteger(value, v))
            return false;
        EncryptPrefs::SetLong(key, v);
    }
    else if (type == "bool")
    {
        if (!value.is_boolean())
            return false;
        EncryptPrefs::SetBool(key, value.get<bool>());
    }
    else if (type == "float" || type == "double")
    {
        double number = 0;
        uint64_t bits = 0;
        bool exact = false;
        std::string reason;
        if (!ReadFloating(entry, type == "float", number, bits, exact, reason))
            return (error = "'" + key + "': " + reason, false);
        if (type == "float")
            EncryptPrefs::SetFloat(key, exact ? std::bit_cast<float>(uint32_t(bits)) : float(number));
        else
            EncryptPrefs::SetDouble(key, exact ? std::bit_cast<double>(bits) : number);
    }
    else if (type == "string")
    {
        if (!value.is_string())
            return false;
        const std::string& text = value.get_ref<const std::string&>();
        if (auto record = RecordTypeOfKey(key))
        {
            std::string reason;
            if (!StoredTextToJson(*record, text, reason))
                return (error = "'" + key + "' is not a " + RecordTypeName(*record) + ": " + reason, false);
        }
        EncryptPrefs::SetString(key, text);
    }
    else
        return (error = "unknown type '" + type + "' for '" + key + "'", false);
    if (!store.HasKey(*encryptedKey))
        return (error = "'" + key + "' could not be encrypted", false);
    return true;
}

int CommandImport(const Arguments& args)
{
    if (args.positional.size() != 1)
        return Fail(kBadUsage, "import needs one FILE");
    std::string error;
    if (!PrepareKeys(error))
        return Fail(kFailed, error);
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(args.positional[0], bytes, error))
        return Fail(kBadUsage, error);
    Json backup = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (backup.is_discarded())
        return Fail(kBadUsage, "'" + args.positional[0] + "' is not JSON");
    if (!backup.is_object() || backup.value("format", "") != kBackupFormat || !backup.contains("version")
        || backup["version"] != kBackupVersion || !backup.contains("entries") || !backup["entries"].is_array())
        return Fail(kBadUsage, "'" + args.positional[0] + "' is not a plume-save backup of version 1");

    // Everything is checked into a staging store first; the data folder is touched only
    // once the whole file has validated.
    auto staging = std::make_unique<Engine::MemoryPrefsStore>();
    auto* staged = staging.get();
    auto previous = Engine::Prefs::SetStore(std::move(staging));
    std::set<std::string> storeKeys;
    bool valid = true;
    for (const auto& entry : backup["entries"])
        if (!RestoreEntry(entry, storeKeys, error))
        {
            valid = false;
            break;
        }
    auto stagingStore = Engine::Prefs::SetStore(std::move(previous));
    if (!valid)
        return Fail(kBadUsage, "'" + args.positional[0] + "' does not validate: " + error);

    // The reservations are checked before anything is touched as well.
    std::optional<std::vector<uint8_t>> reserveBytes;
    if (backup.contains("reservations"))
    {
        const Json& reservations = backup["reservations"];
        if (reservations.is_object() && reservations.contains("base64") && reservations["base64"].is_string())
        {
            auto raw = Engine::Base64::Decode(reservations["base64"].get<std::string>());
            if (!raw)
                return Fail(kBadUsage, "'" + args.positional[0] + "' does not validate: the reservations are not Base64");
            reserveBytes.emplace(raw->begin(), raw->end());
        }
        else if (!reservations.is_null())
        {
            reserveBytes = RecordFromJson(RecordType::Reservations, reservations, error);
            if (reserveBytes)
                reserveBytes = Plume::ReserveFile::Seal(std::move(*reserveBytes));
            if (!reserveBytes)
                return Fail(kBadUsage, "'" + args.positional[0] + "' does not validate: reservations: " + error);
        }
    }

    // A running game keeps the whole state in memory and would write it back over the import.
    fs::path folder = Engine::AppFolders::PersistentDataPath();
    Engine::FileIO::FolderLock lock;
    long owner = 0;
    if (!lock.TryLock(folder, error, &owner))
    {
        if (owner > 0)
            return Fail(kFailed, "the game is running on '" + folder.string() + "' (process " + std::to_string(owner)
                                     + "); quit it before importing");
        return Fail(kFailed, "the data folder cannot be locked: " + error);
    }

    std::unique_ptr<Engine::FilePrefsStore> store;
    if (int status = OpenStore(store, Engine::FilePrefsStore::Access::ReadWrite))
        return status;
    if (store->GetLoadResult() == Engine::FilePrefsStore::LoadResult::Unreadable)
        return Fail(kFailed, "the store " + store->GetLoadError() + " and is kept as it is; nothing was imported");

    // The store being replaced is kept beside it, byte for byte.
    fs::path current = store->GetPath();
    if (store->GetLoadResult() == Engine::FilePrefsStore::LoadResult::Loaded)
    {
        Engine::FileIO::ReadResult old = Engine::FileIO::ReadWhole(current, Engine::FilePrefsStore::kMaxFileBytes);
        if (!old.ok())
            return Fail(kFailed, "cannot keep a copy of '" + current.string() + "': " + old.error + "; nothing was imported");
        fs::path copy = Engine::FileIO::AsideName(current, ".before-import-");
        Engine::FileIO::WriteError failure;
        if (!Engine::FileIO::WriteAtomic(copy, old.bytes, &failure, { .mode = 0600 }))
            return Fail(kFailed, "cannot keep a copy of the store: " + failure.text + "; nothing was imported");
        std::fprintf(stderr, "plume-save: the replaced store is kept as '%s'\n", copy.string().c_str());
    }

    store->DeleteAll();
    staged->ForEach([&](const std::string& key, const std::string& value) { store->SetString(key, value); });
    if (!store->Save())
        return Fail(kFailed, "the store could not be saved: " + store->GetLastWriteError().text);
    if (reserveBytes)
    {
        Engine::FileIO::WriteError failure;
        if (!Engine::FileIO::WriteAtomic(ReserveFilePath(), *reserveBytes, &failure))
            return Fail(kFailed, "the reservations could not be saved: " + failure.text);
    }
    return 0;
}

} // namespace

int Run(int argc, char** argv);

int main(int argc, char** argv)
{
    int status = Run(argc, argv);
    // Output that never reached its file (a full disk, a closed pipe) is a failure, not a success.
    errno = 0;
    std::cout.flush();
    int number = errno; // the failing write's reason, if the stream already met it
    if (std::fflush(stdout) != 0)
        number = errno;
    if (!std::cout || std::ferror(stdout))
    {
        std::fprintf(stderr, "plume-save: cannot write the output: %s\n", number ? std::strerror(number) : "write error");
        return status == 0 ? kFailed : status;
    }
    return status;
}

int Run(int argc, char** argv)
{
    // Diagnostics of the layers below go to stderr only when asked for.
    if (!std::getenv("PLUME_SAVE_VERBOSE"))
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    else
        Engine::Log::SetSink([](Engine::LogLevel level, std::string_view text) {
            std::fprintf(stderr, "[%s] %.*s\n", Engine::ToString(level), int(text.size()), text.data());
        });

    if (argc < 2)
    {
        std::fputs(kUsage, stderr);
        return kBadUsage;
    }
    Arguments args;
    args.command = argv[1];
    if (args.command == "--help" || args.command == "-h")
    {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (int i = 2; i < argc; ++i)
    {
        std::string arg = argv[i];
        std::string error;
        if (Engine::AppFolders::ConsumeOption(i, argc, argv, error))
        {
            if (!error.empty())
                return Fail(kBadUsage, error);
            continue;
        }
        if (arg == "--base64" || arg == "--file")
        {
            if (i + 1 >= argc)
                return Fail(kBadUsage, "option '" + arg + "' needs a value");
            (arg == "--base64" ? args.base64 : args.file) = argv[++i];
        }
        else if (arg == "--raw")
            args.raw = true;
        else if (arg.size() > 1 && arg[0] == '-' && arg != "-")
            return Fail(kBadUsage, "unknown option '" + arg + "'");
        else
            args.positional.push_back(arg);
    }

    bool decodeOptions = args.base64.has_value();
    bool encodeOptions = args.file.has_value() || args.raw;
    if (args.command == "dump")
    {
        if (!args.positional.empty() || decodeOptions || encodeOptions)
            return Fail(kBadUsage, "dump takes only --data-dir");
        return CommandDump();
    }
    if (args.command == "decode")
    {
        if (encodeOptions)
            return Fail(kBadUsage, "--file and --raw are options of encode");
        return CommandDecode(args);
    }
    if (args.command == "encode")
    {
        if (decodeOptions)
            return Fail(kBadUsage, "--base64 is an option of decode");
        return CommandEncode(args);
    }
    if (args.command == "export" || args.command == "import")
    {
        if (decodeOptions || encodeOptions)
            return Fail(kBadUsage, args.command + " takes only FILE and --data-dir");
        return args.command == "export" ? CommandExport(args) : CommandImport(args);
    }
    return Fail(kBadUsage, "unknown command '" + args.command + "'");
}
