// The platform's component types, registered by name for scene files. A type that is not
// registered cannot be named in a file, so every type a scene may use is listed here.
#include "platform/run/GameApp.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/run/PointerProbe.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"

namespace Engine
{

void RegisterPlatformComponentTypes()
{
    ComponentRegistry::Register<UIRect>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<PointerHitTester>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<UIImage>();
    ComponentRegistry::Register<UIText>();
    ComponentRegistry::Register<TextField>();
    ComponentRegistry::Register<GridLayout>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<ScrollView>();
    ComponentRegistry::Register<AnimationPlayer>();
    ComponentRegistry::Register<PointerProbe>();
    ComponentRegistry::Register<BackKeyCounter>();
}

} // namespace Engine
