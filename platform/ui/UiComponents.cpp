/*
 * Fills the component registry with the UI's component types, from canvas parts and layout to
 * widgets, camera and particles. The function keeps no state of its own: what it adds lives in the
 * registry.
 */
#include "platform/ui/UiComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ParticleSystem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/AnimationPlayer.h"
#include "platform/ui/WindowBackdrop.h"

namespace Engine
{

void RegisterUiComponents()
{
    // A new component type needs its own line here as well as its Describe. Selectable has a
    // Describe but no line: it takes part as the base that Button and Toggle name in theirs.
    ComponentRegistry::Register<UIRect>();
    ComponentRegistry::Register<Canvas>();
    ComponentRegistry::Register<CanvasScaler>();
    ComponentRegistry::Register<PointerHitTester>();
    ComponentRegistry::Register<CanvasGroup>();
    ComponentRegistry::Register<Mask>();
    ComponentRegistry::Register<UIImage>();
    ComponentRegistry::Register<UIText>();
    ComponentRegistry::Register<Button>();
    ComponentRegistry::Register<Toggle>();
    ComponentRegistry::Register<ToggleGroup>();
    ComponentRegistry::Register<ScrollView>();
    ComponentRegistry::Register<GridLayout>();
    ComponentRegistry::Register<AnimationPlayer>();
    ComponentRegistry::Register<TextField>();
    ComponentRegistry::Register<Camera>();
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<WindowBackdrop>();
}

} // namespace Engine
