#pragma once
// Reading the data folder's store: its entries as the game wrote them (encrypted names told
// apart from plain ones), the decrypted typed values, and the shop reservations file.
#include "app/plume-save/Common.h"
#include "platform/prefs/file/FilePrefsStore.h"

#include <memory>

namespace Engine
{
class PrefsStore;
}

namespace PlumeSave
{

/// The names the game stores encrypted, in the order dump shows them.
std::vector<std::string> KnownNames();

/// One entry of the store as the game wrote it.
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

std::vector<Entry> ReadEntries(const Engine::PrefsStore& store);

struct TypedValue
{
    std::string type; // int, short, long, float, double, bool, string
    Json value;       // the value as JSON (strings as they are stored)
    std::optional<uint64_t> bits;
    std::string text; // the plain bytes, for strings
};

/// An encrypted entry's value with its type; none with `error` when it does not decrypt.
std::optional<TypedValue> DecryptValue(const std::string& storeValue, std::string& error);
/// Loads the key settings of the content folder; false with `error`.
bool PrepareKeys(std::string& error);
/// Opens the data folder's store without changing anything; status 0 on success.
int OpenStore(std::unique_ptr<Engine::FilePrefsStore>& store, Engine::FilePrefsStore::Access access);
fs::path ReserveFilePath();
/// The shop reservations file as JSON: null when there is none; its raw bytes with the reason
/// when it does not decode (or cannot be read).
Json ReservationsJson();
/// An entry as dump shows it (decoded records, typed values, or the stored text).
Json DisplayValue(const Entry& entry);

} // namespace PlumeSave
