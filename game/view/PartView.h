#pragma once
// One part of a character view: its own canvas at the part's layer, the current (topmost,
// selectable) object and the earlier objects of a multi-deployable part waiting on a stack.
#include "game/state/CharacterParts.h"
#include "game/state/CharacterViewLink.h"
#include "game/state/EquipData.h"
#include "game/state/SkinData.h"
#include "lib/lifetime/CachedComponent.h"
#include "lib/core/EventEx.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/render/Math2D.h"
#include "platform/ui/Canvas.h"

#include <vector>

namespace Plume
{

class ObjectPart;

class PartView : public Vireo::CachedComponent, public PartViewLink
{
public:
    struct ObjectInfo
    {
        Engine::Weak<ObjectPart> m_objInstance;
        PartModelPtr m_modelData;

        ObjectPart* objectInstance() const { return m_objInstance.Get(); }
        const PartModelPtr& modelData() const { return m_modelData; }
        /// Destroys the instance's node if there is one and forgets both references.
        void Clear();
    };

    static void Describe(Engine::TypeBuilder<PartView>& type);

    ObjectPart* objectPart() const { return m_objectPart.Get(); }
    const PartModelPtr& modelData() const { return m_modelData; }
    const PartDataPtr& partData() const { return m_partData; }
    /// The stacked objects, most recently pushed first.
    std::vector<ObjectInfo> stackObjects() const { return { m_stackObjects.rbegin(), m_stackObjects.rend() }; }
    size_t stackCount() const { return m_stackObjects.size(); }
    Engine::Vec2 offsetObject() const { return m_offsetObject; }

    /// Takes the part and the canvas order `argBaseLayer` + the part's layer.
    void InitPartView(const PartDataPtr& argPartData, int argBaseLayer);
    /// Mirrors the part's objects (the character faces the other way).
    void SetReverse(bool argReverse);
    /// Makes `partModelData` the current object: a multi-deployable one (or one replacing a
    /// multi-deployable one) pushes the current object onto the stack, any other replaces it.
    /// False when nothing changed: no model, no object template, or the model is already current.
    bool SetModel(const PartModelPtr& partModelData);
    /// SetModel, then the equipment's message and position, `skinData` and the dye set `dyeIndex`.
    void SetModel(const EquipData& equipData, const SkinData& skinData, int dyeIndex);
    /// Puts the current object on the stack (it stays current until another replaces it).
    void PushModel();
    /// The top of the stack becomes current again (nothing when the stack is empty).
    void PopModel();
    /// Brings the stacked object of `modelData` back as current, the current one going onto the
    /// stack; false when none of the stack shows that model.
    bool PopModel(const PartModelPtr& modelData);
    /// The same for one object; true at once when it already is current.
    bool PopModel(ObjectPart* objectPop);
    /// Destroys the current object only; the top of the stack becomes current.
    void ClearModel();
    /// Destroys the current object and every stacked one: the part shows nothing.
    void ClearAll();
    /// Shows the current object in dye set `iDyeIndex` (nothing is stored).
    void SetDye(int iDyeIndex);
    /// Back to the stored dye of the current model, or its default set when none is stored.
    void RestoreDye();
    /// Applies a changed stored dye when `uniqueID` is the current model.
    void OnDyeBagItem(int uniqueID);
    /// Shows the current model's kept free colour over its dye set, when it has one.
    void ApplyFreeColor();

    // PartViewLink
    PartModelPtr CurrentModel() const override { return m_modelData; }
    bool HasCurrentObject() const override { return m_objectPart.Get() != nullptr; }
    Engine::Vec2 CurrentPosition() const override;
    std::string CurrentMessage() const override;

    // Scene-set field.
    Engine::Weak<Engine::Canvas> m_canvas;

    // State.
    Engine::Weak<ObjectPart> m_objectPart;
    PartModelPtr m_modelData;
    /// The stack; the back is the top.
    std::vector<ObjectInfo> m_stackObjects;
    Engine::Weak<Engine::PointerHitTester> m_graphicRaycaster;
    Engine::Vec2 m_offsetObject {};

protected:
    void CreationStep() override;
    void StartStep() override;
    void DestructionStep() override;

private:
    void DestroyCurrent();

    PartDataPtr m_partData;
    Vireo::EventEx::On<int> m_dyeHandler;
};

} // namespace Plume
