/*
 * Checks typed, encrypted preference entries from both sides: stored texts from a set of reference
 * vectors must read back, and freshly written ones must have the same form. The inherited fixture
 * puts a memory store, a fixed key and a fixed key-name IV in place before each of its tests, so a
 * test can reach under the typed calls and read, swap or damage the raw stored text. The rest
 * covers what a reader gets when an entry is absent, carries another type's tag, is damaged or
 * cannot be encrypted at all: the caller's default. The last test leaves the fixture out, because
 * it needs the key-name IV from the resource and not the one from the vectors.
 */
#include "lib/storage/EncryptPrefs.h"

#include "platform/system/AppFolders.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/Log.h"
#include "tests/lib/storage/StorageTestSupport.h"
#include "tests/support/TempFolder.h"

#include <bit>
#include <fstream>

namespace
{

using PlumeTest::PrefsVectors;
using Vireo::EncryptPrefs;

class EncryptPrefsTest : public PlumeTest::EncryptedPrefsTest
{
};

// Puts each reference text into the store directly, so only the reading side is under test. The
// defaults differ from the expected values, which makes a silent fall back to the default show up
// as a failure; for a bool that takes the opposite of the expected value. Floats and doubles are
// compared as bits, since == would treat 0.0 and -0.0 as equal and a NaN as unequal to itself.
TEST_F(EncryptPrefsTest, EveryReferenceEntryReadsBackAndStoreKeysMatch)
{
    for (const auto& entry : PrefsVectors()["entries"])
    {
        std::string key = entry["key"];
        SCOPED_TRACE(key);
        EXPECT_EQ(EncryptPrefs::EncryptKey(key), entry["storeKey"].get<std::string>());
        Store().SetString(entry["storeKey"].get<std::string>(), entry["storeValue"].get<std::string>());
        std::string type = entry["type"];
        if (type == "int")
            EXPECT_EQ(EncryptPrefs::GetInt(key, 99), entry["value"].get<int32_t>());
        else if (type == "long")
            EXPECT_EQ(EncryptPrefs::GetLong(key, 99), entry["value"].get<int64_t>());
        else if (type == "short")
            EXPECT_EQ(EncryptPrefs::GetShort(key, 99), entry["value"].get<int16_t>());
        else if (type == "bool")
            EXPECT_EQ(EncryptPrefs::GetBool(key, !entry["value"].get<bool>()), entry["value"].get<bool>());
        else if (type == "string")
            EXPECT_EQ(EncryptPrefs::GetString(key, "default"), entry["value"].get<std::string>());
        else if (type == "float")
            EXPECT_EQ(std::bit_cast<uint32_t>(EncryptPrefs::GetFloat(key, 99.f)), uint32_t(PlumeTest::ValueBits(entry)));
        else if (type == "double")
            EXPECT_EQ(std::bit_cast<uint64_t>(EncryptPrefs::GetDouble(key, 99.)), PlumeTest::ValueBits(entry));
        else
            ADD_FAILURE() << "unknown type " << type;
    }
}

// The opposite direction: write through the typed setters, then inspect the raw entry. The stored
// text itself cannot be compared with the reference, because each write encrypts differently, so
// the checks are on length, tag and decrypted bytes.
TEST_F(EncryptPrefsTest, WhatWeWriteHasTheReferenceForm)
{
    for (const auto& entry : PrefsVectors()["entries"])
    {
        std::string key = entry["key"];
        SCOPED_TRACE(key);
        std::string type = entry["type"];
        if (type == "int")
            EncryptPrefs::SetInt(key, entry["value"].get<int32_t>());
        else if (type == "long")
            EncryptPrefs::SetLong(key, entry["value"].get<int64_t>());
        else if (type == "short")
            EncryptPrefs::SetShort(key, entry["value"].get<int16_t>());
        else if (type == "bool")
            EncryptPrefs::SetBool(key, entry["value"].get<bool>());
        else if (type == "string")
            EncryptPrefs::SetString(key, entry["value"].get<std::string>());
        else if (type == "float")
            EncryptPrefs::SetFloat(key, std::bit_cast<float>(uint32_t(PlumeTest::ValueBits(entry))));
        else if (type == "double")
            EncryptPrefs::SetDouble(key, std::bit_cast<double>(PlumeTest::ValueBits(entry)));
        const std::string* stored = Store().Find(entry["storeKey"].get<std::string>());
        // Stops the test here when the entry is missing, as the pointer is dereferenced below.
        ASSERT_NE(stored, nullptr);
        std::string reference = entry["storeValue"];
        // Same tag and length as the reference; decrypting gives the reference plain bytes.
        EXPECT_EQ(stored->size(), reference.size());
        EXPECT_TRUE(stored->ends_with(entry["tag"].get<std::string>()));
        // Takes the tag off and decodes the Base64 text; the result is empty when that fails,
        // hence the check before decrypting.
        auto bytes = EncryptPrefs::GetEncryptedData(*stored, entry["tag"].get<std::string>());
        ASSERT_TRUE(bytes);
        EXPECT_EQ(Vireo::AesEncryptor::Decrypt(*bytes), PlumeTest::FromHex(entry["plainHex"].get<std::string>()));
    }
}

TEST_F(EncryptPrefsTest, MissingKeysGiveTheDefault)
{
    EXPECT_EQ(EncryptPrefs::GetInt("never", 7), 7);
    EXPECT_EQ(EncryptPrefs::GetString("never"), "");
    EXPECT_EQ(EncryptPrefs::GetInt("never"), 0);
    EXPECT_EQ(EncryptPrefs::GetLong("never"), 0);
    EXPECT_EQ(EncryptPrefs::GetFloat("never"), 0.0f);
    EXPECT_EQ(EncryptPrefs::GetDouble("never"), 0.0);
    EXPECT_FALSE(EncryptPrefs::GetBool("never"));
    EXPECT_EQ(EncryptPrefs::GetShort("never", -1), -1);
    EXPECT_FALSE(EncryptPrefs::HasKey("never"));
}

// The store key depends on the name and not on the type, so one name holds one entry. A getter of
// another type finds a foreign tag and returns its default, and writing a string under the name
// replaces the int.
TEST_F(EncryptPrefsTest, EachKeyIsTypedByItsTag)
{
    EncryptPrefs::SetInt("k", 5);
    EXPECT_EQ(EncryptPrefs::GetString("k", "d"), "d");
    EXPECT_EQ(EncryptPrefs::GetLong("k", 8), 8);
    EXPECT_EQ(EncryptPrefs::GetFloat("k", 1.5f), 1.5f);
    EXPECT_EQ(EncryptPrefs::GetInt("k"), 5);
    EncryptPrefs::SetString("k", "now a text");
    EXPECT_EQ(EncryptPrefs::GetInt("k", 3), 3);
    EXPECT_EQ(EncryptPrefs::GetString("k"), "now a text");
    // Setters change the store without saving it; saving is a separate call.
    EXPECT_EQ(Store().GetSaveCount(), 0u);
}

TEST_F(EncryptPrefsTest, WritingTwiceGivesDifferentStoredTextWithTheSameValue)
{
    std::string storeKey = *EncryptPrefs::EncryptKey("cloudGem");
    EncryptPrefs::SetInt("cloudGem", 42);
    std::string first = Store().GetString(storeKey);
    EncryptPrefs::SetInt("cloudGem", 42);
    std::string second = Store().GetString(storeKey);
    EXPECT_NE(first, second);
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem"), 42);
    // Puts the older text back: it still decrypts, because each value carries its own IV in front
    // of the encrypted blocks.
    Store().SetString(storeKey, first);
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem"), 42);
}

TEST_F(EncryptPrefsTest, AnEmptyStringIsAnEntryNotAMissingValue)
{
    EncryptPrefs::SetString("slot", "");
    EXPECT_TRUE(EncryptPrefs::HasKey("slot"));
    EXPECT_EQ(EncryptPrefs::GetString("slot", "default"), "");
    // R and one full padding block.
    auto bytes = EncryptPrefs::GetEncryptedData(Store().GetString(*EncryptPrefs::EncryptKey("slot")), "!S");
    ASSERT_TRUE(bytes);
    // 16 bytes of IV plus 16 of padding: even an empty text takes up a block.
    EXPECT_EQ(bytes->size(), 32u);
}

TEST_F(EncryptPrefsTest, HasKeyDeleteKeyAndDeleteAll)
{
    EncryptPrefs::SetBool("b", true);
    EncryptPrefs::SetDouble("d", 2.5);
    EncryptPrefs::SetShort("s", 3);
    EncryptPrefs::SetFloat("f", 1.25f);
    EncryptPrefs::SetLong("l", -9);
    for (const char* key : { "b", "d", "s", "f", "l" })
        EXPECT_TRUE(EncryptPrefs::HasKey(key)) << key;
    EXPECT_EQ(EncryptPrefs::GetDouble("d"), 2.5);
    EXPECT_EQ(EncryptPrefs::GetShort("s"), 3);
    EXPECT_EQ(EncryptPrefs::GetFloat("f"), 1.25f);
    EXPECT_EQ(EncryptPrefs::GetLong("l"), -9);
    EXPECT_TRUE(EncryptPrefs::GetBool("b"));

    EncryptPrefs::DeleteKey("b");
    EXPECT_FALSE(EncryptPrefs::HasKey("b"));
    EXPECT_FALSE(EncryptPrefs::GetBool("b", false));
    EXPECT_TRUE(EncryptPrefs::HasKey("d"));

    // A plain entry, written past the encryption, to show that DeleteAll empties the whole store
    // and not just the encrypted entries.
    Store().SetString("PREFS_KEY_LANGUAGE", "en");
    EncryptPrefs::DeleteAll();
    EXPECT_FALSE(Store().HasKey("PREFS_KEY_LANGUAGE"));
    EXPECT_FALSE(EncryptPrefs::HasKey("d"));

    EXPECT_TRUE(EncryptPrefs::Save());
    // Exactly one save, so none of the writes and deletions above saved on their own.
    EXPECT_EQ(Store().GetSaveCount(), 1u);
}

TEST_F(EncryptPrefsTest, DamagedValuesWithTheRightTagReadAsTheDefault)
{
    EncryptPrefs::SetString("userData", "a record that spans more than one block of text");
    EncryptPrefs::SetInt("cloudGem", 1500);
    std::string textKey = *EncryptPrefs::EncryptKey("userData");
    std::string gemKey = *EncryptPrefs::EncryptKey("cloudGem");
    std::string text = Store().GetString(textKey);
    std::string gem = Store().GetString(gemKey);

    // Rebuilds a stored text from raw bytes, so that a case can damage the bytes while Base64 and
    // tag stay valid.
    auto reseal = [](std::vector<uint8_t> bytes, std::string_view tag) { return Engine::Base64::Encode(bytes) + std::string(tag); };
    auto raw = *EncryptPrefs::GetEncryptedData(text, "!S");
    // Flipping the top bit of the byte before the last block flips the same bit of the last
    // padding byte: always invalid padding. Damaging the last block itself would leave valid
    // padding by chance (about once in 256 fresh IVs).
    auto lastFlipped = raw;
    // The last block covers size-16 to size-1, so size-17 is the final byte of the block before
    // it. A valid padding byte is 1 to 16; with the top bit flipped it becomes 129 to 144, which
    // no 16-byte block can hold.
    lastFlipped[lastFlipped.size() - 17] ^= 0x80;

    const std::pair<const char*, std::string> damagedTexts[] = {
        { "not base64", "@@@@!S" },
        { "only the tag", "!S" },
        { "a partial block", reseal(std::vector<uint8_t>(raw.begin(), raw.end() - 3), "!S") },
        { "only an IV", reseal(std::vector<uint8_t>(raw.begin(), raw.begin() + 16), "!S") },
        { "bad padding", reseal(lastFlipped, "!S") },
        { "tag in lower case", text.substr(0, text.size() - 2) + "!s" },
    };
    for (const auto& [name, damaged] : damagedTexts)
    {
        Store().SetString(textKey, damaged);
        EXPECT_EQ(EncryptPrefs::GetString("userData", "default"), "default") << name;
    }

    // An int whose plaintext is not 4 bytes (a long under the int tag).
    EncryptPrefs::SetLong("cloudGem", 1500);
    std::string longText = Store().GetString(gemKey);
    // Tags are two characters long, so this swaps the tag and keeps the encrypted bytes.
    // Decryption succeeds and the plaintext's length is what rejects the value.
    Store().SetString(gemKey, longText.substr(0, longText.size() - 2) + "!I");
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem", -1), -1);

    // Another key text: values no longer decrypt, and the default comes back.
    Store().SetString(gemKey, gem);
    Vireo::AesEncryptor::SetKeyString("Another-KeyText!");
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem", -1), -1);
}

TEST_F(EncryptPrefsTest, WithoutTheKeyNameIvNothingIsWrittenAndDefaultsAreRead)
{
    PlumeTest::TempFolder folder;
    Engine::AppFolders::SetContentPath(folder.Path());
    // Forgets the fixture's IV, so the next use tries to load it from the content folder, which is
    // still empty.
    EncryptPrefs::SetVector(std::nullopt);
    Engine::LogCapture capture;
    EncryptPrefs::SetInt("cloudGem", 5);
    EXPECT_TRUE(capture.Contains("failed load setting file : encryptprefs", Engine::LogLevel::Error));
    EXPECT_TRUE(capture.Contains("EncryptPrefs.SetInt() is failed. The key 'cloudGem' cannot be encrypted.",
                                 Engine::LogLevel::Error));
    bool empty = true;
    Store().ForEach([&](const std::string&, const std::string&) { empty = false; });
    EXPECT_TRUE(empty);
    EXPECT_EQ(EncryptPrefs::GetInt("cloudGem", 7), 7);
    EXPECT_FALSE(EncryptPrefs::HasKey("cloudGem"));

    // A resource of the wrong size counts as missing too.
    std::filesystem::create_directories(folder / "resources");
    // The temporary stream closes at the end of this statement, so the five bytes are on disk
    // before the IV is asked for.
    std::ofstream(folder / "resources" / "encryptprefs") << "short";
    // Clears the IV again so that the next call makes a new attempt to load it.
    EncryptPrefs::SetVector(std::nullopt);
    capture.Clear();
    EXPECT_FALSE(EncryptPrefs::vector());
    EXPECT_TRUE(capture.Contains("'encryptprefs' holds 5 bytes; 16 are needed", Engine::LogLevel::Error));
    Engine::AppFolders::Reset();
}

TEST(EncryptPrefsResource, TheShippedKeyNameIvHasSixteenBytes)
{
    Engine::AppFolders::Reset();
    // Drops an IV set by an earlier test; otherwise that one could be measured instead of the
    // resource.
    EncryptPrefs::SetVector(std::nullopt);
    ASSERT_TRUE(EncryptPrefs::vector());
    EXPECT_EQ(EncryptPrefs::vector()->size(), 16u);
}

} // namespace
