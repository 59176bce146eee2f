#pragma once
// One composed character: a stack of part views, one per part of the catalogue, in the order
// they were first made. The home screen's main view follows the player's equip, unequip and
// skin changes and is the one saved in slot 0; preview copies only show a stored record.
// It also mirrors the character, raises it while the inventory is open, and picks the
// relocatable object nearest to a touch for the model locater.
#include "game/state/CharacterData.h"
#include "game/state/CharacterParts.h"
#include "game/state/CharacterViewLink.h"
#include "game/state/EquipData.h"
#include "game/state/SkinData.h"
#include "lib/lifetime/CachedComponent.h"
#include "lib/core/EventEx.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Template.h"
#include "platform/render/Math2D.h"
#include "platform/ui/UIRect.h"

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Plume
{

class ObjectPart;
class PartView;

class CharacterView : public Vireo::CachedComponent, public CharacterViewLink
{
public:
    using PartViewMap = std::vector<std::pair<PartDataPtr, Engine::Weak<PartView>>>;

    static void Describe(Engine::TypeBuilder<CharacterView>& type);

    int skinIndex() const override { return m_iSkinIndex; }
    /// The part views in the order they were first made.
    const PartViewMap& partViews() const { return m_dicPartRootTransforms; }
    const SkinData& skinData() const { return m_skinData; }
    bool isReverse() const override { return m_bReverse; }
    bool isJump() const { return m_bJump; }

    /// Shows `characterData` afresh: every part view emptied, then the record's skin and each of
    /// its models (a main-view-only model only on the main character).
    void SetCharacterData(const std::shared_ptr<CharacterData>& characterData,
                          const CharacterPartsPtr& characterParts) override;
    /// The same, with these dye sets (model identifier to dye index) over the player's own.
    void SetCharacterData(const std::shared_ptr<CharacterData>& characterData, const CharacterPartsPtr& characterParts,
                          const std::map<int, int>& dyes);
    std::vector<SavedObject> SavedObjects() const override;

    /// Puts the model on its part view with its message, position and the skin; dye set
    /// `iDyeIndex`, or the player's stored one when -1. Nothing is stored.
    void ApplyModel(const EquipData& equipData, int iDyeIndex = -1);
    void OnEquippedModel(const EquipData& equipData) { ApplyModel(equipData, -1); }
    void OnEquippedModel(const EquipData& equipData, int iDyeIndex) { ApplyModel(equipData, iDyeIndex); }
    /// Takes the part's current object off (`bClearAll`: its stacked ones too).
    void OnUnequipModel(const PartDataPtr& unequipPart, bool bClearAll);
    void OnUnequipModel(const PartDataPtr& unequipPart) { OnUnequipModel(unequipPart, false); }
    /// Each part back to its default model, or empty when it has none.
    void OnUnequipParts(const std::vector<PartDataPtr>& listParts);
    /// Shows skin `iIndex` on every object; the main character's slot 0 is saved with it.
    void OnSelectSkinIndex(int iIndex);
    /// Shows slot 0 again once the cloud's copy has been merged in.
    void OnCloudLoadComplete();

    /// The relocatable object whose centre is nearest `point` within the select distance (scaled
    /// to the screen's width), brought to the front of its part; null when none is that near.
    ObjectPart* SelectClosestRelocatableObject(Engine::Vec3 point);
    /// From `point` to the object's centre; the largest float for none or a fixed object.
    float GetDistance(const ObjectPart* objectPart, Engine::Vec3 point) const;

    void ToggleReverse();
    void SetReverse(bool argReverse) override;
    /// Mirrors the reversible parts as the view's reverse flag says.
    void ApplyReverse();
    /// Raises the character by the jump height (the parts listed as not jumping stay down).
    void CharacterViewJump();
    void CharacterViewFlat();
    /// Places the view as its jump flag and placement say.
    void ApplyJump();
    /// Moves the view by `offset` (canvas units) from where the scene placed it and scales it
    /// (the dressing view); the jump still raises it from there.
    void SetPlacement(Engine::Vec2 offset, float scale);
    /// Where the scene placed the view (its local position before any jump or placement).
    Engine::Vec2 HomePosition();
    /// Keeps the screen parts (a backdrop) over the whole of the parent's rectangle, whatever the
    /// view's own placement, scale or jump: the character zooms in front of a scene that stays.
    void ApplyScreenParts();

    /// The part's view, made on first use.
    PartView* GetPartView(const PartDataPtr& partData);
    /// Makes the part's view from the part-view template; null when it exists already or cannot be made.
    PartView* CreatePartView(const PartDataPtr& partData);
    /// Destroys every part view.
    void ClearPartViews();
    /// Empties every part view (ClearAll), keeping the views.
    void InitPartViews();

    // Scene-set fields, in declaration order.
    std::shared_ptr<Engine::Template> m_templatePartView;
    bool m_isMainCharacter { false };
    float m_fJumpHeight { 100 };
    float m_fSelectDistance { 100 };
    std::vector<std::string> m_lstNotJumpPartName;
    int m_iBaseSortingOrder { 0 };
    /// Asset names of parts that cover the parent's rectangle (keeping their aspect, cut at the
    /// sides) instead of following the view; empty for previews, which show them in their box.
    std::vector<std::string> m_lstScreenPartName;

    // State.
    PartViewMap m_dicPartRootTransforms;
    int m_iSkinIndex { 0 };
    SkinData m_skinData;
    bool m_bReverse { false };
    bool m_bJump { false };
    Vireo::EventEx::On<PartView*> onLoadObjectPart;

protected:
    void StartStep() override;
    void LateStep() override;
    void DestructionStep() override;

private:
    PartView* FindPartView(const PartData* partData) const;
    bool IsNotJumpPart(const PartData& partData) const;
    bool IsScreenPart(const PartData& partData) const;

    /// Where the scene placed the view: the jump raises it from there.
    std::optional<Engine::Vec2> m_basePosition;
    Engine::Vec2 m_placementOffset;
    float m_placementScale { 1 };
    void RaiseLoadObjectPart(PartView* partView);

    Vireo::EventEx::On<EquipData> m_equipHandler;
    Vireo::EventEx::On<PartDataPtr, bool> m_unequipHandler;
    Vireo::EventEx::On<std::vector<PartDataPtr>> m_unequipPartsHandler;
    Vireo::EventEx::On<int> m_skinHandler;
    Vireo::EventEx::On<> m_cloudHandler;
};

} // namespace Plume
