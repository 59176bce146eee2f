/*
 * Each call stamps its hide timer with a new serial, so older timers run on but do nothing.
 */
#include "lib/ui/TimedNotice.h"

namespace Vireo
{

void TimedNotice::Show(Engine::Component& owner, Engine::SceneObject* notice, Engine::UIText* label,
                       const std::string& text, float seconds)
{
    m_lastText = text;
    if (label)
        label->SetText(text);
    if (notice)
    {
        // Off first, since activating an already active object changes nothing.
        notice->SetActive(false);
        notice->SetActive(true);
    }
    (void)owner.StartRoutine(CoHide(Engine::Weak<Engine::SceneObject>(notice), ++m_serial, seconds));
}

Engine::Routine TimedNotice::CoHide(Engine::Weak<Engine::SceneObject> notice, uint64_t serial, float seconds)
{
    co_await Engine::WaitRealSeconds { seconds };
    // After two quick calls the serial is 2, so the timer holding 1 stops here.
    if (serial != m_serial)
        co_return;
    if (Engine::SceneObject* shown = notice.Get())
        shown->SetActive(false);
}

} // namespace Vireo
