/*
 * Names the three members of a dye set for the engine's record builder.
 */
#include "game/state/DyeData.h"

#include "platform/ui/UiFields.h"

namespace Plume
{

void DyeData::Describe(Engine::RecordBuilder<DyeData>& record)
{
    record.Field("m_name", &DyeData::m_name).Field("m_color", &DyeData::m_color).Field("m_sprite", &DyeData::m_sprite);
}

} // namespace Plume
