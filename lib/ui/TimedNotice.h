#pragma once
// A short notice that shows a text for a while and hides itself. Showing another text restarts
// the time: the earlier timer no longer hides the notice. The timer is a routine of the
// component that holds the notice, so it ends with that component. Main thread.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace Vireo
{

class TimedNotice
{
public:
    /// Puts `text` on `label` and shows `notice` again from the start (its enable steps run
    /// again), then hides it after `seconds` of real time. Either object may be none.
    void Show(Engine::Component& owner, Engine::SceneObject* notice, Engine::UIText* label, const std::string& text,
              float seconds);
    /// The text shown last (empty before the first).
    const std::string& lastText() const { return m_lastText; }

private:
    Engine::Routine CoHide(Engine::Weak<Engine::SceneObject> notice, uint64_t serial, float seconds);

    std::string m_lastText;
    uint64_t m_serial { 0 };
};

} // namespace Vireo
