// One full device save: 99 character slots, the user save data and the counts through the
// encrypted preferences into the file store, then the save; and the device load of the same. Timed in two parts: the CPU
// work (records to their text form, encryption, the store's file image) and the durable
// write. Every slot holds the typical character (12 models, 3 positions, 2 messages).
#include "game/state/CharacterData.h"
#include "game/state/PlayerState.h"
#include "game/state/UserSaveData.h"
#include "lib/nrbf/Serializer.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/file/FileIO.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/file/FilePrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

namespace
{

template <typename T>
T ReadRecord(const char* name)
{
    std::vector<uint8_t> bytes = Engine::FileIO::ReadWhole(std::string(PLUME_FIXTURES_DIR) + "/nrbf/" + name).bytes;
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

struct DeviceState
{
    Plume::UserSaveData user = ReadRecord<Plume::UserSaveData>("user_typical.bin");
    Plume::CharacterData slots[99];
    std::string slotKeys[99];
    DeviceState()
    {
        auto typical = ReadRecord<Plume::CharacterData>("char_typical.bin");
        for (int i = 0; i < 99; ++i)
        {
            slots[i] = typical;
            slotKeys[i] = SlotKey(i);
        }
    }
};

class StoreFolder
{
public:
    StoreFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "plume-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_path = pattern;
        // Anything the store or the preferences keep beside the store (a damaged entry) stays here too.
        Engine::AppFolders::SetPersistentDataPath(m_path);
        auto store = std::make_unique<Engine::FilePrefsStore>(m_path / Engine::FilePrefsStore::kFileName);
        m_store = store.get();
        Engine::Prefs::SetStore(std::move(store));
    }
    ~StoreFolder()
    {
        Engine::Prefs::SetStore(nullptr);
        Engine::AppFolders::Reset();
        std::filesystem::remove_all(m_path);
    }
    Engine::FilePrefsStore& Store() { return *m_store; }

private:
    std::filesystem::path m_path;
    Engine::FilePrefsStore* m_store { nullptr };
};

void WriteDevice(const DeviceState& state)
{
    using Vireo::EncryptPrefs;
    EncryptPrefs::SetInt("cloudGem", 1500);
    EncryptPrefs::SetInt("cloudDye", 25);
    EncryptPrefs::SetString("userData", Plume::CustomCloudData::ToCloudString(state.user));
    for (int i = 0; i < 99; ++i)
        EncryptPrefs::SetString(state.slotKeys[i], Plume::CustomCloudData::ToCloudString(state.slots[i]));
    EncryptPrefs::SetInt("cloudPopupCheckNo", 3);
}

void BM_DeviceSaveCpu(benchmark::State& bench)
{
    DeviceState state;
    StoreFolder folder;
    std::vector<uint8_t> image;
    for (auto _ : bench)
    {
        WriteDevice(state);
        image.clear();
        folder.Store().Serialize(image);
        benchmark::DoNotOptimize(image.data());
    }
    bench.counters["file_bytes"] = double(image.size());
}
BENCHMARK(BM_DeviceSaveCpu)->Unit(benchmark::kMicrosecond);

void BM_DeviceSaveDurableWrite(benchmark::State& bench)
{
    DeviceState state;
    StoreFolder folder;
    WriteDevice(state);
    std::vector<uint8_t> image;
    folder.Store().Serialize(image);
    for (auto _ : bench)
        if (!folder.Store().WriteImage(image))
            bench.SkipWithError("write failed");
}
BENCHMARK(BM_DeviceSaveDurableWrite)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DeviceSaveWhole(benchmark::State& bench)
{
    DeviceState state;
    StoreFolder folder;
    for (auto _ : bench)
    {
        WriteDevice(state);
        if (!Vireo::EncryptPrefs::Save())
            bench.SkipWithError("save failed");
    }
}
BENCHMARK(BM_DeviceSaveWhole)->Unit(benchmark::kMicrosecond)->UseRealTime();

// What one change costs the main thread: the device copy written into the store, then the
// end-of-frame save (snapshot, hand-over to the writer, waiting at most the frame's budget).
void BM_DeviceSaveMainThread(benchmark::State& bench)
{
    DeviceState state;
    StoreFolder folder;
    uint64_t spilled = 0;
    for (auto _ : bench)
    {
        WriteDevice(state);
        folder.Store().SaveChanges(Engine::Prefs::kFrameSaveBudget);
        bench.PauseTiming();
        folder.Store().Flush(); // the next change starts with the writer idle, as a frame later would
        bench.ResumeTiming();
    }
    spilled = folder.Store().GetSaveStats().spilledSaves;
    bench.counters["spilled"] = double(spilled);
    bench.counters["write_ms"] = folder.Store().GetSaveStats().lastWriteSeconds * 1000.0;
}
BENCHMARK(BM_DeviceSaveMainThread)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The device load at start: every stored entry read back, decrypted and decoded into a fresh
// player state, as the game's first frame does.
void BM_DeviceLoad(benchmark::State& bench)
{
    DeviceState state;
    StoreFolder folder;
    WriteDevice(state);
    for (auto _ : bench)
    {
        Plume::PlayerState player;
        player.store.PullDevice(player);
        if (!player.slots.Get(98))
            bench.SkipWithError("slot 98 did not load");
    }
}
BENCHMARK(BM_DeviceLoad)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
