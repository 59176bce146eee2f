#pragma once
// One part of a character view: its own canvas at the part's layer, the current (topmost,
// selectable) object and the earlier objects of a multi-deployable part waiting on a stack.
#include "game/state/CharacterParts.h"
#include "game/state/CharacterViewLink.h"
#include "game/state/EquipData.h"
#include "game/state/SkinData.h"
#include "lib/core/CachedComponent.h"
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

    void InitPartView(const PartDataPtr& argPartData, int argBaseLayer);
    void SetReverse(bool argReverse);
    bool SetModel(const PartModelPtr& partModelData);
    void SetModel(const EquipData& equipData, const SkinData& skinData, int dyeIndex);
    void PushModel();
    void PopModel();
    bool PopModel(const PartModelPtr& modelData);
    bool PopModel(ObjectPart* objectPop);
    void ClearModel();
    void ClearAll();
    void SetDye(int iDyeIndex);
    void RestoreDye();
    void OnDyeBagItem(int uniqueID);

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
