// The user manager's per-request costs as a player triggers them: an equip request (events,
// the record of the main view, slot 0 and the device copy through the encrypted preferences,
// 99 filled slots) and a forced shop draw over a catalogue-sized candidate list. The
// "MainThread" ones put the player's store in a file and add the end of the frame (the hand-over
// to the writer thread): what one change costs the main thread, in CPU time (the column "CPU";
// the wait for the disk is not timed).
#include "bench/BenchTempFolder.h"
#include "bench/CpuTime.h"
#include "game/state/CharacterViewLink.h"
#include "game/state/SceneMain.h"
#include "game/state/UserManager.h"
#include "game/view/ObjectPart.h"
#include "lib/storage/AesEncryptor.h"
#include "lib/storage/EncryptPrefs.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/prefs/file/FilePrefsStore.h"
#include "platform/prefs/memory/MemoryPrefsStore.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace
{

using Plume::UserManager;

// Times an equip request and a forced shop draw against a populated UserManager. Each benchmark
// creates a Session, which sets up the preferences, loads a scene with a generated catalogue, then
// dresses the view and fills the save slots, all before timing starts. BenchView reports the
// objects placed in it and ignores character data sent back, so requests leave what it shows
// unchanged.
class BenchView : public Engine::Component, public Plume::CharacterViewLink
{
public:
    std::vector<SavedObject> shown;
    int skinIndex() const override { return 1; }
    std::vector<SavedObject> SavedObjects() const override { return shown; }
    void SetCharacterData(const std::shared_ptr<Plume::CharacterData>&, const Plume::CharacterPartsPtr&) override {}
};

// 10 parts of 6 models each (one BEGINNING per part), every template with 3 dye sets.
Plume::CharacterPartsPtr Catalogue()
{
    auto parts = std::make_shared<Plume::CharacterParts>();
    for (int p = 0; p < 10; ++p)
    {
        auto part = std::make_shared<Plume::PartData>("part" + std::to_string(p));
        parts->m_listPartData.push_back(part);
        for (int m = 0; m < 6; ++m)
        {
            auto model = std::make_shared<Plume::PartModelData>();
            // Part 2, model 3 gets 1000 + 200 + 3 = 1203 and the guid "m1203". The ids stay unique
            // while a part has at most 100 models.
            model->m_uniqueID = 1000 + p * 100 + m;
            model->m_guid = std::to_string(model->m_uniqueID).insert(0, 1, 'm');
            model->m_partData = part;
            // Gives ten BEGINNING models, which the session puts on the view, and fifty SHOP
            // models.
            model->m_getType = m == 0 ? Plume::PartModelData::GET_TYPE::BEGINNING : Plume::PartModelData::GET_TYPE::SHOP;
            model->m_template = std::make_shared<Engine::Template>("obj_" + model->m_guid);
            auto* objectPart = model->m_template->Root().AddComponent<Plume::ObjectPart>();
            for (int d = 0; d < 3; ++d)
                objectPart->m_listDyeData.push_back({ "dye" + std::to_string(d), Engine::Color::White(), "" });
            objectPart->m_defaultPosition = { 10, 20 };
            parts->m_listPartModels.push_back(model);
        }
    }
    return parts;
}

struct Session
{
    PlumeBench::TempFolder m_data { "plume-bench-game-state" };
    BenchView* view { nullptr };
    Engine::FilePrefsStore* file { nullptr };
    enum class Store
    {
        Memory,
        File,
    };
    explicit Session(Store kind = Store::Memory)
    {
        Vireo::AesEncryptor::SetKeyString("plume-bench-key-0123456789");
        Vireo::EncryptPrefs::SetVector(std::vector<uint8_t>(16, 0x3C));
        if (kind == Store::File)
        {
            auto store = std::make_unique<Engine::FilePrefsStore>(m_data.Path() / Engine::FilePrefsStore::kFileName);
            file = store.get();
            Engine::Prefs::SetStore(std::move(store));
        }
        else
            Engine::Prefs::SetStore(std::make_unique<Engine::MemoryPrefsStore>());
        Engine::AppFolders::SetPersistentDataPath(m_data.Path());
        auto parts = Catalogue();
        Engine::LoadScene("main", [&] {
            auto* root = Engine::SceneObject::Create("Main");
            view = root->AddComponent<BenchView>();
            root->AddComponent<Plume::SceneMain>()->m_characterParts = parts;
            root->AddComponent<UserManager>()->m_mainViewToSave = view;
        });
        Engine::Step();
        // A character on the view (a model of every part, an object with a message) and 99 kept slots.
        for (const auto& model : parts->listModels())
            if (model->getType() == Plume::PartModelData::GET_TYPE::BEGINNING)
                view->shown.push_back({ model, true, { 3, 4 }, "hello" });
        for (int slot = 0; slot < UserManager::MAX_CLOUD_SAVE_SLOT; ++slot)
            UserManager::SaveCharacterSlot(slot, Plume::CharacterData::CreateSaveData(view));
        EndFrame();
        WaitDurable();
    }
    /// What the engine's end-of-frame stage does with the store.
    void EndFrame() { Engine::Prefs::Store().SaveChanges(Engine::Prefs::kFrameSaveBudget); }
    void WaitDurable()
    {
        if (file)
            file->Flush();
    }
    ~Session()
    {
        Engine::Reset();
        Engine::Prefs::SetStore(nullptr);
    }
};

void BM_EquipRequestSavesTheDeviceCopy(benchmark::State& state)
{
    Session session;
    // 1001 is the second model of the first part, while the view wears 1000, so the request names
    // a different model of a part already worn.
    auto model = UserManager::characterParts()->GetModelData(1001);
    for (auto _ : state)
        UserManager::RequestEquipParts(model, nullptr);
}
BENCHMARK(BM_EquipRequestSavesTheDeviceCopy)->Unit(benchmark::kMillisecond);

// One change as a frame makes it: the request, then the end of the frame; the disk write is
// waited for outside the timing, as the next change comes a frame later.
template <typename Change>
void MainThreadPerChange(benchmark::State& state, Change change)
{
    Session session(Session::Store::File);
    // The view follows what is equipped: each request gives the working character a new record.
    BenchView* view = session.view;
    Plume::UserManager::onEquippedModel += [view](const Plume::EquipData&) {
        view->shown[0].position.x = view->shown[0].position.x == 1.0f ? 2.0f : 1.0f;
    };
    double cpu = 0;
    for (auto _ : state)
    {
        const double started = PlumeBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        change();
        session.EndFrame();
        cpu += PlumeBench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - started;
        state.PauseTiming();
        session.WaitDurable();
        state.ResumeTiming();
    }
    if (state.iterations() > 0)
        state.counters["main_thread_cpu_ms"] = cpu / double(state.iterations()) * 1e3;
    state.counters["durable_writes"] = double(session.file->GetSaveStats().frameSaves);
}

void BM_EquipMainThread(benchmark::State& state)
{
    // Two models of one part in turn, so every request changes the working character.
    int n = 0;
    MainThreadPerChange(state, [&] {
        UserManager::RequestEquipParts(UserManager::characterParts()->GetModelData(1001 + (n++ & 1)), nullptr);
    });
}
BENCHMARK(BM_EquipMainThread)->Unit(benchmark::kMicrosecond);

void BM_GemChangeMainThread(benchmark::State& state)
{
    int n = 0;
    MainThreadPerChange(state, [&] { UserManager::AddUserGem((n++ & 1) ? -1 : 1); });
}
BENCHMARK(BM_GemChangeMainThread)->Unit(benchmark::kMicrosecond);

void BM_ForcedShopDraw(benchmark::State& state)
{
    // Built once outside the loop, so the catalogue and the slot saves stay out of the measured
    // time.
    Session session;
    for (auto _ : state)
        benchmark::DoNotOptimize(UserManager::RefreshRandomShopList(12, true));
}
BENCHMARK(BM_ForcedShopDraw)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
