/*
 * Stands in for the character view with a plain list of shown models, which SetCharacterData()
 * rebuilds from a record through Show().
 */
#include "support/FakeCharacterView.h"

#include "game/view/ObjectPart.h"

#include <algorithm>

namespace PlumeTest
{

// A null record empties the list but leaves the skin as it was.
void FakeCharacterView::SetCharacterData(const std::shared_ptr<Plume::CharacterData>& record,
                                         const Plume::CharacterPartsPtr& parts)
{
    ++setCharacterDataCalls;
    lastRecord = record;
    shown.clear();
    if (!record)
        return;
    skin = record->skinIndex();
    for (const auto& equip : Plume::CharacterData::GetPartEquipData(record.get(), parts))
        Show(equip);
}

void FakeCharacterView::Show(const Plume::EquipData& equip)
{
    const auto& model = equip.modelData();
    if (!model)
        return;
    const auto* part = model->partData().get();
    const auto* objectPart = model->templatePart();
    bool multi = objectPart && objectPart->isMultiDeployable();
    // Parts are compared by address, so an earlier model of the same part goes before the new one
    // is added. A multi-deployable model skips this and may appear several times.
    if (!multi)
        std::erase_if(shown, [&](const SavedObject& o) { return o.model->partData().get() == part; });
    shown.push_back({ model, true, equip.modelPosition(), equip.message() });
}

void FakeCharacterView::Hide(const Plume::PartData* part)
{
    std::erase_if(shown, [&](const SavedObject& o) { return o.model->partData().get() == part; });
}

} // namespace PlumeTest
