/*
 * Keeps one process-wide player state, built on first use; a reset destroys it, so call Current()
 * again afterwards.
 */
#include "game/state/PlayerState.h"

#include <memory>

namespace Plume
{

namespace
{

std::unique_ptr<PlayerState>& Held()
{
    static std::unique_ptr<PlayerState> s_state = std::make_unique<PlayerState>();
    return s_state;
}

} // namespace

PlayerState& PlayerState::Current() { return *Held(); }

void PlayerState::Reset() { Held() = std::make_unique<PlayerState>(); }

} // namespace Plume
