/*
 * Turns the store's raw key and value strings into typed values and JSON. OpenStore hands over the
 * store, ReadEntries copies its pairs and tells encrypted names from plain ones, and DisplayValue
 * takes one entry through DecryptValue and, for text under a record's key, on to the record
 * decoder. The name IV and the AES key are shared state outside these functions, so PrepareKeys
 * should succeed before entries are read. The reservations file has its own path, from bytes to
 * record to JSON.
 */
#include "app/plume-save/StoreReading.h"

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


// Without the name IV this still lists every pair, but all of them as Plain.
std::vector<Entry> ReadEntries(const Engine::PrefsStore& store)
{
    const auto& vector = EncryptPrefs::vector();
    std::vector<Entry> entries;
    store.ForEach([&](const std::string& key, const std::string& value) {
        // Starts as Plain under the store key itself, so an entry that fails either test below is
        // still listed.
        Entry entry { Entry::Kind::Plain, key, key, value };
        if (vector)
        {
            auto name = AesEncryptor::DecryptIV(key, *vector);
            // A key that merely happens to decrypt is not enough: encrypting the name again must
            // give back the very same store key.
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


std::optional<TypedValue> DecryptValue(const std::string& storeValue, std::string& error)
{
    struct Tag
    {
        std::string_view postfix;
        const char* type;
        size_t size; // 0: any (string)
    };
    // The first postfix that matches decides the type; a failure under it returns at once instead
    // of trying the later tags.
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
        // Must come before the loop below, which reads tag.size bytes without a bounds check of
        // its own.
        if (tag.size != 0 && plain->size() != tag.size)
        {
            error = "the decrypted value has " + std::to_string(plain->size()) + " bytes, not " + std::to_string(tag.size);
            return std::nullopt;
        }
        uint64_t raw = 0;
        // Little-endian: the last byte goes in first. An int stored as 2C 01 00 00 gives 0, 0, 1,
        // then 1 * 256 + 44 = 300. For strings the size is 0, so the loop does not run.
        for (size_t i = tag.size; i-- > 0;)
            raw = raw << 8 | (*plain)[i];
        TypedValue typed { tag.type, nullptr, std::nullopt, {} };
        std::string_view type = tag.type;
        // Narrowing to the stored width first restores the sign: four FF bytes give raw
        // 4294967295, which becomes -1.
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
            // The exact bit pattern travels along in bits, because a JSON number cannot express
            // NaN or infinity.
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
            // Copied by range, so zero bytes inside the text survive.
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
    // Stops at the first thing missing: when both are absent, the error names only the key text.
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
    // Only read-only access needs the folder to exist already. Other access may name a missing
    // folder, and the next check refuses just a path that exists as something else. With the
    // error_code overloads a failed lookup counts as false instead of throwing.
    if (access == Engine::FilePrefsStore::Access::ReadOnly && !fs::is_directory(folder, ec))
        return Fail(kBadUsage, "cannot read folder '" + folder.string() + "'");
    if (fs::exists(folder, ec) && !fs::is_directory(folder, ec))
        return Fail(kBadUsage, "'" + folder.string() + "' is not a folder");
    // The store is assigned before its load result is known, so after a rejected load the caller
    // holds a non-null pointer; go by the status, not the pointer. The two folder failures above
    // leave it untouched.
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
    // A failed read answers with the reason alone; base64 is added only when there are bytes that
    // did not decode.
    if (!read.ok())
        return Json { { "error", "cannot read: " + read.error } };
    std::string error;
    auto record = Plume::ReserveFile::Record(read.bytes, &error);
    // Both steps report through the same error string. If the bytes give no record, the conversion
    // is skipped and the first step's reason stays in place for the reply below.
    auto json = record ? RecordToJson(RecordType::Reservations, *record, error) : std::nullopt;
    if (!json)
        return Json { { "error", "Reservations does not decode: " + error },
                      { "base64", Engine::Base64::Encode(std::string_view(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size())) } };
    return *json;
}

// Does not look at the entry's kind: a value that cannot be decrypted comes back as an error
// object holding the stored text, so one bad entry need not stop a whole listing.
Json DisplayValue(const Entry& entry)
{
    std::string error;
    auto typed = DecryptValue(entry.storeValue, error);
    if (!typed)
        return Json { { "error", error }, { "stored", entry.storeValue } };
    // Only strings can hold records; a number under a record's key is shown as the plain number.
    if (typed->type == "string")
    {
        if (auto record = RecordTypeOfKey(entry.name))
        {
            auto json = StoredTextToJson(*record, typed->text, error);
            // From here on "stored" means the decrypted text, while in the failure above it is the
            // value still encrypted.
            if (!json)
                return Json { { "error", std::string(RecordTypeName(*record)) + " does not decode: " + error },
                              { "stored", typed->text } };
            return *json;
        }
    }
    return typed->value;
}

} // namespace PlumeSave
