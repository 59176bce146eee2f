#include "lib/LibraryTypes.h"

#include "lib/assets/ObjectPool.h"
#include "lib/display/FrameRateManager.h"
#include "lib/localisation/StringLocalizer.h"
#include "lib/services/ServiceConfig.h"
#include "lib/services/ServiceManager.h"
#include "lib/services/UIScreenShot.h"
#include "lib/sound/SoundObject.h"
#include "lib/localisation/UILocalizedText.h"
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

void RegisterLibraryComponentTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ServiceManager>();
    ComponentRegistry::Register<ServiceConfig>();
    ComponentRegistry::Register<StringLocalizer>();
    ComponentRegistry::Register<UILocalizedText>();
    ComponentRegistry::Register<UILocalizedImage>();
    ComponentRegistry::Register<UIButtonLanguage>();
    ComponentRegistry::Register<UIFocusWindow>();
    ComponentRegistry::Register<UIFocusObject>();
    ComponentRegistry::Register<UIWindowManager>();
    ComponentRegistry::Register<UIPopup>();
    ComponentRegistry::Register<UIPopupSingle>();
    ComponentRegistry::Register<UIPopupGlobalYesNo>();
    ComponentRegistry::Register<UIPopupGlobalImage>();
    ComponentRegistry::Register<GlobalTopUI>();
    ComponentRegistry::Register<FrameRateManager>();
    ComponentRegistry::Register<SoundObject>();
    ComponentRegistry::Register<UISoundActive>();
    ComponentRegistry::Register<UISoundButton>();
    ComponentRegistry::Register<UISoundToggle>();
    ComponentRegistry::Register<Engine::AudioSource>();
    ComponentRegistry::Register<UIGridRoot>();
    ComponentRegistry::Register<UICanvasSafeArea>();
    ComponentRegistry::Register<UICanvasSafeBannerArea>();
    ComponentRegistry::Register<Orvid::UIWideScreenScaler>();
    ComponentRegistry::Register<UIWorldSpaceCameraScaler>();
    ComponentRegistry::Register<UIAsyncSprite>();
    // Pooled effect templates carry these.
    ComponentRegistry::Register<ManagedObject>();
    ComponentRegistry::Register<ManagedParticle>();
    ComponentRegistry::Register<UIScreenShot>();
}

} // namespace Vireo
