#pragma once
// The screens' view of the engine's character view and part views: one small component on
// each view's node, made on first ask, forwarding to the view and re-raising its part event.
#include "game/screens/ScreenLinks.h"
#include "game/view/CharacterView.h"
#include "game/view/PartView.h"
#include "platform/engine/Component.h"

namespace Plume
{

class PartViewScreenAdapter final : public Engine::Component, public ScreenPartView
{
public:
    Engine::Weak<PartView> m_partView;

    Engine::Object* lifeObject() override { return this; }
    PartModelPtr modelData() const override;
    ObjectPart* objectPart() const override;
    void RestoreDye() override;

    /// The adapter of `partView` (made on first ask); null for none.
    static PartViewScreenAdapter* For(PartView* partView);
};

class CharacterViewScreenAdapter final : public Engine::Component, public ScreenCharacterView
{
public:
    Engine::Weak<CharacterView> m_characterView;

    Engine::Object* lifeObject() override { return this; }
    void CharacterViewFlat() override;
    void ApplyModel(const EquipData& equipData, int iDyeIndex) override;
    void SetCharacterData(const std::shared_ptr<CharacterData>& characterData,
                          const CharacterPartsPtr& characterParts) override;
    void ClearPartViews() override;
    void SetCharacterDataDyed(const std::shared_ptr<CharacterData>& characterData, const CharacterPartsPtr& characterParts,
                              const std::map<int, int>& dyes) override;
    Vireo::EventEx::On<ScreenPartView*>& onLoadObjectPart() override { return m_onLoadObjectPart; }
    void FrameForDressing(const PartData* part, Engine::UIRect* sheet) override;

    /// The adapter of the character view on `node` (made on first ask); null without a view.
    static CharacterViewScreenAdapter* For(Engine::SceneObject* node);

protected:
    void DestructionStep() override;

private:
    void Attach(CharacterView& view);
    void OnLoadObjectPart(PartView* partView);

    Vireo::EventEx::On<ScreenPartView*> m_onLoadObjectPart;
    Vireo::EventEx::On<PartView*> m_viewHandler;
};

} // namespace Plume
