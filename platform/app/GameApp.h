#pragma once
// The game executable's driver: opens the devices (window or offscreen drawing, sound, fonts),
// points the assets at the built-in resources, loads the first scene and runs the frame loop
// until the run's end (frames, seconds, the script's end, the window closing), then shuts the
// engine down so every quit step runs. Tests and benchmarks drive it in-process.
#include "platform/engine/Object.h"
#include "platform/file/FileIO.h"
#include "platform/app/RunOptions.h"
#include "platform/automation/Script.h"

#include <memory>
#include <string>

namespace Engine
{

class CloudSave;
class FontLibrary;
class Renderer;
class ScriptPlayer;
class UISystem;

struct StartupTimings
{
    /// From Start() to the end of the first frame (drawn and presented).
    double toFirstFrameSeconds { 0 };
    /// Where Start() spent it: the drawing device, sound, fonts, the first scene (assets included).
    double rendererSeconds { 0 };
    double audioSeconds { 0 };
    double fontsSeconds { 0 };
    double sceneSeconds { 0 };
    /// The first frame alone (its text is rasterised then).
    double firstFrameSeconds { 0 };
};

class GameApp
{
public:
    explicit GameApp(RunOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Opens everything and loads the first scene. False with a one-line `error` (exit status 2).
    bool Start(std::string& error);
    /// Runs one frame.
    void Frame();
    /// Whether the run has reached its end.
    bool IsDone() const;
    /// Runs frames until the end and writes the --screenshot; the exit status. The world is still
    /// there afterwards (tests look at it); Stop ends it.
    int RunToEnd();
    /// RunToEnd, then Stop.
    int Run();
    /// Ends the engine (quit steps) and closes the devices; Run does it, a test may do it early.
    void Stop();

    Renderer* GetRenderer() const { return m_renderer.get(); }
    UISystem* GetUI() const { return m_ui.get(); }
    FontLibrary* GetFonts() const { return m_fonts.get(); }
    const RunOptions& GetOptions() const { return m_options; }
    const StartupTimings& GetStartupTimings() const { return m_startup; }
    int GetFrameCount() const { return m_frames; }
    /// The script's player (null without a script, or once the run has stopped).
    ScriptPlayer* GetScriptPlayer() const;
    /// The script's failure, if a script ran and failed.
    std::string GetFailure() const;

    /// The whole executable: options, run, messages; the process exit status.
    static int Main(int argc, char** argv);

private:
    void ApplyFolders();
    void ApplyPacing();
    void PaceFrame(double frameStart);
    void WaitWhileIdle();
    static constexpr int kIdleFramesBeforeThrottle = 30;
    static constexpr int kIdleWaitMilliseconds = 100;
    uint64_t m_pacingGeneration { ~uint64_t(0) };
    void InstallCloudSave();
    bool ExitRequested() const;

    RunOptions m_options;
    /// One game per data folder: held from Start to Stop.
    FileIO::FolderLock m_dataLock;
    std::shared_ptr<Renderer> m_renderer;
    std::unique_ptr<FontLibrary> m_fonts;
    std::unique_ptr<UISystem> m_ui;
    Script m_script;
    bool m_hasScript { false };
    Weak<ScriptPlayer> m_player;
    std::string m_playerFailureNote;
    std::string m_frameException;
    bool m_started { false };
    bool m_stopped { false };
    bool m_audioOpen { false };
    bool m_cloudInstalled { false };
    bool m_shareOverridden { false };
    /// The cloud service in place before this run set its own (a test's, or the default).
    const CloudSave* m_serviceAtStart { nullptr };
    int m_frames { 0 };
    StartupTimings m_startup;
    double m_startSeconds { 0 };
};

} // namespace Engine
