#include "game/view/ViewTypes.h"
#include "game/view/CharacterView.h"
#include "game/view/CharacterViewCompanions.h"
#include "game/view/ObjectPart.h"
#include "game/view/ObjectPartSprite.h"
#include "game/view/PartView.h"
#include "game/view/UIDressingView.h"
#include "game/view/UIEffects.h"
#include "game/view/UIModelLocater.h"
#include "platform/engine/ComponentRegistry.h"

namespace Plume
{

void RegisterViewTypes()
{
    Engine::ComponentRegistry::Register<ObjectPart>();
    Engine::ComponentRegistry::Register<ObjectPartSprite>();
    Engine::ComponentRegistry::Register<PartView>();
    Engine::ComponentRegistry::Register<CharacterView>();
    Engine::ComponentRegistry::Register<UIModelLocater>();
    Engine::ComponentRegistry::Register<UIEffects>();
    Engine::ComponentRegistry::Register<UIDressingView>();
    Engine::ComponentRegistry::Register<Fold>();
    Engine::ComponentRegistry::Register<ReverseButton>();
    Engine::ComponentRegistry::Register<Orvid::UIPointerEvent>();
}

} // namespace Plume
