/*
 * Registers the screens' component types with the engine's ComponentRegistry, one call per type.
 * RegisterGameTypes runs it last, after the library, state and view types that the screens' fields
 * may name.
 */
#include "game/screens/ScreenTypes.h"
#include "game/screens/BundleDownloadProgress.h"
#include "game/screens/UIColorPicker.h"
#include "game/screens/UIDyeMenu.h"
#include "game/screens/UIGiftBox.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIInventory.h"
#include "game/screens/UIManager.h"
#include "game/screens/UIPartLocks.h"
#include "game/screens/UISafeArea.h"
#include "game/screens/UICloudSignIn.h"
#include "game/screens/UIHistoryButtons.h"
#include "game/screens/UISurpriseButtons.h"
#include "game/screens/FunnelTracker.h"
#include "game/screens/UIRemoteNotices.h"
#include "game/screens/UISave.h"
#include "game/screens/UISettings.h"
#include "game/screens/UIShop.h"
#include "game/screens/UITryLook.h"
#include "platform/engine/ComponentRegistry.h"

namespace Plume
{

// A new screen component needs its own line here as well as its header above; several headers
// bring in more than one type, so an include alone does not show that all of its types are
// registered. The two adapters of CharacterViewAdapter.h are absent because they are added to
// nodes in code, on first ask.
void RegisterScreenTypes()
{
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UISettings>();
    ComponentRegistry::Register<UISwitchLook>();
    ComponentRegistry::Register<UIPopupClientUpdate>();
    ComponentRegistry::Register<QuitGame>();
    ComponentRegistry::Register<StoreLink>();
    ComponentRegistry::Register<UIRemoteNotices>();
    // Stands ahead of UIHome although it listens to that screen: its Describe sets a name and no
    // fields, so it refers to no other registered type.
    ComponentRegistry::Register<FunnelTracker>();
    // Its described references would point at engine UI types such as UIRect and UIText, which are
    // not registered in this function.
    ComponentRegistry::Register<BundleDownloadProgress>();
    ComponentRegistry::Register<UIHome>();
    ComponentRegistry::Register<UIBag>();
    ComponentRegistry::Register<UIWardrobe>();
    ComponentRegistry::Register<UIManager>();
    ComponentRegistry::Register<FakeTitle>();
    ComponentRegistry::Register<UIInventory>();
    ComponentRegistry::Register<UIInventoryTabButton>();
    ComponentRegistry::Register<UIInventoryPartItem>();
    ComponentRegistry::Register<UIInventoryShopItem>();
    ComponentRegistry::Register<UIShop>();
    ComponentRegistry::Register<UIDyeMenu>();
    ComponentRegistry::Register<UIDyeMenuItem>();
    ComponentRegistry::Register<UIColorPicker>();
    ComponentRegistry::Register<UIColorPickerArea>();
    ComponentRegistry::Register<UIPartLocks>();
    ComponentRegistry::Register<UISkinMenu>();
    ComponentRegistry::Register<UISkinMenuItem>();
    ComponentRegistry::Register<UISave>();
    ComponentRegistry::Register<UISaveSlot>();
    ComponentRegistry::Register<UICloudSave>();
    ComponentRegistry::Register<UICloudSignIn>();
    ComponentRegistry::Register<UISafeArea>();
    ComponentRegistry::Register<UIHistoryButtons>();
    ComponentRegistry::Register<UISurpriseButtons>();
    ComponentRegistry::Register<UITryLook>();
    ComponentRegistry::Register<UITryLookItem>();
    ComponentRegistry::Register<UIGiftBox>();
    ComponentRegistry::Register<UIButtonRvGiftBox>();
}

} // namespace Plume
