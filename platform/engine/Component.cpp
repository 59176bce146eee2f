/*
 * Passes a component's enable changes, routine calls and removal on to the single World, which
 * does the work; the flags here decide whether the World needs to hear of a change.
 */
#include "platform/engine/World.h"

namespace Engine
{

Component::~Component()
{
    if (m_inWorld)
        World::Get().RemoveFromWorld(*this);
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    // Before creation or outside the world only the flag changes.
    if (IsDestroyed() || !m_inWorld || !m_created)
        return;
    World& world = World::Get();
    if (enabled)
        world.Enable(*this);
    else
        world.Disable(*this, false);
}

RoutineHandle Component::StartRoutine(Routine routine) { return World::Get().m_routines.Start(*this, std::move(routine)); }

void Component::StopRoutine(RoutineHandle handle) { World::Get().m_routines.Stop(*this, handle); }

void Component::StopAllRoutines() { World::Get().m_routines.StopAllOf(*this); }

bool Component::IsRoutineRunning(RoutineHandle handle) const { return World::Get().m_routines.IsRunning(*this, handle); }

} // namespace Engine
