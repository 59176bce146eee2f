/*
 * Keeps started routines in a list of heap entries and drives each one from wait to wait. Start
 * appends an entry and runs it to its first wait at once; from then on RunPass checks its owner
 * and its wait, and Resume steps it. Ending takes two stages: an entry is first marked dead and
 * m_dirty is set, then Collect frees it. That split lets a routine stop itself or another one in
 * the middle of a pass.
 */
#include "platform/engine/RoutineScheduler.h"

#include "platform/engine/World.h"

#include <algorithm>

namespace Engine
{

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine)
{
    if (!routine.IsValid())
        return {};
    SceneObject* object = owner.GetSceneObject();
    if (owner.IsDestroyed() || !object || !object->IsInWorld() || !object->IsActiveInHierarchy())
    {
        Detail::LogError("StartRoutine() is failed. '{0}' is not active.", object ? object->GetPath() : std::string());
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = m_nextId++;
    entry->owner = Weak<Component>(&owner);
    entry->routine = std::move(routine);
    // Entries are allocated one by one, so this pointer survives the list growing when the
    // routine's first step starts further routines.
    Entry* raw = entry.get();
    m_routines.push_back(std::move(entry));
    Resume(*raw);
    return raw->dead ? RoutineHandle {} : RoutineHandle { raw->id };
}

void RoutineScheduler::Resume(Entry& entry)
{
    entry.running = true;
    bool more = false;
    try
    {
        more = entry.routine.Step();
    }
    catch (...)
    {
        if (Component* owner = entry.owner.Get())
            Detail::LogHookException(*owner, "Routine");
    }
    entry.running = false;
    // A step that throws leaves `more` false and so ends the routine. The flag is set here but not
    // cleared, so a Stop() made by the routine on itself still holds when Step() returns true.
    if (!more)
        entry.dead = true;
    m_dirty |= entry.dead;
}

void RoutineScheduler::Stop(const Component& owner, RoutineHandle handle)
{
    // Id and owner must both match, so a component cannot stop another's routine. Ids start at 1,
    // so a default handle (id 0) matches nothing.
    for (auto& entry : m_routines)
        if (entry->id == handle.id && entry->owner.Get() == &owner)
        {
            entry->dead = true;
            m_dirty = true;
        }
}

void RoutineScheduler::StopAllOf(const Component& owner)
{
    for (auto& entry : m_routines)
        if (!entry->dead && entry->owner.Get() == &owner)
        {
            entry->dead = true;
            m_dirty = true;
        }
}

bool RoutineScheduler::IsRunning(const Component& owner, RoutineHandle handle) const
{
    for (const auto& entry : m_routines)
        if (entry->id == handle.id && !entry->dead && entry->owner.Get() == &owner)
            return true;
    return false;
}

bool RoutineScheduler::IsWaitOver(Detail::WaitState& wait, bool endOfFrame, const Clock& clock)
{
    using Detail::WaitKind;
    if (endOfFrame)
        return wait.kind == WaitKind::EndOfFrame;
    if (wait.kind == WaitKind::EndOfFrame)
        return false;
    // Every wait lasts at least until a later frame's routine pass.
    if (wait.frame >= clock.FrameCount())
        return false;
    switch (wait.kind)
    {
    case WaitKind::None:
    case WaitKind::Frame: return true;
    // The small tolerance accepts a time that misses the target by rounding alone. A wait of 0.5
    // made at 2.0 has `until` 2.5 and ends on the first later frame whose time reaches that.
    case WaitKind::GameTime: return clock.TimePrecise() + 1e-9 >= wait.until;
    case WaitKind::RealTime: return double(clock.Source().RealSeconds()) + 1e-9 >= wait.until;
    case WaitKind::Until: return wait.predicate();
    case WaitKind::Waitable:
        if (wait.shared)
            return !wait.shared->KeepWaiting();
        if (wait.objectWaitable.WasSet())
        {
            // A null from Get() passes through the cast as null and ends the wait, so a routine
            // does not hang on an object that is gone.
            auto* waitable = dynamic_cast<Waitable*>(wait.objectWaitable.Get());
            return !waitable || !waitable->KeepWaiting();
        }
        return !wait.plain || !wait.plain->KeepWaiting();
    case WaitKind::EndOfFrame: return false;
    }
    return true;
}

void RoutineScheduler::RunPass(bool endOfFrame, const Clock& clock)
{
    // The count is taken before the loop, so routines started during this pass are not visited:
    // Start already ran their first step.
    size_t count = m_routines.size();
    for (size_t i = 0; i < count && i < m_routines.size(); ++i)
    {
        Entry& entry = *m_routines[i];
        // A running entry is met here when a pass is started from inside a routine; a coroutine
        // that is not suspended must not be resumed.
        if (entry.dead || entry.running)
            continue;
        Component* owner = entry.owner.Get();
        // An inactive owner ends its routines rather than pausing them; activating it again does
        // not bring them back.
        if (!owner || !owner->GetSceneObject()->IsActiveInHierarchy())
        {
            entry.dead = true;
            m_dirty = true;
            continue;
        }
        Detail::WaitState* wait = entry.routine.CurrentWait();
        if (wait && !IsWaitOver(*wait, endOfFrame, clock))
            continue;
        Resume(entry);
    }
    Collect();
}

void RoutineScheduler::Collect()
{
    if (!m_dirty)
        return;
    // Cleared before anything is freed, so entries marked during the cleanup raise it again. A
    // dead entry that is still running stays listed, and Resume sets the flag once its step
    // returns.
    m_dirty = false;
    // Frames are destroyed only here, never while one of them runs.
    std::vector<std::unique_ptr<Entry>> finished;
    auto keep = std::stable_partition(m_routines.begin(), m_routines.end(),
                                      [](const auto& e) { return !e->dead || e->running; });
    // Dead entries leave the list before their frames are destroyed, since destructors of a
    // routine's locals may call back into the scheduler and must find the list whole.
    for (auto it = keep; it != m_routines.end(); ++it)
        finished.push_back(std::move(*it));
    m_routines.erase(keep, m_routines.end());
    finished.clear();
}

} // namespace Engine
