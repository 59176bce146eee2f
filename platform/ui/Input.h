#pragma once
// Keys and text from the platform: the back key (Escape on the desktop, back on a phone) and the
// touch keyboard (on the desktop: SDL text input with IME composition and a visible editing
// field). Platform events come from SDL once per frame; tests and scripts inject the same events.
#include "platform/render/Math2D.h"

#include <functional>
#include <memory>
#include <string>

union SDL_Event;

namespace Engine
{

class BackKey
{
public:
    /// Whether the back key went down this frame (one frame per press, key repeat ignored).
    static bool WasPressedThisFrame();
    /// Queues one press; several presses in one frame show on consecutive frames.
    static void Inject();
    /// Moves to the next frame (the event stage calls it first).
    static void BeginFrame();
    static void Reset();
};

/// Editing shortcuts of a keyboard: Ctrl+Z undoes, Ctrl+Shift+Z or Ctrl+Y redoes. Not while a
/// keyboard is open: there the keys belong to the text being typed.
enum class EditShortcut
{
    Undo,
    Redo,
};

class EditKeys
{
public:
    /// Whether the shortcut went down this frame (one frame per press, key repeat ignored).
    static bool WasPressedThisFrame(EditShortcut shortcut);
    /// Queues one press; several presses in one frame show on consecutive frames.
    static void Inject(EditShortcut shortcut);
    static void BeginFrame();
    static void Reset();
};

/// The Return (Enter) key: whether it went down this frame. Set as its press is handled in the
/// event stage, so frame steps of the same frame see it; cleared when the next frame begins. A
/// press made between frames (injected by a test) counts for the next frame.
class ReturnKey
{
public:
    static bool WasPressedThisFrame();
    /// A press now (the platform's key event, or a script's typed line end).
    static void MarkPressed();
    /// The event stage begins (the UI system calls it first) and ends.
    static void BeginFrame();
    static void EndEventStage();
};

/// Files the player dropped on the window (or named on the command line to open). They wait
/// until someone listens; the listener hears each path once, on the main thread.
class FileDrops
{
public:
    using Listener = std::function<void(const std::string& path)>;
    /// Queues a path (the platform's drop event, a command-line option, a test).
    static void Post(std::string path);
    /// Sets the one listener (empty to stop listening); queued paths reach it from the next event stage.
    static void Listen(Listener listener);
    /// Hands the queued paths to the listener (the event stage calls it).
    static void Deliver();
    static void Reset();
};

enum class KeyboardType
{
    Default,
    Numeric,
    Email,
};

enum class KeyboardStatus
{
    Visible,
    Done,
    Canceled,
};

/// The on-screen keyboard. One is open at a time: opening another closes the first (canceled).
class TouchKeyboard
{
public:
    /// Opens the keyboard editing `text`. The returned handle reads the text every frame.
    static std::shared_ptr<TouchKeyboard> Open(std::string text, KeyboardType type = KeyboardType::Default,
                                               bool autocorrect = false, bool multiLine = false);
    /// The open keyboard, or null.
    static std::shared_ptr<TouchKeyboard> GetActive();
    static void CloseActive(KeyboardStatus status);

    /// The confirmed text (without the composition in progress).
    const std::string& GetText() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    /// What the IME is composing (a Hangul syllable being built), shown after the text.
    const std::string& GetComposition() const { return m_composition; }
    KeyboardStatus GetStatus() const { return m_status; }
    bool IsDone() const { return m_status != KeyboardStatus::Visible; }
    bool IsMultiLine() const { return m_multiLine; }
    KeyboardType GetType() const { return m_type; }
    /// Characters allowed (0 = no limit); longer input is cut.
    int m_characterLimit { 0 };

    // Input, from SDL or injected by scripts and tests.
    static void InjectText(const std::string& utf8);
    static void InjectComposition(const std::string& utf8);
    static void InjectBackspace();
    /// Enter: a new line in a multi-line keyboard, else done.
    static void InjectReturn();
    static void InjectConfirm();
    static void InjectCancel();

    /// Whether the desktop shows its editing field over the UI.
    static bool s_showEditingField;

private:
    std::string m_text;
    std::string m_composition;
    KeyboardStatus m_status { KeyboardStatus::Visible };
    KeyboardType m_type { KeyboardType::Default };
    bool m_multiLine { false };
};

class PlatformInput
{
public:
    /// Reads SDL's pending events: pointer (mouse and touch) to the UI, Escape/back to the back key,
    /// text and composition to the keyboard, quit to the engine.
    static void PollEvents();
    /// Handles one SDL event (PollEvents calls it; tests may too).
    static void HandleEvent(const SDL_Event& event);
};

} // namespace Engine
