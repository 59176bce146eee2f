#pragma once
// The undo and redo buttons of a screen that shows the working character (home, bag), and the
// keyboard's Ctrl+Z / Ctrl+Shift+Z (Ctrl+Y) while that screen is open. The user manager keeps
// the history and decides; the buttons only ask and follow what can be done.
#include "lib/core/EventEx.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Widgets.h"

namespace Plume
{

class UIHistoryButtons : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UIHistoryButtons>& type);

    Engine::Weak<Engine::Button> m_btnUndo;
    Engine::Weak<Engine::Button> m_btnRedo;

    void OnClickUndo();
    void OnClickRedo();

protected:
    void StartStep() override;
    void EnableStep() override { Refresh(); }
    void FrameStep() override;
    void DestructionStep() override;

private:
    void Refresh();
    Vireo::EventEx::On<> m_onHistory;
};

} // namespace Plume
