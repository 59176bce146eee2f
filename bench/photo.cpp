// Photo mode on the home scene: a capture to its preview (the frame read back, the preview
// texture, the PNG with the character's text written to the data folder), the large copy (the
// scene drawn offscreen at 1440 x 2560, encoded and saved: the frame the player presses it in
// takes that long), and reading the look back from a saved picture.
#include "bench/GameBench.h"
#include "game/GameTypes.h"
#include "game/state/PictureLook.h"
#include "game/state/UserManager.h"
#include "lib/services/UIScreenShot.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{

const std::filesystem::path* s_dataDir = nullptr;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

struct Home
{
    Engine::GameApp app { PlumeBench::GameRunOptions(*s_dataDir, "home") };
    Vireo::UIScreenShot* shot { nullptr };
    bool Start(benchmark::State& state)
    {
        std::string error;
        if (!app.Start(error))
        {
            state.SkipWithError(error.c_str());
            return false;
        }
        for (int i = 0; i < 150; ++i)
            app.Frame();
        Engine::SceneObject* photo = Engine::FindObject("Photo");
        shot = photo ? photo->GetComponent<Vireo::UIScreenShot>() : nullptr;
        if (!shot)
            state.SkipWithError("no photo mode on the home scene");
        return shot != nullptr;
    }
};

void BM_CaptureToPreview(benchmark::State& state)
{
    Home home;
    if (!home.Start(state))
        return;
    for (auto _ : state)
    {
        const double start = Now();
        home.shot->ToggleScreenShot();
        int frames = 0;
        while (!home.shot->m_uiHandle.isOpenedScreenShot() && frames < 30)
        {
            home.app.Frame();
            ++frames;
        }
        state.SetIterationTime(Now() - start);
        state.counters["frames"] = frames;
        home.shot->ToggleScreenShot(); // closes the preview
        home.app.Frame();
    }
}

void BM_SaveLarge(benchmark::State& state)
{
    Home home;
    if (!home.Start(state))
        return;
    for (auto _ : state)
    {
        state.PauseTiming();
        home.shot->ToggleScreenShot();
        for (int i = 0; i < 6; ++i)
            home.app.Frame();
        state.ResumeTiming();
        home.shot->OnClickSaveLarge(); // what the frame of the press does; the worker goes on
        state.PauseTiming();
        while (home.shot->isSavingLarge())
            home.app.Frame();
        state.ResumeTiming();
    }
}

void BM_ReadLookFromPicture(benchmark::State& state)
{
    Home home;
    if (!home.Start(state))
        return;
    home.shot->ToggleScreenShot();
    for (int i = 0; i < 6; ++i)
        home.app.Frame();
    const std::string picture = home.shot->m_szTempSavedPath;
    for (auto _ : state)
    {
        auto look = Plume::PictureLook::FromPictureFile(picture, Plume::UserManager::characterParts());
        if (look.status != Plume::PictureLook::STATUS::OK)
            state.SkipWithError(look.error.c_str());
        benchmark::DoNotOptimize(look);
    }
}

BENCHMARK(BM_CaptureToPreview)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_SaveLarge)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ReadLookFromPicture)->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    PlumeBench::TempFolder data("plume-bench-photo");
    s_dataDir = &data.Path();
    Plume::RegisterGameTypes();
    return PlumeBench::RunGameBenchmarks(argc, argv);
}
