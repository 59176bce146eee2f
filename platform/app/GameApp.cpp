#include "platform/app/GameApp.h"
#include "platform/ui/Screen.h"

#include <cerrno>
#include <unistd.h>

#include "platform/system/AppInfo.h"
#include "platform/services/ServiceHost.h"
#include "platform/net/Reachability.h"

#include "platform/system/AppFolders.h"
#include "platform/system/Language.h"
#include "platform/assets/AssetRegistry.h"
#include "platform/assets/MediaLoaders.h"
#include "platform/audio/Audio.h"
#include "platform/cloud/CloudSettings.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Format.h"
#include "platform/engine/Log.h"
#include "platform/render/FramePacing.h"
#include "platform/render/Renderer.h"
#include "platform/app/FixedStepTimeSource.h"
#include "platform/automation/RunChecks.h"
#include "platform/automation/SceneTree.h"
#include "platform/app/WindowPlacementFile.h"
#include "platform/share/Share.h"
#include "platform/automation/ScriptPlayer.h"
#include "platform/text/FontLibrary.h"
#include "platform/ui/Input.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Engine
{

namespace
{

std::atomic<bool> s_interrupted { false };

extern "C" void OnInterrupt(int) { s_interrupted = true; }

double NowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string FormatMs(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", seconds * 1e3);
    return text;
}

std::string MonotonicText(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", seconds);
    return text;
}

} // namespace

GameApp::GameApp(RunOptions options) : m_options(std::move(options)) {}

GameApp::~GameApp() { Stop(); }

void GameApp::ApplyFolders()
{
    if (m_options.dataDir)
        AppFolders::SetPersistentDataPath(*m_options.dataDir);
    if (m_options.contentDir)
        AppFolders::SetContentPath(*m_options.contentDir);
    if (m_options.galleryDir)
        AppFolders::SetGalleryPath(*m_options.galleryDir);
    ServiceSettings::SetConfigUrlOverride(m_options.configUrl);
    ServiceSettings::SetCollectorUrlOverride(m_options.collectorUrl);
    // A headless run (tests, scripts) names the address instead of starting a browser.
    if (m_options.headless)
        AppInfo::SetUrlOpener([](const std::string& url) {
            std::printf("plume: headless, not opening %s\n", url.c_str());
            return true;
        });
}

void GameApp::InstallCloudSave()
{
    // Without any cloud setting the service in place stays (the "no cloud service" default, or
    // what a test installed).
    m_serviceAtStart = &CloudSave::Get();
    CloudSettings settings;
    std::string error;
    std::filesystem::path file = AppFolders::PersistentDataPath() / kCloudSettingsFile;
    if (!ReadCloudSettings(file, settings, error))
        std::fprintf(stderr, "plume: the cloud settings are not usable, running signed out: %s\n", error.c_str());
    if (!m_options.cloudAccount.empty())
        settings.account = m_options.cloudAccount;
    if (m_options.cloudDir)
        settings.folder = *m_options.cloudDir;
    bool configured = !settings.account.empty() || settings.folder || !settings.webdavUrl.empty();
    if (!configured && error.empty())
        return;
    if (!error.empty())
        settings = CloudSettings {};
    CloudSave::SetService(CreateCloudSave(settings, AppFolders::PersistentDataPath()));
    m_cloudInstalled = true;
}

bool GameApp::Start(std::string& error)
{
    m_startSeconds = NowSeconds();
    ApplyFolders();
    {
        // A second game on the same folder would undo the first one's saves with its own.
        const std::filesystem::path data = AppFolders::PersistentDataPath();
        std::string lockError;
        long owner = 0;
        std::error_code ec;
        const bool readOnly = !m_dataLock.TryLock(data, lockError, &owner) && owner <= 0 && std::filesystem::is_directory(data, ec) &&
                              ::access(data.c_str(), W_OK) != 0 && (errno == EROFS || errno == EACCES);
        if (readOnly)
        {
            // Nothing written here could be kept, and no other game can write here either: the
            // game plays on from what is stored and says once that nothing is saved.
            AppFolders::SetPersistentDataReadOnly(true);
            Log::Report(LogLevel::Warning, Format("the data folder '{0}' cannot be written ({1}); the game plays on and saves nothing",
                                                  data.string(), lockError));
        }
        else if (!m_dataLock.IsLocked())
        {
            error = owner > 0 ? Format("another game (process {0}) is using the data folder '{1}'; this one exits",
                                       owner, data.string())
                              : Format("the data folder '{0}' cannot be used: {1}", data.string(), lockError);
            return false;
        }
        else
        {
            // Warnings and errors reach a file a player can send, in every build.
            Log::OpenFile((data / "plume.log").string());
            if (!m_dataLock.Note().empty())
                Log::Report(LogLevel::Warning, m_dataLock.Note());
        }
    }
    InstallCloudSave();
    if (m_options.script)
    {
        if (!LoadScript(*m_options.script, m_script, error))
            return false;
        m_hasScript = true;
        // Seeds at the head of a script apply before the scene loads, so the draws made while
        // it starts (the shop's first offer) are the same in every run too.
        auto head = m_script.steps.begin();
        for (; head != m_script.steps.end() && head->kind == ScriptStep::Kind::Seed; ++head)
            GetRandom().Seed(head->seed);
        m_script.steps.erase(m_script.steps.begin(), head);
    }
    if (m_options.monkeySeconds)
    {
        // The random player is one more step, after the script's own.
        if (!m_hasScript)
            m_script.name = "--monkey";
        ScriptStep step;
        step.kind = ScriptStep::Kind::Monkey;
        step.seconds = *m_options.monkeySeconds;
        step.seed = m_options.seed ? *m_options.seed
                                   : uint64_t(std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000;
        if (m_options.monkeyLog)
            step.file = *m_options.monkeyLog;
        if (!m_options.seed)
            std::printf("Plume: the random player's seed is %llu (--seed %llu plays the same run again).\n",
                        static_cast<unsigned long long>(step.seed), static_cast<unsigned long long>(step.seed));
        m_script.steps.push_back(step);
        m_hasScript = true;
    }

    double stage = NowSeconds();
    auto lap = [&stage](double& into) {
        double now = NowSeconds();
        into = now - stage;
        stage = now;
    };
    RendererSettings settings;
    settings.mode = m_options.headless ? RenderMode::Headless : RenderMode::Windowed;
    settings.width = m_options.width;
    settings.height = m_options.height;
    settings.vsync = !m_options.headless;
    if (!m_options.headless && !m_options.sizeGiven)
        // The window opens where the player left it, unless --size asks for a size.
        if (auto placement = ReadWindowPlacement(AppFolders::PersistentDataPath() / kWindowPlacementFile))
        {
            settings.width = placement->width;
            settings.height = placement->height;
            settings.position = Vec2I { placement->x, placement->y };
            settings.fullscreen = placement->fullscreen;
        }
    m_renderer = CreateRenderer(settings);
    if (m_renderer && m_renderer->GetMode() == RenderMode::Windowed)
    {
        // Without a display SDL quietly opens its offscreen driver: a "window" nobody can see or
        // close. Draw headless then, as the run would without a window.
        const char* video = SDL_GetCurrentVideoDriver();
        if (video && (std::strcmp(video, "offscreen") == 0 || std::strcmp(video, "dummy") == 0))
        {
            m_renderer.reset();
            settings.mode = RenderMode::Headless;
            settings.vsync = false;
            m_renderer = CreateRenderer(settings);
        }
    }
    if (!m_renderer)
    {
        error = "no drawing device could be opened (neither a window nor offscreen)";
        return false;
    }
    lap(m_startup.rendererSeconds);
    // Headless runs step a fixed 1/60 s per frame: the same run gives the same frames anywhere.
    if (m_renderer->GetMode() == RenderMode::Headless)
        GetClock().SetSource(std::make_unique<FixedStepTimeSource>(1.0 / 60.0));
    if (m_renderer->GetMode() == RenderMode::Headless)
    {
        // A headless run is a test or a benchmark: its pictures stay in its own data folder and
        // it never reaches the desktop's clipboard or file manager.
        if (!m_options.galleryDir)
            AppFolders::SetGalleryPath(AppFolders::PersistentDataPath() / "gallery");
        if (!Share::s_override)
        {
            Share::s_override = [](const std::filesystem::path&, const std::filesystem::path&) {
                return ShareResult { false, false, "a headless run has no desktop" };
            };
            m_shareOverridden = true;
        }
    }
    GetClock().SetUtcOffsetSeconds(m_options.clockOffsetSeconds);
    if (m_options.network)
        SetNetworkReachabilityOverride(ParseReachability(*m_options.network));

    // A headless run is a test or a benchmark: no sound device is probed unless asked for
    // (SDL_AUDIODRIVER=disk lets a test hear what played).
    AudioSettings audio;
    if (m_renderer->GetMode() == RenderMode::Headless && !std::getenv("SDL_AUDIODRIVER"))
        audio.driver = "dummy";
    m_audioOpen = Audio::Open(audio);
    lap(m_startup.audioSeconds);

    m_fonts = std::make_unique<FontLibrary>();
    if (!m_fonts->Initialize(FontSettings {}))
        std::fprintf(stderr, "plume: no usable font was found; text will not be drawn.\n");
    // --lang stands for the device's language: the game follows it until the player picks one.
    if (!m_options.language.empty())
        SetDeviceLocaleOverride(m_options.language);
    m_fonts->SetLanguage(DeviceLanguage().value_or(Language::English));

    lap(m_startup.fontsSeconds);

    m_ui = std::make_unique<UISystem>(m_renderer.get(), m_fonts.get());
    // The game is portrait: a wider window shows it whole in its middle.
    m_ui->m_keepPortrait = true;
    // Headless runs are looked at only through screenshots and captures. The random player
    // draws every frame: the drawing of whatever state it reaches is part of what it tries, and
    // its memory check counts the device's drawing memory from the warm-up on.
    m_ui->m_skipUnseenHeadlessFrames = m_options.drawOnlyCapturedFrames && !m_options.drawEveryFrame && !m_options.monkeySeconds;
    if (m_options.insetTop > 0 || m_options.insetBottom > 0)
        Screen::SetSafeArea({ 0, float(m_options.insetBottom), float(m_options.width),
                              float(m_options.height - m_options.insetTop - m_options.insetBottom) });
    m_ui->SetEventSource([] { PlatformInput::PollEvents(); });

    UseBuiltInResources();
    InstallMediaLoaders(GetAssets(), m_renderer);

    {
        // The scene's diagnostics go to the log; the first one makes the one-line error.
        LogCapture capture;
        if (!LoadSceneAsset(m_options.scene))
        {
            error = "the scene '" + m_options.scene + "' cannot be loaded";
            for (const auto& entry : capture.Entries())
                if (entry.level == LogLevel::Error)
                {
                    error += ": " + entry.text;
                    break;
                }
            return false;
        }
        if (m_options.openPicture)
            FileDrops::Post(m_options.openPicture->string());
        // Errors reported while the scene came up (a damaged store opened by a scene
        // component) still reach the player's terminal; the log file has them already.
        for (const auto& entry : capture.Entries())
            if (entry.level == LogLevel::Error)
                std::fprintf(stderr, "plume: error: %s\n", entry.text.c_str());
    }

    lap(m_startup.sceneSeconds);

    if (m_hasScript)
    {
        SceneObject* holder = SceneObject::Create("ScriptPlayer");
        KeepAcrossLoads(holder);
        ScriptPlayer* player = holder->AddComponent<ScriptPlayer>();
        m_player = player;
        player->Play(m_script);
    }
    m_started = true;
    return true;
}

void GameApp::ApplyPacing()
{
    if (!m_renderer || m_pacingGeneration == FramePacing::GetGeneration())
        return;
    m_pacingGeneration = FramePacing::GetGeneration();
    if (m_renderer->GetMode() == RenderMode::Windowed)
        m_renderer->SetVSync(FramePacing::GetVSyncCount() > 0);
}

void GameApp::PaceFrame(double frameStart)
{
    // Headless runs step a fixed time per frame and go as fast as they can.
    if (!m_renderer || m_renderer->GetMode() != RenderMode::Windowed || !m_ui)
        return;
    bool presented = !m_ui->GetLastTimings().skipped;
    int vsync = FramePacing::GetVSyncCount();
    int rate = FramePacing::GetTargetFrameRate();
    double interval = 0;
    if (vsync > 0)
        // A presented frame already waited for the display; a frame that drew nothing did not.
        interval = presented && m_renderer->GetVSync() ? 0 : vsync / 60.0;
    else if (rate > 0)
        interval = 1.0 / rate;
    else if (!presented)
        interval = 1.0 / 60.0;
    double wait = frameStart + interval - NowSeconds();
    if (wait > 0)
        SDL_Delay(Uint32(wait * 1000.0));
}

void GameApp::WaitWhileIdle()
{
    // Nothing has changed on screen for a while: sleep until input comes, or a tenth of a
    // second has passed (timers and clocks still advance, ten times a second).
    if (!m_renderer || m_renderer->GetMode() != RenderMode::Windowed || !m_ui)
        return;
    if (m_ui->GetUnchangedFrameCount() < kIdleFramesBeforeThrottle)
        return;
    SDL_WaitEventTimeout(nullptr, kIdleWaitMilliseconds);
}

void GameApp::Frame()
{
    double start = m_frames == 0 ? NowSeconds() : 0;
    ApplyPacing();
    WaitWhileIdle();
    double frameStart = NowSeconds();
    try
    {
        Step();
        PaceFrame(frameStart);
    }
    catch (const std::exception& e)
    {
        // Nothing may escape a frame; the run ends as a failure instead of a crash.
        m_frameException = std::string("an exception escaped frame ") + std::to_string(m_frames + 1) + ": " + e.what();
    }
    catch (...)
    {
        m_frameException = "an exception escaped frame " + std::to_string(m_frames + 1);
    }
    if (++m_frames == 1)
    {
        double now = NowSeconds();
        m_startup.firstFrameSeconds = now - start;
        m_startup.toFirstFrameSeconds = now - m_startSeconds;
        // The monotonic clock's reading lets a benchmark that started the process measure from exec.
        Log::Debug(Format("start-up: first frame after {0} ms (renderer {1}, sound {2}, fonts {3}, scene {4}, "
                          "first frame {5}); monotonic {6} s",
                          FormatMs(m_startup.toFirstFrameSeconds), FormatMs(m_startup.rendererSeconds),
                          FormatMs(m_startup.audioSeconds), FormatMs(m_startup.fontsSeconds),
                          FormatMs(m_startup.sceneSeconds), FormatMs(m_startup.firstFrameSeconds), MonotonicText(now)));
    }
}

bool GameApp::ExitRequested() const { return IsQuitRequested() || s_interrupted.load(); }

bool GameApp::IsDone() const
{
    if (!m_started || m_stopped || ExitRequested() || !m_frameException.empty())
        return true;
    if (m_options.frames && m_frames >= *m_options.frames)
        return true;
    if (m_options.seconds && m_frames > 0 && GetClock().TimePrecise() + 1e-9 >= *m_options.seconds)
        return true;
    if (ScriptPlayer* player = m_player.Get(); m_hasScript && (!player || player->IsFinished()))
        return true;
    return false;
}

ScriptPlayer* GameApp::GetScriptPlayer() const { return m_player.Get(); }

std::string GameApp::GetFailure() const
{
    if (!m_frameException.empty())
        return m_frameException;
    if (ScriptPlayer* player = m_player.Get(); player && !player->GetFailure().empty())
        return player->GetFailure();
    return m_playerFailureNote;
}

int GameApp::Run()
{
    int status = RunToEnd();
    Stop();
    return status;
}

int GameApp::RunToEnd()
{
    while (!IsDone())
        Frame();
    int status = 0;
    if (ScriptPlayer* player = m_player.Get())
    {
        status = player->GetExitCode();
        if (!player->IsFinished() && status == 0 && !s_interrupted)
        {
            // The run ended (frames, seconds) before the script did: its remaining steps never ran.
            status = 1;
            m_playerFailureNote = "the run ended before the script did";
        }
        if (player->RanMonkey())
        {
            // The store on disk must hold what the game held at its last completed frame.
            if (status == 0)
            {
                std::string problem = CheckStoredState(m_options.saveTool ? *m_options.saveTool : DefaultSaveToolPath());
                if (!problem.empty())
                {
                    player->FailAfterRun(problem);
                    status = 1;
                }
            }
            std::printf("Plume: the random player made %d actions in %d frames.\n", player->GetMonkeyActions(),
                        player->GetMonkeyFrames());
            std::fflush(stdout);
        }
    }
    if (!m_frameException.empty())
        status = 1;
    if (m_options.dumpTree)
    {
        std::string error;
        if (!WriteSceneTree(*m_options.dumpTree, error))
        {
            std::fprintf(stderr, "plume: %s\n", error.c_str());
            if (status == 0)
                status = 2;
        }
    }
    if (m_options.screenshot && m_ui && m_renderer)
    {
        // The state after the last frame, drawn once more without stepping the game.
        bool written = false;
        m_ui->RequestScreenshot(m_options.screenshot->string(), [&written](bool ok) { written = ok; });
        m_ui->Draw();
        if (!written)
        {
            std::fprintf(stderr, "plume: the screenshot '%s' could not be written\n", m_options.screenshot->string().c_str());
            if (status == 0)
                status = 2;
        }
    }
    if (status == 1)
    {
        std::fprintf(stderr, "plume: %s: %s\n", m_frameException.empty() ? "expectation failed" : "frame failed",
                     GetFailure().c_str());
    }
    return status;
}

void GameApp::Stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (m_started || m_ui)
        Shutdown();
    // Also a service the player signed in to during the run.
    if (m_cloudInstalled || (m_serviceAtStart && &CloudSave::Get() != m_serviceAtStart))
    {
        // Closing aborts a transfer under way (a stalled server never holds up quitting); the
        // device's cloud state is still written before the service goes.
        CloudSave::SetService(nullptr);
        m_cloudInstalled = false;
    }
    if (m_renderer && m_dataLock.IsLocked())
        if (auto placement = m_renderer->GetWindowPlacement())
            WriteWindowPlacement(AppFolders::PersistentDataPath() / kWindowPlacementFile, *placement);
    m_ui.reset();
    if (m_shareOverridden)
        Share::s_override = {};
    m_shareOverridden = false;
    GetAssets().UnloadAll();
    m_fonts.reset();
    if (m_audioOpen)
        Audio::Close();
    m_audioOpen = false;
    m_renderer.reset();
    if (m_dataLock.IsLocked())
        Log::CloseFile();
    m_dataLock.Unlock();
}

int GameApp::Main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    RunOptions options;
    std::string error;
    if (!ParseRunOptions(args, options, error))
    {
        std::fprintf(stderr, "plume: %s\n", error.c_str());
        return 2;
    }
    if (options.help)
    {
        std::fputs(RunOptionsHelp().c_str(), stdout);
        return 0;
    }
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    GameApp app(options);
    if (!app.Start(error))
    {
        std::fprintf(stderr, "plume: %s\n", error.c_str());
        return 2;
    }
    if (!options.headless && app.GetRenderer()->GetMode() == RenderMode::Headless)
        std::printf("Plume: no display could be opened; running headless.\n");
    std::fflush(stdout);
    return app.Run();
}

} // namespace Engine
