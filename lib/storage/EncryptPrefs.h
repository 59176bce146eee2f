#pragma once
// Typed front end to the preference store with encrypted keys and values. A key is stored
// as Base64(AES(UTF-8 key, IV = the "encryptprefs" resource)), so the same key always
// maps to the same store key; a value as Base64(R ‖ AES(bytes, IV = R)) followed by its
// type tag, with a fresh R per write. A value that is missing, carries another type's
// tag, or does not decode or decrypt reads as the default.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo
{

class EncryptPrefs
{
public:
    static constexpr const char* ENCRYPTPREFS_SETTING_FILE = "encryptprefs";
    static constexpr std::string_view FLOAT_POSTFIX = "!F";
    static constexpr std::string_view INT_POSTFIX = "!I";
    static constexpr std::string_view STRING_POSTFIX = "!S";
    static constexpr std::string_view DOUBLE_POSTFIX = "!D";
    static constexpr std::string_view LONG_POSTFIX = "!L";
    static constexpr std::string_view BOOL_POSTFIX = "!B";
    static constexpr std::string_view SHORT_POSTFIX = "!s";

    /// Each setter replaces any earlier value of the key. Nothing is written (and an error
    /// is logged) when the key cannot be encrypted (no key-name IV, no class key).
    static void SetInt(std::string_view key, int32_t value);
    static void SetShort(std::string_view key, int16_t value);
    static void SetLong(std::string_view key, int64_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetDouble(std::string_view key, double value);
    static void SetBool(std::string_view key, bool value);
    static void SetString(std::string_view key, std::string_view value);

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static int16_t GetShort(std::string_view key, int16_t defaultValue = 0);
    static int64_t GetLong(std::string_view key, int64_t defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    /// Deletes every entry of the store, plain ones included.
    static void DeleteAll();
    /// Asks the store to write its contents to disk now.
    static bool Save();
    /// Why the current store's encrypted entries cannot be read: no usable key or key-name IV, or
    /// entries written with another key (their names do not decrypt) while `markerKey`, which
    /// every completed load writes, is not stored under this one. Empty when they can be read.
    static std::string StoreProblem(std::string_view markerKey);

    /// Keeps the unreadable stored form of `key` (`content`: the raw store value, or a decrypted
    /// text that does not decode) in the damaged-entries folder, once per content, and says so
    /// in the log. When the copy cannot be made, the key is guarded: setters and DeleteKey
    /// refuse it (trying the copy again each time) until the copy exists. False when guarded.
    static bool KeepDamaged(std::string_view key, std::string_view content, std::string_view reason);
    /// Whether `key` is guarded by a copy that could not be made yet.
    static bool IsGuarded(std::string_view key);

    /// The store key of `key`; none without a key-name IV or class key. Public for tools
    /// that read a store by name.
    static std::optional<std::string> EncryptKey(std::string_view key);
    /// The tagged value text as a getter would read it: none unless it ends with `postfix`
    /// and the rest is Base64.
    static std::optional<std::vector<uint8_t>> GetEncryptedData(std::string_view encrypted, std::string_view postfix);

    /// Replaces the key-name IV (tools and tests); none makes the next use load the resource again.
    static void SetVector(std::optional<std::vector<uint8_t>> vector);
    /// The key-name IV in use, loading it on first use; none when it could not be loaded.
    static const std::optional<std::vector<uint8_t>>& vector();

private:
    static void LoadVector();
    static void SetTagged(const char* call, std::string_view key, std::span<const uint8_t> plain,
                          std::string_view postfix);
    static std::optional<std::vector<uint8_t>> ReadTagged(std::string_view key, std::string_view postfix, size_t size);
    /// False (the change is refused) while the key's damaged copy cannot be made.
    static bool MayOverwrite(const char* call, std::string_view key, const std::string& storeKey);
};

} // namespace Vireo
