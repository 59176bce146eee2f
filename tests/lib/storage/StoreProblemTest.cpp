// Whether the stored entries can be read with the key in use: no key, or entries of another
// key without this key's marker, are a problem (the game would show a fresh player over them);
// an empty store, plain entries and this key's own entries are not.
#include "StorageTestSupport.h"

namespace
{

using Vireo::AesEncryptor;
using Vireo::EncryptPrefs;

constexpr const char* kMarker = "cloudPopupCheckNo";
constexpr const char* kOtherKey = "0123456789abcdef";

class StoreProblemTest : public PlumeTest::EncryptedPrefsTest
{
protected:
    /// Entries written under `keyText`, then the test's own key back in place.
    void WriteWithKey(std::string keyText, bool marker)
    {
        const std::string own = AesEncryptor::keyString();
        AesEncryptor::SetKeyString(keyText);
        EncryptPrefs::SetInt("cloudGem", 140);
        EncryptPrefs::SetString("userData", "{}");
        if (marker)
            EncryptPrefs::SetInt(kMarker, 2);
        AesEncryptor::SetKeyString(own);
    }
};

TEST_F(StoreProblemTest, EntriesOfAnotherKeyAreAProblemUnlessThisKeyCompletedALoad)
{
    EXPECT_EQ("", EncryptPrefs::StoreProblem(kMarker)) << "an empty store";
    Store().SetString("PREFS_KEY_LANGUAGE", "1");
    EXPECT_EQ("", EncryptPrefs::StoreProblem(kMarker)) << "plain entries only";
    WriteWithKey(AesEncryptor::keyString(), false);
    EXPECT_EQ("", EncryptPrefs::StoreProblem(kMarker)) << "this key's own entries";

    Store().DeleteAll();
    WriteWithKey(kOtherKey, true);
    const std::string problem = EncryptPrefs::StoreProblem(kMarker);
    EXPECT_NE(std::string::npos, problem.find("3 of its encrypted entries were written with another key")) << problem;
    EXPECT_NE(std::string::npos, problem.find("encryption.json")) << problem;

    // This key's marker: the store is this key's, whatever else it holds.
    WriteWithKey(AesEncryptor::keyString(), true);
    EXPECT_EQ("", EncryptPrefs::StoreProblem(kMarker));
}

TEST_F(StoreProblemTest, NoUsableKeyIsAProblemNamingWhy)
{
    AesEncryptor::SetKeyString("short");
    EXPECT_NE(std::string::npos, EncryptPrefs::StoreProblem(kMarker).find("has 5 bytes; 16 are needed"));
}

} // namespace
