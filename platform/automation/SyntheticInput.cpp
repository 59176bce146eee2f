/*
 * Fills in SDL key and text events field by field and pushes them onto SDL's queue, keeping no
 * state between calls.
 */
#include "platform/automation/SyntheticInput.h"

#include "platform/text/LineBreaker.h"

#include <algorithm>
#include <cstring>

namespace Engine
{

void PushKeyPress(SDL_Keycode key, Uint16 mod)
{
    // The press is queued before its release, both within this one call.
    for (Uint32 type : { SDL_KEYDOWN, SDL_KEYUP })
    {
        SDL_Event event {};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
        event.key.keysym.mod = mod;
        SDL_PushEvent(&event);
    }
}

void PushTextEvent(Uint32 type, const std::string& utf8)
{
    SDL_Event event {};
    event.type = type;
    char* target = type == SDL_TEXTEDITING ? event.edit.text : event.text.text;
    // Leaves one byte of the event's fixed array for the terminator.
    size_t size = std::min(utf8.size(), size_t(SDL_TEXTEDITINGEVENT_TEXT_SIZE - 1));
    std::memcpy(target, utf8.data(), size);
    target[size] = '\0';
    // Counted in code points, not bytes: "한" takes three bytes but gives 1.
    if (type == SDL_TEXTEDITING)
        event.edit.length = int(DecodeUtf8(utf8).size());
    SDL_PushEvent(&event);
}

} // namespace Engine
