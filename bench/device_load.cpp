// The device load at start-up: the store file of 99 typical character slots and the user save
// data read back, each entry decrypted and decoded into its record, as the user manager's
// device load reads them. Two timings: the entries from an open store, and the whole load with
// the file read and parsed first.
//
// speed_vs_reference is how many times faster this is than the independent .NET reader on the
// same 100 entries. No .NET runtime is installed here, so its time is held as a constant: 12
// times this reader's time before the Base64 decoder was rewritten, measured on the build
// machine (min of 5 runs), the low end of the 12–15 times measured then.
#include "game/state/CharacterData.h"
#include "game/state/CustomCloudData.h"
#include "game/state/UserSaveData.h"
#include "lib/nrbf/Serializer.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/file/FileIO.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/file/FilePrefsStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{

// The reference reader's time for the 100 entries from an open store, in microseconds.
constexpr double kReferenceMicroseconds = 12 * 463.0;

template <typename T>
T ReadRecord(const char* name)
{
    const std::vector<uint8_t> bytes = Engine::FileIO::ReadWhole(std::string(PLUME_FIXTURES_DIR) + "/nrbf/" + name).bytes;
    auto record = Vireo::Serializer::DeSerialize<T>(std::span<const uint8_t>(bytes));
    if (!record)
    {
        std::fprintf(stderr, "cannot read the fixture %s\n", name);
        std::abort();
    }
    return *record;
}

std::string SlotKey(int slot)
{
    char key[16];
    std::snprintf(key, sizeof key, "saveData%03d", slot);
    return key;
}

class Device
{
public:
    Device()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plume-bench-load-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        Engine::AppFolders::SetPersistentDataPath(m_path);
        Open();
        using Vireo::EncryptPrefs;
        const auto user = ReadRecord<Plume::UserSaveData>("user_typical.bin");
        const auto slot = ReadRecord<Plume::CharacterData>("char_typical.bin");
        EncryptPrefs::SetString("userData", Plume::CustomCloudData::ToCloudString(user));
        for (int i = 0; i < 99; ++i)
        {
            m_keys.push_back(SlotKey(i));
            EncryptPrefs::SetString(m_keys.back(), Plume::CustomCloudData::ToCloudString(slot));
        }
        if (!EncryptPrefs::Save())
            std::abort();
        Engine::Prefs::Store().Flush();
    }
    ~Device()
    {
        Engine::Prefs::SetStore(nullptr);
        Engine::AppFolders::Reset();
        std::filesystem::remove_all(m_path);
    }
    void Open()
    {
        Engine::Prefs::SetStore(nullptr);
        Engine::Prefs::SetStore(std::make_unique<Engine::FilePrefsStore>(m_path / Engine::FilePrefsStore::kFileName));
    }
    /// What the device load does per entry; false when one does not decode.
    bool ReadAll() const
    {
        using Vireo::EncryptPrefs;
        bool ok = Plume::CustomCloudData::ToCloudData<Plume::UserSaveData>(EncryptPrefs::GetString("userData", "")).has_value();
        for (const std::string& key : m_keys)
        {
            auto record = Plume::CustomCloudData::ToCloudData<Plume::CharacterData>(EncryptPrefs::GetString(key, ""));
            ok = ok && record.has_value();
            benchmark::DoNotOptimize(record);
        }
        return ok;
    }

private:
    std::filesystem::path m_path;
    std::vector<std::string> m_keys;
};

void Report(benchmark::State& state, double seconds)
{
    const double perLoad = seconds / double(state.iterations()) * 1e6;
    state.counters["load_us"] = perLoad;
    state.counters["speed_vs_reference"] = kReferenceMicroseconds / perLoad;
}

void BM_DeviceLoadEntries(benchmark::State& state)
{
    Device device;
    double total = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        if (!device.ReadAll())
            state.SkipWithError("an entry did not decode");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Report(state, total);
}
BENCHMARK(BM_DeviceLoadEntries)->Unit(benchmark::kMicrosecond);

void BM_DeviceLoadWhole(benchmark::State& state)
{
    Device device;
    double total = 0;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        device.Open();
        if (!device.ReadAll())
            state.SkipWithError("an entry did not decode");
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["load_us"] = total / double(state.iterations()) * 1e6;
}
BENCHMARK(BM_DeviceLoadWhole)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
