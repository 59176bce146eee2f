#pragma once
// The bag's "surprise me" button and its locks (the button shows the open tab's part's lock): the surprise
// dresses the character at random from owned pieces, leaving locked parts as they are. The
// user manager decides; the buttons ask and show the lock.
#include "game/screens/UIInventory.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

#include <memory>

namespace Plume
{

class UIPartLocks;

class UISurpriseButtons : public Engine::Component
{
public:
    static void Describe(Engine::TypeBuilder<UISurpriseButtons>& type);

    Engine::Weak<UIInventory> m_inventory;
    Engine::Weak<Engine::UIImage> m_imgLock;
    std::shared_ptr<Engine::Sprite> m_spriteLocked;
    std::shared_ptr<Engine::Sprite> m_spriteUnlocked;
    /// The panel with every part's lock; without one the lock button locks the open tab's part.
    Engine::Weak<UIPartLocks> m_locks;

    void OnClickSurprise();
    void OnClickLock();

protected:
    void FrameStep() override { ShowLock(); }

private:
    void ShowLock();
};

} // namespace Plume
