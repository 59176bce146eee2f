#pragma once
// Keys and text for scripted players, sent through SDL's event queue the way a real keyboard's
// are: they are polled in the next frame's event stage.
#include <SDL.h>

#include <string>

namespace Engine
{

/// One press and release of `key` with the modifiers `mod`.
void PushKeyPress(SDL_Keycode key, Uint16 mod = KMOD_NONE);
/// A text-input (SDL_TEXTINPUT) or composition (SDL_TEXTEDITING) event; at most 31 bytes, so
/// send one character (or one jamo) at a time.
void PushTextEvent(Uint32 type, const std::string& utf8);

} // namespace Engine
