/*
 * Routes SDL events to the UI's pointer, the key classes, the open keyboard, the file queue and
 * the engine's pause, focus and quit calls. Polling drains SDL's queue into one handler, and the
 * `Inject` functions that handler uses also serve scripts and tests. Back and editing presses wait
 * in counters until a `BeginFrame` turns them into flags for one frame, while Return is visible at
 * once inside the event stage. All state is static and unlocked, so it belongs to one thread, and
 * the `Reset` functions clear it between runs.
 */
#include "platform/ui/Input.h"

#include "platform/engine/Engine.h"
#include "platform/text/LineBreaker.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UISystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Engine
{

namespace
{
// A count rather than a flag, so no press is lost: two presses in one frame make the next two
// frames report one each.
int s_backPending = 0;
bool s_backThisFrame = false;
bool s_returnThisFrame = false;
// A press outside the frame's event stage (a test or tool between frames) counts for the next frame.
bool s_returnPending = false;
// Decides which flag a Return press sets: this frame's while true, the next frame's while false.
bool s_inEventStage = false;
// Shared with the caller of `Open`, whose handle stays readable after this pointer is reset.
std::shared_ptr<TouchKeyboard> s_keyboard;

// Fingers on the screen, the first one down first; and the last distance of the first two.
struct Finger
{
    SDL_FingerID id;
    Vec2 position;
};
// The order matters: the front finger drives the pointer, and the first two make the pinch.
std::vector<Finger> s_fingers;
float s_pinchDistance = 0;

float Distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Counts code points, not bytes, so a UTF-8 sequence is not split: three Hangul syllables (nine
// bytes) with limit 2 keep two (six bytes). A limit of 0 or less leaves the text whole.
std::string CutToLimit(const std::string& text, int limit)
{
    if (limit <= 0)
        return text;
    std::u32string cps = DecodeUtf8(text);
    if (int(cps.size()) <= limit)
        return text;
    cps.resize(size_t(limit));
    return EncodeUtf8(cps);
}
} // namespace

bool TouchKeyboard::s_showEditingField = true;

namespace
{
// Indexed by `EditShortcut`; another shortcut needs larger arrays here and a higher bound in both
// loops below.
int s_editPending[2] {};
bool s_editThisFrame[2] {};
} // namespace

bool EditKeys::WasPressedThisFrame(EditShortcut shortcut) { return s_editThisFrame[int(shortcut)]; }

void EditKeys::Inject(EditShortcut shortcut) { ++s_editPending[int(shortcut)]; }

// Each shortcut has its own count, so both can show in one frame. Two undos and one redo give undo
// and redo in the first frame, then undo alone; the order in which they were pressed is not kept.
void EditKeys::BeginFrame()
{
    for (int i = 0; i < 2; ++i)
    {
        s_editThisFrame[i] = s_editPending[i] > 0;
        if (s_editPending[i] > 0)
            --s_editPending[i];
    }
}

void EditKeys::Reset()
{
    for (int i = 0; i < 2; ++i)
    {
        s_editPending[i] = 0;
        s_editThisFrame[i] = false;
    }
}

bool BackKey::WasPressedThisFrame() { return s_backThisFrame; }

void BackKey::Inject() { ++s_backPending; }

void BackKey::BeginFrame()
{
    s_backThisFrame = s_backPending > 0;
    if (s_backPending > 0)
        --s_backPending;
}

bool ReturnKey::WasPressedThisFrame() { return s_returnThisFrame; }
// The conditional yields the variable itself, so the assignment sets one of the two flags.
void ReturnKey::MarkPressed() { (s_inEventStage ? s_returnThisFrame : s_returnPending) = true; }
void ReturnKey::BeginFrame()
{
    // Takes over a press made between frames and clears it in one step; with none waiting, this
    // also ends last frame's press.
    s_returnThisFrame = std::exchange(s_returnPending, false);
    s_inEventStage = true;
}
// Must follow each `BeginFrame`. Were the stage left open, a press made between frames would set
// the current flag and be overwritten when the next frame begins.
void ReturnKey::EndEventStage() { s_inEventStage = false; }

// Also clears the Return key and the tracked fingers, which have no reset of their own. Editing
// keys, dropped files and the keyboard are not touched.
void BackKey::Reset()
{
    s_fingers.clear();
    s_pinchDistance = 0;
    s_backPending = 0;
    s_backThisFrame = false;
    s_returnThisFrame = false;
    s_returnPending = false;
    s_inEventStage = false;
}

std::shared_ptr<TouchKeyboard> TouchKeyboard::Open(std::string text, KeyboardType type, bool, bool multiLine)
{
    // Runs before the new keyboard is stored, so the holder of the old handle sees it canceled.
    CloseActive(KeyboardStatus::Canceled);
    auto keyboard = std::make_shared<TouchKeyboard>();
    keyboard->m_text = std::move(text);
    keyboard->m_type = type;
    keyboard->m_multiLine = multiLine;
    s_keyboard = keyboard;
    // Without SDL video the keyboard still opens and takes injected text; only SDL's own text
    // input is left alone.
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StartTextInput();
    return keyboard;
}

std::shared_ptr<TouchKeyboard> TouchKeyboard::GetActive() { return s_keyboard; }

void TouchKeyboard::CloseActive(KeyboardStatus status)
{
    if (!s_keyboard)
        return;
    // The status is written before the pointer is dropped, because afterwards only the caller's
    // handle reaches the object. The text is left as typed even when canceled, so callers must
    // check the status before using it.
    s_keyboard->m_status = status;
    s_keyboard->m_composition.clear();
    s_keyboard.reset();
    if (SDL_WasInit(SDL_INIT_VIDEO))
        SDL_StopTextInput();
}

void TouchKeyboard::InjectText(const std::string& utf8)
{
    if (!s_keyboard)
        return;
    // Committed text ends the composition it came from.
    s_keyboard->m_composition.clear();
    // The limit applies to old and new text together: "abcd" plus "efg" with limit 5 becomes
    // "abcde".
    s_keyboard->m_text = CutToLimit(s_keyboard->m_text + utf8, s_keyboard->m_characterLimit);
}

// Each call replaces the whole composition, and an empty string ends it.
void TouchKeyboard::InjectComposition(const std::string& utf8)
{
    if (s_keyboard)
        s_keyboard->m_composition = utf8;
}

void TouchKeyboard::InjectBackspace()
{
    if (!s_keyboard || !s_keyboard->m_composition.empty())
        return; // the IME deletes inside its composition itself
    // Decoding first removes a whole code point, not one byte of it.
    std::u32string cps = DecodeUtf8(s_keyboard->m_text);
    if (!cps.empty())
        cps.pop_back();
    s_keyboard->m_text = EncodeUtf8(cps);
}

void TouchKeyboard::InjectReturn()
{
    ReturnKey::MarkPressed();
    if (!s_keyboard)
        return;
    // The new line goes through the normal text path, so it counts towards the character limit and
    // ends a composition.
    if (s_keyboard->m_multiLine)
        InjectText("\n");
    else
        InjectConfirm();
}

void TouchKeyboard::InjectConfirm()
{
    if (s_keyboard)
    {
        // A composition still open when confirming is kept, as a phone keyboard does.
        s_keyboard->m_text = CutToLimit(s_keyboard->m_text + s_keyboard->m_composition, s_keyboard->m_characterLimit);
        // Closing clears the composition, so it has to be joined to the text before this call.
        CloseActive(KeyboardStatus::Done);
    }
}

void TouchKeyboard::InjectCancel() { CloseActive(KeyboardStatus::Canceled); }

namespace
{
struct DropState
{
    std::vector<std::string> queued;
    FileDrops::Listener listener;
};
DropState& Drops()
{
    // Built on first use, so a path can be posted even while other statics are still being set up.
    static DropState s_state;
    return s_state;
}
} // namespace

void FileDrops::Post(std::string path) { Drops().queued.push_back(std::move(path)); }

void FileDrops::Listen(Listener listener) { Drops().listener = std::move(listener); }

void FileDrops::Deliver()
{
    auto& drops = Drops();
    if (!drops.listener || drops.queued.empty())
        return;
    // The queue is moved out and the listener copied, so a listener may call `Post` or `Listen`
    // while it runs. Paths posted then wait for the next delivery, and a newly set listener does
    // not get the rest of this batch.
    auto queued = std::move(drops.queued);
    drops.queued.clear();
    auto listener = drops.listener;
    for (const auto& path : queued)
        listener(path);
}

void FileDrops::Reset() { Drops() = {}; }

void PlatformInput::PollEvents()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event);
}

namespace
{

// With an 800-point window and a 1600-pixel output, x 100 becomes 200 before the game area is
// applied. If the window is unknown or has no size, the coordinates are used unscaled.
Vec2 WindowToWorld(int x, int y, Uint32 windowId)
{
    // Window points → renderer pixels (they differ on high-density screens), then into the game
    // area (y up, origin at its bottom-left corner).
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    UISystem* ui = UISystem::Get();
    float px = float(x), py = float(y);
    Vec2I output;
    if (ui && ui->GetRenderer())
    {
        output = ui->GetRenderer()->GetOutputSize();
        if (window)
        {
            int w = 0, h = 0;
            SDL_GetWindowSize(window, &w, &h);
            if (w > 0 && h > 0)
            {
                px = px * float(output.x) / float(w);
                py = py * float(output.y) / float(h);
            }
        }
    }
    return Screen::WindowToWorld({ px, py }, output, ui ? ui->GameAreaFor(output) : RectI { 0, 0, output.x, output.y });
}

} // namespace

void PlatformInput::HandleEvent(const SDL_Event& event)
{
    // Null before the UI system exists. Pointer events are then dropped, while quit, pause, keys
    // and text are still handled.
    UISystem* ui = UISystem::Get();
    switch (event.type)
    {
    case SDL_QUIT:
        RequestQuit();
        break;
    case SDL_DROPFILE:
        if (event.drop.file)
        {
            // The path is copied into a string before SDL's buffer, which the receiver of the
            // event owns, is freed.
            FileDrops::Post(event.drop.file);
            SDL_free(event.drop.file);
        }
        break;
    // A phone may end a game in the background at any moment; a desktop may lose power.
    case SDL_APP_WILLENTERBACKGROUND:
        NotifyApplicationPause(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        NotifyApplicationPause(false);
        break;
    case SDL_WINDOWEVENT:
        // Uncovered, resized or shown again: what the window holds must be drawn anew.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            event.window.event == SDL_WINDOWEVENT_SHOWN || event.window.event == SDL_WINDOWEVENT_RESTORED)
            UISystem::RequestRedraw();
        // Minimising and restoring count as pause and resume, like going to the background on a
        // phone; losing focus is reported separately.
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_LOST: NotifyApplicationFocus(false); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: NotifyApplicationFocus(true); break;
        case SDL_WINDOWEVENT_MINIMIZED: NotifyApplicationPause(true); break;
        case SDL_WINDOWEVENT_RESTORED: NotifyApplicationPause(false); break;
        case SDL_WINDOWEVENT_CLOSE: RequestQuit(); break;
        default: break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !ui)
            break;
        ui->GetPointer().Inject({ event.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up,
                                  WindowToWorld(event.button.x, event.button.y, event.button.windowID), false });
        break;
    case SDL_MOUSEWHEEL:
    {
        if (!ui || event.wheel.which == SDL_TOUCH_MOUSEID)
            break;
        // The position is read from the current mouse state, and only the window comes from the
        // event.
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        // SDL negates the amounts when the system's scroll direction is flipped; this turns them
        // back.
        float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        ui->GetPointer().InjectScroll(WindowToWorld(mx, my, event.wheel.windowID),
                                      { flip * event.wheel.preciseX, flip * event.wheel.preciseY });
        break;
    }
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID || !ui)
            break;
        ui->GetPointer().InjectMove(WindowToWorld(event.motion.x, event.motion.y, event.motion.windowID));
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
    {
        if (!ui || !ui->GetRenderer())
            break;
        Vec2I output = ui->GetRenderer()->GetOutputSize();
        // SDL gives finger positions as fractions of the window, so multiplying by the output size
        // yields pixels without the window-point step the mouse needs.
        Vec2 position = Screen::WindowToWorld({ event.tfinger.x * float(output.x), event.tfinger.y * float(output.y) },
                                              output, ui->GameAreaFor(output));
        // The first finger is the pointer; a second one makes the two a pinch until they lift.
        auto found = std::find_if(s_fingers.begin(), s_fingers.end(),
                                  [&](const Finger& f) { return f.id == event.tfinger.fingerId; });
        if (event.type == SDL_FINGERDOWN)
        {
            if (found == s_fingers.end())
                s_fingers.push_back({ event.tfinger.fingerId, position });
            if (s_fingers.size() == 1)
                ui->GetPointer().Inject({ PointerAction::Down, position, true });
            else
                s_pinchDistance = Distance(s_fingers[0].position, s_fingers[1].position);
            break;
        }
        // A finger whose press was not recorded here, for example after a reset, is ignored.
        if (found == s_fingers.end())
            break;
        // Worked out before the erase below, which invalidates `found`.
        const bool primary = found == s_fingers.begin();
        found->position = position;
        if (event.type == SDL_FINGERUP)
        {
            if (primary)
                ui->GetPointer().Inject({ PointerAction::Up, position, true });
            s_fingers.erase(found);
            if (s_fingers.empty())
                s_pinchDistance = 0;
            break;
        }
        if (s_fingers.size() >= 2)
        {
            // The factor is relative to the previous event: from 200 to 220 pixels sends 1.1, and
            // successive factors multiply up to the whole zoom. Distances of a pixel or less are
            // skipped, as they would give huge ratios. Moving a third finger leaves this distance
            // unchanged and sends nothing.
            float distance = Distance(s_fingers[0].position, s_fingers[1].position);
            if (s_pinchDistance > 1 && distance > 1 && distance != s_pinchDistance)
                ui->GetPointer().InjectPinch((s_fingers[0].position + s_fingers[1].position) * 0.5f,
                                             distance / s_pinchDistance);
            s_pinchDistance = distance;
        }
        else if (primary)
            ui->GetPointer().Inject({ PointerAction::Move, position, true });
        break;
    }
    case SDL_KEYDOWN:
        // Covers all keys below, Backspace included: holding it deletes one character.
        if (event.key.repeat)
            break;
        if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
        {
            // An open keyboard takes the back key first, as a phone's does.
            if (TouchKeyboard::GetActive())
                TouchKeyboard::InjectCancel();
            else
                BackKey::Inject();
        }
        else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)
        {
            // The key counts whether or not a keyboard is open to take it.
            ReturnKey::MarkPressed();
            // Ctrl+Return finishes a multi-line text, where plain Return adds a line.
            // `InjectReturn` marks the press a second time, which changes nothing because it is a
            // flag.
            if (TouchKeyboard::GetActive() && (event.key.keysym.mod & KMOD_CTRL))
                TouchKeyboard::InjectConfirm();
            else if (TouchKeyboard::GetActive())
                TouchKeyboard::InjectReturn();
        }
        else if (event.key.keysym.sym == SDLK_BACKSPACE && TouchKeyboard::GetActive())
            TouchKeyboard::InjectBackspace();
        else if ((event.key.keysym.mod & KMOD_CTRL) && !TouchKeyboard::GetActive())
        {
            // SDL's key symbol stays `SDLK_z` with Shift held, so the modifier has to be tested
            // separately.
            const bool shift = (event.key.keysym.mod & KMOD_SHIFT) != 0;
            if (event.key.keysym.sym == SDLK_z)
                EditKeys::Inject(shift ? EditShortcut::Redo : EditShortcut::Undo);
            else if (event.key.keysym.sym == SDLK_y)
                EditKeys::Inject(EditShortcut::Redo);
        }
        else if (event.key.keysym.sym == SDLK_F11 && ui && ui->GetRenderer())
            ui->GetRenderer()->ToggleFullscreen();
        break;
    // Without an open keyboard, both text events have no effect.
    case SDL_TEXTINPUT:
        TouchKeyboard::InjectText(event.text.text);
        break;
    case SDL_TEXTEDITING:
        TouchKeyboard::InjectComposition(event.edit.text);
        break;
    default:
        break;
    }
}

} // namespace Engine
