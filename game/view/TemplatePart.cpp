#include "game/state/PartModelData.h"
#include "game/view/ObjectPart.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace Plume
{

// Declared with the catalogue's model record; defined here, where the object part is known.
ObjectPart* PartModelData::templatePart() const
{
    return m_template ? m_template->Root().GetComponent<ObjectPart>() : nullptr;
}

} // namespace Plume
