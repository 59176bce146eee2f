#pragma once
// A character view for screen tests: one part view per part, each showing a real copy of
// the model's object template, following the user manager's equip announcements, and
// raising the part event the screens listen to.
#include "game/screens/ScreenLinks.h"
#include "game/state/CharacterViewLink.h"
#include "game/view/ObjectPart.h"
#include "platform/engine/Component.h"

#include <map>
#include <vector>

namespace PlumeTest
{

class FakeScreenPartView : public Engine::Component, public Plume::ScreenPartView
{
public:
    Plume::PartDataPtr part;
    Plume::PartModelPtr model;
    Engine::Weak<Plume::ObjectPart> object;
    int restoreCalls { 0 };

    Engine::Object* lifeObject() override { return this; }
    Plume::PartModelPtr modelData() const override { return model; }
    Plume::ObjectPart* objectPart() const override { return object.Get(); }
    void RestoreDye() override;
};

class FakeScreenView : public Engine::Component, public Plume::CharacterViewLink, public Plume::ScreenCharacterView
{
public:
    int skin { 0 };
    int flatCalls { 0 };
    int setCharacterDataCalls { 0 };
    bool listens { true };

    // CharacterViewLink
    int skinIndex() const override { return skin; }
    std::vector<SavedObject> SavedObjects() const override;
    // ScreenCharacterView
    Engine::Object* lifeObject() override { return this; }
    void CharacterViewFlat() override { ++flatCalls; }
    void ApplyModel(const Plume::EquipData& equipData, int iDyeIndex) override;
    void SetCharacterData(const std::shared_ptr<Plume::CharacterData>& record,
                          const Plume::CharacterPartsPtr& parts) override;
    void ClearPartViews() override;
    Vireo::EventEx::On<Plume::ScreenPartView*>& onLoadObjectPart() override { return m_onLoad; }

    FakeScreenPartView* PartViewOf(const Plume::PartData* part) const;
    /// The guids shown, in part-view order.
    std::vector<std::string> ShownGuids() const;
    /// Raises the part event as a touch on that part would.
    void Touch(const Plume::PartData* part);

protected:
    void StartStep() override;
    void DestructionStep() override;

private:
    FakeScreenPartView* GetPartView(const Plume::PartDataPtr& part);
    void Unequip(const Plume::PartDataPtr& part);
    std::vector<Engine::Weak<FakeScreenPartView>> m_parts;
    Vireo::EventEx::On<Plume::ScreenPartView*> m_onLoad;
    Vireo::EventEx::On<Plume::EquipData> m_equip;
    Vireo::EventEx::On<Plume::PartDataPtr, bool> m_unequip;
    Vireo::EventEx::On<std::vector<Plume::PartDataPtr>> m_unequipAll;
    Vireo::EventEx::On<int> m_skin;
};

} // namespace PlumeTest
