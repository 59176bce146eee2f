/*
 * Registers the UI framework's components with the engine's component registry in a single call.
 */
#include "lib/ui/UiTypes.h"

#include "lib/ui/UIAsyncSprite.h"
#include "lib/ui/UICanvasSafeArea.h"
#include "lib/ui/UIFocus.h"
#include "lib/ui/UIGridRoot.h"
#include "lib/ui/UIPopup.h"
#include "lib/ui/UIScreenScalers.h"
#include "lib/ui/UIWindowManager.h"
#include "platform/engine/ComponentRegistry.h"

namespace Vireo
{

void RegisterUiTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UIFocusWindow>();
    ComponentRegistry::Register<UIFocusObject>();
    ComponentRegistry::Register<UIWindowManager>();
    ComponentRegistry::Register<UIPopup>();
    ComponentRegistry::Register<UIPopupSingle>();
    // The base UIPopupGlobal is not registered: its OpenPopup and ClosePopup are pure virtual, so
    // only its concrete classes can be instantiated.
    ComponentRegistry::Register<UIPopupGlobalYesNo>();
    ComponentRegistry::Register<UIPopupGlobalImage>();
    ComponentRegistry::Register<GlobalTopUI>();
    ComponentRegistry::Register<UIGridRoot>();
    ComponentRegistry::Register<UICanvasSafeArea>();
    ComponentRegistry::Register<UICanvasSafeBannerArea>();
    // Needs the qualifier because it is declared in namespace Orvid, not in Vireo.
    ComponentRegistry::Register<Orvid::UIWideScreenScaler>();
    ComponentRegistry::Register<UIWorldSpaceCameraScaler>();
    ComponentRegistry::Register<UIAsyncSprite>();
}

} // namespace Vireo
