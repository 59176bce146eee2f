#pragma once
// A character view for game-state tests: it shows what the user manager announces (one
// object per equipped model, a part's new model replacing the old unless the template is
// multi-deployable) and hands its objects to the record builder.
#include "game/state/CharacterData.h"
#include "game/state/CharacterViewLink.h"
#include "game/state/EquipData.h"
#include "platform/engine/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace PlumeTest
{

class FakeCharacterView : public Engine::Component, public Plume::CharacterViewLink
{
public:
    std::vector<SavedObject> shown;
    int skin { 0 };
    std::shared_ptr<Plume::CharacterData> lastRecord;
    int setCharacterDataCalls { 0 };

    bool reverse { false };

    int skinIndex() const override { return skin; }
    bool isReverse() const override { return reverse; }
    void SetReverse(bool value) override { reverse = value; }
    std::vector<SavedObject> SavedObjects() const override { return shown; }
    void SetCharacterData(const std::shared_ptr<Plume::CharacterData>& record, const Plume::CharacterPartsPtr& parts) override;

    /// What the main view does with an equip announcement.
    void Show(const Plume::EquipData& equip);
    void Hide(const Plume::PartData* part);
};

} // namespace PlumeTest
