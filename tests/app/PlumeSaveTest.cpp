/*
 * Runs plume-save as a separate process and checks its exit status, its output and what it does to
 * a data folder. The conversion tests compare decode and encode with reference records stored as
 * JSON, Base64 and raw bytes. The store tests write a preferences file in this process through the
 * game's encrypted preferences, release the store, and then let the tool dump, export or import
 * that file. Status 2 stands for bad usage or rejected input, and 1 for stored data that cannot be
 * read as what it should be. A damaged entry inside a readable store does not fail a dump; it is
 * shown with an error.
 */
#include "lib/storage/AesEncryptor.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/crypto/Base64.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/file/FilePrefsStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace
{

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using PlumeTest::ProgramResult;
using Vireo::EncryptPrefs;

// Each case listed in index.json has three files here under one name: .json with the expected
// value, .b64 with the stored text and .bin with the raw bytes.
const fs::path kFixtures = fs::path(PLUME_FIXTURES_DIR) / "nrbf";
const std::string kContent = std::string(PLUME_SOURCE_DIR) + "/content";

// Takes the arguments by value because it appends to them. The content folder goes last, so the
// command stays the first argument.
ProgramResult Tool(std::vector<std::string> args)
{
    args.push_back("--content-dir");
    args.push_back(kContent);
    return PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"), args);
}

// Binary mode keeps every byte, which the exact comparisons below rely on. A file that cannot be
// opened reads as an empty string, not as a failure.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// The temporary stream is destroyed at the end of the statement, so the file is flushed and closed
// before a tool is started on it.
void WriteAll(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// A root that is neither of the two named types counts as Reservations, so a new root type in
// index.json needs its own branch here.
std::string TypeOfRoot(const std::string& root)
{
    if (root == "Plume.CharacterData")
        return "CharacterData";
    if (root == "Plume.UserSaveData")
        return "UserSaveData";
    return "Reservations";
}

// The fixture's value without its reading aids ("..._bits", "utf8Bytes"); floats compare
// at float precision, since the stored members are floats.
bool SameValue(const Json& fixture, const Json& tool, std::string path, std::string& where)
{
    if (fixture.is_number() && tool.is_number())
    {
        // 0.1 and 0.10000000149011612 differ as doubles but give the same float, so they match.
        // Numbers that differ skip the other branches and reach the end, where the path is
        // recorded.
        if (float(fixture.get<double>()) == float(tool.get<double>()))
            return true;
    }
    else if (fixture.is_object() && tool.is_object())
    {
        // Counts the fixture's members without the reading aids. With "x" and "x_bits" in the
        // fixture the count is 1, so the tool's object must have exactly one member; an extra one
        // is a mismatch too.
        size_t compared = 0;
        for (const auto& [key, value] : fixture.items())
        {
            if (key.ends_with("_bits") || key == "utf8Bytes")
                continue;
            ++compared;
            // The innermost call has already filled in the path when a nested value differs. It is
            // still empty when the tool lacks the key, and then this level records it.
            if (!tool.contains(key) || !SameValue(value, tool[key], path + "." + key, where))
                return where.empty() ? (where = path + "." + key, false) : false;
        }
        if (compared == tool.size())
            return true;
    }
    else if (fixture.is_array() && tool.is_array() && fixture.size() == tool.size())
    {
        for (size_t i = 0; i < fixture.size(); ++i)
            if (!SameValue(fixture[i], tool[i], path + "[" + std::to_string(i) + "]", where))
                return false;
        return true;
    }
    else if (fixture == tool)
        return true;
    // Arrays of different lengths and values of different kinds also end up here. The first path
    // recorded is kept, so the message names the deepest point of difference.
    if (where.empty())
        where = path;
    return false;
}

TEST(PlumeSave, BadUsageIsOneLineAndStatusTwo)
{
    PlumeTest::TempFolder folder;
    // Parses as JSON and has the right format and version, but its entry has neither a type nor a
    // value, so validation has to refuse it.
    WriteAll(folder / "bad.json", "{\"format\": \"plume-save backup\", \"version\": 1, \"entries\": [{\"key\": \"cloudGem\"}]}");
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        { { "bogus" }, "unknown command 'bogus'" },
        { { "dump", "--nope" }, "unknown option '--nope'" },
        { { "dump", "--data-dir", "/nonexistent/plume" }, "cannot read folder" },
        { { "dump", "extra" }, "dump takes only --data-dir" },
        { { "decode", "Nope", "file" }, "unknown record type 'Nope'" },
        { { "decode", "CharacterData" }, "either --base64 TEXT or one FILE" },
        { { "decode", "CharacterData", "--base64", "@@@@" }, "not Base64" },
        { { "decode", "CharacterData", "/nonexistent/file" }, "no such file" },
        { { "encode", "CharacterData", "{not json" }, "the JSON does not parse" },
        { { "encode", "CharacterData", "{\"m_iSkinIndex\": \"two\"}" }, "the JSON is not a CharacterData" },
        { { "encode", "UserSaveData", "--file", "/nonexistent/f.json" }, "no such file" },
        { { "export" }, "export needs one FILE" },
        { { "export", "/nonexistent/plume-backup/x.json", "--data-dir", folder.Path().string() }, "does not exist" },
        { { "import", "/nonexistent/backup.json", "--data-dir", folder.Path().string() }, "no such file" },
        { { "import", (folder / "bad.json").string(), "--data-dir", folder.Path().string() }, "does not validate" },
    };
    // Each failure must give status 2, exactly one line on the error stream and nothing on
    // standard output, so a script never takes an error for data.
    for (const auto& [args, message] : cases)
    {
        auto result = Tool(args);
        std::string shown = args.empty() ? "" : args[0] + (args.size() > 1 ? " " + args[1] : "");
        EXPECT_EQ(result.exitCode, 2) << shown;
        EXPECT_NE(result.err.find(message), std::string::npos) << shown << ": " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << shown << ": " << result.err;
        EXPECT_TRUE(result.out.empty()) << shown;
    }
    // Calls the program directly because Tool would add --content-dir, and the argument list would
    // no longer be empty.
    EXPECT_EQ(PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"), {}).exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists("/nonexistent/plume-backup")) << "export makes no folder";
}

// Every reference stream decodes from both stored forms to the fixture's values, and the
// JSON encodes back to exactly the same bytes.
TEST(PlumeSave, DecodesAndEncodesEveryReferenceRecord)
{
    Json index = Json::parse(ReadAll(kFixtures / "index.json"));
    PlumeTest::TempFolder folder;
    for (const auto& entry : index["cases"])
    {
        std::string name = entry["case"];
        std::string type = TypeOfRoot(entry["rootType"]);
        SCOPED_TRACE(name);
        Json fixture = Json::parse(ReadAll(kFixtures / (name + ".json")));

        auto fromText = Tool({ "decode", type, (kFixtures / (name + ".b64")).string() });
        ASSERT_EQ(fromText.exitCode, 0) << fromText.err;
        auto fromRaw = Tool({ "decode", type, (kFixtures / (name + ".bin")).string() });
        ASSERT_EQ(fromRaw.exitCode, 0) << fromRaw.err;
        EXPECT_EQ(fromText.out, fromRaw.out);
        // The same text as in the .b64 file, given on the command line without the file's closing
        // newline.
        auto fromArg = Tool({ "decode", type, "--base64", Trimmed(ReadAll(kFixtures / (name + ".b64"))) });
        EXPECT_EQ(fromArg.out, fromText.out);

        Json decoded = Json::parse(fromText.out);
        std::string where;
        EXPECT_TRUE(SameValue(fixture["value"], decoded, "value", where)) << "differs at " << where;

        // Feeds the tool's own JSON back to it, so decode followed by encode must return the
        // stored text.
        auto text = Tool({ "encode", type, Trimmed(fromText.out) });
        ASSERT_EQ(text.exitCode, 0) << text.err;
        EXPECT_EQ(Trimmed(text.out), Trimmed(ReadAll(kFixtures / (name + ".b64"))));

        // The fixture's value goes in with its reading aids still there, so encode has to accept
        // those members and still produce the reference bytes.
        WriteAll(folder / "value.json", fixture["value"].dump());
        auto raw = Tool({ "encode", type, "--file", (folder / "value.json").string(), "--raw" });
        ASSERT_EQ(raw.exitCode, 0) << raw.err;
        // Compared without trimming: --raw must not add a newline to the bytes.
        EXPECT_EQ(raw.out, ReadAll(kFixtures / (name + ".bin")));
    }
}

// The command is well formed and the file is a real record, but of another type. That gives status
// 1, not the 2 of bad usage.
TEST(PlumeSave, ARecordOfAnotherTypeDoesNotDecode)
{
    auto result = Tool({ "decode", "UserSaveData", (kFixtures / "char_typical.b64").string() });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("UserSaveData does not decode"), std::string::npos) << result.err;
}

// Writes a data folder the way the game does, through the encrypted preferences.
class PlumeSaveStoreTest : public ::testing::Test
{
protected:
    // The keys and values written here must be encrypted with the settings the tool loads from the
    // same content folder, or it could not decrypt them.
    void SetUp() override
    {
        Engine::AppFolders::SetContentPath(kContent);
        Vireo::AesEncryptor::SetKeyString("");
        EncryptPrefs::SetVector(std::nullopt);
    }
    // The store, content path and vector are shared by the whole process, so they are reset here
    // to keep them from reaching the next test.
    void TearDown() override
    {
        Engine::Prefs::SetStore(nullptr);
        Engine::AppFolders::Reset();
        EncryptPrefs::SetVector(std::nullopt);
    }

    fs::path StorePath(const PlumeTest::TempFolder& folder) const { return folder / Engine::FilePrefsStore::kFileName; }

    // Writes one entry of each kind the dump must handle: numbers of every stored type, records, a
    // damaged value, and plain entries that bypass the encryption. An ASSERT that fails here
    // leaves only this helper, not the test that called it.
    void WriteGameState(const PlumeTest::TempFolder& folder)
    {
        Engine::Prefs::SetStore(std::make_unique<Engine::FilePrefsStore>(StorePath(folder)));
        EncryptPrefs::SetInt("cloudGem", 1500);
        EncryptPrefs::SetInt("cloudDye", 25);
        EncryptPrefs::SetInt("cloudPopupCheckNo", 3);
        EncryptPrefs::SetString("userData", Trimmed(ReadAll(kFixtures / "user_typical.b64")));
        EncryptPrefs::SetString("saveData000", Trimmed(ReadAll(kFixtures / "char_typical.b64")));
        EncryptPrefs::SetString("saveData001", "");
        // Encrypted correctly, but the text inside is no record. The dump must therefore report a
        // decoding error, not a decryption error.
        EncryptPrefs::SetString("saveData002", "not a record");
        EncryptPrefs::SetInt("PREFS_KEY_SKIN_INDEX", 2);
        EncryptPrefs::SetLong("KEY_COOL_END_TIME", 638712345678901234);
        EncryptPrefs::SetFloat("testFloat", -0.0f);
        EncryptPrefs::SetFloat("testFloatTenth", 0.1f);
        EncryptPrefs::SetFloat("testFloatSmall", 1.17549435e-38f);
        EncryptPrefs::SetDouble("testDouble", 2.718281828459045);
        EncryptPrefs::SetBool("testBool", true);
        EncryptPrefs::SetShort("testShort", -12345);
        EncryptPrefs::SetString("testDamaged", "value");
        auto& store = Engine::Prefs::Store();
        // Entries are stored under their encrypted names, so reaching the stored text directly
        // needs the encrypted key.
        std::string damagedKey = *EncryptPrefs::EncryptKey("testDamaged");
        // Flipping the IV's last bit turns the padding byte 0x0B into 0x0A: the padding
        // check must fail.
        std::string stored = store.GetString(damagedKey);
        // The last two characters are the "!S" mark and not Base64. They are cut off for decoding
        // and put back when the changed bytes are stored.
        auto sealed = *Engine::Base64::Decode(std::string_view(stored).substr(0, stored.size() - 2));
        // "value" is 5 bytes, so 11 padding bytes of 0x0B fill the 16-byte block. The IV is XORed
        // into the first decrypted block, so a bit flipped in its byte 15 flips the same bit in
        // the last padding byte.
        sealed[15] ^= 0x01;
        store.SetString(damagedKey, Engine::Base64::Encode(sealed) + "!S");
        store.SetString("PREFS_KEY_LANGUAGE", "ko");
        // The key is not valid UTF-8 and the value starts with a zero byte. The explicit length of
        // 2 is needed because a plain literal would end at that zero.
        store.SetString("binary\xFF", std::string("\x00\xFE", 2));
        ASSERT_TRUE(store.Save());
        // Lets go of the file before a tool opens it.
        Engine::Prefs::SetStore(nullptr);
    }
};

TEST_F(PlumeSaveStoreTest, DumpShowsEveryEntryDecodedWithoutChangingTheFolder)
{
    PlumeTest::TempFolder folder;
    WriteGameState(folder);
    std::string before = ReadAll(StorePath(folder));

    auto result = Tool({ "dump", "--data-dir", folder.Path().string() });
    ASSERT_EQ(result.exitCode, 0) << result.err;
    Json dump = Json::parse(result.out);
    // ordered_json keeps the order of the output, so this checks which entry the tool prints
    // first.
    EXPECT_EQ(dump.begin().key(), "cloudGem");
    EXPECT_EQ(dump["cloudGem"], 1500);
    EXPECT_EQ(dump["cloudDye"], 25);
    EXPECT_EQ(dump["cloudPopupCheckNo"], 3);
    EXPECT_EQ(dump["PREFS_KEY_SKIN_INDEX"], 2);
    EXPECT_EQ(dump["KEY_COOL_END_TIME"], 638712345678901234);
    EXPECT_EQ(dump["saveData000"]["m_iSkinIndex"], 2);
    EXPECT_EQ(dump["saveData000"]["m_listEquippedModelUIDs"].size(), 12u);
    EXPECT_TRUE(dump["userData"].is_object());
    EXPECT_TRUE(dump["saveData001"].is_null()) << "an empty slot is an absent record";
    EXPECT_NE(dump["saveData002"]["error"].get<std::string>().find("CharacterData does not decode"), std::string::npos);
    EXPECT_EQ(dump["saveData002"]["stored"], "not a record");
    EXPECT_NE(dump["testDamaged"]["error"].get<std::string>().find("does not decrypt"), std::string::npos);
    // A float prints in its shortest single-precision form, and that text reads back exactly.
    EXPECT_EQ(dump["testFloatTenth"].get<double>(), 0.1) << "0.1, not 0.10000000149011612";
    EXPECT_EQ(result.out.find("0.10000000149011612"), std::string::npos);
    EXPECT_EQ(dump["testFloatSmall"].get<float>(), 1.17549435e-38f);
    EXPECT_EQ(dump["testDouble"].get<double>(), 2.718281828459045) << "doubles keep their own form";
    EXPECT_EQ(dump["testBool"], true);
    EXPECT_EQ(dump["testShort"], -12345);
    EXPECT_EQ(dump["PREFS_KEY_LANGUAGE"], "ko");
    // JSON text must be UTF-8, so the key's 0xFF byte is printed as the replacement character
    // U+FFFD, whose bytes are EF BF BD. The value is given as Base64 for the same reason.
    EXPECT_TRUE(dump["binary\xEF\xBF\xBD"].contains("base64"));

    EXPECT_EQ(ReadAll(StorePath(folder)), before);
    // The store is still the only file in the folder: the dump left no temporary or lock file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);

    // Without --content-dir the tool finds the key settings in the content folder beside it.
    auto found = PlumeTest::RunProgram(PlumeTest::BuiltProgram("plume-save"), { "dump", "--data-dir", folder.Path().string() },
                                       { "PLUME_CONTENT_DIR=" });
    EXPECT_EQ(found.exitCode, 0) << found.err;
    EXPECT_EQ(found.out, result.out);

    // A folder without a store is an empty state and succeeds with an empty object, whereas a
    // folder that does not exist is an error.
    PlumeTest::TempFolder empty;
    auto none = Tool({ "dump", "--data-dir", empty.Path().string() });
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(Json::parse(none.out), Json::object());
}

TEST_F(PlumeSaveStoreTest, DumpOfADamagedStoreFailsAndLeavesItInPlace)
{
    PlumeTest::TempFolder folder;
    WriteAll(StorePath(folder), "garbage");
    auto result = Tool({ "dump", "--data-dir", folder.Path().string() });
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("is foreign"), std::string::npos) << result.err;
    EXPECT_EQ(ReadAll(StorePath(folder)), "garbage");
}

TEST_F(PlumeSaveStoreTest, ExportThenImportRestoresTheSameState)
{
    PlumeTest::TempFolder source;
    WriteGameState(source);
    PlumeTest::TempFolder work;
    auto exported = Tool({ "export", (work / "backup.json").string(), "--data-dir", source.Path().string() });
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    Json backup = Json::parse(ReadAll(work / "backup.json"));
    EXPECT_EQ(backup["format"], "plume-save backup");

    // The target already holds other data: import replaces it whole.
    PlumeTest::TempFolder target;
    {
        // The inner scope destroys this store before the import replaces its file.
        Engine::FilePrefsStore other(StorePath(target));
        other.SetString("leftover", "x");
        ASSERT_TRUE(other.Save());
    }
    auto imported = Tool({ "import", (work / "backup.json").string(), "--data-dir", target.Path().string() });
    ASSERT_EQ(imported.exitCode, 0) << imported.err;

    auto dumpSource = Tool({ "dump", "--data-dir", source.Path().string() });
    auto dumpTarget = Tool({ "dump", "--data-dir", target.Path().string() });
    // Equal dumps do not prove equal stores, since a dump shows damaged entries only as errors.
    // The checks below therefore read the restored store directly.
    EXPECT_EQ(dumpSource.out, dumpTarget.out);
    Engine::FilePrefsStore restored(StorePath(target), Engine::FilePrefsStore::Access::ReadOnly);
    EXPECT_FALSE(restored.HasKey("leftover"));
    EXPECT_EQ(restored.GetString("binary\xFF"), std::string("\x00\xFE", 2));
    Engine::FilePrefsStore original(StorePath(source), Engine::FilePrefsStore::Access::ReadOnly);
    // Undecodable entries come back exactly as stored.
    std::string damagedKey = *EncryptPrefs::EncryptKey("testDamaged");
    EXPECT_EQ(restored.GetString(damagedKey), original.GetString(damagedKey));
    // -0.0 keeps its sign bit.
    Engine::Prefs::SetStore(std::make_unique<Engine::FilePrefsStore>(StorePath(target), Engine::FilePrefsStore::Access::ReadOnly));
    // -0.0 == 0.0 is true, so only the sign bit can show a loss. The default of 1.0f has that bit
    // clear, so a missing entry fails here too.
    EXPECT_TRUE(std::signbit(EncryptPrefs::GetFloat("testFloat", 1.0f)));
    EXPECT_EQ(EncryptPrefs::GetDouble("testDouble"), 2.718281828459045);
}

TEST_F(PlumeSaveStoreTest, ABackupThatDoesNotValidateChangesNothing)
{
    PlumeTest::TempFolder target;
    // The target holds a full state, so an import that cleared or wrote anything before it
    // finished validating would show up as changed bytes.
    WriteGameState(target);
    std::string before = ReadAll(StorePath(target));
    // Wraps the entries in a valid format and version, so that only the entry itself can be the
    // reason for refusal.
    auto entries = [](Json list) { return Json { { "format", "plume-save backup" }, { "version", 1 }, { "entries", list } }.dump(); };
    // 4294967296 is 2^32, which would become 0 if cut to 32 bits and pass as a valid gem count, so
    // the range must be checked before narrowing. Likewise 0x1FFFFFFFF needs 33 bits, one more
    // than a float has.
    const std::pair<const char*, std::string> cases[] = {
        { "not JSON", "{\"format\": " },
        { "another format", Json { { "format", "other" }, { "version", 1 }, { "entries", Json::array() } }.dump() },
        { "a newer version", Json { { "format", "plume-save backup" }, { "version", 2 }, { "entries", Json::array() } }.dump() },
        { "a slot that is not a record", entries(Json::array({ Json { { "key", "saveData005" }, { "type", "string" }, { "value", "QUJD" } } })) },
        { "an int out of range", entries(Json::array({ Json { { "key", "cloudGem" }, { "type", "int" }, { "value", 4294967296LL } } })) },
        { "an unknown type", entries(Json::array({ Json { { "key", "cloudGem" }, { "type", "decimal" }, { "value", 1 } } })) },
        { "a gem count below zero", entries(Json::array({ Json { { "key", "cloudGem" }, { "type", "int" }, { "value", -5 } } })) },
        { "a dye count below zero", entries(Json::array({ Json { { "key", "cloudDye" }, { "type", "int" }, { "value", INT32_MIN } } })) },
        { "a count of another type", entries(Json::array({ Json { { "key", "cloudGem" }, { "type", "long" }, { "value", 5 } } })) },
        { "a repeated key", entries(Json::array({ Json { { "key", "cloudGem" }, { "type", "int" }, { "value", 1 } },
                                                  Json { { "key", "cloudGem" }, { "type", "int" }, { "value", 2 } } })) },
        { "a raw entry that is not Base64", entries(Json::array({ Json { { "rawKey", "@" }, { "rawValue", "" } } })) },
        { "bad float bits", entries(Json::array({ Json { { "key", "f" }, { "type", "float" }, { "value", 1 }, { "bits", "0x1FFFFFFFF" } } })) },
    };
    PlumeTest::TempFolder work;
    for (const auto& [name, text] : cases)
    {
        WriteAll(work / "backup.json", text);
        auto result = Tool({ "import", (work / "backup.json").string(), "--data-dir", target.Path().string() });
        EXPECT_EQ(result.exitCode, 2) << name;
        EXPECT_FALSE(result.err.empty()) << name;
        // Compared after every case, so a failure names the backup that changed the store.
        EXPECT_EQ(ReadAll(StorePath(target)), before) << name;
    }
}

} // namespace
