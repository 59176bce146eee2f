/*
 * Encrypts bytes, texts and single values with AES under one key shared by the whole program. The
 * key is loaded on first use, from SetKeyString's text or else from the setting file, and
 * Started() is the gate through which the calls that need it pass. Encrypt puts a fresh random IV
 * in front of the ciphertext, and Decrypt takes it off again; the IV variants leave the IV to the
 * caller. Text results are Base64, numbers travel as little-endian bytes, and failures come back
 * as nullopt.
 */
#include "lib/storage/AesEncryptor.h"

#include "lib/core/DebugEmpty.h"
#include "lib/storage/LittleEndian.h"
#include "platform/system/AppFolders.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Base64.h"
#include "platform/file/FileIO.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>

namespace Vireo
{

namespace
{

// A default-constructed state means "not loaded yet". `hasKey` is true only when the text was long
// enough to fill `key`, so `key` must not be used without checking it.
struct CipherState
{
    bool started { false };
    bool hasKey { false };
    std::string keyText;
    // Why no key could be loaded (empty when one was).
    std::string problem;
    std::array<uint8_t, AesEncryptor::keySize> key {};
};

CipherState& Cipher()
{
    static CipherState s_state;
    return s_state;
}

// Returns nothing when the file cannot be read or lacks the field. A text that is too short is
// still returned, with `problem` set, so that Started() can report its length.
std::string ReadKeySetting(std::string& problem)
{
    auto path = AesEncryptor::KeySettingPath();
    std::string text, error;
    if (!Engine::FileIO::ReadText(path, text, &error, 64 * 1024))
    {
        problem = "the key setting '" + path.string() + "' cannot be read: " + error;
        DebugEmpty::LogErrorFormat("AesEncryptor: failed load setting file : {0}", path.string());
        return {};
    }
    // Parsing without exceptions: malformed JSON gives a discarded value and takes the same path
    // as a missing field.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains(AesEncryptor::KEY_SETTING_FIELD)
        || !json[AesEncryptor::KEY_SETTING_FIELD].is_string())
    {
        problem = "the key setting '" + path.string() + "' has no text field \"" + AesEncryptor::KEY_SETTING_FIELD + "\"";
        DebugEmpty::LogErrorFormat("AesEncryptor: setting file {0} has no text field \"{1}\"", path.string(),
                                   AesEncryptor::KEY_SETTING_FIELD);
        return {};
    }
    std::string key = json[AesEncryptor::KEY_SETTING_FIELD].get<std::string>();
    if (key.size() < size_t(AesEncryptor::keySize))
        problem = "the key text in '" + path.string() + "' has " + std::to_string(key.size()) + " bytes; " +
                  std::to_string(AesEncryptor::keySize) + " are needed";
    return key;
}

// Cipher start-up, once before the first use: the key is the first 16 UTF-8 bytes of the text.
CipherState& Started()
{
    CipherState& s = Cipher();
    if (s.started)
        return s;
    // Set before the load, so a failed one is not repeated on every call. The program then stays
    // without a key until SetKeyString resets the state.
    s.started = true;
    // A text given through SetKeyString wins over the setting file, which is then not read.
    if (s.keyText.empty())
        s.keyText = ReadKeySetting(s.problem);
    // Also guards the copy below, which reads exactly keySize bytes. Anything beyond them is
    // ignored: of a 20-byte text, the last 4 play no part.
    s.hasKey = s.keyText.size() >= size_t(AesEncryptor::keySize);
    if (s.hasKey)
        std::memcpy(s.key.data(), s.keyText.data(), s.key.size());
    else if (!s.keyText.empty())
        DebugEmpty::LogErrorFormat("AesEncryptor: the key text has {0} bytes; {1} are needed", s.keyText.size(),
                                   AesEncryptor::keySize);
    return s;
}

// The decrypting call must name the same type, because the result does not record which one went
// in.
template <typename T>
std::optional<std::string> EncryptValue(T value)
{
    auto bytes = LittleEndianBytes(value);
    auto encrypted = AesEncryptor::Encrypt(AesEncryptor::ByteSpan(bytes));
    if (!encrypted)
        return std::nullopt;
    return Engine::Base64::Encode(*encrypted);
}

// Text that is not Base64 and bytes that do not decrypt both end as nullopt; callers cannot tell
// them apart.
std::optional<AesEncryptor::Bytes> DecodeAndDecrypt(std::string_view encrypted)
{
    auto bytes = Engine::Base64::Decode(encrypted);
    if (!bytes)
        return std::nullopt;
    return AesEncryptor::Decrypt(AesEncryptor::ByteSpan(*bytes));
}

// Keeps failure and emptiness apart: nullopt stays nullopt, while zero bytes become an empty
// string.
std::optional<std::string> AsText(const std::optional<AesEncryptor::Bytes>& bytes)
{
    if (!bytes)
        return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// A view, not a copy: the text must stay alive for as long as the span is used.
AesEncryptor::ByteSpan TextBytes(std::string_view text)
{
    return { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
}

} // namespace

const std::string& AesEncryptor::keyString() { return Started().keyText; }

std::filesystem::path AesEncryptor::KeySettingPath() { return Engine::AppFolders::SettingsPath() / KEY_SETTING_FILE; }

std::string AesEncryptor::KeyProblem()
{
    const CipherState& s = Started();
    if (s.hasKey)
        return {};
    // `problem` is filled only while reading the setting file. A short text from SetKeyString
    // therefore gets the message below; "abc" would be reported as having 3 bytes.
    if (!s.problem.empty())
        return s.problem;
    return "the key text has " + std::to_string(s.keyText.size()) + " bytes; " + std::to_string(keySize) + " are needed";
}

void AesEncryptor::SetKeyString(std::string_view text)
{
    CipherState& s = Cipher();
    // Replaces the whole state, so the old key, its problem text and the started flag all go. The
    // new text is checked on the next use, not here, and an empty one sends that use to the
    // setting file.
    s = CipherState {};
    s.keyText = std::string(text);
}

bool AesEncryptor::HasKey() { return Started().hasKey; }

AesEncryptor::Bytes AesEncryptor::GenerateIV()
{
    Bytes iv(IvLength);
    // An empty result signals that no random bytes were available, so callers must check the size
    // before using it.
    if (!Engine::SecureRandom::Fill(iv))
        iv.clear();
    return iv;
}

// Adds the IV and then the ciphertext behind whatever `out` already holds. On failure `out`
// returns to its former length, so a caller can build a larger record in one buffer.
bool AesEncryptor::EncryptAppend(ByteSpan plain, Bytes& out)
{
    CipherState& s = Started();
    if (!s.hasKey)
    {
        DebugEmpty::LogError("AesEncryptor.Encrypt() is failed. No key is loaded.");
        return false;
    }
    size_t start = out.size();
    out.resize(start + IvLength);
    // A new IV for each call makes equal plaintexts encrypt differently, so encrypted results
    // cannot be compared to find equal values.
    if (!Engine::SecureRandom::Fill(std::span(out).subspan(start, IvLength)))
    {
        out.resize(start);
        return false;
    }
    // Copy the IV out: EncryptAppend may grow `out` and move it.
    std::array<uint8_t, IvLength> iv;
    std::copy_n(out.begin() + std::ptrdiff_t(start), IvLength, iv.begin());
    if (!Engine::Aes::EncryptAppend(s.key, iv, plain, out))
    {
        // Removes the IV as well as anything the cipher may have appended before it failed.
        out.resize(start);
        return false;
    }
    return true;
}

std::optional<AesEncryptor::Bytes> AesEncryptor::Encrypt(ByteSpan buffer)
{
    Bytes out;
    // Room for the IV, the text and up to one further block, so that appending need not
    // reallocate.
    out.reserve(IvLength + buffer.size() + Engine::Aes::kBlockSize);
    if (!EncryptAppend(buffer, out))
        return std::nullopt;
    return out;
}

std::optional<AesEncryptor::Bytes> AesEncryptor::Decrypt(ByteSpan buffer)
{
    CipherState& s = Started();
    // The length check must come before first() and subspan(), whose behaviour is undefined when
    // the buffer is shorter than the IV.
    if (!s.hasKey || buffer.size() < size_t(IvLength))
        return std::nullopt;
    return Engine::Aes::Decrypt(s.key, buffer.first(IvLength), buffer.subspan(IvLength));
}

// Unlike Encrypt, the result holds the ciphertext alone. The caller has to keep the IV, and
// Decrypt cannot read this form because it would take the first bytes for an IV.
std::optional<AesEncryptor::Bytes> AesEncryptor::EncryptIV(ByteSpan buffer, ByteSpan IV)
{
    CipherState& s = Started();
    if (!s.hasKey)
        return std::nullopt;
    return Engine::Aes::Encrypt(s.key, IV, buffer);
}

std::optional<AesEncryptor::Bytes> AesEncryptor::DecryptIV(ByteSpan buffer, ByteSpan IV)
{
    CipherState& s = Started();
    if (!s.hasKey)
        return std::nullopt;
    return Engine::Aes::Decrypt(s.key, IV, buffer);
}

// Uses only the key passed in and never calls Started(), so this pair works without a key setting
// and does not trigger loading it.
std::optional<AesEncryptor::Bytes> AesEncryptor::EncryptKeyIV(ByteSpan buffer, ByteSpan key, ByteSpan IV)
{
    return Engine::Aes::Encrypt(key, IV, buffer);
}

std::optional<AesEncryptor::Bytes> AesEncryptor::DecryptKeyIV(ByteSpan buffer, ByteSpan key, ByteSpan IV)
{
    return Engine::Aes::Decrypt(key, IV, buffer);
}

std::optional<std::string> AesEncryptor::Encrypt(std::string_view unencrypted)
{
    auto encrypted = Encrypt(TextBytes(unencrypted));
    if (!encrypted)
        return std::nullopt;
    return Engine::Base64::Encode(*encrypted);
}

std::optional<std::string> AesEncryptor::Decrypt(std::string_view encrypted) { return AsText(DecodeAndDecrypt(encrypted)); }
std::optional<std::string> AesEncryptor::DecryptString(std::string_view encrypted) { return AsText(DecodeAndDecrypt(encrypted)); }
// A name of its own is needed because Decrypt(ByteSpan) already returns bytes, and C++ cannot
// overload on the return type alone.
std::optional<std::string> AesEncryptor::DecryptString(ByteSpan encrypted) { return AsText(Decrypt(encrypted)); }

std::optional<std::string> AesEncryptor::EncryptIV(std::string_view unencrypted, ByteSpan vector)
{
    auto encrypted = EncryptIV(TextBytes(unencrypted), vector);
    if (!encrypted)
        return std::nullopt;
    return Engine::Base64::Encode(*encrypted);
}

std::optional<std::string> AesEncryptor::DecryptIV(std::string_view encrypted, ByteSpan vector)
{
    auto bytes = Engine::Base64::Decode(encrypted);
    if (!bytes)
        return std::nullopt;
    return AsText(DecryptIV(ByteSpan(*bytes), vector));
}

// Stored as one byte, 1 or 0, so the format does not depend on how the compiler represents bool.
std::optional<std::string> AesEncryptor::Encrypt(bool value) { return EncryptValue(uint8_t(value ? 1 : 0)); }
std::optional<std::string> AesEncryptor::Encrypt(char16_t value) { return EncryptValue(value); }
std::optional<std::string> AesEncryptor::Encrypt(double value) { return EncryptValue(value); }
std::optional<std::string> AesEncryptor::Encrypt(float value) { return EncryptValue(value); }
std::optional<std::string> AesEncryptor::Encrypt(int32_t value) { return EncryptValue(value); }
std::optional<std::string> AesEncryptor::Encrypt(int64_t value) { return EncryptValue(value); }
std::optional<std::string> AesEncryptor::Encrypt(int16_t value) { return EncryptValue(value); }
std::optional<std::string> AesEncryptor::Encrypt(uint32_t value) { return EncryptValue(value); }
std::optional<std::string> AesEncryptor::Encrypt(uint64_t value) { return EncryptValue(value); }
std::optional<std::string> AesEncryptor::Encrypt(uint16_t value) { return EncryptValue(value); }

std::optional<bool> AesEncryptor::DecryptBool(ByteSpan encrypted)
{
    auto byte = FromLittleEndian<uint8_t>(Decrypt(encrypted));
    if (!byte)
        return std::nullopt;
    // Any non-zero byte reads as true, not just the 1 that Encrypt(bool) writes.
    return *byte != 0;
}
std::optional<bool> AesEncryptor::DecryptBool(std::string_view encrypted)
{
    auto byte = FromLittleEndian<uint8_t>(DecodeAndDecrypt(encrypted));
    if (!byte)
        return std::nullopt;
    return *byte != 0;
}

// Defines two overloads per type: one for raw bytes with the IV in front, one for the Base64 text
// that the Encrypt overloads for values return.
#define PLUME_DECRYPT_VALUE(NAME, TYPE)                                                                               \
    std::optional<TYPE> AesEncryptor::NAME(ByteSpan encrypted) { return FromLittleEndian<TYPE>(Decrypt(encrypted)); } \
    std::optional<TYPE> AesEncryptor::NAME(std::string_view encrypted)                                                \
    {                                                                                                                 \
        return FromLittleEndian<TYPE>(DecodeAndDecrypt(encrypted));                                                   \
    }

// The widths are fixed whatever the platform's own types are: DecryptLong reads 64 bits even where
// long has 32, and DecryptChar reads a UTF-16 unit.
PLUME_DECRYPT_VALUE(DecryptChar, char16_t)
PLUME_DECRYPT_VALUE(DecryptDouble, double)
PLUME_DECRYPT_VALUE(DecryptFloat, float)
PLUME_DECRYPT_VALUE(DecryptInt, int32_t)
PLUME_DECRYPT_VALUE(DecryptLong, int64_t)
PLUME_DECRYPT_VALUE(DecryptShort, int16_t)
PLUME_DECRYPT_VALUE(DecryptUInt, uint32_t)
PLUME_DECRYPT_VALUE(DecryptULong, uint64_t)
PLUME_DECRYPT_VALUE(DecryptUShort, uint16_t)

#undef PLUME_DECRYPT_VALUE

} // namespace Vireo
