/*
 * Keeps typed values in a string store, with both names and values encrypted. A setter turns its
 * value into bytes, and SetTagged encrypts them, encodes them as Base64 and appends a postfix for
 * the type; ReadTagged undoes these steps for the getters, which fall back to the caller's default
 * when any step fails. Text that cannot be decoded goes to KeepDamaged, which copies it to a file;
 * while that copy fails, the key is guarded and SetTagged and DeleteKey refuse to touch it. The
 * methods share one PrefsState, which has no lock.
 */
#include "lib/storage/EncryptPrefs.h"

#include "lib/core/DebugEmpty.h"
#include "lib/storage/DamagedEntries.h"
#include "lib/storage/AesEncryptor.h"
#include "lib/storage/LittleEndian.h"
#include "platform/system/AppFolders.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <unordered_map>

namespace Vireo
{

namespace
{

struct PrefsState
{
    // Means that a load was tried, not that it worked; after a failure vector stays empty.
    bool loaded { false };
    std::optional<std::vector<uint8_t>> vector;
    // Key encryption is deterministic and the game uses ~110 names; remember them.
    std::unordered_map<std::string, std::string> keyCache;
    // The key text that keyCache was filled under; a different text makes the cached names
    // invalid.
    std::string cacheKeyText;
    // Damaged entries: the content last kept per store key, and the keys whose copy failed.
    struct Guard
    {
        // The plain key, not the store key: a retry needs it for the file name and the messages.
        std::string key;
        std::string content;
        std::string reason;
    };
    // Both maps are indexed by the encrypted store key.
    std::unordered_map<std::string, std::string> kept;
    std::unordered_map<std::string, Guard> guarded;
};

PrefsState& State()
{
    static PrefsState s_state;
    // The static initializer runs once, on the first call, so the hook is registered a single
    // time. It leaves the vector and the name cache alone.
    static const bool s_reset = [] {
        // A new world starts with no memory of what an earlier one kept.
        Engine::AddResetHook([] {
            s_state.kept.clear();
            s_state.guarded.clear();
        });
        return true;
    }();
    (void)s_reset;
    return s_state;
}

// The postfix of every stored type belongs here: ReadTagged takes text without a listed tag for
// damage, and StoreProblem skips such entries.
constexpr std::string_view kKnownPostfixes[] = { EncryptPrefs::FLOAT_POSTFIX, EncryptPrefs::INT_POSTFIX,
                                                  EncryptPrefs::STRING_POSTFIX, EncryptPrefs::DOUBLE_POSTFIX,
                                                  EncryptPrefs::LONG_POSTFIX, EncryptPrefs::BOOL_POSTFIX,
                                                  EncryptPrefs::SHORT_POSTFIX };

// Bounds the memory used if callers build key names at run time.
constexpr size_t kKeyCacheLimit = 4096;

} // namespace

void EncryptPrefs::LoadVector()
{
    PrefsState& s = State();
    // Set before the load, so that a missing or bad file is reported once and not on every access.
    s.loaded = true;
    s.vector.reset();
    auto bytes = Engine::AppFolders::LoadBuiltInResource(ENCRYPTPREFS_SETTING_FILE);
    if (!bytes || bytes->size() != size_t(AesEncryptor::IvLength))
    {
        DebugEmpty::LogErrorFormat("failed load setting file : {0}", ENCRYPTPREFS_SETTING_FILE);
        if (bytes)
            DebugEmpty::LogErrorFormat("EncryptPrefs: '{0}' holds {1} bytes; {2} are needed", ENCRYPTPREFS_SETTING_FILE,
                                       bytes->size(), AesEncryptor::IvLength);
        return;
    }
    s.vector = std::move(bytes);
}

const std::optional<std::vector<uint8_t>>& EncryptPrefs::vector()
{
    PrefsState& s = State();
    if (!s.loaded)
        LoadVector();
    return s.vector;
}

void EncryptPrefs::SetVector(std::optional<std::vector<uint8_t>> vector)
{
    PrefsState& s = State();
    // The cached names were encrypted with the old vector and would point to the wrong entries.
    s.keyCache.clear();
    // Passing none makes the next vector() call load the resource again.
    s.loaded = vector.has_value();
    s.vector = std::move(vector);
}

std::optional<std::string> EncryptPrefs::EncryptKey(std::string_view key)
{
    const auto& iv = vector();
    if (!iv)
        return std::nullopt;
    PrefsState& s = State();
    const std::string& keyText = AesEncryptor::keyString();
    if (s.cacheKeyText != keyText)
    {
        s.keyCache.clear();
        s.cacheKeyText = keyText;
    }
    std::string name(key);
    if (auto it = s.keyCache.find(name); it != s.keyCache.end())
        return it->second;
    // The fixed vector makes equal names give equal store keys, which lookups depend on; values
    // get a random IV instead. A failure is not cached, so the next call tries again.
    auto encrypted = AesEncryptor::EncryptIV(key, *iv);
    if (!encrypted)
        return std::nullopt;
    // The whole cache is dropped rather than single names; a dropped name is just encrypted again.
    if (s.keyCache.size() >= kKeyCacheLimit)
        s.keyCache.clear();
    s.keyCache.emplace(std::move(name), *encrypted);
    return encrypted;
}

std::optional<std::vector<uint8_t>> EncryptPrefs::GetEncryptedData(std::string_view encrypted, std::string_view postfix)
{
    if (encrypted.empty() || !encrypted.ends_with(postfix))
        return std::nullopt;
    encrypted.remove_suffix(postfix.size());
    return Engine::Base64::Decode(encrypted);
}

// Each check comes before the store is touched, so a failure at any step leaves the old entry as
// it was. The call name serves only the log messages.
void EncryptPrefs::SetTagged(const char* call, std::string_view key, std::span<const uint8_t> plain,
                             std::string_view postfix)
{
    auto storeKey = EncryptKey(key);
    if (!storeKey)
    {
        DebugEmpty::LogErrorFormat("EncryptPrefs.{0}() is failed. The key '{1}' cannot be encrypted.", call, key);
        return;
    }
    if (!MayOverwrite(call, key, *storeKey))
        return;
    std::vector<uint8_t> sealed;
    // Room for the IV, the value and at most 16 bytes of padding. An int32_t reserves 16 + 4 + 16
    // = 36 bytes and fills 32, as its 4 bytes are padded to one block.
    sealed.reserve(size_t(AesEncryptor::IvLength) + plain.size() + 16);
    if (!AesEncryptor::EncryptAppend(plain, sealed))
    {
        DebugEmpty::LogErrorFormat("EncryptPrefs.{0}() is failed. The value of '{1}' cannot be encrypted.", call, key);
        return;
    }
    std::string text;
    // Base64 writes 4 characters for every 3 bytes begun: 32 bytes give (32 + 2) / 3 * 4 = 44,
    // plus the postfix.
    text.reserve((sealed.size() + 2) / 3 * 4 + postfix.size());
    Engine::Base64::EncodeAppend(text, sealed);
    text.append(postfix);
    Engine::Prefs::Store().SetString(*storeKey, text);
}

// Returns the plain bytes, or none for a missing entry, another type's entry or damage; only
// damage is passed to KeepDamaged. A size of 0 accepts any length, as strings need.
std::optional<std::vector<uint8_t>> EncryptPrefs::ReadTagged(std::string_view key, std::string_view postfix, size_t size)
{
    auto storeKey = EncryptKey(key);
    if (!storeKey)
        return std::nullopt;
    const std::string* text = Engine::Prefs::Store().Find(*storeKey);
    if (!text)
        return std::nullopt;
    if (!text->ends_with(postfix))
    {
        // Another type's tag is a typed miss; no tag at all is damage.
        for (std::string_view known : kKnownPostfixes)
            if (text->ends_with(known))
                return std::nullopt;
        KeepDamaged(key, *text, "it has no type tag");
        return std::nullopt;
    }
    auto bytes = GetEncryptedData(*text, postfix);
    if (!bytes)
    {
        KeepDamaged(key, *text, "it is not Base64");
        return std::nullopt;
    }
    auto plain = AesEncryptor::Decrypt(std::span<const uint8_t>(*bytes));
    if (!plain)
    {
        KeepDamaged(key, *text, "it does not decrypt");
        return std::nullopt;
    }
    if (size != 0 && plain->size() != size)
    {
        KeepDamaged(key, *text, "its value has the wrong size");
        return std::nullopt;
    }
    return plain;
}

// True means that a file holds this content, so the entry may be overwritten.
bool EncryptPrefs::KeepDamaged(std::string_view key, std::string_view content, std::string_view reason)
{
    auto storeKey = EncryptKey(key);
    if (!storeKey)
        return false;
    PrefsState& s = State();
    // Reading the same damaged entry again must not write another file or repeat the warning.
    // Different content under the same key gets its own copy.
    if (auto it = s.kept.find(*storeKey); it != s.kept.end() && it->second == content)
        return true;
    std::string error;
    std::filesystem::path path = DamagedEntries::KeepAside(key, content, &error);
    if (path.empty())
    {
        // Must be read before the next line inserts the key. It limits the error to the first
        // failure, although each read and write tries the copy again.
        bool first = !s.guarded.contains(*storeKey);
        s.guarded[*storeKey] = { std::string(key), std::string(content), std::string(reason) };
        if (first)
            Engine::Log::Report(Engine::LogLevel::Error,
                                Engine::Format("The stored value of '{0}' cannot be read ({1}) and cannot be kept aside: {2}. "
                                               "'{0}' is not saved over until it can be.",
                                               key, reason, error));
        return false;
    }
    s.guarded.erase(*storeKey);
    s.kept[*storeKey] = std::string(content);
    Engine::Log::Report(Engine::LogLevel::Warning,
                        Engine::Format("The stored value of '{0}' cannot be read ({1}); it is kept in '{2}' and reads as the default.",
                                       key, reason, path.string()));
    return true;
}

// Only looks and does not retry the copy; a key that cannot be encrypted counts as not guarded.
bool EncryptPrefs::IsGuarded(std::string_view key)
{
    auto storeKey = EncryptKey(key);
    return storeKey && State().guarded.contains(*storeKey);
}

bool EncryptPrefs::MayOverwrite(const char* call, std::string_view key, const std::string& storeKey)
{
    PrefsState& s = State();
    auto it = s.guarded.find(storeKey);
    if (it == s.guarded.end())
        return true;
    // Try the copy again: a full disk may have room now.
    PrefsState::Guard guard = it->second;
    // The guard was copied because success erases the map entry while KeepDamaged still needs the
    // key and reason for its warning.
    if (KeepDamaged(guard.key, guard.content, guard.reason))
        return true;
    DebugEmpty::LogErrorFormat("EncryptPrefs.{0}() is refused. The damaged value of '{1}' is not kept aside yet.", call, key);
    return false;
}

void EncryptPrefs::SetInt(std::string_view key, int32_t value) { SetTagged("SetInt", key, LittleEndianBytes(value), INT_POSTFIX); }
void EncryptPrefs::SetShort(std::string_view key, int16_t value) { SetTagged("SetShort", key, LittleEndianBytes(value), SHORT_POSTFIX); }
void EncryptPrefs::SetLong(std::string_view key, int64_t value) { SetTagged("SetLong", key, LittleEndianBytes(value), LONG_POSTFIX); }
void EncryptPrefs::SetFloat(std::string_view key, float value) { SetTagged("SetFloat", key, LittleEndianBytes(value), FLOAT_POSTFIX); }
void EncryptPrefs::SetDouble(std::string_view key, double value) { SetTagged("SetDouble", key, LittleEndianBytes(value), DOUBLE_POSTFIX); }
void EncryptPrefs::SetBool(std::string_view key, bool value)
{
    // Stored as one byte, 0 or 1, so the format does not depend on the compiler's size of bool.
    SetTagged("SetBool", key, LittleEndianBytes(uint8_t(value ? 1 : 0)), BOOL_POSTFIX);
}
void EncryptPrefs::SetString(std::string_view key, std::string_view value)
{
    SetTagged("SetString", key, { reinterpret_cast<const uint8_t*>(value.data()), value.size() }, STRING_POSTFIX);
}

int32_t EncryptPrefs::GetInt(std::string_view key, int32_t defaultValue)
{
    return FromLittleEndian<int32_t>(ReadTagged(key, INT_POSTFIX, sizeof(int32_t))).value_or(defaultValue);
}
int16_t EncryptPrefs::GetShort(std::string_view key, int16_t defaultValue)
{
    return FromLittleEndian<int16_t>(ReadTagged(key, SHORT_POSTFIX, sizeof(int16_t))).value_or(defaultValue);
}
int64_t EncryptPrefs::GetLong(std::string_view key, int64_t defaultValue)
{
    return FromLittleEndian<int64_t>(ReadTagged(key, LONG_POSTFIX, sizeof(int64_t))).value_or(defaultValue);
}
float EncryptPrefs::GetFloat(std::string_view key, float defaultValue)
{
    return FromLittleEndian<float>(ReadTagged(key, FLOAT_POSTFIX, sizeof(float))).value_or(defaultValue);
}
double EncryptPrefs::GetDouble(std::string_view key, double defaultValue)
{
    return FromLittleEndian<double>(ReadTagged(key, DOUBLE_POSTFIX, sizeof(double))).value_or(defaultValue);
}
bool EncryptPrefs::GetBool(std::string_view key, bool defaultValue)
{
    auto byte = FromLittleEndian<uint8_t>(ReadTagged(key, BOOL_POSTFIX, 1));
    // Any non-zero byte reads as true.
    return byte ? *byte != 0 : defaultValue;
}
std::string EncryptPrefs::GetString(std::string_view key, std::string_view defaultValue)
{
    // A saved empty string comes back empty; the default stands in only when ReadTagged gives
    // none.
    auto plain = ReadTagged(key, STRING_POSTFIX, 0);
    if (!plain)
        return std::string(defaultValue);
    return std::string(plain->begin(), plain->end());
}

bool EncryptPrefs::HasKey(std::string_view key)
{
    auto storeKey = EncryptKey(key);
    // Checks only that an entry exists under the name. It can be true while a getter still returns
    // its default, because the entry has another type or is damaged.
    return storeKey && Engine::Prefs::Store().HasKey(*storeKey);
}

void EncryptPrefs::DeleteKey(std::string_view key)
{
    // Deleting a guarded entry would lose text that has no copy yet, so the same check applies as
    // for a write.
    if (auto storeKey = EncryptKey(key); storeKey && MayOverwrite("DeleteKey", key, *storeKey))
        Engine::Prefs::Store().DeleteKey(*storeKey);
}

void EncryptPrefs::DeleteAll() { Engine::Prefs::Store().DeleteAll(); }

// Returns an empty text when the store can be used with the current key, otherwise the reason it
// cannot. The key and the vector are checked first, since the scan below needs both.
std::string EncryptPrefs::StoreProblem(std::string_view markerKey)
{
    if (!AesEncryptor::HasKey())
        return AesEncryptor::KeyProblem();
    const auto& iv = vector();
    if (!iv)
        return Engine::Format("the built-in resource '{0}' cannot be loaded", ENCRYPTPREFS_SETTING_FILE);
    // A store this key has written its marker into is this key's, whatever else it holds.
    if (HasKey(markerKey))
        return {};
    // Entries this class wrote: a Base64 name of whole cipher blocks and a tagged Base64 value.
    // One whose name does not decrypt with the key in use was written with another key: the
    // first read would show a fresh player over the stored game.
    size_t foreign = 0;
    Engine::Prefs::Store().ForEach([&](const std::string& key, const std::string& value) {
        bool tagged = false;
        for (std::string_view postfix : kKnownPostfixes)
            tagged = tagged || value.ends_with(postfix);
        auto name = Engine::Base64::Decode(key);
        // Entries that do not have this form are ignored, not counted as foreign. Padding makes an
        // encrypted name a multiple of 16 bytes: 5 characters give 16, 20 give 32.
        if (!tagged || !name || name->empty() || name->size() % size_t(AesEncryptor::IvLength) != 0)
            return;
        auto plain = AesEncryptor::DecryptIV(AesEncryptor::ByteSpan(*name), AesEncryptor::ByteSpan(*iv));
        // A wrong key passes the padding check now and then: the name must encrypt back.
        auto again = plain ? EncryptKey(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size()))
                           : std::nullopt;
        // Counts both a name that fails to decrypt and one that decrypts but encrypts to something
        // else.
        if (!again || *again != key)
            ++foreign;
    });
    // An empty store also ends here, so a first start reports no problem.
    if (foreign == 0)
        return {};
    return Engine::Format("{0} of its encrypted entries were written with another key than the one in '{1}'", foreign,
                          AesEncryptor::KeySettingPath().string());
}

bool EncryptPrefs::Save() { return Engine::Prefs::Store().Save(); }

} // namespace Vireo
