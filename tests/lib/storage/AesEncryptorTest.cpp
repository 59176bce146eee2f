/*
 * Checks the encryption of stored values against reference vectors, by round trips and with bad
 * input. A typed value becomes Base64 text holding a 16-byte IV followed by the ciphertext, and
 * the Decrypt calls reverse this, giving an empty optional when a step fails. Key names are
 * encrypted with one given IV instead, so their result can be compared as text. The key text is
 * static state: SetKeyString changes it for the calls that follow.
 */
#include "lib/storage/AesEncryptor.h"

#include "platform/crypto/Base64.h"
#include "platform/engine/Log.h"
#include "tests/lib/storage/StorageTestSupport.h"

#include <cmath>
#include <limits>

namespace
{

using PlumeTest::FromHex;
using PlumeTest::PrefsVectors;
using Vireo::AesEncryptor;

class AesEncryptorTest : public PlumeTest::EncryptedPrefsTest
{
};

// Cuts off the two-character type tag, so "abcd!I" becomes "abcd". The view points into value, so
// the string has to outlive it; a temporary lasts only until the end of the full expression.
std::string_view WithoutTag(const std::string& value) { return std::string_view(value).substr(0, value.size() - 2); }

TEST_F(AesEncryptorTest, ReproducesTheReferenceCiphertexts)
{
    auto key = FromHex(PrefsVectors()["keyHex"].get<std::string>());
    auto keyNameIv = FromHex(PrefsVectors()["keyNameIvHex"].get<std::string>());
    // The characters of the key text are themselves the key bytes; no hash or derivation lies
    // between them.
    EXPECT_EQ(std::vector<uint8_t>(AesEncryptor::keyString().begin(), AesEncryptor::keyString().end()), key);
    for (const auto& entry : PrefsVectors()["entries"])
    {
        SCOPED_TRACE(entry["key"].get<std::string>());
        auto plain = FromHex(entry["plainHex"].get<std::string>());
        auto iv = FromHex(entry["ivHex"].get<std::string>());
        // EncryptIV uses the loaded key and EncryptKeyIV the one passed in. As both keys are equal
        // here, both calls must give the same ciphertext.
        EXPECT_EQ(AesEncryptor::EncryptIV(plain, iv), FromHex(entry["cipherHex"].get<std::string>()));
        EXPECT_EQ(AesEncryptor::EncryptKeyIV(plain, key, iv), FromHex(entry["cipherHex"].get<std::string>()));
        // The same name, key and IV always give the same ciphertext, which is what makes an
        // encrypted name usable for lookup. The byte overload is checked against raw ciphertext
        // and the string overload against the stored text.
        EXPECT_EQ(AesEncryptor::EncryptIV(FromHex(entry["keyUtf8Hex"].get<std::string>()), keyNameIv),
                  FromHex(entry["storeKeyCipherHex"].get<std::string>()));
        EXPECT_EQ(AesEncryptor::EncryptIV(entry["key"].get<std::string>(), keyNameIv), entry["storeKey"].get<std::string>());
        EXPECT_EQ(AesEncryptor::DecryptIV(entry["storeKey"].get<std::string>(), keyNameIv), entry["key"].get<std::string>());
        // The stored value without its tag is what Encrypt(value) gives: R then the ciphertext.
        auto stored = Engine::Base64::Decode(WithoutTag(entry["storeValue"].get<std::string>()));
        ASSERT_TRUE(stored);
        EXPECT_EQ(AesEncryptor::Decrypt(*stored), plain);
    }
}

TEST_F(AesEncryptorTest, TypedValuesReadBackFromTheReferenceEntries)
{
    for (const auto& entry : PrefsVectors()["entries"])
    {
        std::string type = entry["type"];
        // Copies the view into a string, because the temporary it points into is gone after this
        // statement.
        std::string text(WithoutTag(entry["storeValue"].get<std::string>()));
        SCOPED_TRACE(entry["key"].get<std::string>());
        // Float and double results are compared by their bits, so that a NaN or the sign of a zero
        // also has to match; plain equality would miss both.
        if (type == "int")
            EXPECT_EQ(AesEncryptor::DecryptInt(text), entry["value"].get<int32_t>());
        else if (type == "long")
            EXPECT_EQ(AesEncryptor::DecryptLong(text), entry["value"].get<int64_t>());
        else if (type == "short")
            EXPECT_EQ(AesEncryptor::DecryptShort(text), entry["value"].get<int16_t>());
        else if (type == "bool")
            EXPECT_EQ(AesEncryptor::DecryptBool(text), entry["value"].get<bool>());
        else if (type == "string")
            EXPECT_EQ(AesEncryptor::DecryptString(text), entry["value"].get<std::string>());
        else if (type == "float")
            EXPECT_EQ(std::bit_cast<uint32_t>(*AesEncryptor::DecryptFloat(text)), uint32_t(PlumeTest::ValueBits(entry)));
        else if (type == "double")
            EXPECT_EQ(std::bit_cast<uint64_t>(*AesEncryptor::DecryptDouble(text)), PlumeTest::ValueBits(entry));
        else
            ADD_FAILURE() << "unknown type " << type;
    }
}

TEST_F(AesEncryptorTest, EveryValueTypeRoundTripsWithAFreshIv)
{
    // The argument type selects the Encrypt overload, so the casts below fix how many bytes are
    // written. The matching Decrypt call needs exactly that size.
    EXPECT_EQ(AesEncryptor::DecryptBool(*AesEncryptor::Encrypt(true)), true);
    EXPECT_EQ(AesEncryptor::DecryptBool(*AesEncryptor::Encrypt(false)), false);
    EXPECT_EQ(AesEncryptor::DecryptChar(*AesEncryptor::Encrypt(u'\uAC00')), u'\uAC00');
    EXPECT_EQ(AesEncryptor::DecryptDouble(*AesEncryptor::Encrypt(-1.5e300)), -1.5e300);
    // NaN is not equal to itself, so the result is tested with isnan instead of a comparison.
    EXPECT_TRUE(std::isnan(*AesEncryptor::DecryptFloat(*AesEncryptor::Encrypt(std::numeric_limits<float>::quiet_NaN()))));
    EXPECT_EQ(AesEncryptor::DecryptInt(*AesEncryptor::Encrypt(int32_t(-7))), -7);
    EXPECT_EQ(AesEncryptor::DecryptLong(*AesEncryptor::Encrypt(std::numeric_limits<int64_t>::min())),
              std::numeric_limits<int64_t>::min());
    EXPECT_EQ(AesEncryptor::DecryptShort(*AesEncryptor::Encrypt(int16_t(-300))), -300);
    // 4000000000 lies above the int32_t maximum of 2147483647, so a detour through a signed value
    // would show here.
    EXPECT_EQ(AesEncryptor::DecryptUInt(*AesEncryptor::Encrypt(uint32_t(4000000000u))), 4000000000u);
    EXPECT_EQ(AesEncryptor::DecryptULong(*AesEncryptor::Encrypt(std::numeric_limits<uint64_t>::max())),
              std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(AesEncryptor::DecryptUShort(*AesEncryptor::Encrypt(uint16_t(65535))), 65535);
    EXPECT_EQ(AesEncryptor::Decrypt(*AesEncryptor::Encrypt("text")), "text");
    EXPECT_EQ(AesEncryptor::Decrypt(*AesEncryptor::Encrypt(std::string())), "");

    auto once = AesEncryptor::Encrypt(int32_t(5));
    auto twice = AesEncryptor::Encrypt(int32_t(5));
    EXPECT_NE(once, twice);
    // The first 16 bytes are the IV, and they differ between writes.
    auto a = Engine::Base64::Decode(*once);
    auto b = Engine::Base64::Decode(*twice);
    EXPECT_NE(std::vector<uint8_t>(a->begin(), a->begin() + 16), std::vector<uint8_t>(b->begin(), b->begin() + 16));
    // The four bytes of the int are padded to one 16-byte block, and the IV adds 16 more: 32 in
    // all.
    EXPECT_EQ(a->size(), 32u);

    auto iv = AesEncryptor::GenerateIV();
    EXPECT_EQ(iv.size(), 16u);
    EXPECT_NE(iv, AesEncryptor::GenerateIV());
}

TEST_F(AesEncryptorTest, WhatDoesNotDecryptIsNone)
{
    auto longValue = *AesEncryptor::Encrypt(int64_t(1));
    auto bytes = *Engine::Base64::Decode(*AesEncryptor::Encrypt("some longer text here"));
    auto damaged = bytes;
    damaged.back() ^= 0x40;

    // An int64_t decrypts well but yields 8 bytes where an int needs 4; it is refused rather than
    // cut short.
    EXPECT_FALSE(AesEncryptor::DecryptInt(longValue)) << "a value of another size";
    EXPECT_FALSE(AesEncryptor::DecryptInt("not base64!"));
    EXPECT_FALSE(AesEncryptor::DecryptString(damaged));
    // 15 bytes cannot even hold the IV, so there is nothing to start decrypting with.
    EXPECT_FALSE(AesEncryptor::Decrypt(std::span(bytes).first(15)));
    EXPECT_FALSE(AesEncryptor::Decrypt(std::span(bytes).first(16))) << "an IV and no ciphertext";

    AesEncryptor::SetKeyString("AnotherKey-16chr");
    // A wrong key can still leave valid padding by chance. The test therefore asks only that the
    // old text does not come back, not that the result is empty.
    EXPECT_NE(AesEncryptor::DecryptString(bytes), std::optional<std::string>("some longer text here"));
}

TEST_F(AesEncryptorTest, WithoutAUsableKeyNothingIsEncrypted)
{
    Engine::LogCapture capture;
    AesEncryptor::SetKeyString("short");
    // A text of the wrong length does not leave the earlier key in use: after the call no key is
    // loaded, and each encryption below is refused.
    EXPECT_FALSE(AesEncryptor::HasKey());
    EXPECT_TRUE(capture.Contains("the key text has 5 bytes; 16 are needed", Engine::LogLevel::Error));
    EXPECT_FALSE(AesEncryptor::Encrypt(int32_t(1)));
    // The IV has the right 16 bytes, so the missing key is the only reason for this failure.
    EXPECT_FALSE(AesEncryptor::EncryptIV(std::string_view("k"), std::vector<uint8_t>(16)));
    EXPECT_TRUE(capture.Contains("AesEncryptor.Encrypt() is failed. No key is loaded.", Engine::LogLevel::Error));

    // A longer text uses its first 16 bytes.
    AesEncryptor::SetKeyString(PrefsVectors()["keyText"].get<std::string>() + "tail");
    auto entry = PrefsVectors()["entries"][0];
    // Reading 1500 from the first reference entry shows that the extra "tail" had no effect on the
    // key.
    EXPECT_EQ(AesEncryptor::DecryptInt(std::string(WithoutTag(entry["storeValue"].get<std::string>()))), 1500);
}

TEST(AesEncryptorSetting, TheShippedKeyTextIsSixteenAsciiCharacters)
{
    Vireo::AesEncryptor::SetKeyString("");
    const std::string& key = AesEncryptor::keyString();
    EXPECT_EQ(key.size(), 16u);
    // The accepted range is 0x21 to 0x7E, printable ASCII without the space. Such characters take
    // one byte each, so 16 characters are also 16 key bytes.
    for (char c : key)
        EXPECT_TRUE(c > 0x20 && c < 0x7F) << int(c);
    EXPECT_TRUE(AesEncryptor::HasKey());
}

} // namespace
