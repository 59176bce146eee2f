// export and import: a backup is one JSON document of every entry with its type and exact bits.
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

// Import compares the format text and the version number for equality, so a change to either makes
// it refuse the backups written before.
constexpr const char* kBackupFormat = "plume-save backup";
constexpr int kBackupVersion = 1;


// Tries three shapes in turn: typed ("key"), plain text ("plainKey") and Base64 ("rawKey").
// RestoreEntry tells them apart by which of these members is there, so the two functions must
// change together. An encrypted entry that cannot be shown typed skips the plain shape and goes
// out raw.
Json BackupEntry(const Entry& entry)
{
    if (entry.kind == Entry::Kind::Encrypted && IsUtf8(entry.name))
    {
        // The error text is dropped on purpose: an entry that does not decrypt is no reason to
        // stop the export, it just falls through to the raw shape.
        std::string error;
        auto typed = DecryptValue(entry.storeValue, error);
        // A record that does not decode would not pass import's checks: keep it raw.
        std::string reason;
        auto record = RecordTypeOfKey(entry.name);
        // The order of the tests matters: typed must hold a value before its text is looked at. A
        // key that names no record type needs no decoding and passes the last test as it is.
        bool usable = typed && (typed->type != "string" || IsUtf8(typed->text))
            && (!record || StoredTextToJson(*record, typed->text, reason));
        if (usable)
        {
            Json out { { "key", entry.name }, { "type", typed->type }, { "value", typed->value } };
            // The number in "value" is for reading, while "bits" carries the exact pattern, which
            // "NaN" as a name would lose. A float gets 8 digits and a double 16, so a float of 1.0
            // is written as 0x3F800000.
            if (typed->bits)
                out["bits"] = Hex(*typed->bits, typed->type == "float" ? 8 : 16);
            return out;
        }
    }
    // Key and value must both be UTF-8 here. If one of them is not, both go out as Base64 below.
    if (entry.kind == Entry::Kind::Plain && IsUtf8(entry.storeKey) && IsUtf8(entry.storeValue))
        return Json { { "plainKey", entry.storeKey }, { "value", entry.storeValue } };
    // Whatever cannot be shown as text or does not decrypt is kept exactly as stored.
    return Json { { "rawKey", Engine::Base64::Encode(entry.storeKey) }, { "rawValue", Engine::Base64::Encode(entry.storeValue) } };
}

// Gathers the entries and the reservations in memory first and writes the target as the last step,
// so a failure on the way there leaves an existing file at that path as it was.
int CommandExport(const Arguments& args)
{
    if (args.positional.size() != 1)
        return Fail(kBadUsage, "export needs one FILE");
    // Only into a folder that is there: a mistyped path is reported, never made.
    const std::filesystem::path target = args.positional[0];
    // With an error code passed in, is_directory returns false instead of throwing, so a path that
    // cannot be examined gets the same message as a folder that is not there.
    std::error_code ec;
    // A bare name such as backup.json has an empty parent path, which stands for the current
    // folder and is tested as ".".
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
    // Json is the ordered kind, so format and version stay ahead of the long entry list in the
    // file.
    Json backup { { "format", kBackupFormat }, { "version", kBackupVersion }, { "entries", entries } };
    // The shop reservations live in their own file; a backup holds them too, decoded or raw.
    Json reservations = ReservationsJson();
    // A null result leaves the member out, and import then leaves the reservations file of its
    // target folder alone.
    if (!reservations.is_null())
    {
        // An error that comes with "base64" still carries the bytes and can be backed up raw. An
        // error without them would leave a gap in the backup, so the export stops.
        if (reservations.is_object() && reservations.contains("error") && !reservations.contains("base64"))
            return Fail(kFailed, "'" + ReserveFilePath().string() + "' " + reservations["error"].get<std::string>());
        backup["reservations"] = reservations;
    }
    // The strict dump throws on text that is not UTF-8, which is why BackupEntry tests its texts
    // first. The replacing Dump of the other commands would alter the data that is to be restored.
    std::string text = backup.dump(2) + "\n";
    Engine::FileIO::WriteError failure;
    // The backup holds decrypted values, so the file is readable and writable by its owner alone.
    if (!Engine::FileIO::WriteAtomic(target, text, &failure, { .mode = 0600, .createFolder = false }))
        return Fail(kFailed, failure.text);
    return 0;
}

// Reads a float or double entry: exact "bits" when given, else the number or its name.
bool ReadFloating(const Json& entry, bool isFloat, double& out, uint64_t& bits, bool& exact, std::string& error)
{
    // The result comes in one of two forms: with exact true only bits is filled, with exact false
    // only out is. The caller has to look at exact before it uses either.
    exact = false;
    if (entry.contains("bits"))
    {
        if (!entry["bits"].is_string())
            return (error = "\"bits\" must be hex text", false);
        const std::string& text = entry["bits"].get_ref<const std::string&>();
        char* end = nullptr;
        // strtoull sets errno on overflow but does not clear it on success, so an old value would
        // look like a failure here.
        errno = 0;
        unsigned long long value = std::strtoull(text.c_str(), &end, 16);
        // strtoull by itself also takes leading spaces, a sign or a missing prefix, hence the test
        // for "0x" and at least one more character. The end pointer catches trailing characters
        // and errno catches more than 64 bits. "0x100000000" is accepted for a double but refused
        // for a float, as it needs 33 bits.
        if (text.size() < 3 || text.compare(0, 2, "0x") != 0 || *end != '\0' || errno != 0
            || (isFloat && value > 0xFFFFFFFFull))
            return (error = "\"bits\" is not a " + std::string(isFloat ? "32" : "64") + "-bit hex number", false);
        bits = value;
        exact = true;
        return true;
    }
    // Indexing a const object needs the member to exist. RestoreEntry has checked for "value"
    // before it calls this.
    const Json& value = entry["value"];
    // Whole numbers are taken too, so 3 is as good as 3.0. The three names below are the ones
    // FloatJson writes.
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

// Reads a whole number and refuses it when T cannot hold it, instead of letting it wrap. The JSON
// parser stores numbers without a minus sign as unsigned and negative ones as signed, so each kind
// has its own range test. For int16_t, 32767 and -32768 pass while 32768 is refused; 3.0 is
// refused because it is parsed as floating point.
template <typename T>
bool ReadInteger(const Json& value, T& out)
{
    if (value.is_number_unsigned())
    {
        auto v = value.get<uint64_t>();
        // The comparison is made in 64 unsigned bits, before the cast, so a value above the
        // int64_t range cannot turn negative first.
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
    // This is the process-wide store, which CommandImport has swapped for the staging one. Called
    // without that swap, this function would write to whatever store is installed.
    auto& store = Engine::Prefs::Store();
    std::string storeKey;
    // The shapes are tested in the order raw, plain, typed, and the first member found decides. An
    // entry with both "rawKey" and "key" is read as raw.
    if (entry.contains("rawKey"))
    {
        if (!entry["rawKey"].is_string() || !entry.contains("rawValue") || !entry["rawValue"].is_string())
            return (error = "a raw entry needs \"rawKey\" and \"rawValue\" texts", false);
        auto key = Engine::Base64::Decode(entry["rawKey"].get_ref<const std::string&>());
        auto value = Engine::Base64::Decode(entry["rawValue"].get_ref<const std::string&>());
        if (!key || !value)
            return (error = "a raw entry is not Base64", false);
        storeKey.assign(key->begin(), key->end());
        // The set holds keys as the store knows them, in their encrypted form for typed entries. A
        // raw entry and a typed one that end up under the same store key are therefore caught as
        // duplicates.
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
    // For "value" only its presence is tested here, since what it may hold depends on the type and
    // is checked in the branches below.
    if (!entry.contains("key") || !entry["key"].is_string() || !entry.contains("type") || !entry["type"].is_string()
        || !entry.contains("value"))
        return (error = "an entry needs \"key\", \"type\" and \"value\" (or a plain or raw form)", false);
    const std::string& key = entry["key"].get_ref<const std::string&>();
    const std::string& type = entry["type"].get_ref<const std::string&>();
    const Json& value = entry["value"];
    // Needed twice: for the duplicate test here, and at the end to see whether the entry has
    // arrived in the store.
    auto encryptedKey = EncryptPrefs::EncryptKey(key);
    if (!encryptedKey)
        return (error = "the key '" + key + "' cannot be encrypted", false);
    if (!storeKeys.insert(*encryptedKey).second)
        return (error = "the key '" + key + "' appears twice", false);
    // Set in advance so that the branches below can simply return false. Those with more to say
    // overwrite it, and on success the text is left over, so error means something only after a
    // false result.
    error = "the value of '" + key + "' is not a " + type;
    // The game reads its counts as whole numbers that are never below zero.
    const bool isCount = Plume::StoreSchema::KindOfKey(key) == Plume::StoreSchema::EntryKind::Count;
    // The type has to match even when the number would fit: a count given as a "long" of 5 is
    // refused.
    if (isCount && type != "int")
        return (error = "the count '" + key + "' must be an int", false);
    if (type == "int")
    {
        int32_t v;
        if (!ReadInteger(value, v))
            return false;
        // Zero is a valid count; -1 is the first value refused.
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
        // Only true and false are accepted; 0 and 1 are numbers in JSON and are refused.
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
        // bit_cast restores the pattern unchanged, NaN payload included. Narrowing to 32 bits
        // loses nothing, because ReadFloating has refused larger values for a float. Without bits,
        // the decimal is rounded to the nearest float.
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
            // The decoded JSON is thrown away; the call only proves that the text can be read, and
            // the text is stored unchanged. An empty text counts as an absent record and passes.
            if (!StoredTextToJson(*record, text, reason))
                return (error = "'" + key + "' is not a " + RecordTypeName(*record) + ": " + reason, false);
        }
        EncryptPrefs::SetString(key, text);
    }
    else
        return (error = "unknown type '" + type + "' for '" + key + "'", false);
    // The setters above are called without looking at a result, so a value that was not stored
    // shows up only as a missing key.
    if (!store.HasKey(*encryptedKey))
        return (error = "'" + key + "' could not be encrypted", false);
    return true;
}

// Works in a fixed order: validate the whole file, lock the folder, open the store, keep a copy of
// it, replace it, then write the reservations. Each check that can refuse the backup itself comes
// before the lock.
int CommandImport(const Arguments& args)
{
    if (args.positional.size() != 1)
        return Fail(kBadUsage, "import needs one FILE");
    std::string error;
    // RestoreEntry encrypts keys and values, so the keys have to be ready before the first entry
    // is staged.
    if (!PrepareKeys(error))
        return Fail(kFailed, error);
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(args.positional[0], bytes, error))
        return Fail(kBadUsage, error);
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value that the
    // next test reports.
    Json backup = Json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (backup.is_discarded())
        return Fail(kBadUsage, "'" + args.positional[0] + "' is not JSON");
    // is_object has to come first, because value() throws on anything else. An empty entry list is
    // valid, and importing it leaves the store empty.
    if (!backup.is_object() || backup.value("format", "") != kBackupFormat || !backup.contains("version")
        || backup["version"] != kBackupVersion || !backup.contains("entries") || !backup["entries"].is_array())
        return Fail(kBadUsage, "'" + args.positional[0] + "' is not a plume-save backup of version 1");

    // Everything is checked into a staging store first; the data folder is touched only
    // once the whole file has validated.
    auto staging = std::make_unique<Engine::MemoryPrefsStore>();
    // Ownership moves to Prefs on the next line and comes back in stagingStore further down. The
    // object itself stays alive to the end of the function, which keeps this pointer good for the
    // final copy.
    auto* staged = staging.get();
    auto previous = Engine::Prefs::SetStore(std::move(staging));
    std::set<std::string> storeKeys;
    bool valid = true;
    for (const auto& entry : backup["entries"])
        if (!RestoreEntry(entry, storeKeys, error))
        {
            valid = false;
            // Leaves the loop instead of returning, because the previous store must be put back
            // first whatever the outcome.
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
        // Tested before the record form, since raw reservations are an object too and would not
        // match the record's shape. Their bytes are written back as they are, while a record is
        // encoded and then passed through Seal.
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
    // The lock object lives until the function returns, so it spans the reading of the old store,
    // its copy and both writes.
    Engine::FileIO::FolderLock lock;
    long owner = 0;
    if (!lock.TryLock(folder, error, &owner))
    {
        // The owner starts at 0, and a process is named only when TryLock has filled in a positive
        // number. Otherwise its error text is reported.
        if (owner > 0)
            return Fail(kFailed, "the game is running on '" + folder.string() + "' (process " + std::to_string(owner)
                                     + "); quit it before importing");
        return Fail(kFailed, "the data folder cannot be locked: " + error);
    }

    // Opened after the lock is taken, so a running game cannot change the store between this read
    // and the save.
    std::unique_ptr<Engine::FilePrefsStore> store;
    if (int status = OpenStore(store, Engine::FilePrefsStore::Access::ReadWrite))
        return status;
    // A store that could not be read is refused here, as the steps below would replace content
    // that nobody has been able to look at.
    if (store->GetLoadResult() == Engine::FilePrefsStore::LoadResult::Unreadable)
        return Fail(kFailed, "the store " + store->GetLoadError() + " and is kept as it is; nothing was imported");

    // The store being replaced is kept beside it, byte for byte.
    fs::path current = store->GetPath();
    // The copy is made just for a store that was loaded; with any other result that gets this far
    // the import goes on without one.
    if (store->GetLoadResult() == Engine::FilePrefsStore::LoadResult::Loaded)
    {
        Engine::FileIO::ReadResult old = Engine::FileIO::ReadWhole(current, Engine::FilePrefsStore::kMaxFileBytes);
        if (!old.ok())
            return Fail(kFailed, "cannot keep a copy of '" + current.string() + "': " + old.error + "; nothing was imported");
        fs::path copy = Engine::FileIO::AsideName(current, ".before-import-");
        Engine::FileIO::WriteError failure;
        // Has to succeed before DeleteAll: a failure up to this point leaves the store as it was.
        if (!Engine::FileIO::WriteAtomic(copy, old.bytes, &failure, { .mode = 0600 }))
            return Fail(kFailed, "cannot keep a copy of the store: " + failure.text + "; nothing was imported");
        std::fprintf(stderr, "plume-save: the replaced store is kept as '%s'\n", copy.string().c_str());
    }

    // Import replaces and does not merge: a key that is missing from the backup is gone
    // afterwards.
    store->DeleteAll();
    // The staged keys and values are already in their stored form, so they are copied without
    // encrypting them again.
    staged->ForEach([&](const std::string& key, const std::string& value) { store->SetString(key, value); });
    if (!store->Save())
        return Fail(kFailed, "the store could not be saved: " + store->GetLastWriteError().text);
    // Written last, after the entries have been saved. If this write fails the command reports
    // failure although the new entries are already in place.
    if (reserveBytes)
    {
        Engine::FileIO::WriteError failure;
        if (!Engine::FileIO::WriteAtomic(ReserveFilePath(), *reserveBytes, &failure))
            return Fail(kFailed, "the reservations could not be saved: " + failure.text);
    }
    return 0;
}

} // namespace PlumeSave
