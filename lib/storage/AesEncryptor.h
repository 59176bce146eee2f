#pragma once
// Static AES-128-CBC helper (PKCS#7 padding) over the platform cipher. The class key is
// the first 16 UTF-8 bytes of the application's key text (setting "keyString" in
// settings/encryption.json under the content folder). Every decryption reports failure
// (wrong key, damaged data, wrong length) as none, never as a partial value; so does every
// encryption without a usable key (KeyProblem says why).
// Owns nothing but the class key, loaded on first use and unguarded: main thread only (the
// preference store encrypts there before it hands bytes to its writer).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vireo
{

class AesEncryptor
{
public:
    using Bytes = std::vector<uint8_t>;
    using ByteSpan = std::span<const uint8_t>;

    static constexpr int keySize = 16;
    static constexpr int IvLength = 16;
    /// The content setting file and field that hold the key text.
    static constexpr const char* KEY_SETTING_FILE = "encryption.json";
    static constexpr const char* KEY_SETTING_FIELD = "keyString";

    /// The key text in use (loaded from the setting on first use; empty when it failed).
    static const std::string& keyString();
    /// Replaces the key text (tools and tests); an empty text reloads the setting on next use.
    static void SetKeyString(std::string_view text);
    /// Whether a usable class key is loaded.
    static bool HasKey();
    /// The content setting file the key text is read from.
    static std::filesystem::path KeySettingPath();
    /// Why no usable key is loaded, naming the setting file ("... cannot be read: ...", "... has
    /// no text field ..."); empty when one is.
    static std::string KeyProblem();

    /// 16 new bytes from the OS random source; empty if the source failed.
    static Bytes GenerateIV();

    /// R ‖ AES(buffer, IV = R) with a fresh random R.
    static std::optional<Bytes> Encrypt(ByteSpan buffer);
    /// Takes the IV from the first 16 bytes and decrypts the rest.
    static std::optional<Bytes> Decrypt(ByteSpan buffer);
    /// With the class key and the given IV; no IV in the output.
    static std::optional<Bytes> EncryptIV(ByteSpan buffer, ByteSpan IV);
    static std::optional<Bytes> DecryptIV(ByteSpan buffer, ByteSpan IV);
    /// With the given key and IV.
    static std::optional<Bytes> EncryptKeyIV(ByteSpan buffer, ByteSpan key, ByteSpan IV);
    static std::optional<Bytes> DecryptKeyIV(ByteSpan buffer, ByteSpan key, ByteSpan IV);

    /// Base64 of Encrypt(UTF-8 bytes of the text).
    static std::optional<std::string> Encrypt(std::string_view unencrypted);
    static std::optional<std::string> Encrypt(const char* unencrypted) { return Encrypt(std::string_view(unencrypted)); }
    static std::optional<std::string> Encrypt(const std::string& unencrypted) { return Encrypt(std::string_view(unencrypted)); }
    /// The text of Decrypt applied to the Base64-decoded bytes.
    static std::optional<std::string> Decrypt(std::string_view encrypted);
    static std::optional<std::string> DecryptString(std::string_view encrypted);
    static std::optional<std::string> DecryptString(ByteSpan encrypted);
    /// Base64 of EncryptIV(UTF-8 bytes, vector), and the reverse.
    static std::optional<std::string> EncryptIV(std::string_view unencrypted, ByteSpan vector);
    static std::optional<std::string> DecryptIV(std::string_view encrypted, ByteSpan vector);

    /// Base64 of Encrypt applied to the little-endian bytes of the value (char is UTF-16).
    static std::optional<std::string> Encrypt(bool value);
    static std::optional<std::string> Encrypt(char16_t value);
    static std::optional<std::string> Encrypt(double value);
    static std::optional<std::string> Encrypt(float value);
    static std::optional<std::string> Encrypt(int32_t value);
    static std::optional<std::string> Encrypt(int64_t value);
    static std::optional<std::string> Encrypt(int16_t value);
    static std::optional<std::string> Encrypt(uint32_t value);
    static std::optional<std::string> Encrypt(uint64_t value);
    static std::optional<std::string> Encrypt(uint16_t value);

    /// The value read from the decrypted bytes, which must be exactly the value's size.
    static std::optional<bool> DecryptBool(std::string_view encrypted);
    static std::optional<bool> DecryptBool(ByteSpan encrypted);
    static std::optional<char16_t> DecryptChar(std::string_view encrypted);
    static std::optional<char16_t> DecryptChar(ByteSpan encrypted);
    static std::optional<double> DecryptDouble(std::string_view encrypted);
    static std::optional<double> DecryptDouble(ByteSpan encrypted);
    static std::optional<float> DecryptFloat(std::string_view encrypted);
    static std::optional<float> DecryptFloat(ByteSpan encrypted);
    static std::optional<int32_t> DecryptInt(std::string_view encrypted);
    static std::optional<int32_t> DecryptInt(ByteSpan encrypted);
    static std::optional<int64_t> DecryptLong(std::string_view encrypted);
    static std::optional<int64_t> DecryptLong(ByteSpan encrypted);
    static std::optional<int16_t> DecryptShort(std::string_view encrypted);
    static std::optional<int16_t> DecryptShort(ByteSpan encrypted);
    static std::optional<uint32_t> DecryptUInt(std::string_view encrypted);
    static std::optional<uint32_t> DecryptUInt(ByteSpan encrypted);
    static std::optional<uint64_t> DecryptULong(std::string_view encrypted);
    static std::optional<uint64_t> DecryptULong(ByteSpan encrypted);
    static std::optional<uint16_t> DecryptUShort(std::string_view encrypted);
    static std::optional<uint16_t> DecryptUShort(ByteSpan encrypted);

    /// Appends R ‖ AES(plain, IV = R) to `out` with a fresh R (the allocation-free path
    /// EncryptPrefs writes through).
    static bool EncryptAppend(ByteSpan plain, Bytes& out);
};

} // namespace Vireo
