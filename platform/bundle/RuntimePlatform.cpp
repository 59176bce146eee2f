/*
 * Returns the stored override when it is not empty and otherwise asks SDL afresh, so nothing is
 * cached.
 */
#include "platform/bundle/RuntimePlatform.h"

#include <SDL.h>

namespace Engine
{

namespace
{
std::string& Override()
{
    static std::string name;
    return name;
}
} // namespace

std::string RuntimePlatformName() { return Override().empty() ? std::string(SDL_GetPlatform()) : Override(); }

void SetRuntimePlatformNameOverride(std::string name) { Override() = std::move(name); }

} // namespace Engine
