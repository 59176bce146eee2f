// The character on the start-up scene, dressed in one model of every part, with 10 placed
// objects and 3 speech bubbles:
//   BM_CharacterFrame     the engine's CPU time per frame: the main thread's CPU time of a whole
//                         frame (events, steps, layout, draw list and submitting), target <= 1 ms;
//                         and the wall time without submitting and presenting
//   BM_EquipToDrawnFrame  one equip request until its frame is drawn, and the slot-0 save's CPU
//                         work within it (thread CPU time: the durable write's waiting is not
//                         counted), target <= 2 ms
//
//   build/bin/bench_character
//   build/bin/bench_character --lookbook DIR   pictures to judge by eye instead: every skin tone in
//                                              a full outfit, a one-piece in each dye, the mirror
#include "bench/GameBench.h"
#include "game/GameTypes.h"
#include "game/state/UserManager.h"
#include "game/view/CharacterView.h"
#include "game/view/ObjectPart.h"
#include "game/view/PartView.h"
#include "platform/system/AppFolders.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/app/GameApp.h"
#include "platform/ui/UISystem.h"

#include "platform/render/Image.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>

namespace
{

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double ThreadCpu()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

bool StartGame(Engine::GameApp& app, benchmark::State& state)
{
    std::string error;
    if (!app.Start(error))
    {
        state.SkipWithError(error.c_str());
        return false;
    }
    app.Frame();
    return true;
}

Engine::RunOptions Options(const std::filesystem::path& data) { return PlumeBench::GameRunOptions(data, ""); }

/// One model of every part on the character, then 10 placed objects and 3 bubbles with text.
void DressFully()
{
    const auto& parts = Plume::UserManager::characterParts();
    if (!parts)
        return;
    int objects = 0, bubbles = 0;
    for (const auto& model : parts->listModels())
    {
        const Plume::ObjectPart* part = model->templatePart();
        if (!part)
            continue;
        if (part->isMsgEditable())
        {
            for (; bubbles < 3 && part->isMultiDeployable(); ++bubbles)
                Plume::UserManager::RequestEquipParts(
                    Plume::EquipData(model, { -200.0f + 200.0f * float(bubbles), 420 }, "안녕! Hello 你好"), nullptr);
            if (!part->isMultiDeployable() && bubbles < 3)
                Plume::UserManager::RequestEquipParts(Plume::EquipData(model, { 0, 420 }, "안녕!"), nullptr), ++bubbles;
        }
        else if (part->isRelocatable())
        {
            for (int i = 0; objects < 10 && i < (part->isMultiDeployable() ? 10 : 1); ++i, ++objects)
                Plume::UserManager::RequestEquipParts(
                    Plume::EquipData(model, { -300.0f + 60.0f * float(objects), -480.0f + 40.0f * float(objects % 3) }),
                    nullptr);
        }
        else
            Plume::UserManager::RequestEquipParts(model, nullptr);
    }
}

void BM_CharacterFrame(benchmark::State& state)
{
    PlumeBench::RunDataFolder data("plume-bench-character");
    Engine::GameApp app(Options(data.Path()));
    if (!StartGame(app, state))
        return;
    DressFully();
    for (int i = 0; i < 30; ++i)
        app.Frame();
    // One placed object moves a unit every frame, as while dragging: every frame is drawn.
    Plume::ObjectPart* moving = nullptr;
    for (auto* object : Engine::FindComponents<Plume::ObjectPart>())
        if (object->isRelocatable() && !moving)
            moving = object;
    double engine = 0, cpu = 0, build = 0;
    float step = 1;
    for (auto _ : state)
    {
        double start = Now(), startCpu = ThreadCpu();
        if (moving)
            moving->ApplyPosition(moving->position() + Engine::Vec2 { step = -step, 0 });
        app.Frame();
        const Engine::UIFrameTimings& timings = app.GetUI()->GetLastTimings();
        engine += Now() - start - timings.submitSeconds - timings.presentSeconds;
        cpu += ThreadCpu() - startCpu;
        build += timings.buildSeconds;
    }
    state.counters["layout_build_ms"] = build / double(state.iterations()) * 1e3;
    // The wall time also holds waits on the software rasteriser's threads (clearing the target);
    // the main thread's CPU time of the whole frame (submitting included) bounds the engine's.
    state.counters["engine_wall_ms"] = engine / double(state.iterations()) * 1e3;
    state.counters["frame_cpu_ms"] = cpu / double(state.iterations()) * 1e3;
    state.counters["quads"] = app.GetUI()->GetLastTimings().quads;
    app.Stop();
    Engine::Reset();
    Engine::AppFolders::Reset();
}

void BM_EquipToDrawnFrame(benchmark::State& state)
{
    PlumeBench::RunDataFolder data("plume-bench-character");
    Engine::GameApp app(Options(data.Path()));
    if (!StartGame(app, state))
        return;
    DressFully();
    for (int i = 0; i < 10; ++i)
        app.Frame();
    // Two models of one part, equipped in turn: every request replaces an object.
    const auto& parts = Plume::UserManager::characterParts();
    Plume::PartModelPtr first, second;
    for (const auto& model : parts->listModels())
        if (model->templatePart() && !model->templatePart()->isMultiDeployable() &&
            !Plume::PartDataExtension::IsBaseBody(model->partData().get()))
        {
            if (!first)
                first = model;
            else if (model->partData() == first->partData())
            {
                second = model;
                break;
            }
        }
    if (!second)
    {
        state.SkipWithError("the catalogue has no part with two models");
        return;
    }
    double wall = 0, cpu = 0, saveCpu = 0;
    bool flip = false;
    for (auto _ : state)
    {
        double start = Now(), startCpu = ThreadCpu();
        Plume::UserManager::RequestEquipParts((flip = !flip) ? second : first, nullptr);
        app.Frame();
        const Engine::UIFrameTimings& timings = app.GetUI()->GetLastTimings();
        wall += Now() - start - timings.presentSeconds;
        cpu += ThreadCpu() - startCpu;
        double saveStart = ThreadCpu();
        Plume::UserManager::RequestSaveCharacter(0);
        saveCpu += ThreadCpu() - saveStart;
    }
    double n = double(state.iterations());
    state.counters["request_to_drawn_ms"] = wall / n * 1e3;
    state.counters["request_to_drawn_cpu_ms"] = cpu / n * 1e3;
    state.counters["slot0_save_cpu_ms"] = saveCpu / n * 1e3;
    app.Stop();
    Engine::Reset();
    Engine::AppFolders::Reset();
}

/// The first model of a part whose guid is not `except`.
Plume::PartModelPtr FirstOf(const std::string& part, const std::string& except = "")
{
    for (const auto& model : Plume::UserManager::characterParts()->listModels())
        if (model->partData() && model->partData()->assetName() == part && model->guid() != except && model->templatePart())
            return model;
    return nullptr;
}

int Lookbook(const std::filesystem::path& dir)
{
    std::filesystem::create_directories(dir);
    PlumeBench::RunDataFolder data("plume-bench-lookbook");
    Engine::RunOptions options = Options(data.Path());
    Engine::GameApp app(options);
    std::string error;
    if (!app.Start(error))
    {
        std::fprintf(stderr, "lookbook: %s\n", error.c_str());
        return 1;
    }
    app.Frame();
    auto shot = [&](const std::string& name) {
        app.GetUI()->RequestCapture([&, name](std::optional<Engine::Image> image) {
            if (image)
                image->SavePng((dir / (name + ".png")).string());
        });
        app.Frame();
        std::printf("%s\n", (dir / (name + ".png")).string().c_str());
    };
    // A full outfit over the defaults: a hat, an accessory, socks, an object and a bubble.
    for (const char* part : { "headwear", "accessory", "socks" })
        if (auto model = FirstOf(part))
            Plume::UserManager::RequestEquipParts(model, nullptr);
    if (auto object = FirstOf("object"))
        Plume::UserManager::RequestEquipParts(object, nullptr);
    if (auto bubble = FirstOf("message"))
        Plume::UserManager::RequestEquipParts(Plume::EquipData(bubble, bubble->templatePart()->defaultPosition(), "안녕! Hi!"),
                                              nullptr);
    const auto& skins = Plume::UserManager::characterParts()->arrSkinData();
    for (size_t i = 0; i < skins.size(); ++i)
    {
        Plume::UserManager::selectedSkinIndex(int(i));
        shot("skin_" + std::to_string(i) + "_" + skins[i].name());
    }
    Plume::UserManager::selectedSkinIndex(int(skins.size() / 2));
    if (auto dress = FirstOf("onepiece"))
    {
        auto* view = Engine::FindComponent<Plume::CharacterView>();
        for (size_t d = 0; d < dress->templatePart()->listDyeData().size(); ++d)
        {
            // The one-piece alone: the top and bottom would cover it.
            view->ApplyModel(Plume::EquipData(dress, {}), int(d));
            for (const auto& [part, partView] : view->partViews())
                if (partView && (part->assetName() == "top" || part->assetName() == "bottom"))
                    partView->ClearAll();
            for (const auto& [part, partView] : view->partViews())
                if (partView && partView->modelData() == dress)
                    partView->SetDye(int(d)); // already shown: a new dye is applied in place
            shot("dye_" + dress->guid() + "_" + std::to_string(d));
        }
        view->ToggleReverse();
        shot("mirrored");
    }
    app.Stop();
    Engine::Reset();
    Engine::AppFolders::Reset();
    return 0;
}

BENCHMARK(BM_CharacterFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_EquipToDrawnFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    Plume::RegisterGameTypes();
    if (argc == 3 && std::string(argv[1]) == "--lookbook")
    {
        int status = Lookbook(argv[2]);
        Engine::Prefs::SetStore(nullptr);
        return status;
    }
    return PlumeBench::RunGameBenchmarks(argc, argv);
}
