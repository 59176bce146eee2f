// The encrypted-preference getters on arbitrary stored text: the first byte picks the
// getter, the rest is the stored value. With the reference vectors' key, so the seeds
// decrypt and mutations reach the value decoding. A value that does not decode is kept aside
// as a damaged entry: those go to a scratch data folder of this run, never the player's.
#include "lib/storage/AesEncryptor.h"
#include "lib/storage/DamagedEntries.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Log.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

namespace
{

namespace fs = std::filesystem;

// Memory-backed where the system has such a folder: every kept entry is a durable write, and
// waiting on a disk for tens of thousands of them is what made this target slow.
class ScratchDataFolder
{
public:
    ScratchDataFolder()
    {
        std::error_code ec;
        fs::path parent = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (parent / "plume-fuzz-encrypt-prefs-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
    }
    ~ScratchDataFolder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }
    /// Removes the kept entries, so the folder stays small however long the run.
    void Empty() const
    {
        std::error_code ec;
        fs::remove_all(m_path / Vireo::DamagedEntries::FOLDER_NAME, ec);
    }

private:
    fs::path m_path;
};

const ScratchDataFolder& Scratch()
{
    static ScratchDataFolder s_folder;
    return s_folder;
}

void Setup()
{
    static bool s_done = [] {
        Engine::AppFolders::SetPersistentDataPath(Scratch().Path());
        Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
        Vireo::AesEncryptor::SetKeyString("TestKey-16chars!");
        std::vector<uint8_t> iv(16);
        for (size_t i = 0; i < iv.size(); ++i)
            iv[i] = uint8_t(i);
        Vireo::EncryptPrefs::SetVector(iv);
        Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
        return true;
    }();
    (void)s_done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    if (size == 0)
        return 0;
    using Vireo::EncryptPrefs;
    std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    auto storeKey = EncryptPrefs::EncryptKey("fuzzKey");
    if (!storeKey)
        std::abort();
    Engine::Prefs::Store().SetString(*storeKey, value);
    switch (data[0] % 8)
    {
    case 0: (void)EncryptPrefs::GetInt("fuzzKey", 7); break;
    case 1: (void)EncryptPrefs::GetShort("fuzzKey", 7); break;
    case 2: (void)EncryptPrefs::GetLong("fuzzKey", 7); break;
    case 3: (void)EncryptPrefs::GetFloat("fuzzKey", 7); break;
    case 4: (void)EncryptPrefs::GetDouble("fuzzKey", 7); break;
    case 5: (void)EncryptPrefs::GetBool("fuzzKey", true); break;
    case 6: (void)EncryptPrefs::GetString("fuzzKey", "d"); break;
    default:
        // The AesEncryptor text readers take the same text without a tag.
        (void)Vireo::AesEncryptor::DecryptString(std::string_view(value));
        (void)Vireo::AesEncryptor::DecryptIV(std::string_view(value), std::vector<uint8_t>(16));
        (void)Vireo::AesEncryptor::DecryptULong(std::string_view(value));
        break;
    }
    // A value that decrypts must read back as what was stored when written again.
    if (data[0] % 8 == 6)
    {
        std::string text = EncryptPrefs::GetString("fuzzKey", "\x01missing");
        if (text != "\x01missing")
        {
            EncryptPrefs::SetString("fuzzKey", text);
            if (EncryptPrefs::GetString("fuzzKey") != text)
                std::abort();
        }
    }
    Scratch().Empty();
    return 0;
}
